/*
 * Tests a pattern's link to an outside data file: a text element bound to a column shows that
 * column's value as the records are browsed, and the file, table and binding survive a save and
 * reload. One parameterized test runs this over dBase, Paradox and Access files from the test data
 * and over a CSV the test writes itself. The remaining tests cover the rules around it: which
 * table opens first, what a mode switch, a missing or damaged file or an unknown table leaves
 * behind, two patterns open at once, and how a chosen code page is applied, kept and written to
 * the design file.
 */
#include "PatternFixture.h"
#include "patterns/PatternFileKeys.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace {

// Resolves a path against the shared test data folder, for files this test only reads.
QString TestFile(const QString &relative) { return QDir(TestSupport::TestDataDir()).filePath(relative); }

// One row of the parameterized test, describing a data file and what one of its records must show.
struct Binding {
    const char *name;
    QString file;    // relative to the outside test data, or a CSV made by the test when empty
    QString table;   // of a database; the first table when empty
    QString column;  // bound to the text element "Bound"
    // The expected record count, or 0 to skip the count check, as the Paradox rows do.
    int records;
    // The 1-based record passed to GoToRecord; for the dBase row, 10 is the last of its 10
    // records.
    int checkedRecord;
    QString value;  // of the column in that record
};

// Lets gtest name each instance by its label instead of dumping the struct's bytes.
void PrintTo(const Binding &b, std::ostream *os) { *os << b.name; }

const Binding kBindings[] = {
    {"dBase", "dbase/dbase_8b.dbf", {}, "CHARACTER", 10, 10, "Ten records stored in this database"},
    {"dBase memo", "dbase/dbase_8b.dbf", {}, "MEMO", 10, 1, "First memo\r\n"},
    {"Paradox", "paradox/CUSTOMER.DB", {}, "City", 0, 1, "Santa Cruz"},
    {"Paradox 4", "paradox/AREACODE.DB", {}, "Full State", 0, 1, "New Jersey"},
    {"Access first table", "access/testV1997.mdb", {}, "A", 2, 2, "abcdefg"},
    {"Access named table", "access/testUnicodeCompV2003.mdb", "Table", "Unicode", 8, 3, QString::fromUtf8("Мир")},
    {"CSV", {}, {}, "City", 3, 2, QString::fromUtf8("Łódź")},
};

class ExternalData : public PatternFixture, public ::testing::WithParamInterface<Binding> {
protected:
    // Returns a test-data file, or writes a UTF-8 CSV with a header row and three people; its
    // record 2 has City "Łódź", as the CSV row expects.
    QString DataFile(const Binding &b) {
        if (!b.file.isEmpty()) return TestFile(b.file);
        const QString csv = Path("people.csv");
        TestSupport::WriteFile(
            csv, QString::fromUtf8("Name;City\r\nAnna;Kraków\r\nBeata;Łódź\r\nCelina;Gdańsk\r\n").toUtf8());
        return csv;
    }
};

TEST_P(ExternalData, BoundTextsFollowTheRecordsAndTheBindingIsSaved) {
    const Binding &b = GetParam();
    auto p = NewPattern();
    TTextElement *bound = AddText(*p);
    bound->SetName("Bound");
    TTextElement *own = AddText(*p);
    own->SetText("stays");
    p->SetDataMode(dmDatabase);
    p->SetExtDataFile(DataFile(b));
    // Problems opening the file are reported through the fixture's recorded message boxes, so any
    // box shown fails the test and prints its texts.
    ASSERT_TRUE(boxes.shown.empty()) << boxes.Texts().join("; ").toStdString();
    // Without a named table the pattern keeps the first table it opened.
    if (!b.table.isEmpty()) p->SetExtDataTable(b.table);
    ASSERT_TRUE(p->HasExternalData());
    ASSERT_EQ(&p->CurrentDataSet(), p->ExternalTable());
    if (b.records) EXPECT_EQ(p->CurrentDataSet().RecordCount(), b.records);
    bound->SetDataColumn(b.column);

    p->GoToRecord(b.checkedRecord);
    EXPECT_EQ(bound->Text(), b.value);
    EXPECT_EQ(own->Text(), "stays");  // no column: its own text while the records are browsed
    // The element's own record follows the external values.
    EXPECT_EQ(p->Records().Value("Bound"), b.value);
    // Moving to the first and last records and back shows that the text is read from the current
    // record again rather than kept from the first visit.
    p->CurrentDataSet().First();
    p->CurrentDataSet().Last();
    p->GoToRecord(b.checkedRecord);
    EXPECT_EQ(bound->Text(), b.value);

    ASSERT_TRUE(p->Save());
    // A fresh pattern read from the saved file must reopen the same file, table and column and
    // show the same value.
    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(back.DataMode(), dmDatabase);
    EXPECT_EQ(back.ExtDataFile(), p->ExtDataFile());
    EXPECT_EQ(back.ExtDataTable(), p->ExtDataTable());
    EXPECT_EQ(static_cast<TTextElement *>(back.FindElement("Bound"))->DataColumn(), b.column);
    back.GoToRecord(b.checkedRecord);
    EXPECT_EQ(static_cast<TTextElement *>(back.FindElement("Bound"))->Text(), b.value);
}

