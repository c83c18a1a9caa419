// Damaged, missing and strange files under each extension: the readers answer with EDataError naming
// the file, and never crash or read outside what they were given (these tests run under the address
// sanitizer).

#include "DataTestHelpers.h"
#include "platform/CsvTable.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DataTest;

namespace {

// One table file of each kind, with its memo file when it has one, copied into a temporary folder.
struct Source {
    const char *name;
    const char *file;   // in the test data of tests/fixtures/data, or empty for the generated text table
    const char *memo;   // the memo file beside it, or empty
    const char *table;  // of a database
};

const QByteArray kCsvText = "Name;City;Note\n"
                            "Anna;Kraków;\"first line\nsecond line\"\n"
                            "Piotr;Gdańsk;\"with; separator and \"\"quotes\"\"\"\n"
                            "Ewa;Łódź;\"a long quoted note that runs to the very end of the file\"\n";

const Source kDBase = {"dBase", "dbase/dbase_83.dbf", "dbase/dbase_83.dbt", ""};
const Source kParadox = {"Paradox", "paradox/CUSTOMER.DB", "paradox/CUSTOMER.MB", ""};
const Source kAccess = {"Access", "access/test2V2000.mdb", "", "MSP_PROJECTS"};
const Source kCsv = {"Csv", "", "", ""};
const Source kXlsx = {"Xlsx", "workbooks/issues.xlsx", "", "issue2"};
const Source kOds = {"Ods", "workbooks/issues.ods", "", "issue2"};
const Source kXls = {"Xls", "workbooks/issues.xls", "", "issue2"};

enum class Damage { Missing, Empty, Truncated, ZeroFilled, RandomBytes, MissingMemo, TruncatedMemo, NoSuchTable };

struct BadCase {
    Source source;
    Damage damage;
};

std::string DamageName(Damage d) {
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Truncated: return "Truncated";
    case Damage::ZeroFilled: return "ZeroFilled";
    case Damage::RandomBytes: return "RandomBytes";
    case Damage::MissingMemo: return "MissingMemo";
    case Damage::TruncatedMemo: return "TruncatedMemo";
    case Damage::NoSuchTable: return "NoSuchTable";
    }
    return "?";
}

void PrintTo(const Source &s, std::ostream *os) { *os << s.name; }
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.source.name << " " << DamageName(c.damage); }

QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char &b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Copies the source into `dir` and returns the table file's path there.
QString CopySource(const Source &source, const QTemporaryDir &dir) {
    if (!*source.file) {
        const QString path = dir.filePath("table.csv");
        TestSupport::WriteFile(path, kCsvText);
        return path;
    }
    const QString path = dir.filePath(QFileInfo(source.file).fileName());
    TestSupport::WriteFile(path, TestSupport::ReadFile(TestFile(source.file)));
    if (*source.memo)
        TestSupport::WriteFile(dir.filePath(QFileInfo(source.memo).fileName()),
                               TestSupport::ReadFile(TestFile(source.memo)));
    return path;
}

class BadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFiles, GiveADataErrorNamingTheFile) {
    const BadCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = CopySource(c.source, dir);
    const QByteArray original = TestSupport::ReadFile(path);
    const QString memoPath = *c.source.memo ? dir.filePath(QFileInfo(c.source.memo).fileName()) : QString();
    QString table = c.source.table;
    switch (c.damage) {
    case Damage::Missing: QFile::remove(path); break;
    case Damage::Empty: TestSupport::WriteFile(path, {}); break;
    // The text table is cut inside its last quoted value; the others in the middle.
    case Damage::Truncated:
        TestSupport::WriteFile(path, original.left(*c.source.file ? original.size() / 2 : original.size() - 20));
        break;
    case Damage::ZeroFilled: TestSupport::WriteFile(path, QByteArray(original.size(), '\0')); break;
    case Damage::RandomBytes: TestSupport::WriteFile(path, RandomBytes(original.size(), 20240506)); break;
    case Damage::MissingMemo: QFile::remove(memoPath); break;
    case Damage::TruncatedMemo: TestSupport::WriteFile(memoPath, TestSupport::ReadFile(memoPath).left(6000)); break;
    case Damage::NoSuchTable: table = "NoSuchTable"; break;
    }

    try {
        if (table.isEmpty())
            ReadEverything(path);
        else
            ReadAllRows(*Open(path, table), true);
        FAIL() << "no error";
    } catch (const EDataError &e) {
        EXPECT_TRUE(e.Message().contains(QFileInfo(path).completeBaseName())) << e.Message().toStdString();
    }
}

