// SQLite databases as files of tables, read through Qt's SQLite driver. The tests make their
// databases with the same driver.

#include "DataTestHelpers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace DataTest;

namespace {

// A connection of the test's own, to make a database or to write to it while it is read.
class TWriter {
public:
    explicit TWriter(const QString &fileName) : name_(QStringLiteral("test.writer.") + fileName) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        database.setDatabaseName(fileName);
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
    }
    TWriter(const TWriter &) = delete;
    TWriter &operator=(const TWriter &) = delete;
    ~TWriter() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }

    void Run(const QStringList &statements) const {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        for (const QString &statement : statements)
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
    void Insert(const QString &statement, const QVariantList &values) const {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        ASSERT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString();
        for (const QVariant &value : values) query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

private:
    QString name_;
};

void MakeDatabase(const QString &fileName, const QStringList &statements) { TWriter(fileName).Run(statements); }

// Tables of several kinds of values, a view, a name that needs quoting, and an internal table of SQLite's
// (sqlite_sequence, made for the AUTOINCREMENT column).
void MakeSample(const QString &fileName) {
    MakeDatabase(fileName,
                 {
                     "CREATE TABLE people (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, city TEXT, "
                     "born DATE, weight REAL, photo BLOB)",
                     "INSERT INTO people (name, city, born, weight) VALUES "
                     "('Anna', 'Kraków', '1990-05-06', 61.5), "
                     "('Фёдор', 'Москва', NULL, 80), "
                     "('Zoë ✓ 😀', NULL, NULL, 0.1)",
                     "CREATE VIEW pairs AS SELECT a.name, b.name FROM people a JOIN people b ON b.id = a.id + 1",
                     "CREATE TABLE \"odd \"\"name\"\" here\" (\"a b\" TEXT, \"\" TEXT, b INTEGER)",
                     "INSERT INTO \"odd \"\"name\"\" here\" VALUES ('x', 'y', 9007199254740993), "
                     "(NULL, NULL, NULL), (NULL, NULL, NULL)",
                     "CREATE TABLE empty (one TEXT, two TEXT)",
                 });
    TWriter(fileName).Insert("UPDATE people SET photo = ? WHERE id = 1", {QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11)});
}

// The message of the EDataError `open` throws, or empty when it throws none.
template <typename Open> QString ErrorOf(Open open) {
    try {
        open();
    } catch (const EDataError &error) {
        return error.Message();
    }
    return {};
}

TEST(Sqlite, ListsTablesThenViewsWithoutSqlitesOwn) {
    QTemporaryDir dir;
    const QString file = dir.filePath("sample.sqlite");
    MakeSample(file);
    const auto database = DataFiles::OpenDatabase(file);
    EXPECT_EQ(database->FileName(), file);
    EXPECT_EQ(database->TableNames(), (QStringList{"people", "odd \"name\" here", "empty", "pairs"}));
    EXPECT_FALSE(database->TableHidden("people"));
    EXPECT_TRUE(ErrorOf([&] { database->OpenTable("sqlite_sequence"); }).contains("has no table named"));
    EXPECT_TRUE(ErrorOf([&] { database->OpenTable("nobody"); }).contains(file));
}

TEST(Sqlite, ReadsValuesAsText) {
    QTemporaryDir dir;
    const QString file = dir.filePath("sample.sqlite");
    MakeSample(file);
    const auto database = DataFiles::OpenDatabase(file);

    struct Case {
        const char *table;
        QStringList columns;
        std::vector<QStringList> rows;
    } cases[] = {
        // NULL reads as empty; numbers as SQLite holds them; a BLOB has no text.
        {"people",
         {"id", "name", "city", "born", "weight", "photo"},
         {{"1", "Anna", "Kraków", "1990-05-06", "61.5", ""},
          {"2", "Фёдор", "Москва", "", "80", ""},
          {"3", "Zoë ✓ 😀", "", "", "0.1", ""}}},
        // SQLite names a view's repeated column itself.
        {"pairs", {"name", "name:1"}, {{"Anna", "Фёдор"}, {"Фёдор", "Zoë ✓ 😀"}}},
        // An empty name takes the column's letters, and a name taken already a suffix; rows whose values
        // are all empty are records still, at the end as well.
        {"ODD \"NAME\" HERE", {"a b", "B", "b_2"}, {{"x", "y", "9007199254740993"}, {"", "", ""}, {"", "", ""}}},
        {"empty", {"one", "two"}, {}},
    };
    for (const Case &c : cases) {
        const auto table = database->OpenTable(c.table);
        EXPECT_EQ(table->FieldNames(), c.columns) << c.table;
        EXPECT_EQ(ReadAllRows(*table), c.rows) << c.table;
    }

    const auto people = database->OpenTable("people");
    EXPECT_EQ(people->Bytes(people->FieldIndex("photo")), QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11));
    people->Next();
    EXPECT_EQ(people->Bytes(people->FieldIndex("photo")), QByteArray());
    EXPECT_EQ(people->Bytes(people->FieldIndex("city")), QString("Москва").toUtf8());
}

