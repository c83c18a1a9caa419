#pragma once

#include "platform/DataTable.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

class QuaZipFile;

namespace DataFiles {

// The parts of a workbook (.xlsx, .ods) are XML files in a zip container. A hostile file can claim or
// inflate an entry to gigabytes, or hold thousands of entries: an entry is read only up to the
// smaller of 100 times the container's size and 2 GiB, and a container of more entries than any
// workbook has is refused.
constexpr qint64 kMaxZipEntrySize = qint64{2} * 1024 * 1024 * 1024;
constexpr qint64 kMaxZipInflation = 100;
constexpr int kMaxZipEntries = 100000;

// The entry names of a zip container. Throws EDataError naming the file when it is no zip container
// or its directory is damaged.
class TZipPackage {
public:
    explicit TZipPackage(QString fileName);
    const QString &FileName() const { return fileName_; }
    // Whether the container holds the entry (names compared ignoring letter case).
    bool Contains(const QString &entry) const;
    // The whole entry, for the small parts (relationships, the workbook's sheet list, styles).
    // Throws EDataError when it is missing, damaged or longer than `limit` bytes.
    QByteArray Read(const QString &entry, qint64 limit = qint64{64} * 1024 * 1024) const;
    // The most bytes one entry may inflate to.
    qint64 EntryLimit() const { return entryLimit_; }

private:
    QString fileName_;
    QStringList entries_;
    qint64 entryLimit_ = 0;
};

// One XML entry of a zip container read as a stream: never held whole, so that a sheet of a million
// rows costs no more memory than its values. A document type declaration is refused, so that no
// entity but XML's five is ever expanded.
class TZipXmlStream {
public:
    // Throws EDataError when the entry is missing or cannot be opened.
    TZipXmlStream(const TZipPackage &package, const QString &entry);
    ~TZipXmlStream();
    TZipXmlStream(const TZipXmlStream &) = delete;
    TZipXmlStream &operator=(const TZipXmlStream &) = delete;

    QXmlStreamReader &Xml() { return xml_; }
    // The next token; false at the end of the document. Throws EDataError naming the file and the
    // entry for malformed XML, a document type declaration, or an entry past its size limit.
    bool ReadNext();
    // Reads to the end of the element the stream stands on (its start tag just read) and returns
    // the text of it and its child elements, cut after `limit` characters.
    QString ElementText(qsizetype limit);
    // Skips the element the stream stands on, children and all.
    void SkipElement();
    // The value of an attribute of the current start tag by its local name, whatever its prefix.
    QStringView Attribute(QLatin1StringView localName) const;

    [[noreturn]] void Fail(const QString &what) const;

private:
    class TBoundedDevice;
    QString fileName_;
    QString entry_;
    std::unique_ptr<QuaZipFile> file_;
    std::unique_ptr<TBoundedDevice> device_;
    QXmlStreamReader xml_;
};

}  // namespace DataFiles
