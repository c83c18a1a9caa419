/*
 * Lists a zip container's entries once and sets the most bytes any one entry may inflate to. Each
 * entry is then read through a QuaZipFile wrapped in a bounded device, so the XML reader never
 * gets more than that limit. A cut or failed device shows up to the reader as a document that ends
 * early, so ReadNext asks the device first to report the real cause. Read, ElementText and
 * SkipElement build on the same stream.
 */
#include "platform/ZipXmlStream.h"

#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <algorithm>

namespace DataFiles {

namespace {

QString EntryError(const QString &entry, const QString &what) {
    return QStringLiteral("its part %1 %2").arg(entry, what);
}

}  // namespace

TZipPackage::TZipPackage(QString fileName) : fileName_(std::move(fileName)) {
    QuaZip zip(fileName_);
    if (!zip.open(QuaZip::mdUnzip))
        throw FileError(fileName_, QStringLiteral("is not a workbook of this kind, or it is damaged"));
    const int count = zip.getEntriesCount();
    if (count > kMaxZipEntries)
        throw FileError(fileName_, QStringLiteral("holds %1 parts, more than any workbook has").arg(count));
    entries_ = zip.getFileNameList();
    if (zip.getZipError() != UNZ_OK)
        throw FileError(fileName_, QStringLiteral("is damaged: its list of parts cannot be read"));
    // Zero-sized files count as one byte. For example, a 5 MB file gets 500 MB, and a 30 MB file
    // would get 3000 MB but is capped at 2 GiB.
    entryLimit_ = std::min(kMaxZipEntrySize, std::max<qint64>(QFileInfo(fileName_).size(), 1) * kMaxZipInflation);
}

bool TZipPackage::Contains(const QString &entry) const { return entries_.contains(entry, Qt::CaseInsensitive); }

QByteArray TZipPackage::Read(const QString &entry, qint64 limit) const {
    TZipXmlStream stream(*this, entry);
    QByteArray bytes;
    // Read through the bounded stream's device, which refuses an entry past the package's limit.
    QIODevice *device = stream.Xml().device();
    // The caller's limit can only shrink the package's limit, never raise it.
    limit = std::min(limit, entryLimit_);
    while (!device->atEnd()) {
        const QByteArray chunk = device->read(qint64{64} * 1024);
        if (chunk.isEmpty()) break;
        // Checked before appending, so the array never grows past `limit`.
        if (bytes.size() + chunk.size() > limit)
            throw FileError(fileName_, EntryError(entry, QStringLiteral("is larger than it can be")));
        bytes += chunk;
    }
    stream.Xml().clear();
    return bytes;
}

// Passes an entry's bytes on until the limit, then reports an end and remembers that it was cut: the
// XML reader then sees a document that ends early, which the stream reports as the size it is.
class TZipXmlStream::TBoundedDevice : public QIODevice {
public:
    TBoundedDevice(QIODevice &source, qint64 limit) : source_(source), limit_(limit) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return cut_ || source_.atEnd(); }
    bool Cut() const { return cut_; }
    bool Failed() const { return failed_; }

protected:
    // Once cut, every later read reports an end.
    qint64 readData(char *data, qint64 maxSize) override {
        if (cut_) return -1;
        const qint64 room = limit_ - passed_;
        if (room <= 0) {
            // One byte more tells an entry of exactly the limit from a longer one.
            char probe = 0;
            // With a limit of 100, a 100-byte entry finds no probe byte and ends normally, while a
            // 101-byte entry sets cut_. Both return -1.
            if (source_.read(&probe, 1) == 1) cut_ = true;
            return -1;
        }
        // Asking for no more than `room` keeps passed_ at or below limit_.
        const qint64 got = source_.read(data, std::min(maxSize, room));
        if (got < 0) {
            // Kept apart from cut_ so that ReadNext can say the entry could not be unpacked rather
            // than that it was malformed.
            failed_ = true;
            return -1;
        }
        passed_ += got;
        return got;
    }
    qint64 writeData(const char * /*data*/, qint64 /*size*/) override { return -1; }

private:
    QIODevice &source_;
    qint64 limit_;
    qint64 passed_ = 0;
    bool cut_ = false;
    bool failed_ = false;
};

TZipXmlStream::TZipXmlStream(const TZipPackage &package, const QString &entry)
    : fileName_(package.FileName()), entry_(entry) {
    if (!package.Contains(entry)) Fail(QStringLiteral("is missing"));
    // Matched ignoring case, as Contains does, so an entry that passed the check is also found
    // here.
    file_ = std::make_unique<QuaZipFile>(fileName_, entry, QuaZip::csInsensitive);
    if (!file_->open(QIODevice::ReadOnly)) {
        // An entry kept encrypted asks for a password the reader does not have.
        Fail(QStringLiteral("cannot be read: the file is damaged or protected with a password"));
    }
    device_ = std::make_unique<TBoundedDevice>(*file_, package.EntryLimit());
    xml_.setDevice(device_.get());
}

TZipXmlStream::~TZipXmlStream() = default;

void TZipXmlStream::Fail(const QString &what) const { throw FileError(fileName_, EntryError(entry_, what)); }

bool TZipXmlStream::ReadNext() {
    xml_.readNext();
    // Tested before the error state, so a declaration is refused even when the reader reports no
    // error.
    if (xml_.tokenType() == QXmlStreamReader::DTD)
        Fail(QStringLiteral("declares a document type of its own, which no workbook does"));
    if (!xml_.hasError()) return !xml_.atEnd();
    // A cut or failed device looks like malformed XML to the reader, so the device's state is
    // checked first to name the actual cause.
    if (device_->Cut()) Fail(QStringLiteral("is larger than it can be (a damaged or hostile file)"));
    if (device_->Failed()) Fail(QStringLiteral("is damaged and cannot be unpacked"));
    Fail(QStringLiteral("is damaged (line %1: %2)").arg(xml_.lineNumber()).arg(xml_.errorString()));
}

QString TZipXmlStream::ElementText(qsizetype limit) {
    QString text;
    // The start tag has already been read, so the loop stops at its matching end tag.
    int depth = 1;
    while (depth > 0 && ReadNext()) {
        switch (xml_.tokenType()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
            // Text past the limit is still read but dropped; with limit 5, the pieces "abc" and
            // "defg" give "abcde".
            if (text.size() < limit) text += xml_.text().left(limit - text.size());
            break;
        default: break;
        }
    }
    return text;
}

void TZipXmlStream::SkipElement() {
    int depth = 1;
    while (depth > 0 && ReadNext()) {
        if (xml_.isStartElement())
            ++depth;
        else if (xml_.isEndElement())
            --depth;
    }
}

QStringView TZipXmlStream::Attribute(QLatin1StringView localName) const {
    for (const QXmlStreamAttribute &attribute : xml_.attributes())
        if (attribute.name() == localName) return attribute.value();
    return {};
}

}  // namespace DataFiles
