#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

// A failure of the data layer: a file that cannot be opened or read, a table that does not exist.
// The message is plain text for the user.
class EDataError : public EInputError {
public:
    using EInputError::EInputError;
};

// How a table's text is decoded: the code page (an iconv name such as "CP866", or "UTF-8"), and
// where it came from. Files of the Windows world often name no code page, or a wrong one; a user who
// sees garbled names has to know whether the one in use is the file's word or an assumption.
struct TTextEncoding {
    enum class Source {
        None,     // the table holds Unicode (Access, the pattern's own records)
        File,     // named in the file's header
        Assumed,  // the format's default, or a guess from the bytes
        Chosen,   // given by the caller
    };
    QByteArray codePage;
    Source source = Source::None;
};

// A table of records with a current record: the one interface behind a pattern's own records, the
// external dBase, Paradox, Access and CSV tables, the data source dialog and the import.
//
// Record numbers count from 1; with no records RecNo() is 0 and both Bof() and Eof() are true. A table
// opened with records stands on the first one, with Bof() true.
// Moving past the last record leaves the last one current and sets Eof(); moving before the
// first leaves the first one current and sets Bof(). Every move that changes the current record
// calls the change notification afterwards.
class TDataTable {
public:
    virtual ~TDataTable() = default;

    // Columns in table order. Names may repeat in a file; a column is always reachable by index.
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    // The index of the first column of this name (ignoring letter case), or -1.
    virtual int FieldIndex(const QString &name) const;
    QStringList FieldNames() const;

    virtual int RecordCount() const = 0;
    virtual int RecNo() const = 0;
    virtual bool Bof() const = 0;
    virtual bool Eof() const = 0;

    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    // Moves by `distance` records (negative: back), stopping at the first or the last record.
    // Returns the number of records actually moved.
    virtual int MoveBy(int distance) = 0;
    // Makes record `recNo` (1..RecordCount) current; values out of range are clamped.
    virtual void SetRecNo(int recNo) = 0;

    // The current record's value of a column as text ("" for a null value or with no records).
    virtual QString Value(int field) const = 0;
    QString Value(const QString &fieldName) const;
    // The raw bytes of binary columns (pictures, OLE objects); text columns give their UTF-8 bytes.
    virtual QByteArray Bytes(int field) const { return Value(field).toUtf8(); }

    // The code page the table's text is decoded with.
    virtual TTextEncoding TextEncoding() const { return {}; }

    // Called after the current record changed (any move, and after edits for editable tables).
    using ChangeHandler = std::function<void()>;
    void SetOnRecordChanged(ChangeHandler handler) { onRecordChanged_ = std::move(handler); }

protected:
    void NotifyRecordChanged() const {
        if (onRecordChanged_) onRecordChanged_();
    }

private:
    ChangeHandler onRecordChanged_;
};

// A read-only table whose reader produces the values of one row at a time: implements the whole cursor
// once, so that the file readers (whether they hold their rows in memory or read them from the file on
// demand) only produce the current row's values.
class TCursorTable : public TDataTable {
public:
    int RecordCount() const override { return rowCount_; }
    int RecNo() const override { return rowCount_ == 0 ? 0 : cursor_ + 1; }
    bool Bof() const override { return bof_; }
    bool Eof() const override { return eof_; }
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    int MoveBy(int distance) override;
    void SetRecNo(int recNo) override;

protected:
    // Readers call this once they know the number of rows, and again when it changes.
    void SetRowCount(int count);
    int CurrentRow() const { return cursor_; }

private:
    void MoveTo(int row, bool bof, bool eof, bool alwaysNotify = false);

    int rowCount_ = 0;
    int cursor_ = 0;
    bool bof_ = true;
    bool eof_ = true;
};

// A file holding several tables (an MS Access or SQLite database, a workbook of sheets): its table
// names and its tables by name.
class TDataConnection {
public:
    virtual ~TDataConnection() = default;
    virtual QString FileName() const = 0;
    // User tables only, in the file's order; system tables are left out. Hidden ones (sheets a user
    // hid) come last.
    virtual QStringList TableNames() const = 0;
    // Whether the file hides the table from its user (a hidden sheet): lists mark it.
    virtual bool TableHidden(const QString & /*tableName*/) const { return false; }
    // Throws EDataError when the table does not exist or cannot be read.
    virtual std::unique_ptr<TDataTable> OpenTable(const QString &tableName) const = 0;
};

