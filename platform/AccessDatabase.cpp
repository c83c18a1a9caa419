#include "platform/AccessDatabase.h"

#include "platform/SilentOutput.h"

#include <QFile>

#include <mdbtools.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): POSIX newlocale and uselocale live here
#include <memory>
#include <vector>

// MS Access files are read with mdbtools (libmdb). Things to know about it:
// - A handle holds the current page in a buffer of its own, so every table gets its own clone of the
//   database's handle (clones share the open file); a table can then be read while another is, and
//   may outlive the connection it came from.
// - Rows are read strictly forwards. One pass at opening notes each row's page and place on the page;
//   moving to a row reads that page and that row again.
// - Values are written as text into bound buffers of one size per handle (the bind size), which also
//   limits the length of memo texts.
// - Numbers are formatted with the C library's printf, which follows the process's LC_NUMERIC; the
//   reading is done under the "C" locale of this thread so that the decimal separator is always ".".
// - libmdb reports some failures on stderr only and returns an empty result; the row count of the
//   table definition is therefore checked against the rows actually found. What it prints (on the
//   standard output too) is kept off the program's output: every call into it runs under a
//   TSilentOutput.
// - mdb_read_catalog() also parses every object's property blob, and its parser never ends on a
//   damaged blob (a record of length 0), which a truncated file is enough to produce. The list of
//   objects is therefore read here from MSysObjects the same way, without the properties, which only
//   give display formats.

namespace DataFiles {

namespace {

// The bind size of tables with memo columns: long enough for a memo of 65,535 characters (what Access
// lets a user type) of three UTF-8 bytes each; longer memos are cut there. Other tables keep libmdb's
// default, plenty for text columns of at most 255 characters. libmdb also allocates a buffer of this
// size for every text value it converts.
constexpr size_t kMemoBindSize = size_t{256} * 1024;

struct TMdbCloser {
    void operator()(MdbHandle *handle) const { mdb_close(handle); }
};
using TMdbHandle = std::unique_ptr<MdbHandle, TMdbCloser>;

struct TTableDefFree {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TMdbTable = std::unique_ptr<MdbTableDef, TTableDefFree>;

// Switches this thread to the "C" number formatting, keeping the process's other locale settings,
// while it lives.
class TCNumericLocale {
public:
    TCNumericLocale() {
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        c_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!c_ && base) freelocale(base);
        if (c_) previous_ = uselocale(c_);
    }
    ~TCNumericLocale() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    TCNumericLocale(const TCNumericLocale &) = delete;
    TCNumericLocale &operator=(const TCNumericLocale &) = delete;

private:
    locale_t c_ = nullptr;
    locale_t previous_ = nullptr;
};

bool IsUserTable(MdbCatalogEntry *entry) {
    if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) return false;
    return !QString::fromUtf8(entry->object_name).startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// Fills the handle's catalog with the tables listed in MSysObjects (whose definition is always on
// page 2). False when that table cannot be read.
bool ReadCatalog(MdbHandle *mdb) {
    mdb_free_catalog(mdb);
    mdb->catalog = g_ptr_array_new();
    mdb->num_catalog = 0;
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    qstrncpy(objects.object_name, "MSysObjects", sizeof objects.object_name);
    const TMdbTable table(mdb_read_table(&objects));
    if (!table || !mdb_read_columns(table.get())) return false;
    // The buffers must hold what the handle's bind size allows.
    std::vector<char> id(mdb->bind_size), name(mdb->bind_size), type(mdb->bind_size), flags(mdb->bind_size);
    char idColumn[] = "Id", nameColumn[] = "Name", typeColumn[] = "Type", flagsColumn[] = "Flags";
    if (mdb_bind_column_by_name(table.get(), idColumn, id.data(), nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), nameColumn, name.data(), nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), typeColumn, type.data(), nullptr) == -1 ||
        mdb_bind_column_by_name(table.get(), flagsColumn, flags.data(), nullptr) == -1)
        return false;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        if (std::atoi(type.data()) != MDB_TABLE) continue;
        auto *entry = static_cast<MdbCatalogEntry *>(g_malloc0(sizeof(MdbCatalogEntry)));
        entry->mdb = mdb;
        qstrncpy(entry->object_name, name.data(), sizeof entry->object_name);
        entry->object_type = MDB_TABLE;
        entry->table_pg = std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF;
        entry->flags = static_cast<int>(std::strtol(flags.data(), nullptr, 10));
        entry->props = g_ptr_array_new();  // handle clones copy it without looking
        g_ptr_array_add(mdb->catalog, entry);
        ++mdb->num_catalog;
    }
    return true;
}

