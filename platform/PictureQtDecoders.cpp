#include "platform/PictureDecoders.h"

#include "platform/SilentOutput.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureDecoders {

namespace {

constexpr int kMaxRasterMegabytes = 512;

}  // namespace

qint64 MaxRasterBytes() { return qint64(kMaxRasterMegabytes) * 1024 * 1024; }

bool IsTooLarge(qint64 width, qint64 height) { return width * height * 4 > MaxRasterBytes(); }

TDecoded TooLargeFailure(const char *kind, QSize size) {
    const QString reason = QStringLiteral("%1: picture of %2 x %3 is too large")
                               .arg(QLatin1String(kind))
                               .arg(size.width())
                               .arg(size.height());
    return {nullptr, reason, size};
}

namespace {

// Qt's readers have a bound of their own, by default too low for an A4 page at 600 dpi. They get
// twice ours: a PNG of 16 bits a channel is decoded into 8 bytes a pixel before it becomes a picture
// of 4, and the size of every picture is checked against ours before it is decoded.
void RaiseQtReaderBound() {
    static const bool raised = [] {
        QImageReader::setAllocationLimit(2 * kMaxRasterMegabytes);
        return true;
    }();
    Q_UNUSED(raised);
}

// A reader bound to one format: a PNG renamed to .bmp must fail like any other wrong content,
// so the reader neither guesses the format from the bytes nor falls back to another one. Qt passes
// libpng's warnings on as its own messages, but libpng prints its errors on a damaged file itself:
// the output is off while the reader lives.
struct TBoundReader {
    TSilentOutput quiet;
    QBuffer buffer;
    QImageReader reader;

    TBoundReader(const QByteArray &data, const char *qtFormat) : buffer() {
        RaiseQtReaderBound();
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setFormat(qtFormat);
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
    }
};

QString ReaderError(const QImageReader &reader, const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), reader.errorString());
}

}  // namespace

TDecoded DecodeWithQt(const QByteArray &data, const char *qtFormat, TPictureFormat format) {
    TBoundReader bound(data, qtFormat);
    // The size the header gives, read before any pixel is.
    const QSize size = bound.reader.size();
    if (size.isValid() && IsTooLarge(size.width(), size.height())) return TooLargeFailure(qtFormat, size);
    const QImage image = bound.reader.read();
    if (image.isNull()) return {nullptr, ReaderError(bound.reader, qtFormat)};
    TPictureRef picture = TPicture::FromImage(image, format);
    if (!picture) {
        return {nullptr, QStringLiteral("%1: out of memory").arg(QLatin1String(qtFormat))};
    }
    return {picture, QString()};
}

TDecoded DecodeIcon(const QByteArray &data) {
    TBoundReader bound(data, "ico");
    if (!bound.reader.canRead()) return {nullptr, ReaderError(bound.reader, "ico")};
    // An icon file holds the same picture in several sizes; the largest looks best when the
    // element stretches it.
    QImage best;
    // The count comes from the file; real icons hold a handful of sizes, a damaged one may
    // claim thousands.
    constexpr int kMaxIconImages = 64;
    const int count = qBound(1, bound.reader.imageCount(), kMaxIconImages);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !bound.reader.jumpToImage(i)) break;
        const QImage image = bound.reader.read();
        if (image.isNull()) continue;
        const qint64 area = qint64(image.width()) * image.height();
        if (best.isNull() || area > qint64(best.width()) * best.height()) best = image;
    }
    if (best.isNull()) return {nullptr, ReaderError(bound.reader, "ico")};
    TPictureRef picture = TPicture::FromImage(best, TPictureFormat::Icon);
    if (!picture) return {nullptr, QStringLiteral("ico: out of memory")};
    return {picture, QString()};
}

TDecoded DecodeSvg(const QByteArray &data) {
    TPictureRef picture = TPicture::FromSvg(data, QSizeF(), TPictureFormat::Svg);
    if (!picture) return {nullptr, QStringLiteral("svg: not a drawing with a size")};
    return {picture, QString()};
}

}  // namespace PictureDecoders