INSTANTIATE_TEST_SUITE_P(Tables, ExternalData, ::testing::ValuesIn(kBindings));

using ExternalDataRules = PatternFixture;

TEST_F(ExternalDataRules, AccessDatabasesStartAtTheirFirstTable) {
    auto p = NewPattern();
    p->SetExtDataFile(TestFile("access/testV1997.mdb"));
    ASSERT_NE(p->ExternalDatabase(), nullptr);
    EXPECT_EQ(p->ExtDataTable(), p->ExternalDatabase()->TableNames().first());
    // A table the database lacks throws, and the table already chosen stays selected.
    EXPECT_THROW(p->SetExtDataTable("NoSuchTable"), EError);
    EXPECT_EQ(p->ExtDataTable(), p->ExternalDatabase()->TableNames().first());
}

TEST_F(ExternalDataRules, ModeSwitchClosesExternalDataFirst) {
    auto p = NewPattern();
    AddText(*p);
    p->SetDataMode(dmDatabase);
    p->SetExtDataFile(TestFile("paradox/STATES.DB"));
    ASSERT_TRUE(p->HasExternalData());
    // Cleared so that the mode switch runs from a known state.
    p->SetChanged(false);
    p->SetDataMode(dmMultiple);
    EXPECT_FALSE(p->HasExternalData());
    EXPECT_EQ(p->ExternalTable(), nullptr);
    EXPECT_EQ(&p->CurrentDataSet(), &p->Records());
}

TEST_F(ExternalDataRules, MissingFilesAndTablesLeaveNoExternalData) {
    auto p = NewPattern();
    p->SetExtDataFile(TestFile("paradox/STATES.DB"));
    // Naming a missing file also closes the table opened just before, and shows one box saying the
    // file does not exist.
    p->SetExtDataFile(Path("gone.dbf"));
    EXPECT_FALSE(p->HasExternalData());
    EXPECT_EQ(p->ExternalTable(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LangString("rsFileNotExists").arg(Path("gone.dbf")));

    try {
        // With no database open, choosing a table throws.
        p->SetExtDataTable("Customers");
        FAIL();
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), "Database object not exists");
    }

    // A damaged table: the reader's error, and nothing half-open.
    TestSupport::WriteFile(Path("broken.DBF"), QByteArray(40, '\x03'));
    EXPECT_THROW(p->SetExtDataFile(Path("broken.DBF")), EDataError);
    EXPECT_FALSE(p->HasExternalData());
}

