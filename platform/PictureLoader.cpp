/*
 * Turns a picture's name into a decoded picture. Load splits off any "#page=" suffix, refuses
 * names that are not plain files or have no known extension, and then looks in one process-wide
 * cache keyed by the clean absolute path (with the page suffix for pages after the first), the
 * modification time and the size. On a miss it reads the whole file and hands it to Decode, which
 * picks the decoder by extension and maps its outcome to a status. Only Ok results enter the
 * cache: a recently-used list with a hash index into it, guarded by one mutex and bounded by the
 * pictures' memory cost.
 */
#include "platform/PictureLoader.h"

#include "platform/PathKind.h"
#include "platform/PictureDecoders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPolygon>

#include <list>
#include <mutex>

namespace PictureLoader {
namespace {

enum class TKind { None, Bmp, Ico, Jpeg, Png, Svg, Wmf, Emf, Pdf };

const QLatin1String kPageSuffix("#page=");

TKind KindOf(const QString &fileName) {
    // The page suffix is cut first: QFileInfo would read the suffix of "a.pdf#page=3" as
    // "pdf#page=3" and find no decoder.
    const QString ext = QFileInfo(FileOfPictureName(fileName)).suffix().toLower();
    if (ext == u"bmp") return TKind::Bmp;
    if (ext == u"ico") return TKind::Ico;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe") return TKind::Jpeg;
    if (ext == u"png") return TKind::Png;
    if (ext == u"svg") return TKind::Svg;
    if (ext == u"wmf") return TKind::Wmf;
    if (ext == u"emf") return TKind::Emf;
    if (ext == u"pdf") return TKind::Pdf;
    return TKind::None;
}

TLoadResult Failure(TLoadResult::Status status, const QString &error) {
    TLoadResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Decoded pictures by file, most recently used first.
class TPictureCache {
public:
    TPictureRef Find(const QString &path, qint64 modified, qint64 size) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = index_.constFind(path);
        if (found == index_.constEnd()) return nullptr;
        const auto entry = found.value();
        if (entry->modified != modified || entry->size != size) {
            EraseLocked(entry);  // the file changed: the old picture is of no more use
            return nullptr;
        }
        // splice moves the node without invalidating any iterator, so every iterator held in
        // index_ stays valid.
        entries_.splice(entries_.begin(), entries_, entry);
        return entry->picture;
    }

    void Insert(const QString &path, qint64 modified, qint64 size, const TPictureRef &picture) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path inserted again replaces its old entry first, so bytes_ never counts one file
        // twice.
        if (const auto found = index_.constFind(path); found != index_.constEnd()) {
            EraseLocked(found.value());
        }
        const qint64 cost = picture->MemoryCost();
        // The old entry is already gone at this point; the caller still gets the picture, it is
        // just not kept.
        if (cost > limit_) return;  // would push out everything else and still not fit
        entries_.push_front(TEntry{path, modified, size, picture, cost});
        index_.insert(path, entries_.begin());
        bytes_ += cost;
        // Entries go from the back, least recently used first; since cost is at most limit_, the
        // new front entry is never trimmed.
        TrimLocked();
    }

    void SetLimit(qint64 bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A negative limit counts as 0, after which every entry of nonzero cost is dropped.
        limit_ = qMax<qint64>(0, bytes);
        TrimLocked();
    }
    qint64 Limit() {
        std::lock_guard<std::mutex> lock(mutex_);
        return limit_;
    }
    qint64 Bytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
        index_.clear();
        bytes_ = 0;
    }

private:
    struct TEntry {
        QString path;
        qint64 modified;
        qint64 size;
        TPictureRef picture;
        qint64 cost;
    };
    using TEntries = std::list<TEntry>;

    // The index is updated through entry->path before erase destroys the node that holds that
    // path.
    void EraseLocked(TEntries::iterator entry) {
        bytes_ -= entry->cost;
        index_.remove(entry->path);
        entries_.erase(entry);
    }
    void TrimLocked() {
        while (bytes_ > limit_ && !entries_.empty()) EraseLocked(std::prev(entries_.end()));
    }

