/*
 * Implements the shared cursor, text decoding and file helpers behind the table readers.
 * TCursorTable keeps the row count, the cursor and the Bof/Eof flags, and every move goes through
 * MoveTo, which notifies listeners when the row changes. A reader calls SetRowCount, then
 * SetCodePage with the code page its header names and a callback that reads sample bytes. The
 * TTextDecoder so chosen precomputes the upper half of a single-byte code page, so Decode becomes
 * a table lookup. The remaining helpers build error messages, check code page names against iconv
 * and find companion files in any letter case.
 */
#include "platform/DataTable.h"

#include "platform/PathKind.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iconv.h>

// This is a linear, case-insensitive search, so when names repeat only the first column of that
// name is found.
int TDataTable::FieldIndex(const QString &name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QStringList TDataTable::FieldNames() const {
    QStringList names;
    for (int i = 0; i < FieldCount(); ++i) names << FieldName(i);
    return names;
}

QString TDataTable::Value(const QString &fieldName) const {
    const int index = FieldIndex(fieldName);
    // An unknown name gives the same empty string as a null value.
    return index < 0 ? QString() : Value(index);
}

void TCursorTable::SetRowCount(int count) {
    // Whether the table was empty must be taken before rowCount_ is overwritten.
    const bool wasEmpty = rowCount_ == 0;
    // A negative count is treated as zero.
    rowCount_ = count < 0 ? 0 : count;
    if (rowCount_ == 0) {
        cursor_ = 0;
        bof_ = eof_ = true;
    } else if (wasEmpty) {
        // A table that gets its first rows stands on the first one, as after First().
        cursor_ = 0;
        bof_ = true;
        eof_ = false;
    } else if (cursor_ >= rowCount_) {
        cursor_ = rowCount_ - 1;
    }
}

void TCursorTable::MoveTo(int row, bool bof, bool eof, bool alwaysNotify) {
    // A move that stays on the same row sets the flags but sends no notification unless it is
    // forced.
    const bool moved = row != cursor_ || alwaysNotify;
    cursor_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved) NotifyRecordChanged();
}

// First and Last tell the listeners even when the cursor stands there already: callers use them
// to show the first or last record, whatever was shown before.
void TCursorTable::First() {
    if (rowCount_ == 0) return;
    MoveTo(0, true, false, true);
}

void TCursorTable::Last() {
    if (rowCount_ == 0) return;
    MoveTo(rowCount_ - 1, false, true, true);
}

void TCursorTable::Next() { MoveBy(1); }
void TCursorTable::Prior() { MoveBy(-1); }

int TCursorTable::MoveBy(int distance) {
    // With no rows or a zero distance nothing changes and nobody is notified.
    if (rowCount_ == 0 || distance == 0) return 0;
    // The sum is done in long long so that a large distance cannot overflow int.
    long long target = static_cast<long long>(cursor_) + distance;
    bool bof = false, eof = false;
    if (target >= rowCount_) {
        target = rowCount_ - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    // For example, with 10 rows, cursor 8 and MoveBy(5), the target is 13 and is clamped to 9 with
    // Eof set, so the call returns 1.
    const int moved = static_cast<int>(target - cursor_);
    MoveTo(static_cast<int>(target), bof, eof);
    return moved;
}

void TCursorTable::SetRecNo(int recNo) {
    if (rowCount_ == 0) return;
    // For example, SetRecNo(0) goes to row 0 and SetRecNo(50) on 10 rows goes to row 9. Bof and
    // Eof are cleared even at these clamped ends.
    int row = recNo - 1;
    if (row < 0) row = 0;
    if (row >= rowCount_) row = rowCount_ - 1;
    MoveTo(row, false, false);
}

namespace DataFiles {

EDataError FileError(const QString &fileName, const QString &what) {
    return EDataError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), what));
}