std::vector<BadCase> BadCases() {
    std::vector<BadCase> cases;
    const Damage everyFile[] = {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::ZeroFilled,
                                Damage::RandomBytes};
    for (const Source &source : {kDBase, kParadox, kAccess, kCsv, kXlsx, kOds, kXls})
        for (Damage d : everyFile) cases.push_back({source, d});
    for (const Source &source : {kDBase, kParadox}) {
        cases.push_back({source, Damage::MissingMemo});
        cases.push_back({source, Damage::TruncatedMemo});
    }
    for (const Source &source : {kAccess, kXlsx, kOds, kXls}) cases.push_back({source, Damage::NoSuchTable});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Data, BadFiles, ::testing::ValuesIn(BadCases()),
                         [](const ::testing::TestParamInfo<BadCase> &info) {
                             return std::string(info.param.source.name) + "_" + DamageName(info.param.damage);
                         });

// A file renamed (or moved away) while its table is open: the table goes on reading what it opened.
class RenamedWhileOpen : public ::testing::TestWithParam<Source> {};

TEST_P(RenamedWhileOpen, KeepsReading) {
    const Source &source = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = CopySource(source, dir);
    const auto before = ReadAllRows(*Open(path, source.table), true);

    std::unique_ptr<TDataConnection> database;
    std::unique_ptr<TDataTable> table;
    if (*source.table) {
        database = DataFiles::OpenDatabase(path);
        table = database->OpenTable(source.table);
    } else {
        table = DataFiles::OpenTableFile(path);
    }
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(dir.filePath(name), dir.filePath("moved-" + name)));
    EXPECT_EQ(ReadAllRows(*table, true), before);
    EXPECT_FALSE(QFileInfo::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Data, RenamedWhileOpen, ::testing::Values(kDBase, kParadox, kAccess, kCsv),
                         [](const ::testing::TestParamInfo<Source> &info) { return std::string(info.param.name); });

// Many copies of each real file with a few bytes changed or cut short: reading them either works or
// ends in EDataError.
struct Mutated {
    const char *name;
    const char *file;
    const char *memo;
};

void PrintTo(const Mutated &m, std::ostream *os) { *os << m.name; }

class MutatedFiles : public ::testing::TestWithParam<Mutated> {};

TEST_P(MutatedFiles, ReadOrFailCleanly) {
    const Mutated &m = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray table = TestSupport::ReadFile(TestFile(m.file));
    const QByteArray memo = *m.memo ? TestSupport::ReadFile(TestFile(m.memo)) : QByteArray();
    const QString tablePath = dir.filePath(QFileInfo(m.file).fileName());
    const QString memoPath = *m.memo ? dir.filePath(QFileInfo(m.memo).fileName()) : QString();
    std::mt19937 random(7);
    int failures = 0;
    constexpr int kRounds = 150;
    for (int round = 0; round < kRounds; ++round) {
        const bool inMemo = !memo.isEmpty() && round % 2 == 1;
        QByteArray bytes = inMemo ? memo : table;
        if (round % 5 == 4) {
            bytes.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size())));
        } else {
            // Most of what a reader trusts sits in the first kilobytes: aim half of the changes there.
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i) {
                const qsizetype span = random() % 2 ? std::min<qsizetype>(bytes.size(), 4096) : bytes.size();
                bytes[static_cast<qsizetype>(random() % static_cast<unsigned>(span))] = static_cast<char>(random() &
                                                                                                          0xFF);
            }
        }
        TestSupport::WriteFile(tablePath, inMemo ? table : bytes);
        if (!memoPath.isEmpty()) TestSupport::WriteFile(memoPath, inMemo ? bytes : memo);
        try {
            ReadEverything(tablePath);
        } catch (const EDataError &) {
            ++failures;
        }
    }
    // The damage is noticed at least sometimes: a reader that never complains checks nothing.
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Data, MutatedFiles,
    ::testing::Values(Mutated{"dBase3", "dbase/dbase_03.dbf", ""},
                      Mutated{"dBase3_Memo", "dbase/dbase_83.dbf", "dbase/dbase_83.dbt"},
                      Mutated{"dBase4_Memo", "dbase/BDE_TEST_4_512.dbf", "dbase/BDE_TEST_4_512.DBT"},
                      Mutated{"Paradox3", "paradox/STATES.DB", ""},
                      Mutated{"Paradox7_Memo", "paradox/CUSTOMER.DB", "paradox/CUSTOMER.MB"},
                      Mutated{"Paradox7_Note", "paradox/NOTE1251.DB", "paradox/NOTE1251.MB"},
                      Mutated{"Jet3", "access/testV1997.mdb", ""}, Mutated{"Jet4", "access/test2V2000.mdb", ""},
                      Mutated{"Xlsx", "workbooks/issues.xlsx", ""}, Mutated{"Ods", "workbooks/issues.ods", ""},
                      Mutated{"Xls", "workbooks/issues.xls", ""}),
    [](const ::testing::TestParamInfo<Mutated> &info) { return std::string(info.param.name); });

