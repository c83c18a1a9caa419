/*
 * Runs print jobs in two ways. TPrinterJob paints onto a QPrinter, and when that printer writes a
 * named PDF file it points the printer at a TOutputFile's temporary path. End gives the printer
 * back the user's name and commits the file. TImagePrintJob paints each page onto a white image
 * the size of the current printer's printable area and keeps the pages in order. Begin comes
 * first, NewPage closes one page and opens the next, and End or Abort closes the painter.
 */
#include "printing/PrintJob.h"

#include "platform/Errors.h"
#include "platform/PrinterDevice.h"
#include "printing/OutputFile.h"

#include <QPrinter>

TPrinterJob::TPrinterJob(QPrinter &printer) : printer_(printer) {}

TPrinterJob::~TPrinterJob() {
    if (painter_.isActive()) painter_.end();
    LetGoOfFile();
}

void TPrinterJob::LetGoOfFile() {
    if (!file_) return;
    // The user's name goes back before the file object is dropped, so the printer never keeps the
    // temporary path.
    printer_.setOutputFileName(fileName_);
    file_.reset();
}

void TPrinterJob::Begin(const QString &title) {
    printer_.setDocName(title);
    const bool toFile = printer_.outputFormat() == QPrinter::PdfFormat;
    const QString name = toFile ? printer_.outputFileName() : printer_.printerName();
    // In PDF mode with no file name, no temporary file is set up and the printer opens unchanged.
    if (toFile && !name.isEmpty()) {
        file_ = std::make_unique<TOutputFile>(name);
        fileName_ = name;
        printer_.setOutputFileName(file_->TemporaryPath());
    }
    if (!painter_.begin(&printer_)) {
        LetGoOfFile();
        throw EError(QStringLiteral("The printer \"%1\" cannot be opened.").arg(name));
    }
}

void TPrinterJob::NewPage() {
    if (!printer_.newPage()) throw EError(QStringLiteral("The printer refused a new page."));
}

void TPrinterJob::End() {
    // The printer closes its file as the painter ends; only then is the file whole to check.
    if (!painter_.end()) throw EError(QStringLiteral("The print job could not be finished."));
    if (!file_) return;
    // Committed or not, the file is done with: a failed check leaves the earlier file in place.
    const std::unique_ptr<TOutputFile> file = std::move(file_);
    printer_.setOutputFileName(fileName_);
    file->Commit();
}

void TPrinterJob::Abort() {
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    LetGoOfFile();
}

bool TPrinterJob::IsPrinterQueue() const { return printer_.outputFormat() == QPrinter::NativeFormat; }

void TImagePrintJob::Begin(const QString &title) {
    title_ = title;
    pages_.clear();
    ended_ = aborted_ = false;
    StartPage();
}

void TImagePrintJob::StartPage() {
    const TPrinterMetrics m = CurrentPrinter().Metrics();
    // The max(1, ...) keeps the image valid when the device reports a resolution of zero.
    current_ = QImage(std::max(1, m.HorzRes), std::max(1, m.VertRes), QImage::Format_RGB32);
    current_.fill(Qt::white);
    // LogPixels are dots per inch, and dividing by 0.0254 metres per inch gives dots per metre:
    // 300 dpi becomes 11811.
    current_.setDotsPerMeterX(static_cast<int>(m.LogPixelsX / 0.0254));
    current_.setDotsPerMeterY(static_cast<int>(m.LogPixelsY / 0.0254));
    painter_.begin(&current_);
}

void TImagePrintJob::FinishPage() {
    painter_.end();
    // The painter must end before the page is stored, and StartPage then gives current_ a new
    // image.
    pages_.push_back(current_);
}

void TImagePrintJob::NewPage() {
    FinishPage();
    StartPage();
}

void TImagePrintJob::End() {
    FinishPage();
    ended_ = true;
}

void TImagePrintJob::Abort() {
    if (painter_.isActive()) painter_.end();
    aborted_ = true;
}
