#include "platform/SqliteDatabase.h"

#include "platform/SheetTable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace DataFiles {

namespace {

// SQLite's primary result codes (QSqlError::nativeErrorCode), for the failures a user can act on.
enum SqliteResult { kPermission = 3, kBusy = 5, kLocked = 6, kCorrupt = 11, kCantOpen = 14, kNotADatabase = 26 };

// How long a read waits for another program that is writing to the database to finish, in milliseconds:
// a writer holds the file only while it commits.
constexpr int kBusyTimeout = 2000;

// A table's values, read whole when it is opened: its text in one store (UTF-8, a BLOB's raw bytes), and
// eight bytes per cell, so that a table of a million rows takes the size of its values rather than a
// string per cell.
class TSqliteTable : public TCursorTable {
public:
    explicit TSqliteTable(QStringList names) : names_(std::move(names)) {}

    // The next value, row by row and in column order within a row; NULL gives an empty one.
    void AddValue(const QVariant &value) {
        std::uint64_t flags = 0;
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            store_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            flags = kBlob;
        } else if (!value.isNull()) {
            // Encoded straight into the store: no string per value.
            const QString text = value.toString();
            const std::size_t start = store_.size();
            store_.resize(start + static_cast<std::size_t>(encoder_.requiredSpace(text.size())));
            char *const end = encoder_.appendToBuffer(store_.data() + start, text);
            store_.resize(static_cast<std::size_t>(end - store_.data()));
        }
        cells_.push_back(static_cast<std::uint64_t>(store_.size()) | flags);
    }
    void Finish() {
        store_.shrink_to_fit();
        cells_.shrink_to_fit();
        SetRowCount(static_cast<int>(cells_.size() / static_cast<std::size_t>(names_.size())));
    }

    int FieldCount() const override { return static_cast<int>(names_.size()); }
    QString FieldName(int index) const override { return names_.value(index); }
    // A BLOB's value is its bytes (Bytes), not text.
    QString Value(int field) const override {
        const std::size_t cell = Cell(field);
        if (cell == kNoCell || (cells_[cell] & kBlob) != 0) return {};
        const auto [start, size] = Span(cell);
        return QString::fromUtf8(store_.data() + start, size);
    }
    QByteArray Bytes(int field) const override {
        const std::size_t cell = Cell(field);
        if (cell == kNoCell) return {};
        const auto [start, size] = Span(cell);
        return {store_.data() + start, size};
    }

private:
    // Per cell: where its bytes end in the store, with the top bit set for a BLOB; a cell starts where
    // the one before it ends.
    static constexpr std::uint64_t kBlob = std::uint64_t{1} << 63;
    static constexpr std::size_t kNoCell = SIZE_MAX;

    std::size_t Cell(int field) const {
        if (RecordCount() == 0 || field < 0 || field >= FieldCount()) return kNoCell;
        return static_cast<std::size_t>(CurrentRow()) * static_cast<std::size_t>(names_.size()) +
               static_cast<std::size_t>(field);
    }
    std::pair<std::size_t, qsizetype> Span(std::size_t cell) const {
        const std::size_t start = cell == 0 ? 0 : static_cast<std::size_t>(cells_[cell - 1] & ~kBlob);
        const auto end = static_cast<std::size_t>(cells_[cell] & ~kBlob);
        return {start, static_cast<qsizetype>(end - start)};
    }

    QStringList names_;
    std::string store_;
    std::vector<std::uint64_t> cells_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
};

// One of Qt's named database connections, removed when the database is closed: every query and copy of
// the connection object is gone by then.
class TConnectionName {
public:
    TConnectionName() {
        static std::atomic<quint64> count{0};
        name_ = QStringLiteral("tessara.sqlite.%1").arg(++count);
    }
    TConnectionName(const TConnectionName &) = delete;
    TConnectionName &operator=(const TConnectionName &) = delete;
    ~TConnectionName() { QSqlDatabase::removeDatabase(name_); }
    const QString &Name() const { return name_; }

private:
    QString name_;
};

class TSqliteDatabase : public TDataConnection {
public:
    explicit TSqliteDatabase(QString fileName) : fileName_(std::move(fileName)) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_.Name());
        if (!database.isValid())
            throw FileError(fileName_, QStringLiteral("cannot be read: Qt's SQLite driver is not installed"));
        database.setDatabaseName(fileName_);
        // Read-only: SQLite neither creates a missing file nor writes to the database.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeout));
        if (!database.open()) throw Error(database.lastError());
        // SQLite opens any file; its first read tells whether the file is a database. The table lists
        // below would only come out empty.
        QSqlQuery schema(database);
        if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) throw Error(schema.lastError());
        for (const QString &table : database.tables(QSql::Tables))
            if (!table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) tables_ << table;
        tables_ << database.tables(QSql::Views);
    }

    QString FileName() const override { return fileName_; }
    QStringList TableNames() const override { return tables_; }

    std::unique_ptr<TDataTable> OpenTable(const QString &tableName) const override {
        const QString name = Find(tableName);
        if (name.isEmpty()) throw FileError(fileName_, QStringLiteral("has no table named \"%1\"").arg(tableName));
        QSqlQuery query(QSqlDatabase::database(connection_.Name(), false));
        query.setForwardOnly(true);
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(quoted))) throw Error(query.lastError());
        const QSqlRecord record = query.record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
        auto table = std::make_unique<TSqliteTable>(UniqueColumnNames(names));
        for (qint64 rows = 0; query.next(); ++rows) {
            if (rows == INT_MAX) throw FileError(fileName_, QStringLiteral("has more rows than can be read"));
            for (int i = 0; i < record.count(); ++i) table->AddValue(query.value(i));
        }
        if (query.lastError().isValid()) throw Error(query.lastError());
        table->Finish();
        return table;
    }

private:
    // The table of this name; SQLite's names ignore letter case.
    QString Find(const QString &tableName) const { return tables_.value(TableIndex(tables_, tableName)); }

    EDataError Error(const QSqlError &error) const {
        // Extended result codes carry the primary one in their low byte.
        switch (error.nativeErrorCode().toInt() & 0xFF) {
        case kNotADatabase: return FileError(fileName_, QStringLiteral("is not an SQLite database or is damaged"));
        case kCorrupt: return FileError(fileName_, QStringLiteral("is an SQLite database that is damaged"));
        case kBusy:
        case kLocked:
            return FileError(fileName_,
                             QStringLiteral("is locked by another program that is writing to it; try again later"));
        case kCantOpen:
        case kPermission: return FileError(fileName_, QStringLiteral("cannot be opened"));
        default: return FileError(fileName_, QStringLiteral("cannot be read: %1").arg(error.databaseText()));
        }
    }

    // First, so that it is removed last: after the queries and connection objects of the members.
    TConnectionName connection_;
    QString fileName_;
    QStringList tables_;
};

}  // namespace

std::unique_ptr<TDataConnection> OpenSqliteDatabase(const QString &fileName) {
    return std::make_unique<TSqliteDatabase>(fileName);
}

}  // namespace DataFiles