    std::mutex mutex_;
    TEntries entries_;
    // A std::list is used because its iterators survive splices and the erasure of other nodes,
    // which this index relies on.
    QHash<QString, TEntries::iterator> index_;
    qint64 bytes_ = 0;
    qint64 limit_ = PictureDecoders::MaxRasterBytes();  // the largest picture fits
};

// A function-local static, built on first use; its construction is thread-safe in C++11.
TPictureCache &Cache() {
    static TPictureCache cache;
    return cache;
}

QImage DrawNoFile() {
    const QColor paper(255, 255, 255);
    const QColor ink(70, 90, 130);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    // Hard edges only: every pixel is either paper or ink.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);

    // Frame.
    painter.drawRect(0, 0, 300, 10);
    painter.drawRect(0, 290, 300, 10);
    painter.drawRect(0, 0, 10, 300);
    painter.drawRect(290, 0, 10, 300);

    // A small landscape picture in the middle: its border, a sun and two hills.
    painter.drawRect(85, 95, 130, 6);
    painter.drawRect(85, 199, 130, 6);
    painter.drawRect(85, 95, 6, 110);
    painter.drawRect(209, 95, 6, 110);
    painter.drawEllipse(QPoint(175, 128), 13, 13);
    painter.drawPolygon(
        QPolygon({QPoint(91, 199), QPoint(130, 140), QPoint(160, 185), QPoint(178, 160), QPoint(209, 199)}));

    // Crossed out from corner to corner.
    painter.setPen(QPen(ink, 9, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(10, 10, 290, 290);
    painter.drawLine(290, 10, 10, 290);
    painter.end();
    return image;
}

}  // namespace

QString PdfPageName(const QString &file, int page) {
    // Page 1 gives the bare file name, so page 1 and a name without a suffix share one cache key.
    return page <= 1 ? file : file + kPageSuffix + QString::number(page);
}

QString FileOfPictureName(const QString &name, int *page) {
    if (page) *page = 1;
    // The last occurrence counts, so "x#page=2.pdf#page=4" gives the file "x#page=2.pdf" and page
    // 4.
    const qsizetype at = name.lastIndexOf(kPageSuffix, -1, Qt::CaseInsensitive);
    if (at < 0) return name;
    bool ok = false;
    const int number = name.mid(at + kPageSuffix.size()).toInt(&ok);
    // Not a page number: a file whose name happens to hold the text.
    if (!ok || number < 1) return name;
    if (page) *page = number;
    return name.left(at);
}

bool IsSupportedExtension(const QString &fileName) { return KindOf(fileName) != TKind::None; }

TLoadResult Decode(const QByteArray &content, const QString &fileName) {
    using namespace PictureDecoders;
    TDecoded decoded;
    switch (KindOf(fileName)) {
    case TKind::None:
        return Failure(TLoadResult::WrongFormat, QStringLiteral("no decoder for the extension of %1").arg(fileName));
    case TKind::Bmp: decoded = DecodeWithQt(content, "bmp", TPictureFormat::Bitmap); break;
    case TKind::Ico: decoded = DecodeIcon(content); break;
    case TKind::Jpeg: decoded = DecodeJpeg(content); break;
    case TKind::Png: decoded = DecodeWithQt(content, "png", TPictureFormat::Png); break;
    // References in the SVG resolve from the folder of fileName; Load passes a clean absolute
    // path, so that is the file's own folder.
    case TKind::Svg: decoded = DecodeSvg(content, QFileInfo(fileName).absolutePath()); break;
    case TKind::Wmf: decoded = DecodeWmf(content); break;
    case TKind::Emf: decoded = DecodeEmf(content); break;
    case TKind::Pdf: {
        int page = 1;
        // The page is parsed again from the name; Load passes its cache key, which has the suffix
        // only for pages above 1.
        FileOfPictureName(fileName, &page);
        decoded = DecodePdf(content, page);
        break;
    }
    }
    if (!decoded.picture) {
        // The status is chosen by whether the decoder set a refused size; in every other failure
        // pixels stays an empty QSize.
        const bool tooLarge = !decoded.tooLarge.isEmpty();
        TLoadResult result = Failure(tooLarge ? TLoadResult::TooLarge : TLoadResult::WrongFormat, decoded.error);
        result.pixels = decoded.tooLarge;
        return result;
    }
    TLoadResult result;
    result.picture = std::move(decoded.picture);
    result.status = TLoadResult::Ok;
    return result;
}

TLoadResult Load(const QString &name) {
    if (name.isEmpty()) {
        return Failure(TLoadResult::FileMissing, QStringLiteral("no file name"));
    }
    int page = 1;
    const QString fileName = FileOfPictureName(name, &page);
    // The kind of path is checked before anything opens it, so a FIFO or a device is never read.
    switch (PathKind(fileName)) {
    case TPathKind::Missing: return Failure(TLoadResult::FileMissing, QStringLiteral("no such file: %1").arg(fileName));
    case TPathKind::NotAFile: return Failure(TLoadResult::NotAFile, QStringLiteral("not a file: %1").arg(fileName));
    case TPathKind::File: break;
    }
    const QFileInfo info(fileName);
    // Checked after the path, so a missing file with an unknown extension is FileMissing rather
    // than WrongFormat.
    if (!IsSupportedExtension(fileName)) {
        return Failure(TLoadResult::WrongFormat, QStringLiteral("no decoder for the extension of %1").arg(fileName));
    }
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // Each page of a PDF is a picture of its own.
    const QString key = page > 1 ? PdfPageName(path, page) : path;
    // The cached picture counts as stale once either the millisecond modification time or the size
    // differs.
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const qint64 size = info.size();
    if (TPictureRef cached = Cache().Find(key, modified, size)) {
        TLoadResult result;
        result.picture = std::move(cached);
        result.status = TLoadResult::Ok;
        return result;
    }
    // No picture file near this size is real; reading it whole would only exhaust memory.
    if (size > 2 * PictureDecoders::MaxRasterBytes()) {
        return Failure(TLoadResult::WrongFormat, QStringLiteral("file too large: %1").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(TLoadResult::WrongFormat, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray content = file.readAll();
    file.close();
    // The key is passed rather than the path, so that Decode sees which PDF page is meant.
    TLoadResult result = Decode(content, key);
    if (result.status == TLoadResult::Ok) Cache().Insert(key, modified, size, result.picture);
    return result;
}

TPictureRef NoFilePicture() {
    // Drawn once on first call; every later call returns the same reference.
    static const TPictureRef picture = TPicture::FromImage(DrawNoFile(), TPictureFormat::Placeholder);
    return picture;
}

// The constructor swaps the new budget in and keeps the previous one, which the destructor puts
// back, so nested budgets unwind in reverse order.
TDecodeBudget::TDecodeBudget(qint64 pixels) : previous_(PictureDecoders::ExchangeDecodeBudget(pixels)) {}
TDecodeBudget::~TDecodeBudget() { PictureDecoders::ExchangeDecodeBudget(previous_); }

qint64 RunDecodeBudget(QSize pagePixels) {
    constexpr qint64 kSheetOfA3At600Dpi = qint64(7016) * 9921;
    // Negative sides count as 0. For example, a page of 4960 x 7016 pixels gives 34,799,360
    // pixels; three times that is 104,398,080, which is above the A3 floor of 69,605,736 and so is
    // returned.
    const qint64 page = qint64(qMax(0, pagePixels.width())) * qMax(0, pagePixels.height());
    return qMax(kSheetOfA3At600Dpi, 3 * page);
}

void SetCacheLimit(qint64 bytes) { Cache().SetLimit(bytes); }
qint64 CacheLimit() { return Cache().Limit(); }
qint64 CachedBytes() { return Cache().Bytes(); }
void ClearCache() { Cache().Clear(); }

}  // namespace PictureLoader
