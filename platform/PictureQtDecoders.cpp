#include "platform/PictureDecoders.h"

#include "platform/SilentOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PictureDecoders {

namespace {

constexpr int kMaxRasterMegabytes = 512;

}  // namespace

qint64 MaxRasterBytes() { return qint64(kMaxRasterMegabytes) * 1024 * 1024; }

bool IsTooLarge(qint64 width, qint64 height) { return width * height * 4 > MaxRasterBytes(); }

namespace {

std::atomic<qint64> decodeBudget{-1};  // pixels left; negative: no budget in force

}  // namespace

bool Admit(qint64 width, qint64 height) {
    if (width <= 0 || height <= 0) return true;  // the decoder refuses it itself
    if (IsTooLarge(width, height)) return false;
    const qint64 pixels = width * height;
    qint64 left = decodeBudget.load();
    do {
        if (left < 0) return true;
        if (pixels > left) return false;
    } while (!decodeBudget.compare_exchange_weak(left, left - pixels));
    return true;
}

qint64 ExchangeDecodeBudget(qint64 pixels) { return decodeBudget.exchange(pixels < 0 ? -1 : pixels); }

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
    if (size.isValid() && !Admit(size.width(), size.height())) return TooLargeFailure(qtFormat, size);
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

namespace {

// The bytes of a plain file of at most kMaxReferencedFileBytes; nothing for anything else. Opened
// without waiting, so that a FIFO put in the file's place after a check cannot hold the reader.
std::optional<QByteArray> ReadPlainFile(const QString &path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxReferencedFileBytes) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly)) bytes = file.read(kMaxReferencedFileBytes + 1);
        if (bytes && bytes->size() > kMaxReferencedFileBytes) bytes.reset();  // grew meanwhile
    }
    ::close(fd);
    return bytes;
}

// The picture an <image> names: the data it carries itself, or the file it names. Nothing when the
// file is not a plain file of a bounded size. Qt's renderer takes an address that starts with "data"
// as carried data (base64 after the last "base64,") and anything else as a file name.
std::optional<QByteArray> ReferencedPicture(const QString &href, const QString &folder, bool *carried) {
    *carried = href.startsWith(u"data");
    if (*carried) {
        const qsizetype base64 = href.lastIndexOf(u"base64,");
        if (base64 < 0) return QByteArray();  // not taken by Qt either: harmless
        return QByteArray::fromBase64(QStringView(href).mid(base64 + 7).toLatin1());
    }
    const QString path = QDir::isAbsolutePath(href) || folder.isEmpty() ? href : QDir(folder).filePath(href);
    if (!QDir::isAbsolutePath(path)) return std::nullopt;  // no folder to look in
    return ReadPlainFile(path);
}

// Whether Qt may decode these bytes inside an SVG: a raster format that names no other file, of a
// size the decoders would take.
bool IsSafeInnerPicture(const QByteArray &bytes) {
    if (bytes.isEmpty()) return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    static const QList<QByteArray> rasters = {"png", "jpeg", "jpg", "bmp", "gif"};
    if (!rasters.contains(format)) return false;
    const QSize size = reader.size();
    return size.isValid() && Admit(size.width(), size.height());
}

}  // namespace

QByteArray RewriteSvg(const QByteArray &svg, const TSvgEdit &edit) {
    // The same reader as Qt's renderer, set up as it sets it up, so that what is found here (entities
    // expanded, names as written with their prefixes) is what the renderer would see.
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    bool changed = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) break;
        if (reader.tokenType() == QXmlStreamReader::EndElement) edit(reader.name(), nullptr);
        if (reader.tokenType() != QXmlStreamReader::StartElement) {
            writer.writeCurrentToken(reader);
            continue;
        }
        QXmlStreamAttributes attributes = reader.attributes();
        if (!edit(reader.name(), &attributes)) {
            writer.writeCurrentToken(reader);
            continue;
        }
        changed = true;
        writer.writeStartElement(reader.qualifiedName().toString());
        writer.writeAttributes(attributes);
    }
    if (reader.hasError()) return QByteArray();
    return changed ? out : svg;
}

QByteArray SelfContainedSvg(const QByteArray &svg, const QString &folder) {
    return RewriteSvg(svg, [&folder](QStringView element, QXmlStreamAttributes *attributes) {
        if (!attributes || element != u"image") return false;
        bool changed = false;
        QXmlStreamAttributes kept;
        for (const QXmlStreamAttribute &attribute : *attributes) {
            // Qt's renderer reads the name as written, "xlink:href".
            if (attribute.qualifiedName() != u"href" && !attribute.qualifiedName().endsWith(u":href")) {
                kept.append(attribute);
                continue;
            }
            bool carried = false;
            const std::optional<QByteArray> picture = ReferencedPicture(attribute.value().toString(), folder, &carried);
            const bool keep = picture && IsSafeInnerPicture(*picture);
            if (keep && carried) {
                kept.append(attribute);
                continue;
            }
            changed = true;
            if (!keep) continue;
            const QString inlined = QStringLiteral("data:;base64,") + QString::fromLatin1(picture->toBase64());
            kept.append(attribute.qualifiedName().toString(), inlined);
        }
        if (changed) *attributes = kept;
        return changed;
    });
}

TDecoded DecodeSvg(const QByteArray &data, const QString &folder) {
    TPictureRef picture = TPicture::FromSvg(data, QSizeF(), TPictureFormat::Svg, folder);
    if (!picture) return {nullptr, QStringLiteral("svg: not a drawing with a size")};
    return {picture, QString()};
}

}  // namespace PictureDecoders
