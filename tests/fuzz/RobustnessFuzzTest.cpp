// Mutated designs and tables through the whole program: each mutant is loaded and one page is
// printed by the program itself (a batch run into a picture), in a process of its own with a time
// limit, so that a crash, a hang or a sanitizer report fails the case it came from. Every run must
// end with one of the documented exit codes, and a failure with one line that says why.

#include "../data/DataTestHelpers.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace {

constexpr unsigned kSeed = 20261216;
constexpr int kMutantsPerSource = 24;
constexpr int kSecondsPerRun = 60;  // a sanitizer build starts slowly; a hang takes far longer

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

RunResult RunBatch(const QString &design, const QString &png) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Sanitizer reports end the run with a code of their own, never one of the program's.
    env.insert("ASAN_OPTIONS", "exitcode=86:detect_leaks=0");
    env.insert("UBSAN_OPTIONS", "halt_on_error=1:exitcode=87:print_stacktrace=1");
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + "/tessara",
                  {"--print", design, "--png", png, "--zoom", "20"});
    RunResult r;
    r.finished = process.waitForFinished(kSecondsPerRun * 1000);
    if (!r.finished) {
        process.kill();
        process.waitForFinished();
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

void ExpectOrdinaryEnd(const RunResult &r, const std::string &what) {
    ASSERT_TRUE(r.finished) << what << ": no result within " << kSecondsPerRun << " s";
    EXPECT_TRUE(r.exitCode >= 0 && r.exitCode <= 3) << what << ": exit " << r.exitCode << "\n"
                                                    << r.errors.toStdString();
    if (r.exitCode == 0) {
        // A run that succeeds says nothing but a warning (a layout larger than the paper).
        EXPECT_TRUE(r.errors.isEmpty() || (r.errors.count('\n') == 1 && r.errors.startsWith("tessara: warning: ")))
            << what << ": " << r.errors.toStdString();
    } else if (r.exitCode > 0 && r.exitCode <= 3) {
        EXPECT_EQ(r.errors.count('\n'), 1) << what << ": " << r.errors.toStdString();
        EXPECT_GT(r.errors.trimmed().size(), 12) << what << ": an empty message";
    }
}

// Byte-level damage of a binary file: flipped bits, overwritten runs, extreme header values,
// truncation and stretches of garbage, as a damaged disk or a hostile sender makes them.
QByteArray MutateBytes(QByteArray bytes, std::mt19937 &random) {
    if (bytes.isEmpty()) return bytes;
    std::uniform_int_distribution<int> kind(0, 4);
    const auto at = [&](qsizetype limit) {
        return std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(0, limit - 1))(random);
    };
    const int edits = std::uniform_int_distribution<int>(1, 6)(random);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        switch (kind(random)) {
        case 0:
            bytes[at(bytes.size())] ^= static_cast<char>(1 << std::uniform_int_distribution<int>(0, 7)(random));
            break;
        case 1: {
            const qsizetype from = at(bytes.size());
            for (qsizetype i = from; i < std::min(bytes.size(), from + 8); ++i) bytes[i] = '\xFF';
            break;
        }
        case 2:
            bytes[at(std::min<qsizetype>(bytes.size(), 64))] = static_cast<char>(random() & 0xFF);
            break;  // headers
        case 3: bytes.truncate(at(bytes.size()) + 1); break;
        default: {
            const qsizetype from = at(bytes.size());
            for (qsizetype i = from; i < std::min(bytes.size(), from + 32); ++i)
                bytes[i] = static_cast<char>(random() & 0xFF);
        }
        }
    }
    return bytes;
}

// Line-level damage of a design: values replaced by extreme or malformed ones, lines dropped,
// doubled or cut, as a hand edit or a broken transfer leaves them.
QByteArray MutateDesign(const QByteArray &design, std::mt19937 &random) {
    static const char *const values[] = {"-1e300",
                                         "1e308",
                                         "2147483647",
                                         "-2147483648",
                                         "100000000",
                                         "0",
                                         "-1",
                                         "nan",
                                         "",
                                         "$FFFFFFFF",
                                         "1,5",
                                         "abc",
                                         "65536",
                                         "#NEWREC##NEWREC#",
                                         "PatternElement_",
                                         "Tekst1",
                                         "C:\\no\\such\\logo.jpg",
                                         "/dev/zero",
                                         "."};
    QList<QByteArray> lines = design.split('\n');
    const int edits = std::uniform_int_distribution<int>(1, 5)(random);
    for (int e = 0; e < edits && !lines.isEmpty(); ++e) {
        const qsizetype i = std::uniform_int_distribution<qsizetype>(0, lines.size() - 1)(random);
        QByteArray &line = lines[i];
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0: {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) line = line.left(eq + 1) + values[random() % std::size(values)] + "\r";
            break;
        }
        case 1: lines.removeAt(i); break;
        case 2: lines.insert(i, line); break;
        case 3: line.truncate(std::uniform_int_distribution<qsizetype>(0, line.size())(random)); break;
        default: line = MutateBytes(line, random);
        }
    }
    return lines.join('\n');
}