class TAccessTable final : public TCursorTable {
public:
    TAccessTable(const QString &fileName, MdbHandle *database, const QString &tableName);

    int FieldCount() const override { return static_cast<int>(names_.size()); }
    QString FieldName(int index) const override {
        return index >= 0 && index < FieldCount() ? names_[index] : QString();
    }
    QString Value(int field) const override;
    QByteArray Bytes(int field) const override;

private:
    struct TPlace {
        guint32 page;
        unsigned int row;
    };
    MdbColumn *Column(int field) const { return static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, field)); }
    void LoadCurrentRow() const;
    EDataError Damaged(const QString &what) const {
        return FileError(fileName_, QStringLiteral("table \"%1\": %2").arg(tableName_, what));
    }

    QString fileName_;
    QString tableName_;
    TMdbHandle mdb_;
    TMdbTable table_;
    QStringList names_;
    char *Buffer(int field) const { return buffers_.get() + static_cast<size_t>(field) * bindSize_; }

    size_t bindSize_ = 0;
    std::unique_ptr<char[]> buffers_;
    std::vector<int> lengths_;
    std::vector<TPlace> places_;
    mutable int loadedRow_ = -1;
};

TAccessTable::TAccessTable(const QString &fileName, MdbHandle *database, const QString &tableName)
    : fileName_(fileName), tableName_(tableName), mdb_(mdb_clone_handle(database)) {
    const TSilentOutput quiet;
    if (!mdb_) throw Damaged(QStringLiteral("the database cannot be read"));
    mdb_set_date_fmt(mdb_.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb_.get(), "%Y-%m-%d");
    MdbCatalogEntry *entry = mdb_get_catalogentry_by_name(mdb_.get(), tableName.toUtf8().constData());
    if (!entry) throw Damaged(QStringLiteral("the table does not exist"));
    table_.reset(mdb_read_table(entry));
    if (!table_ || !mdb_read_columns(table_.get()) || table_->num_cols != table_->columns->len)
        throw Damaged(QStringLiteral("the table's definition cannot be read"));

    const int columns = static_cast<int>(table_->num_cols);
    for (int i = 0; i < columns; ++i)
        if (Column(i)->col_type == MDB_MEMO) mdb_set_bind_size(mdb_.get(), kMemoBindSize);
    bindSize_ = mdb_->bind_size;
    lengths_.assign(columns, 0);
    // One block for all columns; not cleared, as libmdb writes each value before it is read.
    buffers_.reset(new char[static_cast<size_t>(columns) * bindSize_]);
    for (int i = 0; i < columns; ++i) {
        names_ << QString::fromUtf8(Column(i)->name);
        if (mdb_bind_column(table_.get(), i + 1, Buffer(i), &lengths_[i]) < 0)
            throw Damaged(QStringLiteral("column %1 cannot be read").arg(names_.last()));
    }

    const TCNumericLocale cLocale;
    mdb_rewind_table(table_.get());
    while (mdb_fetch_row(table_.get())) places_.push_back({table_->cur_phys_pg, table_->cur_row - 1});
    if (places_.size() != table_->num_rows)
        throw Damaged(QStringLiteral("the table is damaged or the file truncated: %1 of its %2 rows could be read")
                          .arg(places_.size())
                          .arg(table_->num_rows));
    SetRowCount(static_cast<int>(places_.size()));
}

void TAccessTable::LoadCurrentRow() const {
    const int row = CurrentRow();
    if (row == loadedRow_) return;
    loadedRow_ = -1;
    const TSilentOutput quiet;
    const TCNumericLocale cLocale;
    const TPlace &place = places_[row];
    if (mdb_read_pg(mdb_.get(), place.page) <= 0 || !mdb_read_row(table_.get(), place.row))
        throw Damaged(QStringLiteral("row %1 cannot be read").arg(row + 1));
    loadedRow_ = row;
}

