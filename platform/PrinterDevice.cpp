/*
 * Implements the two printer devices and the process-wide current printer. TFixedPrinterDevice
 * computes its metrics once from millimetres and keeps a copy in own_, so SetPaper can size a new
 * sheet with the same margins and an empty size returns to the original. TQtPrinterDevice wraps a
 * QPrinter for a named or default queue, or a PDF writer of A4 at 600 dpi when there is none, and
 * reads its metrics back from the page layout on every call. CurrentPrinter makes that device on
 * first use unless SetCurrentPrinter has filled the slot.
 */
#include "platform/PrinterDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest dot: 210 mm at 600 dpi is 210*600/25.4 = 4960.6, so 4961.
int MmToDots(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }
}  // namespace

TFixedPrinterDevice::TFixedPrinterDevice(const QString &name, int dpi, double widthMm, double heightMm, double marginMm)
    : name_(name) {
    metrics_.LogPixelsX = metrics_.LogPixelsY = dpi;
    metrics_.PhysicalWidth = MmToDots(widthMm, dpi);
    metrics_.PhysicalHeight = MmToDots(heightMm, dpi);
    metrics_.PhysicalOffsetX = metrics_.PhysicalOffsetY = MmToDots(marginMm, dpi);
    // The margin lies on both sides: a 4961-dot sheet with 5 mm (118 dots) margins prints across
    // 4961 - 236 = 4725 dots.
    metrics_.HorzRes = metrics_.PhysicalWidth - 2 * metrics_.PhysicalOffsetX;
    metrics_.VertRes = metrics_.PhysicalHeight - 2 * metrics_.PhysicalOffsetY;
    // The member initializer copied metrics_ before this body filled it in, so own_ must be set
    // again here or it would hold zeros.
    own_ = metrics_;
}

void TFixedPrinterDevice::SetPaper(const QSizeF &uprightMm, const QString &) {
    if (uprightMm.isEmpty()) {
        metrics_ = own_;
        return;
    }
    // The device's own orientation decides which side of the new paper runs across: a sheet made
    // wider than tall gets the long side as its width.
    const bool across = own_.PhysicalWidth > own_.PhysicalHeight;
    const double shortMm = std::min(uprightMm.width(), uprightMm.height());
    const double longMm = std::max(uprightMm.width(), uprightMm.height());
    metrics_ = own_;
    metrics_.PhysicalWidth = MmToDots(across ? longMm : shortMm, own_.LogPixelsX);
    metrics_.PhysicalHeight = MmToDots(across ? shortMm : longMm, own_.LogPixelsY);
    // Subtracting the own sheet's unprintable width (both margins together) keeps the margins
    // unchanged on the new size.
    metrics_.HorzRes = metrics_.PhysicalWidth - (own_.PhysicalWidth - own_.HorzRes);
    metrics_.VertRes = metrics_.PhysicalHeight - (own_.PhysicalHeight - own_.VertRes);
}

TQtPrinterDevice::TQtPrinterDevice(const QString &printerName) {
    // An unknown name, or no default queue, gives a null info and so the PDF printer.
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (!info.isNull()) {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        MakePdf();
    }
    // Taken after either branch has made printer_, so an empty size in SetPaper can return to this
    // paper.
    ownPaper_ = std::make_unique<QPageSize>(printer_->pageLayout().pageSize());
}

TQtPrinterDevice::TQtPrinterDevice(PdfTag) {
    MakePdf();
    ownPaper_ = std::make_unique<QPageSize>(printer_->pageLayout().pageSize());
}

void TQtPrinterDevice::MakePdf() {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(600);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer_->setFullPage(false);
}

std::unique_ptr<TQtPrinterDevice> TQtPrinterDevice::PdfFile(const QString &fileName) {
    // The tag constructor is private, so std::make_unique cannot reach it and the device is made
    // with new.
    std::unique_ptr<TQtPrinterDevice> device(new TQtPrinterDevice(PdfTag{}));
    device->printer_->setOutputFileName(fileName);
    return device;
}

bool TQtPrinterDevice::QueueExists(const QString &printerName) {
    return !QPrinterInfo::printerInfo(printerName).isNull();
}

TQtPrinterDevice::~TQtPrinterDevice() = default;

bool TQtPrinterDevice::IsPdf() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

QString TQtPrinterDevice::OutputFile() const { return IsPdf() ? printer_->outputFileName() : QString(); }

void TQtPrinterDevice::Turn(bool landscape) {
    const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (printer_->pageLayout().orientation() != orientation) printer_->setPageOrientation(orientation);
}

void TQtPrinterDevice::SetPaper(const QSizeF &uprightMm, const QString &id) {
    // A size close to a standard one takes its name, which print queues know their media by.
    const QPageSize paper = uprightMm.isEmpty()
                                ? *ownPaper_
                                : QPageSize(uprightMm, QPageSize::Millimeter, id, QPageSize::FuzzyMatch);
    // An invalid size leaves the paper as it is, and an equivalent one is skipped so the page
    // layout is not set again for nothing.
    if (!paper.isValid() || paper.isEquivalentTo(printer_->pageLayout().pageSize())) return;
    const QPageLayout::Orientation orientation = printer_->pageLayout().orientation();
    printer_->setPageSize(paper);
    // Setting the page size may change the orientation; the one turned before is put back.
    if (printer_->pageLayout().orientation() != orientation) printer_->setPageOrientation(orientation);
}

void TQtPrinterDevice::PrepareRun(bool landscape, int copies) {
    Turn(landscape);
    // A count of copies below 1 becomes 1.
    printer_->setCopyCount(std::max(1, copies));
    // Collated, the print system makes the copies itself (a queue may pass uncollated ones to a
    // printer that does not make them).
    printer_->setCollateCopies(true);
}

bool TQtPrinterDevice::PageTurnedOnPaper() const {
    // A PDF file never counts as turned, since its pages lie across already.
    return !IsPdf() && printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

QString TQtPrinterDevice::Name() const { return IsPdf() ? QStringLiteral("PDF") : printer_->printerName(); }

TPrinterMetrics TQtPrinterDevice::Metrics() const {
    TPrinterMetrics m;
    const int dpi = printer_->resolution();
    m.LogPixelsX = m.LogPixelsY = dpi;
    const QPageLayout layout = printer_->pageLayout();
    // Both rectangles are in dots at the printer's resolution; the paint rectangle's top left is
    // the unprintable offset within the full sheet.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    m.PhysicalWidth = full.width();
    m.PhysicalHeight = full.height();
    m.PhysicalOffsetX = paint.left();
    m.PhysicalOffsetY = paint.top();
    m.HorzRes = paint.width();
    m.VertRes = paint.height();
    return m;
}

namespace {
std::shared_ptr<IPrinterDevice> &CurrentPrinterSlot() {
    static std::shared_ptr<IPrinterDevice> printer;
    return printer;
}
}  // namespace

IPrinterDevice &CurrentPrinter() {
    auto &slot = CurrentPrinterSlot();
    // Made with no name, so it takes the default queue or, without one, the PDF printer.
    if (!slot) slot = std::make_shared<TQtPrinterDevice>();
    return *slot;
}

void SetCurrentPrinter(std::shared_ptr<IPrinterDevice> printer) { CurrentPrinterSlot() = std::move(printer); }
