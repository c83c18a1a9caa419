#include "platform/PdfPage.h"

#include "platform/PictureDecoders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfDocument>

#include <vector>

namespace {

// Renderings kept per page: the editor at its zoom, the product window's preview and a printer
// each ask for one size.
constexpr size_t kKeptRenderings = 4;
constexpr qint64 kKeptBytes = qint64(256) * 1024 * 1024;

QString OpenError(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("pdf: protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("pdf: encrypted in an unknown way");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("pdf: not a PDF file, or a damaged one");
    case QPdfDocument::Error::DataNotYetAvailable: return QStringLiteral("pdf: the file ends too early");
    default: break;
    }
    return QStringLiteral("pdf: cannot be read");
}

}  // namespace

std::unique_ptr<TPdfPage> TPdfPage::Open(const QByteArray &data, int page, QString *error) {
    std::unique_ptr<TPdfPage> result(new TPdfPage);
    result->data_ = data;
    result->page_ = page;
    // The document reads the buffer for its whole life, so both live with the page.
    result->buffer_ = std::make_unique<QBuffer>(&result->data_);
    result->buffer_->open(QIODevice::ReadOnly);
    result->document_ = std::make_unique<QPdfDocument>();
    result->document_->load(result->buffer_.get());
    if (result->document_->status() != QPdfDocument::Status::Ready) {
        *error = OpenError(result->document_->error());
        return nullptr;
    }
    if (page < 1 || page > result->document_->pageCount()) {
        *error = QStringLiteral("pdf: no page %1 of %2").arg(page).arg(result->document_->pageCount());
        return nullptr;
    }
    result->pointSize_ = result->document_->pagePointSize(page - 1);
    if (result->pointSize_.isEmpty()) {
        *error = QStringLiteral("pdf: page %1 has no size").arg(page);
        return nullptr;
    }
    return result;
}

TPdfPage::~TPdfPage() {
    // A picture kept in a cache of static lifetime goes at the program's exit, after the PDF
    // library's own statics: closing a document then throws from a destroyed lock. The program is
    // ending, so the document stays where it is, held (not leaked) until the process is gone.
    if (!QCoreApplication::instance()) {
        try {
            static auto *const keptAtExit = new std::vector<std::unique_ptr<QPdfDocument>>;
            static auto *const buffersAtExit = new std::vector<std::unique_ptr<QBuffer>>;
            keptAtExit->reserve(keptAtExit->size() + 1);
            buffersAtExit->reserve(buffersAtExit->size() + 1);
            keptAtExit->push_back(std::move(document_));
            buffersAtExit->push_back(std::move(buffer_));
            return;
        } catch (...) {
            // Out of memory at the very end: closing the document is all there is left to do.
        }
    }
    // The document goes before the buffer it reads.
    document_.reset();
}

QImage TPdfPage::Render(QSize size) const {
    if (size.isEmpty() || PictureDecoders::IsTooLarge(size.width(), size.height())) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = rendered_.begin(); it != rendered_.end(); ++it) {
        if (it->size() != size) continue;
        rendered_.splice(rendered_.begin(), rendered_, it);
        return rendered_.front();
    }
    const QImage page = document_->render(page_ - 1, size);
    if (page.isNull()) return {};
    // The library leaves what the page does not paint transparent; paper is white.
    QImage pixels(size, QImage::Format_RGB32);
    if (pixels.isNull()) return {};
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    painter.drawImage(0, 0, page);
    painter.end();
    rendered_.push_front(pixels);
    // A page printed at 600 dpi takes a hundred megabytes or more: the newest is always kept, older
    // ones only while they are few and fit the bound together.
    qint64 bytes = 0;
    for (const QImage &image : rendered_) bytes += image.sizeInBytes();
    while (rendered_.size() > 1 && (rendered_.size() > kKeptRenderings || bytes > kKeptBytes)) {
        bytes -= rendered_.back().sizeInBytes();
        rendered_.pop_back();
    }
    return pixels;
}

namespace PictureDecoders {

TDecoded DecodePdf(const QByteArray &data, int page) {
    QString error;
    std::unique_ptr<TPdfPage> pdf = TPdfPage::Open(data, page, &error);
    if (!pdf) return {nullptr, error};
    const QSizeF pixels = pdf->PointSize() * (96.0 / 72.0);
    // Checked at the page's natural size, which is what a picture of it is made at.
    if (IsTooLarge(qint64(pixels.width()), qint64(pixels.height()))) return TooLargeFailure("pdf", pixels.toSize());
    return {TPicture::FromPdf(std::move(pdf)), QString()};
}

}  // namespace PictureDecoders
