#include "platform/ParadoxTable.h"

#include "platform/ByteOrder.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// A reader of Paradox data files written from the published description of the format. The system's
// Paradox library aborts on memo files, so it is not used. Every offset taken from a file is checked
// against what was read before it is followed.
//
// Layout in short: a header (record size, header size, block size, record count, first block, field
// count, version, code page; then the field types and sizes, the table name and the field names), then
// data blocks of 1 to 32 KB chained by their numbers, each with a 6-byte head (next block, previous
// block, size of its records less one record) followed by the records. Values are stored high byte
// first with the sign bit flipped, so that a blank value is all zero bytes. Memo and other large values
// keep their first bytes in the record and the rest in the .MB file: in a block of their own (type 2)
// or in one of 64 slots of a shared 4 KB block (type 3).

namespace DataFiles {

namespace {

enum FieldType : unsigned char {
    kAlpha = 0x01,
    kDate = 0x02,
    kShort = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kNumber = 0x06,
    kLogical = 0x09,
    kMemo = 0x0C,
    kBlob = 0x0D,
    kFormattedMemo = 0x0E,
    kOle = 0x0F,
    kGraphic = 0x10,
    kTime = 0x14,
    kTimestamp = 0x15,
    kAutoInc = 0x16,
    kBcd = 0x17,
    kBytes = 0x18,
};

// The size in the record of a type of fixed size; 0 for the types whose size the header gives, -1 for
// codes that are no field type.
int FixedSize(unsigned char type) {
    switch (type) {
    case kLogical: return 1;
    case kShort: return 2;
    case kDate:
    case kLong:
    case kTime:
    case kAutoInc: return 4;
    case kCurrency:
    case kNumber:
    case kTimestamp: return 8;
    case kBcd: return 17;  // the header's size of a BCD field is its number of decimals
    case kAlpha:
    case kBytes:
    case kMemo:
    case kBlob:
    case kFormattedMemo:
    case kOle:
    case kGraphic: return 0;
    default: return -1;
    }
}

bool IsBlob(unsigned char type) {
    return type == kMemo || type == kBlob || type == kFormattedMemo || type == kOle || type == kGraphic;
}
bool IsBinary(unsigned char type) { return type == kBlob || type == kOle || type == kGraphic || type == kBytes; }

// Dates count days from 1 January of the year 1 as day 1; this is that day's Julian day number less one.
constexpr qint64 kJulianDayBeforeYearOne = 1721425;
constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kMemoBlockSize = 4096;
constexpr int kMemoSlots = 64;

bool AllZero(const unsigned char *p, int size) {
    return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

// A stored integer: high byte first, sign bit flipped. False for a blank value.
bool Integer(const unsigned char *p, int size, qint64 &value) {
    if (AllZero(p, size)) return false;
    quint64 bits = p[0] ^ 0x80u;
    for (int i = 1; i < size; ++i) bits = bits << 8 | p[i];
    const int unused = 64 - 8 * size;
    value = static_cast<qint64>(bits << unused) >> unused;
    return true;
}

// A stored double: high byte first; positive numbers have the sign bit flipped, negative ones every bit.
bool Double(const unsigned char *p, double &value) {
    if (AllZero(p, 8)) return false;
    const bool positive = p[0] & 0x80;
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | static_cast<unsigned char>(positive ? p[i] : ~p[i]);
    if (positive) bits ^= quint64(1) << 63;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Binary-coded decimal: the first byte holds the sign (set for positive numbers) and the number of
// decimals, then 32 digits follow, two a byte; negative numbers have every digit inverted.
QString Bcd(const unsigned char *p) {
    if (AllZero(p, 17)) return {};
    const bool positive = p[0] & 0x80;
    const int decimals = std::min(p[0] & 0x3F, 32);
    QString digits;
    for (int i = 0; i < 32; ++i) {
        int digit = i % 2 == 0 ? p[1 + i / 2] >> 4 : p[1 + i / 2] & 0x0F;
        if (!positive) digit = 0x0F - digit;
        if (digit > 9) return {};
        digits += QChar('0' + digit);
    }
    QString whole = digits.left(32 - decimals);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const QString text = decimals > 0 ? whole + QLatin1Char('.') + digits.right(decimals) : whole;
    return positive ? text : QLatin1Char('-') + text;
}

struct TField {
    unsigned char type;
    int size;    // in the record
    int offset;  // in the record
};

struct TBlock {
    qint64 offset;  // of the block's first record in the file
    int firstRow;
    int rows;
};

class TParadoxTable final : public TFileTable {
public:
    TParadoxTable(const QString &fileName, const OpenOptions &options);

    QString Value(int field) const override;
    QByteArray Bytes(int field) const override;

private:
    void ReadHeader(const OpenOptions &options);
    void ReadBlockChain(int firstBlock, quint32 recordCount);
    void OpenMemoFile();
    const unsigned char *CurrentRecord() const;
    QByteArray Blob(int field) const;
    QByteArray ReadBlob(int column) const;
    QByteArray ReadMemo(qint64 offset, qint64 size) const;
    EDataError Damaged(const QString &what) const { return FileError(fileName_, what); }

    QString fileName_;
    mutable QFile file_;
    qint64 fileSize_ = 0;
    int recordSize_ = 0;
    int headerSize_ = 0;
    int blockSize_ = 0;
    std::vector<TField> fields_;
    std::vector<TBlock> blocks_;
    QString memoName_;
    mutable QFile memo_;
    qint64 memoSize_ = 0;
    // The records of the block that holds the current row.
    mutable int loadedBlock_ = -1;
    mutable QByteArray blockData_;
    mutable TRowMemos memos_;
};

TParadoxTable::TParadoxTable(const QString &fileName, const OpenOptions &options)
    : TFileTable("CP437"), fileName_(fileName), file_(fileName) {
    if (!file_.open(QIODevice::ReadOnly))
        throw FileError(fileName, QStringLiteral("the file cannot be opened: %1").arg(file_.errorString()));
    fileSize_ = file_.size();
    if (fileSize_ == 0) throw Damaged(QStringLiteral("the file is empty"));
    ReadHeader(options);
    if (std::any_of(fields_.begin(), fields_.end(), [](const TField &f) { return IsBlob(f.type); })) OpenMemoFile();
}

void TParadoxTable::ReadHeader(const OpenOptions &options) {
    const QByteArray start = file_.read(0x78);
    if (start.size() < 0x58) throw Damaged(QStringLiteral("the file is too short to be a Paradox table"));
    const auto *h = reinterpret_cast<const unsigned char *>(start.constData());
    const auto word = [](const unsigned char *p) { return static_cast<int>(ByteOrder::LittleEndian<quint16>(p)); };

    recordSize_ = word(h + 0x00);
    headerSize_ = word(h + 0x02);
    const int fileType = h[0x04];
    const int maxTableSize = h[0x05];
    const quint32 recordCount = ByteOrder::LittleEndian<quint32>(h + 0x06);
    const int firstBlock = word(h + 0x0E);
    const int fieldCount = static_cast<qint16>(word(h + 0x21));
    const int version = h[0x39];

    if (version < 0x03 || version > 0x0C)
        throw Damaged(QStringLiteral("this is not a Paradox table, or a version that is not supported"));
    // 0 is a keyed table, 2 one without a key; the other types are index and auxiliary files.
    if (fileType != 0 && fileType != 2) throw Damaged(QStringLiteral("this is not a Paradox data table"));
    if (maxTableSize != 1 && maxTableSize != 2 && maxTableSize != 3 && maxTableSize != 4 && maxTableSize != 8 &&
        maxTableSize != 16 && maxTableSize != 32)
        throw Damaged(QStringLiteral("the header is damaged (block size)"));
    blockSize_ = maxTableSize * 1024;
    // Version 4 added a second part to the header; from there on it holds the code page and the
    // encryption word has moved.
    const bool version4 = version >= 0x05;
    if (version4 && start.size() < 0x78) throw Damaged(QStringLiteral("the file is too short to be a Paradox table"));
    const int fieldInfoAt = version4 ? 0x78 : 0x58;
    const quint32 encryption = ByteOrder::LittleEndian<quint32>(h + (version4 ? 0x5C : 0x25));
    if (encryption != 0) throw Damaged(QStringLiteral("password-protected Paradox tables are not supported"));
    if (fieldCount <= 0 || fieldCount > 255) throw Damaged(QStringLiteral("the header is damaged (field count)"));
    if (recordSize_ <= 0 || recordSize_ > blockSize_ - 6)
        throw Damaged(QStringLiteral("the header is damaged (record size)"));
    if (headerSize_ < fieldInfoAt || headerSize_ > fileSize_)
        throw Damaged(QStringLiteral("the header is damaged or the file is truncated"));

    SetCodePage(options, version4 ? CodePageName(word(h + 0x6A)) : QByteArray(),
                [this] { return ReadTextSample(fileName_, headerSize_); });

    if (!file_.seek(0)) throw Damaged(QStringLiteral("the header cannot be read"));
    const QByteArray header = file_.read(headerSize_);
    if (header.size() != headerSize_) throw Damaged(QStringLiteral("the header cannot be read"));
    const auto *p = reinterpret_cast<const unsigned char *>(header.constData());

    // Field types and sizes, the table name's pointer, the field names' pointers, the table name (79
    // bytes, 261 from Paradox 7 on), then the field names, each ended by a zero byte.
    const qint64 tableNameAt = fieldInfoAt + 2 * fieldCount + 4 + 4 * fieldCount;
    qint64 nameAt = tableNameAt + (version >= 0x0C ? 261 : 79);
    if (nameAt > headerSize_) throw Damaged(QStringLiteral("the header is damaged (too short for its fields)"));
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const unsigned char type = p[fieldInfoAt + 2 * i];
        const int declared = p[fieldInfoAt + 2 * i + 1];
        const int fixed = FixedSize(type);
        const int size = fixed > 0 ? fixed : declared;
        if (fixed < 0 || (fixed > 0 && type != kBcd && declared != fixed) || size <= 0 || (IsBlob(type) && size < 10))
            throw Damaged(
                QStringLiteral("the description of field %1 is damaged or of an unsupported type").arg(i + 1));
        const auto *nameStart = p + nameAt;
        const auto *nameEnd = static_cast<const unsigned char *>(std::memchr(nameStart, 0, headerSize_ - nameAt));
        if (!nameEnd) throw Damaged(QStringLiteral("the header is damaged (field names)"));
        const int nameLength = static_cast<int>(nameEnd - nameStart);
        AddFieldName(Decoder().Decode(reinterpret_cast<const char *>(nameStart), nameLength));
        fields_.push_back({type, size, offset});
        nameAt += nameLength + 1;
        offset += size;
    }
    if (offset != recordSize_)
        throw Damaged(QStringLiteral("the header is damaged: the fields take %1 bytes, the records %2")
                          .arg(offset)
                          .arg(recordSize_));
    ReadBlockChain(firstBlock, recordCount);
}

void TParadoxTable::ReadBlockChain(int firstBlock, quint32 recordCount) {
    // Blocks are numbered from 1 and chained in the order of the records (the key order of a keyed
    // table), which need not be their order in the file.
    const qint64 blocksInFile = (fileSize_ - headerSize_ + blockSize_ - 1) / blockSize_;
    std::vector<bool> visited(static_cast<size_t>(blocksInFile) + 1, false);
    qint64 rows = 0;
    for (int block = firstBlock; block != 0;) {
        if (block > blocksInFile)
            throw Damaged(QStringLiteral("the file is truncated (data block %1 is missing)").arg(block));
        if (visited[block]) throw Damaged(QStringLiteral("the chain of data blocks is damaged"));
        visited[block] = true;
        const qint64 offset = headerSize_ + qint64(block - 1) * blockSize_;
        unsigned char head[6];
        if (!file_.seek(offset) || file_.read(reinterpret_cast<char *>(head), 6) != 6)
            throw Damaged(QStringLiteral("the file is truncated (data block %1)").arg(block));
        const int next = ByteOrder::LittleEndian<quint16>(head);
        const int extra = ByteOrder::LittleEndian<qint16>(head + 4);
        const int count = extra < 0 ? 0 : extra / recordSize_ + 1;
        if ((extra >= 0 && extra % recordSize_ != 0) || 6 + qint64(count) * recordSize_ > blockSize_)
            throw Damaged(QStringLiteral("data block %1 is damaged").arg(block));
        if (offset + 6 + qint64(count) * recordSize_ > fileSize_)
            throw Damaged(QStringLiteral("the file is truncated (data block %1)").arg(block));
        if (count > 0) blocks_.push_back({offset + 6, static_cast<int>(rows), count});
        rows += count;
        if (rows > recordCount) break;
        block = next;
    }
    if (rows != recordCount)
        throw Damaged(
            QStringLiteral("the header counts %1 records, but the data blocks hold %2").arg(recordCount).arg(rows));
    SetRowCount(static_cast<int>(rows));
}

void TParadoxTable::OpenMemoFile() {
    memoName_ = CompanionFile(fileName_, QStringLiteral(".mb"));
    if (memoName_.isEmpty())
        throw Damaged(
            QStringLiteral("the memo file %1 is missing").arg(QFileInfo(fileName_).completeBaseName() + ".MB"));
    RequireFile(memoName_);
    memo_.setFileName(memoName_);
    if (!memo_.open(QIODevice::ReadOnly))
        throw FileError(memoName_, QStringLiteral("the memo file cannot be opened: %1").arg(memo_.errorString()));
    memoSize_ = memo_.size();
    // The file starts with its own header block, of type 0.
    char type = 1;
    if (memoSize_ < kMemoBlockSize || !memo_.getChar(&type) || type != 0)
        throw FileError(memoName_, QStringLiteral("this is not a Paradox memo file, or it is damaged"));
}

const unsigned char *TParadoxTable::CurrentRecord() const {
    const int row = CurrentRow();
    const auto block = std::upper_bound(blocks_.begin(), blocks_.end(), row,
                                        [](int r, const TBlock &b) { return r < b.firstRow; }) -
                       1;
    const int index = static_cast<int>(block - blocks_.begin());
    if (index != loadedBlock_) {
        loadedBlock_ = -1;
        const qint64 size = qint64(block->rows) * recordSize_;
        if (!file_.seek(block->offset) || (blockData_ = file_.read(size)).size() != size)
            throw Damaged(QStringLiteral("the records of row %1 cannot be read").arg(row + 1));
        loadedBlock_ = index;
    }
    return reinterpret_cast<const unsigned char *>(blockData_.constData()) +
           qint64(row - block->firstRow) * recordSize_;
}

QString TParadoxTable::Value(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return {};
    const TField &f = fields_[field];
    if (IsBinary(f.type)) return {};
    if (f.type == kMemo || f.type == kFormattedMemo) return Decoder().Decode(Blob(field));
    const unsigned char *p = CurrentRecord() + f.offset;
    qint64 integer = 0;
    double number = 0;
    switch (f.type) {
    case kAlpha: {
        const auto *end = static_cast<const unsigned char *>(std::memchr(p, 0, f.size));
        return Decoder().Decode(reinterpret_cast<const char *>(p), end ? end - p : f.size);
    }
    case kShort:
    case kLong:
    case kAutoInc: return Integer(p, f.size, integer) ? QString::number(integer) : QString();
    case kCurrency: return Double(p, number) ? QString::number(number, 'f', 2) : QString();
    case kNumber: return Double(p, number) ? QString::number(number, 'g', 15) : QString();
    case kLogical: return p[0] == 0 ? QString() : p[0] == 0x80 ? QStringLiteral("False") : QStringLiteral("True");
    case kDate: {
        if (!Integer(p, 4, integer)) return {};
        const QDate date = QDate::fromJulianDay(integer + kJulianDayBeforeYearOne);
        return date.isValid() ? date.toString(Qt::ISODate) : QString();
    }
    case kTime:
        if (!Integer(p, 4, integer) || integer < 0 || integer >= kMsPerDay) return {};
        return QTime(0, 0).addMSecs(static_cast<int>(integer)).toString(QStringLiteral("HH:mm:ss"));
    case kTimestamp: {
        // Milliseconds, counted from the same day as dates.
        if (!Double(p, number) || !std::isfinite(number) || number < 0 || number > 4e17) return {};
        const qint64 ms = static_cast<qint64>(number);
        const QDate date = QDate::fromJulianDay(ms / kMsPerDay + kJulianDayBeforeYearOne);
        if (!date.isValid()) return {};
        return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(ms % kMsPerDay)))
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case kBcd: return Bcd(p);
    default: return {};
    }
}

QByteArray TParadoxTable::Bytes(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount() || !IsBinary(fields_[field].type))
        return TFileTable::Bytes(field);
    const TField &f = fields_[field];
    if (f.type == kBytes) {
        const unsigned char *p = CurrentRecord() + f.offset;
        return QByteArray(reinterpret_cast<const char *>(p), f.size);
    }
    return Blob(field);
}

QByteArray TParadoxTable::Blob(int field) const {
    return memos_.Get(CurrentRow(), field, [this, field] { return ReadBlob(field); });
}

QByteArray TParadoxTable::ReadBlob(int column) const {
    const TField &field = fields_[column];
    const unsigned char *p = CurrentRecord() + field.offset;
    // The record keeps the value's first bytes (the leader), then where the rest lies in the memo file:
    // the block's file offset with the slot number in its low byte, the length, a modification number.
    const int leader = field.size - 10;
    const quint32 pointer = ByteOrder::LittleEndian<quint32>(p + leader);
    const quint32 length = ByteOrder::LittleEndian<quint32>(p + leader + 4);
    const auto damaged = [&] {
        return FileError(
            memoName_,
            QStringLiteral("the value of field %1 in row %2 is damaged").arg(FieldName(column)).arg(CurrentRow() + 1));
    };
    if (length == 0) return {};
    if (!IsBinary(field.type) && length > kMaxMemoText)
        throw FileError(memoName_, QStringLiteral("the text of field %1 in row %2 claims %3 bytes, more than a memo "
                                                  "text holds; the memo file is damaged")
                                       .arg(FieldName(column))
                                       .arg(CurrentRow() + 1)
                                       .arg(length));
    if (pointer == 0) {
        // Short values live in the leader alone.
        if (length > quint32(leader)) throw damaged();
        return QByteArray(reinterpret_cast<const char *>(p), length);
    }
    const qint64 block = pointer & 0xFFFFFF00u;
    const int slot = static_cast<int>(pointer & 0xFF);
    if (slot == 0xFF) {
        // Blocks of its own: type 2, the number of 4 KB blocks, the length, the modification number,
        // then the data, which the blocks must hold.
        const QByteArray head = ReadMemo(block, 9);
        const auto *h = reinterpret_cast<const unsigned char *>(head.constData());
        const qint64 room = qint64{ByteOrder::LittleEndian<quint16>(h + 1)} * kMemoBlockSize - 9;
        if (h[0] != 2 || ByteOrder::LittleEndian<quint32>(h + 3) < length || length > room) throw damaged();
        return ReadMemo(block + 9, length);
    }
    // A shared block: type 3, then at byte 12 a table of 64 slots of 5 bytes: the data's offset in
    // 16-byte units, its length in 16-byte units (rounded up), the modification number, the length
    // modulo 16.
    if (slot >= kMemoSlots) throw damaged();
    const QByteArray head = ReadMemo(block, 12 + 5 * kMemoSlots);
    const auto *h = reinterpret_cast<const unsigned char *>(head.constData());
    const unsigned char *entry = h + 12 + ptrdiff_t{5} * slot;
    const qint64 start = qint64(entry[0]) * 16;
    if (h[0] != 3 || start < 12 + 5 * kMemoSlots || length > quint32(entry[1]) * 16 || start + length > kMemoBlockSize)
        throw damaged();
    return ReadMemo(block + start, length);
}

QByteArray TParadoxTable::ReadMemo(qint64 offset, qint64 size) const {
    QByteArray data;
    if (offset >= 0 && offset + size <= memoSize_ && memo_.seek(offset)) data = memo_.read(size);
    if (data.size() != size)
        throw FileError(memoName_, QStringLiteral("the memo file is truncated or damaged (at byte %1)").arg(offset));
    return data;
}

}  // namespace

std::unique_ptr<TDataTable> OpenParadoxTable(const QString &fileName, const OpenOptions &options) {
    return std::make_unique<TParadoxTable>(fileName, options);
}

}  // namespace DataFiles
