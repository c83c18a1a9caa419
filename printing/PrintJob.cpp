#include "printing/PrintJob.h"

#include "platform/Errors.h"
#include "platform/PrinterDevice.h"

#include <QPrinter>

TPrinterJob::~TPrinterJob() {
    if (painter_.isActive()) painter_.end();
}

void TPrinterJob::Begin(const QString &title) {
    printer_.setDocName(title);
    if (!painter_.begin(&printer_))
        throw EError(QStringLiteral("The printer \"%1\" cannot be opened.")
                         .arg(printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                                             : printer_.printerName()));
}

void TPrinterJob::NewPage() {
    if (!printer_.newPage()) throw EError(QStringLiteral("The printer refused a new page."));
}

void TPrinterJob::End() {
    if (!painter_.end()) throw EError(QStringLiteral("The print job could not be finished."));
}

void TPrinterJob::Abort() {
    printer_.abort();
    if (painter_.isActive()) painter_.end();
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
    current_ = QImage(std::max(1, m.HorzRes), std::max(1, m.VertRes), QImage::Format_RGB32);
    current_.fill(Qt::white);
    current_.setDotsPerMeterX(static_cast<int>(m.LogPixelsX / 0.0254));
    current_.setDotsPerMeterY(static_cast<int>(m.LogPixelsY / 0.0254));
    painter_.begin(&current_);
}

void TImagePrintJob::FinishPage() {
    painter_.end();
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
