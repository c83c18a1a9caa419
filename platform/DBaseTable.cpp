#include "platform/DBaseTable.h"

#include "platform/ByteOrder.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// The records are read by shapelib's DBF reader (header, field descriptors, one record at a time,
// through the file hooks below). The memo files are read here: shapelib has none, and the xBase
// library, which has, crashes on a table whose memo file's extension differs in case and cannot be
// trusted with damaged files.

namespace DataFiles {

namespace {

// ---------------------------------------------------------------------------------------------
// File access for shapelib. Its hooks carry no user data, so the path being opened is handed to the
// open hook through a thread-local variable that is set only while DBFOpenLL runs.

thread_local const QByteArray *openingPath = nullptr;
thread_local QString libraryError;

// The file behind shapelib's SAFile handle: an unbuffered file with a read-ahead chunk of its own, so
// that walking the rows costs one read per chunk instead of a seek and a read per row.
class TChunkedFile {
public:
    bool Open(const QString &path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
        chunk_.resize(kChunkSize);
        return true;
    }
    size_t Read(char *out, size_t wanted) {
        size_t done = 0;
        while (done < wanted) {
            if (position_ < chunkStart_ || position_ >= chunkStart_ + chunkLength_) {
                if (!Fill()) break;
            }
            const qint64 offset = position_ - chunkStart_;
            const size_t n = std::min<size_t>(wanted - done, static_cast<size_t>(chunkLength_ - offset));
            std::memcpy(out + done, chunk_.data() + offset, n);
            done += n;
            position_ += static_cast<qint64>(n);
        }
        return done;
    }
    bool Seek(qint64 offset, int whence) {
        qint64 target = offset;
        if (whence == SEEK_CUR) target = position_ + offset;
        if (whence == SEEK_END) target = file_.size() + offset;
        if (target < 0) return false;
        position_ = target;
        return true;
    }
    qint64 Position() const { return position_; }

private:
    static constexpr qint64 kChunkSize = qint64{64} * 1024;
    bool Fill() {
        chunkStart_ = position_;
        chunkLength_ = 0;
        if (!file_.seek(position_)) return false;
        const qint64 n = file_.read(chunk_.data(), kChunkSize);
        if (n <= 0) return false;
        chunkLength_ = n;
        return true;
    }