namespace DataFiles {

// The kind of data file, from its extension in any letter case; a ".db" file is a Paradox table
// unless its first bytes say SQLite.
enum class Kind { Unknown, DBase, Paradox, Access, Csv, Xlsx, Ods, Xls, Sqlite };
Kind KindOf(const QString &fileName);
// Whether files of the kind hold several tables (opened with OpenDatabase) rather than one.
bool HoldsTables(Kind kind);
// Whether the kind's files are sheets of a workbook, whose first row may or may not name the columns.
bool IsWorkbook(Kind kind);
// Whether the kind's files carry their own text encoding, so that no code page is to be chosen.
bool HasOwnEncoding(Kind kind);

// One supported kind of data file: the language key of its name in the file dialogs and its
// extensions (lower case, without the dot, the usual one first).
struct TFormat {
    Kind kind;
    const char *nameKey;
    QStringList extensions;
};
// Every supported kind, in the order the file dialogs offer them: a new format is one entry here
// (and its reader), and both KindOf and the dialogs' filters follow.
const std::vector<TFormat> &Formats();

// How a one-table file is read.
struct OpenOptions {
    // The code page of the file's text ("CP866", "CP1251"), for files whose header names none or a
    // wrong one. Empty: the code page the file names, else the format's default (dBase: CP852;
    // Paradox: CP437; CSV: UTF-8, or Windows-1250 when the file is not valid UTF-8).
    QByteArray codePage;
    // For a file that names no code page (and a CSV file that is not UTF-8): the Windows code pages
    // its text is likely in, and the one taken when its bytes do not tell (TextCodec::GuessCodePage).
    // A dBase or Paradox table may be in a DOS code page as well: its format's default (above), and
    // the DOS code pages of the same scripts, are considered too, and the default breaks ties. No
    // likely code pages: the format's default, unguessed.
    QList<QByteArray> likelyCodePages;
    QByteArray tieBreak;
    // A sheet's first row names its columns; without it they are named by the sheet's column
    // letters ("A", "B", ...) and the first row is a record.
    bool firstRowNames = true;
    // The language dates and numbers of a workbook are shown in, as the spreadsheet would show them.
    QLocale locale{QLocale::English, QLocale::UnitedStates};
};

// Opens a one-table file (dBase, Paradox, CSV) read-only. Throws EDataError with a clear message
// for a missing, damaged or unsupported file.
std::unique_ptr<TDataTable> OpenTableFile(const QString &fileName, const OpenOptions &options = {});

// Where `wanted` is among a file's table names: the name as written, else one in another letter case
// (spreadsheets and SQLite keep their names unique ignoring case); -1 when there is none.
qsizetype TableIndex(const QStringList &names, const QString &wanted);

// Opens a file of several tables (MS Access, SQLite, a workbook) read-only. Throws EDataError with a
// clear message naming the file.
std::unique_ptr<TDataConnection> OpenDatabase(const QString &fileName, const OpenOptions &options = {});

// Helpers shared by the file readers.

// An EDataError whose message names the file.
EDataError FileError(const QString &fileName, const QString &what);

// The iconv name of a Windows/DOS code page number (852 -> "CP852", 65001 -> "UTF-8"), or empty when
// the system's converter does not know it.
QByteArray CodePageName(int number);
bool IsKnownCodePage(const QByteArray &codePage);

// Up to 256 KiB of a file from `offset` on (where its records start): enough of its text for its code
// page to be guessed. Empty when it cannot be read.
QByteArray ReadTextSample(const QString &fileName, qint64 offset);

// Throws EDataError naming the file when it does not exist or is not a plain file (see PathKind):
// before a reader opens it, which would wait on a FIFO for ever.
void RequireFile(const QString &fileName);

// The file beside `fileName` with the same base name and the extension `extension` (".dbt") in any
// letter case, or empty. Files copied from Windows keep whatever case their writer chose. What it
// names may be no plain file: check it with RequireFile before opening it.
QString CompanionFile(const QString &fileName, const QString &extension);

// The longest memo text the readers take, in bytes. A dBase III memo ends only at its end mark, and
// the other formats state lengths of up to gigabytes: a damaged memo file could give a memo of its
// whole size, read again for every record. A text element on a sheet shows a few thousand characters
// at most, and the Access reader cuts memos at the 65,535 characters Access lets a user type: a text
// past 1 MiB, some sixteen times that, is a damaged memo file rather than a memo.
constexpr qint64 kMaxMemoText = qint64{1024} * 1024;

// The memo values of the current row, each read from the memo file once while the row stays current:
// a design asks for the same value again for every element and every copy of the record on a sheet.
class TRowMemos {
public:
    // The value of column `field` in `row`, from `read()` unless it is kept already. A read that
    // throws keeps nothing.
    template <typename Read> QByteArray Get(int row, int field, Read read) {
        if (row != row_) {
            values_.clear();
            row_ = row;
        }
        if (const auto found = values_.find(field); found != values_.end()) return found->second;
        return values_.emplace(field, read()).first->second;
    }

private:
    int row_ = -1;
    std::map<int, QByteArray> values_;
};

// Decodes text of one legacy code page. A single-byte code page is turned into a table once, so that
// decoding a value costs no converter set-up; plain ASCII is taken as it is.
class TTextDecoder {
public:
    explicit TTextDecoder(QByteArray codePage);
    QString Decode(const char *data, qsizetype size) const;
    QString Decode(const QByteArray &bytes) const { return Decode(bytes.constData(), bytes.size()); }
    const QByteArray &CodePage() const { return codePage_; }

private:
    QByteArray codePage_;
    bool singleByte_ = false;
    std::array<char16_t, 128> upperHalf_{};
};

// A table file of the DOS and Windows world (dBase, Paradox): its columns as its header names them,
// and its text, names included, in one code page.
class TFileTable : public TCursorTable {
public:
    int FieldCount() const override { return static_cast<int>(fieldNames_.size()); }
    QString FieldName(int index) const override { return fieldNames_.value(index); }
    TTextEncoding TextEncoding() const override { return {decoder_.CodePage(), encodingSource_}; }

protected:
    // `defaultCodePage`: the format's, for a file that names none.
    explicit TFileTable(QByteArray defaultCodePage) : decoder_(std::move(defaultCodePage)) {}

    // The caller's code page when there is one, else the one the file names, else the one `sample()`
    // (bytes of the file's text) shows among the caller's likely code pages, else the default stays.
    void SetCodePage(const OpenOptions &options, const QByteArray &named, const std::function<QByteArray()> &sample);
    const TTextDecoder &Decoder() const { return decoder_; }
    // The next column of the header, in table order.
    void AddFieldName(QString name) { fieldNames_.push_back(std::move(name)); }

private:
    QStringList fieldNames_;
    TTextDecoder decoder_;
    TTextEncoding::Source encodingSource_ = TTextEncoding::Source::Assumed;
};

}  // namespace DataFiles