// Opening and reading writes nothing to the database, and no journal beside it. A database in WAL
// mode with a writer in the middle of a transaction reads as last committed.
TEST(Sqlite, ReadsWithoutWriting) {
    for (const bool wal : {false, true}) {
        QTemporaryDir dir;
        const QString file = dir.filePath("sample.db");
        MakeSample(file);
        if (wal) MakeDatabase(file, {"PRAGMA journal_mode=WAL"});
        QFile original(file);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        const QDateTime modified = QFileInfo(file).lastModified();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);

        ASSERT_EQ(DataFiles::KindOf(file), DataFiles::Kind::Sqlite);
        ReadEverything(file);

        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << wal;
        EXPECT_EQ(QFileInfo(file).lastModified(), modified) << wal;
        // Beside a WAL database SQLite keeps its index of the log (-shm) and the log (-wal), which a
        // read-only connection makes when they are missing and cannot remove: the log stays empty.
        QStringList made = QDir(dir.path()).entryList(QDir::Files);
        for (const QString &name : files) made.removeOne(name);
        const QStringList beside = wal ? QStringList{"sample.db-shm", "sample.db-wal"} : QStringList{};
        EXPECT_EQ(made, beside);
        EXPECT_EQ(QFileInfo(file + "-wal").size(), 0);

        if (!wal) continue;
        TWriter writer(file);
        writer.Run({"BEGIN IMMEDIATE", "INSERT INTO empty VALUES ('not', 'yet')"});
        const auto database = DataFiles::OpenDatabase(file);
        EXPECT_EQ(database->OpenTable("empty")->RecordCount(), 0);
        EXPECT_EQ(database->OpenTable("people")->RecordCount(), 3);
        writer.Run({"COMMIT"});
        EXPECT_EQ(database->OpenTable("empty")->RecordCount(), 1);
    }
}

// A .db file is an SQLite database or a Paradox table by its first bytes, whatever its name's case.
TEST(Sqlite, TellsSqliteFromParadoxByContent) {
    QTemporaryDir dir;
    const QString sqlite = dir.filePath("LIST.DB");
    MakeSample(sqlite);
    EXPECT_EQ(DataFiles::KindOf(sqlite), DataFiles::Kind::Sqlite);
    EXPECT_EQ(DataFiles::OpenDatabase(sqlite)->OpenTable("people")->RecordCount(), 3);

    const QString paradox = TestFile("paradox/AREACODE.DB");
    EXPECT_EQ(DataFiles::KindOf(paradox), DataFiles::Kind::Paradox);
    EXPECT_FALSE(ErrorOf([&] { DataFiles::OpenDatabase(paradox); }).isEmpty());
    EXPECT_GT(DataFiles::OpenTableFile(paradox)->RecordCount(), 0);
}

TEST(Sqlite, RefusesWhatIsNoDatabaseOrDamaged) {
    QTemporaryDir dir;
    const QString paradox = dir.filePath("paradox.sqlite");
    ASSERT_TRUE(QFile::copy(TestFile("paradox/AREACODE.DB"), paradox));
    const QString empty = dir.filePath("empty.sqlite3");
    TestSupport::WriteFile(empty, {});

    // A database of many pages, cut in half: its header still says SQLite.
    const QString cut = dir.filePath("cut.sqlite");
    MakeDatabase(cut, {"CREATE TABLE t (v TEXT)",
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO t SELECT printf('value %05d of a table of many pages', i) FROM n"});
    QFile whole(cut);
    ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
    ASSERT_GT(whole.size(), 40000);
    ASSERT_TRUE(whole.resize(whole.size() / 2));
    whole.close();

    struct Case {
        QString file;
        const char *message;
    } cases[] = {
        {paradox, "is not an SQLite database or is damaged"},
        {cut, "is an SQLite database that is damaged"},
    };
    for (const Case &c : cases) {
        const QString message = ErrorOf([&] {
            const auto database = DataFiles::OpenDatabase(c.file);
            for (const QString &table : database->TableNames()) database->OpenTable(table);
        });
        EXPECT_TRUE(message.contains(c.file) && message.contains(c.message)) << message.toStdString();
    }
    // SQLite takes an empty file for a database without tables: nothing is written to it.
    EXPECT_TRUE(DataFiles::OpenDatabase(empty)->TableNames().isEmpty());
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

}  // namespace