TEST_F(ExternalDataRules, FileNamedInADesignThatIsGoneLoadsWithoutItsDataButKeepsItsName) {
    const QString copy = Path("moved.dbf");
    // The memo file is copied too, so only the removal of the table itself makes the data missing.
    ASSERT_TRUE(QFile::copy(TestFile("dbase/dbase_8b.dbf"), copy));
    ASSERT_TRUE(QFile::copy(TestFile("dbase/dbase_8b.dbt"), Path("moved.dbt")));
    {
        auto p = NewPattern();
        AddText(*p)->SetDataColumn("CHARACTER");
        p->SetExtDataFile(copy);
        ASSERT_TRUE(p->Save());
    }
    QFile::remove(copy);
    TPattern back(Path("design.tqp"));
    back.Load();
    // The load succeeds without the data: one message box, the own records as the current data
    // set, and the file name kept for the next save.
    EXPECT_TRUE(back.ExtDataMissing());
    EXPECT_EQ(back.ExternalTable(), nullptr);
    EXPECT_EQ(&back.CurrentDataSet(), &back.Records());
    EXPECT_EQ(back.ExtDataFile(), copy);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(ExternalDataRules, TwoPatternsHoldTheirOwnDatabases) {
    auto a = NewPattern("a.tqp");
    auto b = NewPattern("b.tqp");
    a->SetExtDataFile(TestFile("access/testV1997.mdb"));
    b->SetExtDataFile(TestFile("access/testUnicodeCompV2003.mdb"));
    EXPECT_EQ(a->ExtDataTable(), "Table1");
    EXPECT_EQ(b->ExtDataTable(), "Table");
    // Destroying the first pattern must not close the second pattern's database.
    a.reset();
    b->GoToRecord(3);
    EXPECT_EQ(b->CurrentDataSet().Value("Unicode"), QString::fromUtf8("Мир"));
}

// A dBase table whose header names no code page, read again in the one the user chose: the texts
// show it at once on the same record, the design keeps the choice, and another file starts over.
TEST_F(ExternalDataRules, ChosenCodePageReadsTheTableAgainAndIsKept) {
    const QString russian = TestFile("dbase/cbrf_122019N1.dbf");
    auto p = NewPattern();
    TTextElement *bank = AddText(*p);
    bank->SetDataColumn("NAME_B");
    p->SetDataMode(dmDatabase);
    p->SetExtDataFile(russian);
    p->GoToRecord(2);
    // Before a code page is chosen, the names are read differently, so the text does not match.
    EXPECT_NE(bank->Text(), QString::fromUtf8("Банк ВТБ (ПАО)"));
    p->SetChanged(false);
    // Choosing a code page marks the design changed, reads the table again and stays on record 2.
    p->SetExtDataCodePage(866);
    EXPECT_EQ(p->ExtDataCodePage(), 866);
    EXPECT_TRUE(p->Changed());
    EXPECT_EQ(p->CurrentDataSet().RecNo(), 2);
    EXPECT_EQ(bank->Text(), QString::fromUtf8("Банк ВТБ (ПАО)"));
    EXPECT_EQ(p->ExternalTable()->TextEncoding().codePage, "CP866");
    // Giving the same file again keeps the choice.
    p->SetExtDataFile(russian);
    EXPECT_EQ(p->ExtDataCodePage(), 866);
    ASSERT_TRUE(p->Save());
    EXPECT_EQ(TIniFile(p->FileName()).ReadString(PatternKeys::Options, PatternKeys::ExtDataCodePage, ""), "866");

    TPattern back(p->FileName());
    back.Load();
    EXPECT_EQ(back.ExtDataCodePage(), 866);
    back.GoToRecord(1);
    EXPECT_EQ(static_cast<TTextElement *>(back.Elements().front())->Text(), QString::fromUtf8("АО ЮниКредит Банк"));

    // An Access database has no code page to choose; another file is read as it says.
    back.SetExtDataFile(TestFile("access/testV1997.mdb"));
    // Changing to an Access file resets the choice to 0, setting one there is ignored, and
    // reopening the dBase file does not bring 866 back: its encoding is only assumed.
    EXPECT_EQ(back.ExtDataCodePage(), 0);
    back.SetExtDataCodePage(1251);
    EXPECT_EQ(back.ExtDataCodePage(), 0);
    back.SetExtDataFile(russian);
    EXPECT_EQ(back.ExtDataCodePage(), 0);
    EXPECT_EQ(back.ExternalTable()->TextEncoding().source, TTextEncoding::Source::Assumed);
}

// What the design file says about the code page, and what it says back.
TEST_F(ExternalDataRules, TheCodePageKeyIsWrittenOnlyForAChoice) {
    // Each case gives the stored key text, the code page it loads as, and what a save then writes.
    struct Case {
        const char *name;
        const char *stored;  // null: no key in the file
        int read;
        const char *written;  // null: no key written
    } cases[] = {
        {"a choice", "1251", 1251, "1251"},    {"UTF-8", "65001", 65001, "65001"},
        {"none", nullptr, 0, nullptr},         {"a number no converter knows", "12345", 0, nullptr},
        {"no number", "cyrillic", 0, nullptr},
    };
    for (const Case &c : cases) {
        // A minimal design file written by hand, so the key can be present, absent or malformed.
        QString text = "[Pattern options]\r\nWidth=50\r\nHeight=30\r\nExtDataFile=" + TestFile("dbase/dbase_8b.dbf") +
                       "\r\n";
        if (c.stored) text += QStringLiteral("ExtDataCodePage=%1\r\n").arg(QLatin1String(c.stored));
        TestSupport::WriteFile(Path("coded.tqp"), text.toUtf8());
        TPattern p(Path("coded.tqp"));
        p.Load();
        EXPECT_EQ(p.ExtDataCodePage(), c.read) << c.name;
        ASSERT_TRUE(p.Save()) << c.name;
        const TIniFile saved = TIniFile(Path("coded.tqp"));
        EXPECT_EQ(saved.ValueExists(PatternKeys::Options, PatternKeys::ExtDataCodePage), c.written != nullptr)
            << c.name;
        if (c.written) {
            EXPECT_EQ(saved.ReadString(PatternKeys::Options, PatternKeys::ExtDataCodePage, ""), c.written) << c.name;
        }
    }
}

}  // namespace
