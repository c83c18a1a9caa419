#include "platform/PictureDecoders.h"

#include "platform/ByteOrder.h"
#include "platform/SilentOutput.h"

#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QTransform>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include <dlfcn.h>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

// Windows metafiles become SVG, which Qt's SVG renderer then draws at any size on screen and
// into the printer's vector output. WMF goes through libwmf's SVG device layer, EMF through
// libemf2svg. Both libraries are old C code that trusts what it reads, so every file is first
// walked record by record here: only a file whose records all lie inside it, whose records'
// own counts and offsets stay inside them, and which ends in an end-of-file record is handed
// on, with its header's counts put right.

namespace PictureDecoders {
namespace {

// Natural sizes are in pixels of a 96 dpi screen, as the rasters' sizes are.
constexpr double kScreenDpi = 96.0;

// Neither converter promises to be safe in two threads at once (libwmf shares its font handling),
// so conversions take turns.
std::mutex &ConverterMutex() {
    static std::mutex mutex;
    return mutex;
}

// The checks below test a record's size before reading its fields; should one miss, a field past
// the data reads as zero.
quint16 LeU16(const QByteArray &data, qsizetype at) { return ByteOrder::LittleEndianAt<quint16>(data, at); }
qint16 LeS16(const QByteArray &data, qsizetype at) { return ByteOrder::LittleEndianAt<qint16>(data, at); }
quint32 LeU32(const QByteArray &data, qsizetype at) { return ByteOrder::LittleEndianAt<quint32>(data, at); }
qint32 LeS32(const QByteArray &data, qsizetype at) { return ByteOrder::LittleEndianAt<qint32>(data, at); }
void PutLeU32(QByteArray &data, qsizetype at, quint32 value) { qToLittleEndian<quint32>(value, data.data() + at); }

// ---- WMF ----------------------------------------------------------------------------------

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeaderSize = 22;
constexpr qsizetype kMetaHeaderSize = 18;
constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaSetWindowOrg = 0x020B;
constexpr quint16 kMetaSetWindowExt = 0x020C;

// Records whose parameters hold arrays, texts or pictures of a size they state themselves. The
// player reads as much as they state, so what they state must lie inside the record.
constexpr quint16 kMetaPolygon = 0x0324;
constexpr quint16 kMetaPolyline = 0x0325;
constexpr quint16 kMetaPolyPolygon = 0x0538;
constexpr quint16 kMetaTextOut = 0x0521;
constexpr quint16 kMetaExtTextOut = 0x0A32;
constexpr quint16 kMetaBitBlt = 0x0922;
constexpr quint16 kMetaStretchBlt = 0x0B23;
constexpr quint16 kMetaCreatePatternBrush = 0x01F9;
constexpr quint16 kMetaDibBitBlt = 0x0940;
constexpr quint16 kMetaDibStretchBlt = 0x0B41;
constexpr quint16 kMetaStretchDib = 0x0F43;
constexpr quint16 kMetaSetDibToDev = 0x0D33;
constexpr quint16 kMetaDibCreatePatternBrush = 0x0142;

// Compressed pictures do not bound their size by their bytes; a forged one could ask the player
// to fill billions of pixels.
constexpr qint64 kMaxCompressedDibPixels = qint64(8192) * 8192;

// A device-independent bitmap (header, colour table, pixels) in the `n` bytes at `at`.
// `paletteEntryBytes` is 2 when the colour table holds palette indices, else 4.
bool DibFits(const QByteArray &data, qsizetype at, qsizetype n, int paletteEntryBytes) {
    if (n < 12) return false;
    const quint32 headerSize = LeU32(data, at);
    qint64 width = 0, height = 0;
    quint16 bitCount = 0;
    quint32 compression = 0, coloursUsed = 0;
    if (headerSize == 12) {
        width = LeU16(data, at + 4);
        height = LeU16(data, at + 6);
        bitCount = LeU16(data, at + 10);
    } else if (headerSize >= 40 && headerSize <= 124 && n >= 40) {
        width = LeS32(data, at + 4);
        height = std::abs(qint64(LeS32(data, at + 8)));
        bitCount = LeU16(data, at + 14);
        compression = LeU32(data, at + 16);
        coloursUsed = LeU32(data, at + 32);
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    if (coloursUsed > 256 && bitCount <= 8) return false;
    const qint64 colours = coloursUsed ? coloursUsed : (bitCount <= 8 ? (1 << bitCount) : 0);
    qint64 need = qint64(headerSize) + colours * paletteEntryBytes;
    if (compression == 0 || compression == 3) {  // plain pixels, or pixels with bit masks
        if (compression == 3 && headerSize == 40) need += 12;
        need += (width * bitCount + 31) / 32 * 4 * height;
    } else if (compression == 1 || compression == 2) {  // run-length encoded
        if (width * height > kMaxCompressedDibPixels) return false;
    } else {
        return false;
    }
    return need <= n;
}

// An old device-dependent bitmap: type, width, height, bytes per row, planes, bits per pixel.
bool Bitmap16Fits(const QByteArray &data, qsizetype at, qsizetype n) {
    if (n < 10) return false;
    const qint64 width = LeS16(data, at + 2), height = LeS16(data, at + 4);
    const qint64 rowBytes = LeS16(data, at + 6);
    return width > 0 && height > 0 && rowBytes > 0 && 10 + rowBytes * height <= n;
}

// Whether the sizes a record states lie inside it. `at` is where its parameters start and `n`
// their length in bytes; `words` is the record's length in 16-bit words.
bool WmfRecordFits(const QByteArray &data, quint16 function, quint32 words, qsizetype at, qsizetype n) {
    // The bit-block records come in two forms, with and without a picture; without one they are
    // exactly as long as the high byte of their function number says, plus the record header.
    const bool withPicture = words > quint32(function >> 8) + 3;
    switch (function) {
    case kMetaPolygon:
    case kMetaPolyline: {
        if (n < 2) return false;
        const qint64 points = LeS16(data, at);
        return points >= 0 && 2 + points * 4 <= n;
    }
    case kMetaPolyPolygon: {
        if (n < 2) return false;
        const qint64 polygons = LeU16(data, at);
        if (2 + polygons * 2 > n) return false;
        qint64 points = 0;
        for (qint64 i = 0; i < polygons; ++i) points += LeU16(data, at + 2 + i * 2);
        return 2 + polygons * 2 + points * 4 <= n;
    }
    case kMetaTextOut: {
        if (n < 2) return false;
        const qint64 length = LeS16(data, at);
        return length >= 0 && 2 + (length + 1) / 2 * 2 + 4 <= n;
    }
    case kMetaExtTextOut: {
        if (n < 8) return false;
        const qint64 length = LeS16(data, at + 4);
        const quint16 options = LeU16(data, at + 6);
        const qint64 rect = (options & 0x0006) ? 8 : 0;  // opaque or clipped: a rectangle follows
        return length >= 0 && 8 + rect + length <= n;
    }
    case kMetaBitBlt: return !withPicture || (n >= 14 && Bitmap16Fits(data, at + 14, n - 14));
    case kMetaStretchBlt: return !withPicture || (n >= 18 && Bitmap16Fits(data, at + 18, n - 18));
    case kMetaCreatePatternBrush: return Bitmap16Fits(data, at, n);
    case kMetaDibBitBlt: return !withPicture || (n >= 16 && DibFits(data, at + 16, n - 16, 4));
    case kMetaDibStretchBlt: return !withPicture || (n >= 20 && DibFits(data, at + 20, n - 20, 4));
    case kMetaStretchDib: return n >= 22 && DibFits(data, at + 22, n - 22, LeU16(data, at + 4) == 1 ? 2 : 4);
    case kMetaSetDibToDev: return n >= 18 && DibFits(data, at + 18, n - 18, LeU16(data, at) == 1 ? 2 : 4);
    case kMetaDibCreatePatternBrush: {
        if (n < 4) return false;
        if (LeU16(data, at) == 3) return Bitmap16Fits(data, at + 4, n - 4);  // BS_PATTERN
        return DibFits(data, at + 4, n - 4, LeU16(data, at + 2) == 1 ? 2 : 4);
    }
    default: return true;
    }
}

struct TWmfLayout {
    QByteArray bytes;  // the checked file, cut after its end record, header counts corrected
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // placeable frame, logical units
    int inch = 0;                                  // logical units per inch (placeable only)
    bool hasWindowOrg = false, hasWindowExt = false;
    int orgX = 0, orgY = 0, extX = 0, extY = 0;  // first window origin and extent set
};

std::optional<TWmfLayout> CheckWmf(const QByteArray &data, QString *error) {
    TWmfLayout layout;
    const qsizetype n = data.size();
    qsizetype header = 0;
    if (n >= 4 && LeU32(data, 0) == kPlaceableKey) {
        if (n < kPlaceableHeaderSize) {
            *error = QStringLiteral("placeable header cut short");
            return std::nullopt;
        }
        layout.placeable = true;
        layout.left = LeS16(data, 6);
        layout.top = LeS16(data, 8);
        layout.right = LeS16(data, 10);
        layout.bottom = LeS16(data, 12);
        layout.inch = LeU16(data, 14);
        if (layout.inch == 0) {
            *error = QStringLiteral("placeable header without units per inch");
            return std::nullopt;
        }
        header = kPlaceableHeaderSize;
    }
    if (n - header < kMetaHeaderSize) {
        *error = QStringLiteral("no metafile header");
        return std::nullopt;
    }
    const quint16 type = LeU16(data, header);
    const quint16 headerWords = LeU16(data, header + 2);
    if ((type != 1 && type != 2) || headerWords != kMetaHeaderSize / 2) {
        *error = QStringLiteral("not a Windows metafile");
        return std::nullopt;
    }
    quint32 maxRecordWords = 0;
    qsizetype end = -1;
    for (qsizetype at = header + kMetaHeaderSize; n - at >= 6;) {
        const quint32 words = LeU32(data, at);
        const quint16 function = LeU16(data, at + 4);
        if (words < 3 || qint64(words) * 2 > n - at) {
            *error = QStringLiteral("record at %1 does not fit in the file").arg(at);
            return std::nullopt;
        }
        maxRecordWords = qMax(maxRecordWords, words);
        if (!WmfRecordFits(data, function, words, at + 6, qsizetype(words) * 2 - 6)) {
            *error = QStringLiteral("record at %1 is damaged").arg(at);
            return std::nullopt;
        }
        if (function == kMetaEof) {
            end = at + qsizetype(words) * 2;
            break;
        }
        if (function == kMetaSetWindowOrg && words >= 5 && !layout.hasWindowOrg) {
            layout.hasWindowOrg = true;
            layout.orgY = LeS16(data, at + 6);  // parameters are stored in reverse order
            layout.orgX = LeS16(data, at + 8);
        } else if (function == kMetaSetWindowExt && words >= 5 && !layout.hasWindowExt) {
            layout.hasWindowExt = true;
            layout.extY = LeS16(data, at + 6);
            layout.extX = LeS16(data, at + 8);
        }
        at += qsizetype(words) * 2;
    }
    if (end < 0) {
        *error = QStringLiteral("no end-of-file record (file cut short?)");
        return std::nullopt;
    }
    layout.bytes = data.left(end);
    // The player sizes its buffers from these two header fields.
    PutLeU32(layout.bytes, header + 6, quint32((end - header) / 2));
    PutLeU32(layout.bytes, header + 12, maxRecordWords);
    return layout;
}

// The picture's frame in libwmf's device coordinates (points, with the window origin at 0,0 and
// axes turned so that y grows downwards), or an empty rectangle when the file does not tell.
//
// Windows plays a placeable metafile by mapping the window (origin and extent set by the file)
// onto the frame, so that is the part of the drawing the picture shows. libwmf instead scales
// logical units by the header's units per inch and crops to what the records draw, which loses
// margins and misplaces a drawing that does not fill its window.
QRectF WmfDeviceFrame(const TWmfLayout &layout) {
    if (!layout.placeable) return QRectF();
    const double scale = 72.0 / layout.inch;
    if (layout.hasWindowExt && layout.extX != 0 && layout.extY != 0) {
        return QRectF(0, 0, std::abs(layout.extX) * scale, std::abs(layout.extY) * scale);
    }
    const double signX = layout.extX < 0 ? -1 : 1, signY = layout.extY < 0 ? -1 : 1;
    const QPointF a((layout.left - layout.orgX) * scale * signX, (layout.top - layout.orgY) * scale * signY);
    const QPointF b((layout.right - layout.orgX) * scale * signX, (layout.bottom - layout.orgY) * scale * signY);
    return QRectF(a, b).normalized();
}

// Puts right two flaws of libwmf's SVG output that Qt's renderer would otherwise show as they are:
// - rectangles, pictures and ellipses of y-up drawings come with negative sizes, which SVG
//   forbids (such shapes are not drawn): they get their positive form;
// - pictures carry their place twice, in x, y, width and height and again in a transform meant
//   for a picture of its own pixel size, so they would be scaled twice: the transform goes.
QByteArray RepairWmfSvg(const QByteArray &svg) {
    QString text = QString::fromUtf8(svg);
    static const QRegularExpression doubledTransform(
        QStringLiteral(R"re((<image [^>]*?)\s*transform="matrix\([^"]*\)")re"));
    text.replace(doubledTransform, QStringLiteral("\\1"));

    static const QRegularExpression box(QStringLiteral(R"re(<(rect|image) x="([-+0-9.eE]+)" y="([-+0-9.eE]+)")re"
                                                       R"re( width="([-+0-9.eE]+)" height="([-+0-9.eE]+)")re"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        double x = m.captured(2).toDouble(), y = m.captured(3).toDouble();
        double w = m.captured(4).toDouble(), h = m.captured(5).toDouble();
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QStringLiteral(R"(<%1 x="%2" y="%3" width="%4" height="%5")")
                   .arg(m.captured(1))
                   .arg(x, 0, 'f', 6)
                   .arg(y, 0, 'f', 6)
                   .arg(w, 0, 'f', 6)
                   .arg(h, 0, 'f', 6);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    out.replace(QStringLiteral("rx=\"-"), QStringLiteral("rx=\""));
    out.replace(QStringLiteral("ry=\"-"), QStringLiteral("ry=\""));
    return out.toUtf8();
}

// The transform an element's "transform" attribute gives, for the forms the converters write
// (translate, scale, matrix, one or several); none for any other form.
std::optional<QTransform> SvgTransform(const QString &text) {
    static const QRegularExpression step(QStringLiteral(R"re(\s*(translate|scale|matrix)\s*\(([^)]*)\)\s*,?)re"));
    QTransform transform;
    qsizetype at = 0;
    for (auto it = step.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() != at) return std::nullopt;
        at = m.capturedEnd();
        QList<double> v;
        for (const QString &number :
             m.captured(2).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            v << number.toDouble(&ok);
            if (!ok) return std::nullopt;
        }
        QTransform t;
        if (m.captured(1) == u"translate" && (v.size() == 1 || v.size() == 2)) {
            t.translate(v[0], v.value(1));
        } else if (m.captured(1) == u"scale" && (v.size() == 1 || v.size() == 2)) {
            t.scale(v[0], v.size() == 2 ? v[1] : v[0]);
        } else if (m.captured(1) == u"matrix" && v.size() == 6) {
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else {
            return std::nullopt;
        }
        transform = t * transform;  // the later step applies to the coordinates first
    }
    if (at != text.size() && !text.mid(at).trimmed().isEmpty()) return std::nullopt;
    return transform;
}

// Keeps the coordinates of a converted metafile's shapes near its frame. A metafile may place a
// point millions of units away (a damaged or hostile one does); Qt then scans, strokes and flattens
// a shape the size of a country to draw the few pixels of it inside the picture, which takes seconds
// a page. The drawing is clipped to its frame, so the edges of rectangles and pictures are clamped
// to one frame's width round it, which leaves what is seen as it was; other coordinates go to 16
// frames round it, which changes the visible part of a shape that reaches further by a fraction of
// a pixel at most a sixteenth of the way. Elements under a transform of another form than the
// converters write are left as they are.
QByteArray ClampSvgCoordinates(const QByteArray &svg) {
    static const QSet<QString> geometry = {QStringLiteral("d"),  QStringLiteral("points"), QStringLiteral("x"),
                                           QStringLiteral("y"),  QStringLiteral("x1"),     QStringLiteral("y1"),
                                           QStringLiteral("x2"), QStringLiteral("y2"),     QStringLiteral("cx"),
                                           QStringLiteral("cy"), QStringLiteral("r"),      QStringLiteral("rx"),
                                           QStringLiteral("ry"), QStringLiteral("width"),  QStringLiteral("height")};
    static const QRegularExpression number(
        QStringLiteral(R"re([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?)re"));
    QRectF frame;
    // The transform from each open element's coordinates to the root's; none where unknown.
    std::vector<std::optional<QTransform>> open;
    const auto edit = [&](QStringView element, QXmlStreamAttributes *attributes) {
        if (!attributes) {
            if (!open.empty()) open.pop_back();
            return false;
        }
        const auto value = [&](const char *name) { return attributes->value(QLatin1String(name)).toString(); };
        if (open.empty()) {  // the root: its frame
            static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
            const QStringList box = value("viewBox").split(separators, Qt::SkipEmptyParts);
            frame = box.size() == 4 ? QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble())
                                    : QRectF(0, 0, value("width").toDouble(), value("height").toDouble());
            open.push_back(frame.isValid() ? std::optional<QTransform>(QTransform()) : std::nullopt);
            return false;
        }
        std::optional<QTransform> toRoot = open.back();
        if (toRoot && attributes->hasAttribute(QLatin1String("transform"))) {
            const std::optional<QTransform> own = SvgTransform(value("transform"));
            toRoot = own ? std::optional<QTransform>(*own * *toRoot) : std::nullopt;
        }
        open.push_back(toRoot);
        if (!toRoot || !toRoot->isInvertible()) return false;
        const double side = qMax(frame.width(), frame.height());
        const QTransform fromRoot = toRoot->inverted();
        const QRectF near = fromRoot.mapRect(frame.adjusted(-side, -side, side, side));
        const QRectF wide = fromRoot.mapRect(frame.adjusted(-16 * side, -16 * side, 16 * side, 16 * side));
        const double low = qMin(wide.left(), wide.top()), high = qMax(wide.right(), wide.bottom());
        bool changed = false;
        QXmlStreamAttributes clamped;
        const bool box = element == u"rect" || element == u"image";
        for (const QXmlStreamAttribute &attribute : *attributes) {
            const QString name = attribute.qualifiedName().toString();
            if (box && (name == u"width" || name == u"height")) continue;  // with its edge, below
            if (!geometry.contains(name)) {
                clamped.append(attribute);
                continue;
            }
            const QString text = attribute.value().toString();
            if (box && (name == u"x" || name == u"y")) {
                // The edges, clamped each: the part inside the frame stays exactly as it was.
                const bool across = name == u"x";
                const QString sizeName = across ? QStringLiteral("width") : QStringLiteral("height");
                const double from = text.toDouble(), size = value(across ? "width" : "height").toDouble();
                const double lowEdge = across ? near.left() : near.top(),
                             highEdge = across ? near.right() : near.bottom();
                const double a = qBound(lowEdge, from, highEdge), b = qBound(lowEdge, from + size, highEdge);
                if (a == from && b == from + size) {
                    clamped.append(attribute);
                    continue;
                }
                clamped.append(name, QString::number(a, 'f', 4));
                clamped.append(sizeName, QString::number(b - a, 'f', 4));
                changed = true;
                continue;
            }
            QString out;
            qsizetype last = 0;
            for (auto it = number.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const double v = m.captured(0).toDouble();
                if (v >= low && v <= high) continue;
                out += QStringView(text).mid(last, m.capturedStart() - last);
                out += QString::number(qBound(low, v, high), 'f', 4);
                last = m.capturedEnd();
            }
            if (last == 0) {
                clamped.append(attribute);
                continue;
            }
            out += QStringView(text).mid(last);
            clamped.append(name, out);
            changed = true;
        }
        if (box) {  // sizes of rectangles and pictures whose place needed no clamping
            for (const char *sizeName : {"width", "height"}) {
                if (attributes->hasAttribute(QLatin1String(sizeName)) && !clamped.hasAttribute(QLatin1String(sizeName)))
                    clamped.append(QLatin1String(sizeName), value(sizeName));
            }
        }
        if (changed) *attributes = clamped;
        return changed;
    };
    return RewriteSvg(svg, edit);
}

// Owns one libwmf player; destroying it frees everything the player allocated, the SVG text
// included.
class TWmfPlayer {
public:
    TWmfPlayer() {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        // Damaged records are skipped where the player can; it never reports on the terminal.
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
            if (api_) wmf_api_destroy(api_);
            api_ = nullptr;
        }
    }
    ~TWmfPlayer() {
        if (!api_) return;
        if (opened_) wmf_mem_close(api_);
        wmf_api_destroy(api_);
    }
    TWmfPlayer(const TWmfPlayer &) = delete;
    TWmfPlayer &operator=(const TWmfPlayer &) = delete;

    wmfAPI *Api() const { return api_; }
    bool Open(QByteArray &bytes) {
        opened_ = wmf_mem_open(api_, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) == wmf_E_None;
        return opened_;
    }

private:
    wmfAPI *api_ = nullptr;
    bool opened_ = false;
};

QString WmfError(const char *step, wmf_error_t code) {
    return QStringLiteral("wmf: %1 failed (libwmf error %2)").arg(QLatin1String(step)).arg(int(code));
}

// ---- EMF ----------------------------------------------------------------------------------

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kEmfMinHeader = 88;
constexpr qsizetype kEmfExtension1Header = 100;
constexpr qsizetype kEmfDescriptionCountAt = 60;
constexpr qsizetype kEmfDescriptionOffsetAt = 64;
constexpr qsizetype kEmfPixelFormatCountAt = 88;
constexpr qsizetype kEmfPixelFormatOffsetAt = 92;

struct TEmfLayout {
    QByteArray bytes;
    // Wide enough that no corner a file claims can overflow the differences taken below.
    qint64 boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;  // pixels, inclusive
    qint64 frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;      // 0.01 mm, inclusive
};

// libemf2svg reads records with libUEMF, which can check a record's inner offsets and counts
// against its length. Its function is looked up in the copy libemf2svg has loaded rather than
// linked: libUEMF also defines functions named like libwmf's (wmf_free and others), and linked
// ahead of libwmf it would take their place. Null when it cannot be found.
using TEmfRecordCheck = int (*)(const char *record);
TEmfRecordCheck EmfRecordCheck() {
    static const TEmfRecordCheck check = []() -> TEmfRecordCheck {
        void *library = dlopen("libuemf.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        return reinterpret_cast<TEmfRecordCheck>(dlsym(library, "U_emf_record_safe"));
    }();
    return check;
}

std::optional<TEmfLayout> CheckEmf(const QByteArray &data, QString *error) {
    const qsizetype n = data.size();
    if (n < kEmfMinHeader || LeU32(data, 0) != kEmrHeader || LeU32(data, 40) != kEmfSignature) {
        *error = QStringLiteral("not an enhanced metafile");
        return std::nullopt;
    }
    const quint32 headerSize = LeU32(data, 4);
    if (headerSize < kEmfMinHeader || headerSize % 4 != 0 || headerSize > quint64(n)) {
        *error = QStringLiteral("bad header size");
        return std::nullopt;
    }
    // The header's description (a count of UTF-16 characters at 60, its offset at 64) and pixel
    // format (a count of bytes at 88, its offset at 92) lie inside the header by their stated
    // offsets. The pixel format's fields exist only in a header of the first extension: one longer
    // than the base whose description, when it has one, starts after them, as Windows writes it.
    const auto insideHeader = [&](qsizetype offsetAt, qsizetype countAt, qint64 unit) {
        const qint64 count = LeU32(data, countAt), offset = LeU32(data, offsetAt);
        return count == 0 || (offset >= kEmfMinHeader && offset + count * unit <= headerSize);
    };
    const qint64 descriptionCount = LeU32(data, kEmfDescriptionCountAt);
    const qint64 fixedPartEnd = descriptionCount > 0 ? LeU32(data, kEmfDescriptionOffsetAt) : headerSize;
    const bool hasPixelFormat = fixedPartEnd >= kEmfExtension1Header;
    if (!insideHeader(kEmfDescriptionOffsetAt, kEmfDescriptionCountAt, 2) ||
        (hasPixelFormat && !insideHeader(kEmfPixelFormatOffsetAt, kEmfPixelFormatCountAt, 1))) {
        *error = QStringLiteral("header points outside itself");
        return std::nullopt;
    }
    const TEmfRecordCheck recordIsSafe = EmfRecordCheck();
    if (!recordIsSafe) {
        *error = QStringLiteral("libUEMF's record check is not available");
        return std::nullopt;
    }
    TEmfLayout layout;
    layout.boundsLeft = LeS32(data, 8);
    layout.boundsTop = LeS32(data, 12);
    layout.boundsRight = LeS32(data, 16);
    layout.boundsBottom = LeS32(data, 20);
    layout.frameLeft = LeS32(data, 24);
    layout.frameTop = LeS32(data, 28);
    layout.frameRight = LeS32(data, 32);
    layout.frameBottom = LeS32(data, 36);
    qsizetype end = -1;
    quint32 records = 0;
    for (qsizetype at = 0; n - at >= 8;) {
        const quint32 type = LeU32(data, at);
        const quint32 size = LeU32(data, at + 4);
        if (size < 8 || size % 4 != 0 || qint64(size) > n - at) {
            *error = QStringLiteral("record at %1 does not fit in the file").arg(at);
            return std::nullopt;
        }
        // Checked only now that all of the record's bytes are known to be there.
        if (!recordIsSafe(data.constData() + at)) {
            *error = QStringLiteral("record at %1 is damaged").arg(at);
            return std::nullopt;
        }
        ++records;
        if (type == kEmrEof) {
            end = at + qsizetype(size);
            break;
        }
        at += qsizetype(size);
    }
    if (end < 0) {
        *error = QStringLiteral("no end-of-file record (file cut short?)");
        return std::nullopt;
    }
    layout.bytes = data.left(end);
    PutLeU32(layout.bytes, 48, quint32(end));  // total bytes
    PutLeU32(layout.bytes, 52, records);       // number of records
    return layout;
}

// The natural size is the frame (the picture's physical size) at screen resolution; a file
// without a usable frame gets the size of its bounds in pixels.
QSizeF EmfNaturalSize(const TEmfLayout &layout) {
    const qint64 frameWidth = std::abs(layout.frameRight - layout.frameLeft);
    const qint64 frameHeight = std::abs(layout.frameBottom - layout.frameTop);
    if (frameWidth > 0 && frameHeight > 0) {
        const double perUnit = kScreenDpi / 2540.0;
        return QSizeF(double(frameWidth) * perUnit, double(frameHeight) * perUnit);
    }
    return QSizeF(double(std::abs(layout.boundsRight - layout.boundsLeft) + 1),
                  double(std::abs(layout.boundsBottom - layout.boundsTop) + 1));
}

}  // namespace

TDecoded DecodeWmf(const QByteArray &data) {
    QString error;
    std::optional<TWmfLayout> layout = CheckWmf(data, &error);
    if (!layout) return {nullptr, QStringLiteral("wmf: ") + error};

    std::lock_guard<std::mutex> lock(ConverterMutex());
    TWmfPlayer player;
    if (!player.Api()) return {nullptr, QStringLiteral("wmf: the metafile player did not start")};
    if (!player.Open(layout->bytes)) return {nullptr, QStringLiteral("wmf: cannot read the file")};
    wmfAPI *api = player.Api();
    wmfD_Rect content{};
    if (wmf_error_t e = wmf_scan(api, 0, &content); e != wmf_E_None) {
        return {nullptr, WmfError("scan", e)};
    }

    const QRectF contentRect(QPointF(content.TL.x, content.TL.y), QPointF(content.BR.x, content.BR.y));
    QRectF frame = WmfDeviceFrame(*layout);
    if (frame.isEmpty() || (!contentRect.isEmpty() && !frame.intersects(contentRect))) {
        // No frame, or one that misses the drawing altogether: show what is drawn.
        frame = contentRect;
    }
    QSizeF natural;
    if (layout->placeable && layout->right != layout->left && layout->bottom != layout->top) {
        const double perUnit = kScreenDpi / layout->inch;
        natural = QSizeF(std::abs(layout->right - layout->left) * perUnit,
                         std::abs(layout->bottom - layout->top) * perUnit);
    } else {
        unsigned int width = 0, height = 0;
        if (wmf_error_t e = wmf_display_size(api, &width, &height, kScreenDpi, kScreenDpi); e != wmf_E_None) {
            return {nullptr, WmfError("sizing", e)};
        }
        natural = QSizeF(width, height);
    }
    if (frame.isEmpty() || natural.isEmpty()) {
        return {nullptr, QStringLiteral("wmf: empty picture")};
    }

    wmf_svg_t *device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);  // into memory
    if (!device->out) return {nullptr, QStringLiteral("wmf: out of memory")};
    static char description[] = "";
    device->Description = description;
    device->bbox.TL.x = float(frame.left());
    device->bbox.TL.y = float(frame.top());
    device->bbox.BR.x = float(frame.right());
    device->bbox.BR.y = float(frame.bottom());
    device->width = unsigned(qMax(1.0, std::round(natural.width())));
    device->height = unsigned(qMax(1.0, std::round(natural.height())));
    device->flags |= WMF_SVG_INLINE_IMAGES;  // pictures inside the file stay inside the SVG
    wmfD_Rect played{};
    const wmf_error_t playError = wmf_play(api, 0, &played);
    char *text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    device->out = nullptr;
    if (playError != wmf_E_None) return {nullptr, WmfError("play", playError)};
    if (!text || length == 0) return {nullptr, QStringLiteral("wmf: nothing drawn")};
    // Copied out: the text belongs to the player and goes with it.
    const QByteArray svg = ClampSvgCoordinates(RepairWmfSvg(QByteArray(text, qsizetype(length))));

    TPictureRef picture = TPicture::FromSvg(svg, natural, TPictureFormat::Wmf);
    if (!picture) return {nullptr, QStringLiteral("wmf: the converted drawing does not parse")};
    return {picture, QString()};
}

TDecoded DecodeEmf(const QByteArray &data) {
    // libUEMF prints a warning of its own for each record it has no check for.
    const TSilentOutput quiet;
    QString error;
    std::optional<TEmfLayout> layout = CheckEmf(data, &error);
    if (!layout) return {nullptr, QStringLiteral("emf: ") + error};
    const QSizeF natural = EmfNaturalSize(*layout);
    if (natural.isEmpty()) return {nullptr, QStringLiteral("emf: empty picture")};

    static char noNamespace[] = "";
    generatorOptions options{};
    options.nameSpace = noNamespace;
    options.verbose = false;
    // Files with EMF+ records carry the same drawing in plain records too; those convert better.
    options.emfplus = false;
    options.svgDelimiter = true;
    char *text = nullptr;
    size_t length = 0;
    std::unique_lock<std::mutex> lock(ConverterMutex());
    const int ok = emf2svg(layout->bytes.data(), size_t(layout->bytes.size()), &text, &length, &options);
    const QByteArray converted = text ? QByteArray(text, qsizetype(length)) : QByteArray();
    std::free(text);
    lock.unlock();
    if (!ok || converted.isEmpty()) return {nullptr, QStringLiteral("emf: conversion failed")};
    const QByteArray svg = ClampSvgCoordinates(converted);

    TPictureRef picture = TPicture::FromSvg(svg, natural, TPictureFormat::Emf);
    if (!picture) return {nullptr, QStringLiteral("emf: the converted drawing does not parse")};
    return {picture, QString()};
}

}  // namespace PictureDecoders