    QFile file_;
    std::vector<char> chunk_;
    qint64 chunkStart_ = 0;
    qint64 chunkLength_ = 0;
    qint64 position_ = 0;
};

TChunkedFile *AsFile(SAFile file) { return reinterpret_cast<TChunkedFile *>(file); }

SAFile HookOpen(const char *name, const char *access) {
    // Read-only, and only the table itself: shapelib asks for it under the extensions ".dbf" and
    // ".DBF" (the file may have any other case) and for a ".cpg" beside it, which is not used here
    // because the header's language driver decides the code page.
    if (!openingPath || std::strpbrk(access, "wa+")) return nullptr;
    if (QByteArray(name).toLower() != openingPath->toLower()) return nullptr;
    auto *file = new TChunkedFile;
    if (!file->Open(QFile::decodeName(*openingPath))) {
        delete file;
        return nullptr;
    }
    return reinterpret_cast<SAFile>(file);
}

SAOffset HookRead(void *buffer, SAOffset size, SAOffset count, SAFile file) {
    if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    return AsFile(file)->Read(static_cast<char *>(buffer), size * count) / size;
}

SAOffset HookWrite(void *, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset HookSeek(SAFile file, SAOffset offset, int whence) {
    return AsFile(file)->Seek(static_cast<qint64>(offset), whence) ? 0 : static_cast<SAOffset>(-1);
}

SAOffset HookTell(SAFile file) { return static_cast<SAOffset>(AsFile(file)->Position()); }
int HookFlush(SAFile) { return 0; }
int HookClose(SAFile file) {
    delete AsFile(file);
    return 0;
}
int HookRemove(const char *) { return -1; }
void HookError(const char *message) { libraryError = QString::fromLocal8Bit(message); }
double HookAtof(const char *text) { return QByteArray(text).trimmed().toDouble(); }

SAHooks ReadOnlyHooks() {
    SAHooks hooks;
    hooks.FOpen = HookOpen;
    hooks.FRead = HookRead;
    hooks.FWrite = HookWrite;
    hooks.FSeek = HookSeek;
    hooks.FTell = HookTell;
    hooks.FFlush = HookFlush;
    hooks.FClose = HookClose;
    hooks.Remove = HookRemove;
    hooks.Error = HookError;
    hooks.Atof = HookAtof;
    return hooks;
}

// ---------------------------------------------------------------------------------------------
// Header facts shapelib does not give.

enum class Variant { DBase, FoxPro };

struct TVersion {
    unsigned char byte;
    Variant variant;
};

// The version bytes of the tables read here. dBase 7 (0x04, 0x8C) has other field descriptors and
// dBase II (0x02) another header altogether.
constexpr TVersion kVersions[] = {
    {0x03, Variant::DBase},  {0x83, Variant::DBase},  {0x8B, Variant::DBase},
    {0xCB, Variant::DBase},  {0x30, Variant::FoxPro}, {0x31, Variant::FoxPro},
    {0x32, Variant::FoxPro}, {0xF5, Variant::FoxPro}, {0xFB, Variant::FoxPro},
};

// The code page of a dBase language driver ID (header byte 29); 0 when it names none.
int CodePageOfLanguageDriver(unsigned char id) {
    struct Entry {
        unsigned char id;
        int codePage;
    };
    static constexpr Entry table[] = {
        {0x01, 437},  {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
        {0x0B, 437},  {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
        {0x13, 932},  {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
        {0x1A, 850},  {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
        {0x24, 860},  {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
        {0x4F, 950},  {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252}, {0x64, 852},  {0x65, 866},
        {0x66, 865},  {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},  {0x78, 950},  {0x79, 949},
        {0x7A, 936},  {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},
        {0x88, 857},  {0x96, 10007}, {0x97, 10029}, {0xC8, 1250},  {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
        {0xCC, 1257},
    };
    for (const Entry &e : table)
        if (e.id == id) return e.codePage;
    return 0;
}

// The code page the program has always used for dBase tables that name none.
constexpr char kDefaultCodePage[] = "CP852";

bool IsMemoType(char type) { return type == 'M' || type == 'B' || type == 'G' || type == 'P'; }
bool IsBinaryType(char type) { return type == 'B' || type == 'G' || type == 'P'; }

QByteArray Trimmed(const char *p, int width) {
    int begin = 0, end = width;
    while (begin < end && (p[begin] == ' ' || p[begin] == '\0')) ++begin;
    while (end > begin && (p[end - 1] == ' ' || p[end - 1] == '\0')) --end;
    return QByteArray(p + begin, end - begin);
}

int RightTrimmedLength(const char *p, int width) {
    while (width > 0 && (p[width - 1] == ' ' || p[width - 1] == '\0')) --width;
    return width;
}

struct TField {
    char type;
    int offset;  // in the record, whose first byte is the deletion flag
    int width;
};

// ---------------------------------------------------------------------------------------------

class TDBaseTable final : public TFileTable {
public:
    TDBaseTable(const QString &fileName, const OpenOptions &options);

    QString Value(int field) const override;
    QByteArray Bytes(int field) const override;

private:
    struct TCloser {
        void operator()(DBFHandle handle) const { DBFClose(handle); }
    };
    using THandle = std::unique_ptr<DBFInfo, TCloser>;

    THandle OpenWithShapelib() const;
    void ReadFields(const char *descriptors, Variant variant);
    void OpenMemoFile(unsigned char version);
    void FindDeletedRecords();
    const char *Record(int record) const;
    const char *CurrentRecord() const { return Record(hasDeleted_ ? rows_[CurrentRow()] : CurrentRow()); }
    QByteArray Memo(int field) const;
    QByteArray ReadMemo(int column) const;
    QByteArray MemoFromBlock(quint32 block, bool text) const;
    EDataError Damaged(const QString &what) const { return FileError(fileName_, what); }

    QString fileName_;
    THandle dbf_;
    std::vector<TField> fields_;
    // Rows marked deleted are left out, as dBase does by default: then rows_ maps rows to records.
    bool hasDeleted_ = false;
    std::vector<int> rows_;
    QString memoName_;
    mutable QFile memo_;
    qint64 memoSize_ = 0;
    qint64 memoBlockSize_ = 512;
    mutable TRowMemos memos_;
};

TDBaseTable::TDBaseTable(const QString &fileName, const OpenOptions &options)
    : TFileTable(kDefaultCodePage), fileName_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(fileName, QStringLiteral("the file cannot be opened: %1").arg(file.errorString()));
    const qint64 fileSize = file.size();
    if (fileSize == 0) throw Damaged(QStringLiteral("the file is empty"));
    const QByteArray header = file.read(32);
    file.close();
    if (header.size() < 32) throw Damaged(QStringLiteral("the file is too short to be a dBase table"));

    const auto version = static_cast<unsigned char>(header[0]);
    const auto known = std::find_if(std::begin(kVersions), std::end(kVersions),
                                    [version](const TVersion &v) { return v.byte == version; });
    if (known == std::end(kVersions))
        throw Damaged(QStringLiteral("this is not a dBase table, or a kind of dBase table that is not supported "
                                     "(version byte 0x%1)")
                          .arg(version, 2, 16, QLatin1Char('0')));

    dbf_ = OpenWithShapelib();
    if (!dbf_)
        throw Damaged(QStringLiteral("the dBase header is damaged%1")
                          .arg(libraryError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(libraryError)));

    SetCodePage(options, CodePageName(CodePageOfLanguageDriver(static_cast<unsigned char>(header[29]))),
                [&] { return ReadTextSample(fileName, dbf_->nHeaderLength); });

    if (dbf_->nRecords < 0) throw Damaged(QStringLiteral("the record count in the header is damaged"));
    if (dbf_->nFields <= 0) throw Damaged(QStringLiteral("the table has no columns"));
    if (dbf_->nHeaderLength < 32 + 32 * dbf_->nFields + 1)
        throw Damaged(QStringLiteral("the header is damaged: it is too short for its %1 columns").arg(dbf_->nFields));
    const qint64 dataEnd = qint64(dbf_->nHeaderLength) + qint64(dbf_->nRecords) * dbf_->nRecordLength;
    if (dataEnd > fileSize)
        throw Damaged(QStringLiteral("the file is truncated: the header announces %1 records of %2 bytes, "
                                     "but the file holds %3 bytes")
                          .arg(dbf_->nRecords)
                          .arg(dbf_->nRecordLength)
                          .arg(fileSize));
    ReadFields(dbf_->pszHeader, known->variant);
    if (std::any_of(fields_.begin(), fields_.end(), [](const TField &f) { return IsMemoType(f.type); })) {
        if (known->variant == Variant::FoxPro)
            throw Damaged(QStringLiteral("memo fields of FoxPro tables are not supported"));
        OpenMemoFile(version);
    }
    FindDeletedRecords();
    SetRowCount(hasDeleted_ ? static_cast<int>(rows_.size()) : dbf_->nRecords);
}

TDBaseTable::THandle TDBaseTable::OpenWithShapelib() const {
    const QByteArray path = QFile::encodeName(fileName_);
    SAHooks hooks = ReadOnlyHooks();
    libraryError.clear();
    openingPath = &path;
    THandle handle(DBFOpenLL(path.constData(), "rb", &hooks));
    openingPath = nullptr;
    return handle;
}

void TDBaseTable::ReadFields(const char *descriptors, Variant variant) {
    static constexpr char dBaseTypes[] = "CNFDLMBGP";
    static constexpr char foxProTypes[] = "CNFDLMBGPIYTV0";  // B is a double there, 0 the null flags
    const char *types = variant == Variant::FoxPro ? foxProTypes : dBaseTypes;
    for (int i = 0; i < dbf_->nFields; ++i) {
        const char *descriptor = descriptors + ptrdiff_t{32} * i;
        const char type = dbf_->pachFieldType[i];
        const int offset = dbf_->panFieldOffset[i];
        const int width = dbf_->panFieldSize[i];
        const int nameLength = static_cast<int>(strnlen(descriptor, 11));
        if (nameLength == 0 || !std::strchr(types, type) || type == '\0' || width <= 0 || offset < 1 ||
            offset + width > dbf_->nRecordLength)
            throw Damaged(
                QStringLiteral("the description of column %1 is damaged or of an unsupported type").arg(i + 1));
        // FoxPro keeps system columns (the null flags) among the fields, marked hidden.
        if (variant == Variant::FoxPro && (descriptor[18] & 0x01)) continue;
        // Binary numbers have one width only.
        const int binaryWidth = type == 'I'                                                                 ? 4
                                : type == 'Y' || type == 'T' || (type == 'B' && variant == Variant::FoxPro) ? 8
                                                                                                            : 0;
        if (binaryWidth != 0 && width != binaryWidth)
            throw Damaged(QStringLiteral("the description of column %1 is damaged").arg(i + 1));
        AddFieldName(Decoder().Decode(descriptor, nameLength));
        fields_.push_back({type, offset, width});
    }
    if (fields_.empty()) throw Damaged(QStringLiteral("the table has no columns"));
}

void TDBaseTable::OpenMemoFile(unsigned char version) {
    memoName_ = CompanionFile(fileName_, QStringLiteral(".dbt"));
    if (memoName_.isEmpty())
        throw Damaged(
            QStringLiteral("the memo file %1 is missing").arg(QFileInfo(fileName_).completeBaseName() + ".dbt"));
    RequireFile(memoName_);
    memo_.setFileName(memoName_);
    if (!memo_.open(QIODevice::ReadOnly))
        throw FileError(memoName_, QStringLiteral("the memo file cannot be opened: %1").arg(memo_.errorString()));
    memoSize_ = memo_.size();
    const QByteArray header = memo_.read(32);
    if (header.size() < 32) throw FileError(memoName_, QStringLiteral("the memo file is damaged (too short)"));
    // dBase IV keeps its block size in the memo header; dBase III always uses 512 bytes.
    const bool dBase4 = version == 0x8B || version == 0xCB;
    if (dBase4) {
        const int size = static_cast<unsigned char>(header[20]) | static_cast<unsigned char>(header[21]) << 8;
        memoBlockSize_ = size == 0 ? 512 : size;
    }
}

void TDBaseTable::FindDeletedRecords() {
    const int count = dbf_->nRecords;
    for (int record = 0; record < count; ++record) {
        const bool deleted = Record(record)[0] == '*';
        if (deleted && !hasDeleted_) {
            hasDeleted_ = true;
            rows_.reserve(count);
            for (int kept = 0; kept < record; ++kept) rows_.push_back(kept);
        } else if (!deleted && hasDeleted_) {
            rows_.push_back(record);
        }
    }
}

const char *TDBaseTable::Record(int record) const {
    libraryError.clear();
    const char *tuple = DBFReadTuple(dbf_.get(), record);
    if (!tuple)
        throw Damaged(QStringLiteral("record %1 cannot be read%2")
                          .arg(record + 1)
                          .arg(libraryError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(libraryError)));
    return tuple;
}

QString TDBaseTable::Value(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return {};
    const TField &f = fields_[field];
    if (IsMemoType(f.type)) return IsBinaryType(f.type) ? QString() : Decoder().Decode(Memo(field));
    const char *p = CurrentRecord() + f.offset;
    switch (f.type) {
    case 'C':
    case 'V': return Decoder().Decode(p, RightTrimmedLength(p, f.width));
    case 'N':
    case 'F': return QString::fromLatin1(Trimmed(p, f.width));
    case 'D': {
        const QByteArray text = Trimmed(p, f.width);
        if (text.isEmpty() || text == "00000000") return {};
        const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        return date.isValid() ? date.toString(Qt::ISODate) : QString::fromLatin1(text);
    }
    case 'L':
        switch (p[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return QStringLiteral("True");
        case 'F':
        case 'f':
        case 'N':
        case 'n': return QStringLiteral("False");
        default: return {};
        }
    case 'I': return QString::number(ByteOrder::LittleEndian<qint32>(p));
    case 'Y': {
        // Currency: a 64-bit integer of ten-thousandths.
        const qint64 value = ByteOrder::LittleEndian<qint64>(p);
        const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
        return QStringLiteral("%1%2.%3")
            .arg(value < 0 ? QLatin1String("-") : QLatin1String(""))
            .arg(magnitude / 10000)
            .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    }
    case 'T': {
        // Date and time: a Julian day number and the milliseconds since midnight.
        const qint64 day = ByteOrder::LittleEndian<qint32>(p);
        const qint64 ms = ByteOrder::LittleEndian<qint32>(p + 4);
        if (day == 0 && ms == 0) return {};
        const QDate date = QDate::fromJulianDay(day);
        if (!date.isValid() || ms < 0 || ms >= 86400000) return {};
        return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(ms)))
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case 'B': {
        double value;
        std::memcpy(&value, p, sizeof value);
        return QString::number(value, 'g', 15);
    }
    default: return {};  // the null flags of FoxPro are never a visible column
    }
}

QByteArray TDBaseTable::Bytes(int field) const {
    if (RecordCount() > 0 && field >= 0 && field < FieldCount() && IsBinaryType(fields_[field].type))
        return Memo(field);
    return TFileTable::Bytes(field);
}

QByteArray TDBaseTable::Memo(int field) const {
    return memos_.Get(CurrentRow(), field, [this, field] { return ReadMemo(field); });
}

QByteArray TDBaseTable::ReadMemo(int column) const {
    const TField &field = fields_[column];
    // The record holds the number of the memo's first block, as ten digits with leading blanks.
    const QByteArray pointer = Trimmed(CurrentRecord() + field.offset, field.width);
    if (pointer.isEmpty()) return {};
    bool ok = false;
    const quint32 block = pointer.toUInt(&ok);
    if (!ok) throw Damaged(QStringLiteral("the memo reference of column %1 is damaged").arg(FieldName(column)));
    return block == 0 ? QByteArray() : MemoFromBlock(block, !IsBinaryType(field.type));
}

QByteArray TDBaseTable::MemoFromBlock(quint32 block, bool text) const {
    const qint64 offset = qint64(block) * memoBlockSize_;
    const auto damaged = [this](const QString &what) { return FileError(memoName_, what); };
    if (offset + 8 > memoSize_ || !memo_.seek(offset))
        throw damaged(QStringLiteral("memo block %1 lies beyond the end of the memo file").arg(block));
    const QByteArray head = memo_.read(8);
    if (head.size() < 8) throw damaged(QStringLiteral("memo block %1 cannot be read").arg(block));
    if (head.startsWith(QByteArray("\xFF\xFF\x08\x00", 4))) {
        // dBase IV: the length that follows counts the 8 bytes of this block header too.
        const quint32 length = ByteOrder::LittleEndian<quint32>(head.constData() + 4);
        if (length < 8 || offset + qint64(length) > memoSize_)
            throw damaged(QStringLiteral("the memo in block %1 has a damaged length").arg(block));
        if (text && length - 8 > kMaxMemoText)
            throw damaged(QStringLiteral("the memo in block %1 claims %2 bytes, more than a memo text holds; "
                                         "the memo file is damaged")
                              .arg(block)
                              .arg(length - 8));
        QByteArray data = memo_.read(length - 8);
        if (data.size() != qsizetype(length - 8))
            throw damaged(QStringLiteral("memo block %1 cannot be read").arg(block));
        return data;
    }
    // dBase III: the text runs to its end mark, written as two 0x1A bytes (one is taken as enough). It
    // is looked for no further than the longest memo text, so that a file that lost its marks is not
    // read to its end for every record; in pieces that grow, as most memos end in their first block.
    QByteArray data = head;
    qsizetype mark = data.indexOf('\x1A');
    while (mark < 0 && data.size() <= kMaxMemoText) {
        const QByteArray more = memo_.read(qMax<qint64>(4096, data.size()));
        if (more.isEmpty()) break;
        data += more;
        mark = data.indexOf('\x1A', data.size() - more.size());
    }
    if (mark < 0 || mark > kMaxMemoText)
        throw damaged(data.size() > kMaxMemoText
                          ? QStringLiteral("the memo in block %1 has no end mark within %2 bytes, more than a memo "
                                           "text holds; the memo file is damaged")
                                .arg(block)
                                .arg(kMaxMemoText)
                          : QStringLiteral("the memo in block %1 has no end mark before the end of the file; the "
                                           "memo file is damaged or cut short")
                                .arg(block));
    data.truncate(mark);
    return data;
}

}  // namespace

std::unique_ptr<TDataTable> OpenDBaseTable(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TDBaseTable>(fileName, options);
}

}  // namespace DataFiles