bool IsKnownCodePage(const QByteArray &codePage) {
    // Empty names are rejected before iconv sees them.
    if (codePage.isEmpty()) return false;
    iconv_t cd = iconv_open("UTF-8", codePage.constData());
    // iconv_open signals failure with (iconv_t)-1. The descriptor only serves as a test and is
    // closed at once.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

QByteArray CodePageName(int number) {
    QByteArray name;
    switch (number) {
    case 10000: name = "MACINTOSH"; break;
    case 10007: name = "MAC-CYRILLIC"; break;
    case 10029: name = "MAC-CENTRALEUROPE"; break;
    case 20866: name = "KOI8-R"; break;
    case 28592: name = "ISO-8859-2"; break;
    case 65001: name = "UTF-8"; break;
    // For example, 852 gives "CP852". The name is returned only for a positive number the
    // converter accepts, so 0 or an unknown page gives empty.
    default: name = "CP" + QByteArray::number(number); break;
    }
    return number > 0 && IsKnownCodePage(name) ? name : QByteArray();
}

void RequireFile(const QString &fileName) {
    switch (PathKind(fileName)) {
    case TPathKind::Missing: throw FileError(fileName, QStringLiteral("the file does not exist"));
    case TPathKind::NotAFile:
        throw FileError(fileName, QStringLiteral("this is not a file: it is %1")
                                      .arg(QLatin1String(NotAFileKindWords(NotAFileKind(fileName)))));
    case TPathKind::File: break;
    }
}

QString CompanionFile(const QString &fileName, const QString &extension) {
    const QFileInfo info(fileName);
    const QString wanted = info.completeBaseName() + extension;
    const QDir dir = info.dir();
    // The exact, lower-case and upper-case spellings are tried first, at one stat each.
    for (const QString &candidate :
         {wanted, info.completeBaseName() + extension.toLower(), info.completeBaseName() + extension.toUpper()}) {
        if (QFileInfo::exists(dir.filePath(candidate))) return dir.filePath(candidate);
    }
    // Otherwise the directory listing is searched case-insensitively, hidden and system files
    // included. Because the listing is sorted by name, the first match by name wins when several
    // case variants exist.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

namespace {

// Code pages where one character may take several bytes, or whose converter keeps state between
// bytes: these cannot be decoded byte by byte from a table.
bool IsMultiByte(const QByteArray &codePage) {
    // Each prefix is matched against the upper-cased name, so "utf-8" matches "UTF".
    static const char *const prefixes[] = {"CP932", "CP936", "CP949", "CP950", "CP1255", "CP1258", "GB",
                                           "BIG5",  "SHIFT", "SJIS",  "EUC",   "UTF",    "UCS",    "ISO-2022"};
    const QByteArray upper = codePage.toUpper();
    for (const char *prefix : prefixes)
        if (upper.startsWith(prefix)) return true;
    return false;
}

}  // namespace

QByteArray ReadTextSample(const QString &fileName, qint64 offset) {
    QFile file(fileName);
    // Failure to open or seek gives empty; a short file gives fewer bytes.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return {};
    return file.read(qint64{256} * 1024);
}

void TFileTable::SetCodePage(const OpenOptions &options, const QByteArray &named,
                             const std::function<QByteArray()> &sample) {
    // Priority is the caller's page, then the file's, then a guess. With no likely pages the
    // constructor's default stays and the source stays Assumed.
    if (!options.codePage.isEmpty()) {
        decoder_ = TTextDecoder(options.codePage);
        encodingSource_ = TTextEncoding::Source::Chosen;
    } else if (!named.isEmpty()) {
        decoder_ = TTextDecoder(named);
        encodingSource_ = TTextEncoding::Source::File;
    } else if (!options.likelyCodePages.isEmpty()) {
        // The tables of DOS programs: the format's default first, so that it wins its script.
        const QByteArray formatDefault = decoder_.CodePage();
        QList<QByteArray> candidates{formatDefault, "CP852", "CP866"};
        // The caller's pages are appended after the default, CP852 and CP866, skipping any already
        // listed.
        for (const QByteArray &codePage : options.likelyCodePages)
            if (!candidates.contains(codePage)) candidates << codePage;
        // sample() is called only here, so the file is read only when a guess is needed. A guessed
        // page keeps the source Assumed.
        const QByteArray guessed = TextCodec::GuessCodePage(sample(), candidates, formatDefault);
        // The decoder is rebuilt only when the guess differs, which saves rebuilding its table.
        if (guessed != formatDefault) decoder_ = TTextDecoder(guessed);
    }
}

TTextDecoder::TTextDecoder(QByteArray codePage) : codePage_(std::move(codePage)) {
    singleByte_ = !IsMultiByte(codePage_);
    // Each byte from 0x80 to 0xFF is decoded on its own. Any byte that does not give exactly one
    // UTF-16 unit turns the table off for the whole code page, so Decode falls back to the
    // converter.
    for (int i = 0; singleByte_ && i < 128; ++i) {
        const char byte = static_cast<char>(0x80 + i);
        const QString decoded = TextCodec::Decode(QByteArray(&byte, 1), codePage_.constData());
        if (decoded.size() == 1)
            upperHalf_[i] = decoded.at(0).unicode();
        else
            singleByte_ = false;
    }
}

QString TTextDecoder::Decode(const char *data, qsizetype size) const {
    if (size <= 0) return {};
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype firstHigh = 0;
    while (firstHigh < size && bytes[firstHigh] < 0x80) ++firstHigh;
    // Below 0x80, Latin-1 and ASCII agree, so all-ASCII text needs no table.
    if (firstHigh == size) return QString::fromLatin1(data, size);
    if (!singleByte_) return TextCodec::Decode(QByteArray(data, size), codePage_.constData());
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = bytes[i] < 0x80 ? QChar(bytes[i]) : QChar(upperHalf_[bytes[i] - 0x80]);
    return text;
}

}  // namespace DataFiles