QString TAccessTable::Value(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return {};
    const int type = Column(field)->col_type;
    if (type == MDB_OLE || type == MDB_BINARY) return {};
    LoadCurrentRow();
    const qsizetype length = std::clamp<qsizetype>(lengths_[field], 0, static_cast<qsizetype>(bindSize_) - 1);
    QString text = QString::fromUtf8(Buffer(field), length);
    if (type == MDB_BOOL) return text == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    return text;
}

QByteArray TAccessTable::Bytes(int field) const {
    if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return {};
    MdbColumn *column = Column(field);
    if (column->col_type != MDB_OLE && column->col_type != MDB_BINARY) return TCursorTable::Bytes(field);
    const TSilentOutput quiet;
    // Reading a long value moves the handle's pages: read the row afresh each time.
    loadedRow_ = -1;
    LoadCurrentRow();
    if (column->cur_value_len <= 0) return {};
    if (column->col_type == MDB_BINARY) {
        const int start = column->cur_value_start, length = column->cur_value_len;
        if (start < 0 || start + length > mdb_->fmt->pg_size)
            throw Damaged(QStringLiteral("a binary value is damaged"));
        return QByteArray(reinterpret_cast<const char *>(mdb_->pg_buf) + start, length);
    }
    // As mdb_ole_read_full(), but stopping at the length the value declares: the pages of a long value
    // are chained, and a damaged chain may run in a circle.
    loadedRow_ = -1;
    char *buffer = Buffer(field);
    char header[MDB_MEMO_OVERHEAD];
    std::memcpy(header, buffer, sizeof header);
    const qsizetype declared = static_cast<qsizetype>(mdb_get_int32(header, 0) & 0x3FFFFFFF);
    QByteArray bytes;
    for (size_t chunk = mdb_ole_read(mdb_.get(), column, header, bindSize_); chunk > 0 && bytes.size() < declared;
         chunk = mdb_ole_read_next(mdb_.get(), column, header))
        bytes.append(buffer, static_cast<qsizetype>(std::min(chunk, bindSize_)));
    if (bytes.size() != declared)
        throw Damaged(QStringLiteral("a binary value in row %1 is damaged").arg(CurrentRow() + 1));
    return bytes;
}

class TAccessConnection final : public TDataConnection {
public:
    explicit TAccessConnection(const QString &fileName);

    QString FileName() const override { return fileName_; }
    QStringList TableNames() const override { return tables_; }
    std::unique_ptr<TDataTable> OpenTable(const QString &tableName) const override;

private:
    QString fileName_;
    TMdbHandle mdb_;
    QStringList tables_;
};

MdbHandle *OpenQuietly(const QString &fileName) {
    const TSilentOutput quiet;
    return mdb_open(QFile::encodeName(fileName).constData(), MDB_NOFLAGS);
}

TAccessConnection::TAccessConnection(const QString &fileName) : fileName_(fileName), mdb_(OpenQuietly(fileName)) {
    const TSilentOutput quiet;
    if (!mdb_) throw FileError(fileName, QStringLiteral("this is not an MS Access database, or it is damaged"));
    if (!ReadCatalog(mdb_.get()))
        throw FileError(fileName, QStringLiteral("the list of tables cannot be read; the database is damaged"));
    for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb_->catalog, i));
        if (IsUserTable(entry)) tables_ << QString::fromUtf8(entry->object_name);
    }
}

std::unique_ptr<TDataTable> TAccessConnection::OpenTable(const QString &tableName) const {
    for (const QString &name : tables_)
        if (name.compare(tableName, Qt::CaseInsensitive) == 0)
            return std::make_unique<TAccessTable>(fileName_, mdb_.get(), name);
    throw FileError(fileName_, QStringLiteral("there is no table \"%1\" in the database").arg(tableName));
}

}  // namespace

std::unique_ptr<TDataConnection> OpenAccessDatabase(const QString &fileName) {
    return std::make_unique<TAccessConnection>(fileName);
}

}  // namespace DataFiles