TEST(DataFiles, TellTheKindFromTheExtensionInAnyCase) {
    using DataFiles::Kind;
    const std::pair<const char *, Kind> cases[] = {
        {"a.dbf", Kind::DBase},
        {"A.DBF", Kind::DBase},
        {"x/y.z.Dbf", Kind::DBase},
        {"a.db", Kind::Paradox},
        {"A.DB", Kind::Paradox},
        {"a.mdb", Kind::Access},
        {"A.MDB", Kind::Access},
        {"a.csv", Kind::Csv},
        {"a.TXT", Kind::Csv},
        {"a.dbt", Kind::Unknown},
        {"a.mb", Kind::Unknown},
        {"dbf", Kind::Unknown},
        {"a.accdb", Kind::Unknown},
        {"a.xlsx", Kind::Xlsx},
        {"A.XLSM", Kind::Xlsx},
        {"a.ods", Kind::Ods},
        {"a.Xls", Kind::Xls},
        {"a.sqlite", Kind::Sqlite},
        {"a.SQLITE3", Kind::Sqlite},
        // A ".db" file that is not there (or is no SQLite file) is a Paradox table.
        {"no/such/a.db", Kind::Paradox},
    };
    for (const auto &[name, kind] : cases) EXPECT_EQ(DataFiles::KindOf(name), kind) << name;
}

TEST(DataFiles, RefuseWhatTheyCannotOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dbf"));
    const QString dbf = TestFile("dbase/dbase_03.dbf");
    const QString mdb = TestFile("access/testV1997.mdb");
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"a table file as a database", [&] { DataFiles::OpenDatabase(dbf); }},
        {"a database as a table file", [&] { DataFiles::OpenTableFile(mdb); }},
        {"a workbook as a table file", [&] { DataFiles::OpenTableFile(TestFile("workbooks/issues.xlsx")); }},
        {"an unknown extension", [&] { DataFiles::OpenTableFile(TestFile("dbase/SOURCES.md")); }},
        {"a folder", [&] { DataFiles::OpenTableFile(dir.filePath("folder.dbf")); }},
        {"an unknown code page", [&] { DataFiles::OpenTableFile(dbf, InCodePage("NO-SUCH-CODE-PAGE")); }},
    };
    for (const auto &[what, open] : cases) EXPECT_THROW(open(), EDataError) << what;
}

// A text table is held in memory whole: one beyond the bound is refused by its size before a byte
// is read (the files here are sparse, so nothing is written), also at sizes an int cannot count.
TEST(DataFiles, RefuseATextTableTooLargeBeforeReadingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const qint64 size : {DataFiles::kMaxTextTableSize + 1, qint64{2147483647}, qint64{3} << 30}) {
        SCOPED_TRACE(size);
        QFile file(dir.filePath("huge.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.write("A;B\n") == 4 && file.resize(size));
        file.close();
        QElapsedTimer timer;
        timer.start();
        try {
            DataFiles::OpenTableFile(file.fileName());
            ADD_FAILURE() << "opened";
        } catch (const EDataError &e) {
            EXPECT_TRUE(e.Message().contains("huge.csv") && e.Message().contains("too large"))
                << e.Message().toStdString();
        }
        EXPECT_LT(timer.elapsed(), 2000);
    }
}

// A FIFO named like a table or its memo file would keep a reader that opens it waiting for a writer:
// it is refused as not a file, without being opened. Should a reader wait on it all the same, the test
// opens the FIFO for writing to let it go on, and fails.
TEST(DataFiles, RefuseAFifoWithoutWaitingOnIt) {
    const struct {
        const char *name;
        const char *table;  // copied beside the FIFO, or null when the FIFO is the table
        const char *fifo;
    } cases[] = {
        {"dBase table", nullptr, "fifo.dbf"},
        {"Paradox table", nullptr, "fifo.db"},
        {"text table", nullptr, "fifo.csv"},
        {"Access database", nullptr, "fifo.mdb"},
        {"Excel workbook", nullptr, "fifo.xlsx"},
        {"OpenDocument spreadsheet", nullptr, "fifo.ods"},
        {"old Excel workbook", nullptr, "fifo.xls"},
        {"SQLite database", nullptr, "fifo.sqlite"},
        {"dBase memo file", "dbase/dbase_83.dbf", "dbase_83.dbt"},
        {"dBase memo file in other letter case", "dbase/dbase_83.dbf", "DBASE_83.DBT"},
        {"Paradox memo file", "paradox/CUSTOMER.DB", "CUSTOMER.MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fifo = dir.filePath(c.fifo);
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString path = fifo;
        if (c.table) {
            path = dir.filePath(QFileInfo(c.table).fileName());
            TestSupport::WriteFile(path, TestSupport::ReadFile(TestFile(c.table)));
        }
        auto reading = std::async(std::launch::async, [path]() -> QString {
            try {
                ReadEverything(path);
                return QStringLiteral("read without an error");
            } catch (const EDataError &e) {
                return e.Message();
            }
        });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the reader waits on the FIFO";
            const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
        }
        const QString message = reading.get();
        EXPECT_TRUE(message.contains(QFileInfo(fifo).fileName()) && message.contains("not a file"))
            << message.toStdString();
    }
}

}  // namespace