QByteArray DesignBoundTo(const QString &table, const QString &tableName) {
    // A text bound to each of the first columns, so that printing reads every kind of value.
    QByteArray text = "[Pattern options]\r\nWidth=85\r\nHeight=55\r\nPatternSizeType=ptBusinessCards\r\nExtDataFile=" +
                      table.toUtf8() + "\r\nExtDataTable=" + tableName.toUtf8() + "\r\n";
    QStringList columns;
    try {
        const auto data = DataTest::Open(table, tableName);
        for (int i = 0; i < std::min(5, data->FieldCount()); ++i) columns << data->FieldName(i);
    } catch (const std::exception &) {
    }
    for (int i = 0; i < columns.size(); ++i)
        text += "[PatternElement_T" + QByteArray::number(i) +
                "]\r\nClassType=TTextElement\r\nLeft=1\r\nTop=" + QByteArray::number(1 + 10 * i) +
                "\r\nWidth=80\r\nHeight=9\r\nDataColumn=" + columns[i].toUtf8() + "\r\n";
    return text;
}

struct Source {
    const char *name;
    const char *design;  // a design of the project's, mutated itself; or empty
    const char *table;   // a real table whose file (or memo file) is mutated; or empty
    const char *memo;
    const char *tableName;
};

void PrintTo(const Source &source, std::ostream *out) { *out << source.name; }

class RobustnessFuzz : public ::testing::TestWithParam<Source> {};

TEST_P(RobustnessFuzz, MutantsEndInAnOrdinaryWay) {
    const Source &s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 random(kSeed + static_cast<unsigned>(qHash(QByteArray(s.name))));
    const QString png = dir.filePath("page.png");
    for (int m = 0; m < kMutantsPerSource; ++m) {
        const std::string what = std::string(s.name) + " mutant " + std::to_string(m);
        QString design = dir.filePath("design.tqp");
        if (*s.design) {
            TestSupport::WriteFile(
                design, MutateDesign(TestSupport::ReadFile(QString(TESSARA_SOURCE_DIR) + "/" + s.design), random));
        } else {
            QString original = DataTest::TestFile(s.table);
            if (QString(s.table).endsWith(".csv")) {
                // No outside CSV file is needed: a small one in both code pages' letters.
                original = dir.filePath("source/" + QString(s.table));
                QDir().mkpath(dir.filePath("source"));
                TestSupport::WriteFile(
                    original, QString::fromUtf8("Name;City;Note\r\n\"Zofia Żak\";Kraków;\"a \"\"quoted\"\" note\"\r\n"
                                                "Jan;Łódź;\r\nEwa;\"Gdańsk\";x;y\r\n")
                                  .toUtf8());
            }
            const QString table = dir.filePath(QFileInfo(original).fileName());
            QByteArray tableBytes = TestSupport::ReadFile(original);
            QByteArray memoBytes = *s.memo ? TestSupport::ReadFile(DataTest::TestFile(s.memo)) : QByteArray();
            // Damage the memo file in every other mutant where there is one: that is where the
            // readers follow pointers.
            if (*s.memo && m % 2 == 1)
                memoBytes = MutateBytes(memoBytes, random);
            else
                tableBytes = MutateBytes(tableBytes, random);
            TestSupport::WriteFile(table, tableBytes);
            if (*s.memo) TestSupport::WriteFile(dir.filePath(QFileInfo(QString(s.memo)).fileName()), memoBytes);
            // The design names its columns from the undamaged table.
            const QString pristine = dir.filePath("pristine");
            QDir().mkpath(pristine);
            QFile::copy(original, pristine + "/" + QFileInfo(original).fileName());
            if (*s.memo)
                QFile::copy(DataTest::TestFile(s.memo), pristine + "/" + QFileInfo(QString(s.memo)).fileName());
            QByteArray text = DesignBoundTo(pristine + "/" + QFileInfo(original).fileName(), s.tableName);
            text.replace((pristine + "/").toUtf8(), (dir.path() + "/").toUtf8());
            TestSupport::WriteFile(design, text);
        }
        ExpectOrdinaryEnd(RunBatch(design, png), what);
        if (HasFatalFailure()) return;
    }
}

const Source kSources[] = {
    {"WindowsCard", "tests/patterns/fixtures/windows-business-card.tqp", "", "", ""},
    {"DBase", "", "dbase/cp1251.dbf", "", ""},
    {"DBaseMemo", "", "dbase/dbase_83.dbf", "dbase/dbase_83.dbt", ""},
    {"DBaseIVMemo", "", "dbase/BDE_TEST_4_512.dbf", "dbase/BDE_TEST_4_512.DBT", ""},
    {"Paradox", "", "paradox/AREACODE.DB", "", ""},
    {"ParadoxMemo", "", "paradox/CUSTOMER.DB", "paradox/CUSTOMER.MB", ""},
    {"Access", "", "access/testV1997.mdb", "", ""},
    {"Csv", "", "people.csv", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Sources, RobustnessFuzz, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source> &info) { return std::string(info.param.name); });

}  // namespace
