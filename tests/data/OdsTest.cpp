// The OpenDocument spreadsheet reader: real files saved by spreadsheet programs, with the values their
// documentation gives; small files written here for what no real file shows (runs of repeated rows
// and cells, merged cells, spaces and breaks in a text, dates in another language); and damaged,
// protected and hostile files.

#include "DataTestHelpers.h"
#include "OdsWriting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace DataTest;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kPolish(QLocale::Polish, QLocale::Poland);

std::unique_ptr<TDataTable> OpenSheet(const QString &fileName, const QString &sheet, bool firstRowNames,
                                      const QLocale &locale = kEnglish) {
    DataFiles::OpenOptions options;
    options.firstRowNames = firstRowNames;
    options.locale = locale;
    return DataFiles::OpenDatabase(fileName, options)->OpenTable(sheet);
}

QString WorkbookFile(const char *name) { return TestFile(QStringLiteral("workbooks/") + QLatin1String(name)); }

// A sheet as the reader should give it: its column names and every record.
struct OdsSheet {
    const char *name;
    const char *file;  // of tests/fixtures/data/workbooks, or empty for `table` written into a file
    QByteArray table;  // a table:table element
    QString sheet;
    bool firstRowNames;
    QStringList columns;
    std::vector<QStringList> rows;
    QLocale locale = kEnglish;
};

void PrintTo(const OdsSheet &c, std::ostream *os) { *os << c.name; }

const QStringList kEmptyRecord{QString()};
// single-empty.ods and multi-empty.ods: the same sheet with its empty rows in one run or in several.
const std::vector<QStringList> kStringColRecords{{"bbb"},      {"ccc"},      {"ddd"},      {"eee"},
                                                 kEmptyRecord, kEmptyRecord, kEmptyRecord, kEmptyRecord,
                                                 kEmptyRecord, kEmptyRecord, kEmptyRecord, {"zzz"}};

const OdsSheet kRealSheets[] = {
    {"DataTypesByLetters",
     "issues.ods",
     {},
     "datatypes",
     false,
     {"A"},
     // A date shows in the language of the design, the rest as the sheet shows it.
     {{"1"}, {"1.5"}, {"ab"}, {"FALSE"}, {"test"}, {"10/20/2016"}}},
    {"NamedByFirstRow", "issues.ods", {}, "issue2", true, {"1", "a"}, {{"2", "b"}, {"3", "c"}}},
    // 0.5 in a format without decimals.
    {"NumberAsShown", "issues.ods", {}, "issue5", false, {"A"}, {{"1"}}},
    {"SpecialCharacters",
     "issues.ods",
     {},
     "spc_chrs",
     true,
     {"&"},
     {{"<"}, {">"}, {"aaa ' aaa"}, {"\""}, {"☺"}, {"֍"}, {"àâéêèçöïî«»"}}},
    {"DatesAndTimes",
     "date.ods",
     {},
     "Sheet1",
     false,
     {"A", "B"},
     {{"1/1/2021", "15"}, {"1/1/2021 10:10:10 AM", "16"}, {"10:10:10 AM", "17"}, {"10:10:10 AM", "18"}}},
    {"DatesInPolish",
     "date.ods",
     {},
     "Sheet1",
     false,
     {"A", "B"},
     {{"1.01.2021", "15"}, {"1.01.2021 10:10:10", "16"}, {"10:10:10", "17"}, {"10:10:10", "18"}},
     kPolish},
    {"RichText", "richtext_issue.ods", {}, "datatypes", false, {"A"}, {{"abc"}}},
    {"SpacesAndParagraphs",
     "special_cells.ods",
     {},
     "sheet1",
     false,
     {"A"},
     {{"Split\nLine"},
      {"Value  With spaces"},
      {"Value   With 3 spaces"},
      {" Value   With spaces before and after "},
      {"  Value   With 2 spaces before and after  "}}},
    {"CommentLeftOut", "with-annotation.ods", {}, "table1", false, {"A"}, {{"cell a.1"}}},
    // Styled empty cells in runs of rows: records while a value follows, nothing after the last.
    {"EmptyRowsInOneRun", "single-empty.ods", {}, "Test", true, {"StringCol"}, kStringColRecords},
    {"EmptyRowsInSeveralRuns", "multi-empty.ods", {}, "Test", true, {"StringCol"}, kStringColRecords},
    {"EmptyRowBetween",
     "any_sheets.ods",
     {},
     "Visible",
     true,
     {"1", "2"},
     {{"3", "4"},
      {"5", "6"},
      {"", ""},
      {"This workbook contains 4 sheets: Visible, Hidden, VeryHidden and Chart", ""}}},
    {"EmptySheet", "any_sheets.ods", {}, "Hidden", true, {}, {}},
    {"SheetOfOneEmptyCell", "issue127.ods", {}, "Sheet8", false, {}, {}},
};

QByteArray Table(const QByteArray &rows, const QByteArray &name = "Sheet1") {
    return R"(<table:table table:name=")" + name + R"(" table:style-name="shown">)" +
           R"(<table:table-column table:number-columns-repeated="16384"/>)" + rows + "</table:table>";
}

QByteArray Text(const QByteArray &text) {
    return R"(<table:table-cell office:value-type="string"><text:p>)" + text + "</text:p></table:table-cell>";
}

// What a spreadsheet program writes after the last used row: the rest of the sheet, empty.
const QByteArray kRestOfSheet = R"(<table:table-row table:number-rows-repeated="1048576">)"
                                R"(<table:table-cell table:number-columns-repeated="16384"/></table:table-row>)";

const OdsSheet kWrittenSheets[] = {
    {"RepeatedCellsAndRows",
     nullptr,
     Table(
         R"(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="3" )"
         R"(office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>)"
         R"(<table:table-cell table:number-columns-repeated="16381"/></table:table-row>)"
         R"(<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="16384"/>)"
         R"(</table:table-row><table:table-row><table:table-cell table:number-columns-repeated="2"/>)" +
         Text("last") + "</table:table-row>" + kRestOfSheet),
     "Sheet1",
     false,
     {"A", "B", "C"},
     {{"7", "7", "7"}, {"7", "7", "7"}, {"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", "last"}}},
    // A merged cell's value is in its first cell; the cells it covers are empty, whatever they kept.
    {"MergedCells",
     nullptr,
     Table("<table:table-row>" + Text("a") +
           R"(<table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>merged</text:p>)"
           R"(</table:table-cell><table:covered-table-cell office:value-type="string"><text:p>kept</text:p>)"
           "</table:covered-table-cell>" +
           Text("d") +
           "</table:table-row><table:table-row><table:covered-table-cell table:number-columns-repeated=\"2\"/>" +
           Text("e") + "</table:table-row>"),
     "Sheet1",
     false,
     {"A", "B", "C", "D"},
     {{"a", "merged", "", "d"}, {"", "", "e", ""}}},
    {"SpacesTabsBreaksAndMarks",
     nullptr,
     Table("<table:table-row>" +
           Text(R"(a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d <text:span>e</text:span> )"
                R"(<text:a xlink:href="https://example.com/">f</text:a></text:p><text:p>  second   &amp; )"
                "\n  last") +
           "</table:table-row>"),
     "Sheet1",
     false,
     {"A"},
     {{"a   b\tc\nd e f\nsecond & last"}}},
    // Comments and processing instructions are no text; a CDATA section is text as it stands.
    {"CommentsAndCdata",
     nullptr,
     Table("<!-- rows follow --><table:table-row>" + Text("a<!-- a <note> -->b<![CDATA[<c> &amp;]]><?mark x?>d") +
           "</table:table-row>"),
     "Sheet1",
     false,
     {"A"},
     {{"ab<c> &amp;d"}}},
    // Header rows and groups of rows are rows of the sheet in their places.
    {"RowsInGroups",
     nullptr,
     Table("<table:table-header-rows><table:table-row>" + Text("head") +
           "</table:table-row></table:table-header-rows><table:table-row-group><table:table-row>" + Text("in group") +
           "</table:table-row><table:table-rows><table:table-row>" + Text("nested") +
           "</table:table-row></table:table-rows></table:table-row-group><table:table-row>" + Text("after") +
           "</table:table-row>"),
     "Sheet1",
     true,
     {"head"},
     {{"in group"}, {"nested"}, {"after"}}},
    {"DatesTimesAndDurations",
     nullptr,
     Table(R"(<table:table-row><table:table-cell office:value-type="date" office:date-value="2024-03-05">)"
           R"(<text:p>05/03/24</text:p></table:table-cell>)"
           R"(<table:table-cell office:value-type="date" office:date-value="2024-12-24T18:30:00.250">)"
           R"(<text:p>x</text:p></table:table-cell>)"
           R"(<table:table-cell office:value-type="time" office:time-value="PT07H05M00S"><text:p>x</text:p>)"
           R"(</table:table-cell><table:table-cell office:value-type="time" office:time-value="PT36H10M00S">)"
           R"(<text:p>x</text:p></table:table-cell>)"
           R"(<table:table-cell office:value-type="time" office:time-value="P1DT0H0M5.5S"><text:p>x</text:p>)"
           R"(</table:table-cell></table:table-row>)"
           // A value that is no date shows as the sheet shows it.
           R"(<table:table-row><table:table-cell office:value-type="date" office:date-value="12345-01-01">)"
           R"(<text:p>far</text:p></table:table-cell></table:table-row>)"),
     "Sheet1",
     false,
     {"A", "B", "C", "D", "E"},
     {{"5.03.2024", "24.12.2024 18:30", "07:05", "36:10", "24:00:05"}, {"far", "", "", "", ""}},
     kPolish},
    // Cells written by programs that leave the shown text out show their value.
    {"ValuesWithoutText",
     nullptr,
     Table(R"(<table:table-row><table:table-cell office:value-type="float" office:value="1234.5"/>)"
           R"(<table:table-cell office:value-type="percentage" office:value="0.25"/>)"
           R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"/>)"
           R"(<table:table-cell office:value-type="string" office:string-value="said &amp; done"/></table:table-row>)"),
     "Sheet1",
     false,
     {"A", "B", "C", "D"},
     {{"1234.5", "25%", "TRUE", "said & done"}}},
    // Namespaces are known by their names, whatever prefixes declare them and wherever; an element of
    // another namespace is no cell, whatever it is called.
    {"NamespacesDeclaredOnTheWay",
     nullptr,
     R"(<t:table xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0" t:name="Sheet1"><t:table-row>)"
     R"(<table:table-cell xmlns:table="urn:example:other"><text:p>not a cell</text:p></table:table-cell>)"
     R"(<t:table-cell xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0" o:value-type="float" )"
     R"(o:value="2"/><t:table-cell><p xmlns="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
     R"(xmlns:x="urn:oasis:names:tc:opendocument:xmlns:text:1.0">a<s x:c="2"/>b</p>)"
     R"(</t:table-cell></t:table-row></t:table>)",
     "Sheet1",
     false,
     {"A", "B"},
     {{"2", "a  b"}}},
    // A '>' or "/>" inside a value of the sheet before, in quotes or apostrophes, ends no tag there.
    {"SecondSheet",
     nullptr,
     Table(R"(<table:table-row><table:table-cell table:formula="of:=[.B1]/>2" office:value-type='string' )"
           R"(table:content-validation-name='a/>b'><text:p>first</text:p></table:table-cell></table:table-row>)",
           "One") +
         Table(R"(<table:table-row><table:table-cell table:formula='of:=1/>2' office:value-type="string">)"
               R"(<text:p>second</text:p></table:table-cell></table:table-row>)",
               "Two"),
     "Two",
     false,
     {"A"},
     {{"second"}}},
};

class OdsSheets : public ::testing::TestWithParam<OdsSheet> {};

TEST_P(OdsSheets, HaveTheirColumnsAndRecords) {
    const OdsSheet &c = GetParam();
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("written.ods"));
    if (c.file != nullptr)
        fileName = WorkbookFile(c.file);
    else
        ASSERT_TRUE(WriteZip(fileName, OdsEntries(OdsContent(c.table))));
    const auto table = OpenSheet(fileName, c.sheet, c.firstRowNames, c.locale);
    EXPECT_EQ(table->FieldNames(), c.columns);
    EXPECT_EQ(ReadAllRows(*table), c.rows);
}

INSTANTIATE_TEST_SUITE_P(OdsReal, OdsSheets, ::testing::ValuesIn(kRealSheets),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(OdsWritten, OdsSheets, ::testing::ValuesIn(kWrittenSheets),
                         [](const auto &info) { return std::string(info.param.name); });

struct OdsSheetList {
    const char *file;
    QStringList names;
    QStringList hidden;
};

void PrintTo(const OdsSheetList &c, std::ostream *os) { *os << c.file; }

// Hidden sheets are listed last.
const OdsSheetList kSheetLists[] = {
    {"any_sheets.ods", {"Visible", "Chart", "Hidden", "VeryHidden"}, {"Hidden", "VeryHidden"}},
    {"issues.ods", {"datatypes", "Sheet1", "issue2", "issue5", "issue6", "spc_chrs"}, {}},
    {"issue127.ods", {"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7", "Sheet8"}, {}},
};

class OdsSheetLists : public ::testing::TestWithParam<OdsSheetList> {};

TEST_P(OdsSheetLists, NameSheetsInOrderWithHiddenLast) {
    const OdsSheetList &c = GetParam();
    const auto workbook = DataFiles::OpenDatabase(WorkbookFile(c.file));
    EXPECT_EQ(workbook->TableNames(), c.names);
    QStringList hidden;
    for (const QString &name : c.names)
        if (workbook->TableHidden(name)) hidden << name;
    EXPECT_EQ(hidden, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(OdsReal, OdsSheetLists, ::testing::ValuesIn(kSheetLists));

// A sheet hidden by a style of styles.xml rather than of content.xml.
TEST(OdsSheetList, FindsTheStyleThatHidesASheetInTheStylesPart) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("styled.ods"));
    QByteArray content = OdsContent(Table("", "Back").replace("shown", "common") + Table("", "Front"));
    auto entries = OdsEntries(content);
    entries.emplace_back(
        QStringLiteral("styles.xml"),
        R"(<?xml version="1.0" encoding="UTF-8"?><o:document-styles )"
        R"(xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:s="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        R"(xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0"><o:styles>)"
        R"(<s:style s:name="common" s:family="table"><s:table-properties t:display="false"/></s:style>)"
        R"(</o:styles></o:document-styles>)");
    ASSERT_TRUE(WriteZip(fileName, entries));
    const auto workbook = DataFiles::OpenDatabase(fileName);
    EXPECT_EQ(workbook->TableNames(), QStringList({"Front", "Back"}));
    EXPECT_TRUE(workbook->TableHidden(QStringLiteral("Back")));
}

// Elements nested far deeper than any workbook's: groups of rows and marks in a text are followed
// without running the stack out.
TEST(OdsNesting, IsFollowedToAnyDepth) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("deep.ods"));
    constexpr int kDepth = 100000;
    const QByteArray rows = QByteArray("<table:table-row-group>").repeated(kDepth) + "<table:table-row>" +
                            Text(QByteArray("<text:span>").repeated(kDepth) + "x" +
                                 QByteArray("</text:span>").repeated(kDepth)) +
                            "</table:table-row>" + QByteArray("</table:table-row-group>").repeated(kDepth);
    auto entries = OdsEntries(OdsContent(Table(rows)));
    // The nesting packs a thousandfold; a thumbnail that does not pack makes the file large enough for
    // the part to unpack within what a file of its size may hold.
    QByteArray thumbnail(256 * 1024, '\0');
    std::mt19937 random(7);
    for (char &byte : thumbnail) byte = static_cast<char>(random() & 0xFF);
    entries.emplace_back(QStringLiteral("Thumbnails/thumbnail.png"), thumbnail);
    ASSERT_TRUE(WriteZip(fileName, entries));
    EXPECT_EQ(ReadAllRows(*OpenSheet(fileName, QStringLiteral("Sheet1"), false)), std::vector<QStringList>{{"x"}});
}

// Listing the sheets reads them, and the first opening of each takes what was read: a sheet opened
// again is read again, in any order.
TEST(OdsSheetList, OpensEachSheetAgainInAnyOrder) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("two.ods"));
    const QByteArray one = Table("<table:table-row>" + Text("first") + "</table:table-row>", "One");
    const QByteArray two = Table("<table:table-row>" + Text("second") + "</table:table-row>", "Two");
    ASSERT_TRUE(WriteZip(fileName, OdsEntries(OdsContent(one + two))));
    DataFiles::OpenOptions options;
    options.firstRowNames = false;
    const auto workbook = DataFiles::OpenDatabase(fileName, options);
    for (const QString name : {"Two", "One", "Two", "One"}) {
        const QString text = name == QLatin1String("One") ? QStringLiteral("first") : QStringLiteral("second");
        EXPECT_EQ(ReadAllRows(*workbook->OpenTable(name)), std::vector<QStringList>{{text}}) << name.toStdString();
    }
}

// A sheet that cannot be read is refused whenever it is opened; the workbook's other sheets open.
TEST(OdsSheetList, RefusesOnlyTheSheetThatCannotBeRead) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("one-hostile.ods"));
    const QByteArray hostile = Table(R"(<table:table-row table:number-rows-repeated="1048576">)"
                                     R"(<table:table-cell table:number-columns-repeated="16384" )"
                                     R"(office:value-type="string"><text:p>x</text:p></table:table-cell>)"
                                     "</table:table-row>",
                                     "Hostile");
    const QByteArray fine = Table("<table:table-row>" + Text("fine") + "</table:table-row>", "Fine");
    ASSERT_TRUE(WriteZip(fileName, OdsEntries(OdsContent(hostile + fine))));
    DataFiles::OpenOptions options;
    options.firstRowNames = false;
    const auto workbook = DataFiles::OpenDatabase(fileName, options);
    EXPECT_EQ(workbook->TableNames(), QStringList({"Hostile", "Fine"}));
    EXPECT_EQ(ReadAllRows(*workbook->OpenTable(QStringLiteral("Fine"))), std::vector<QStringList>{{"fine"}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            workbook->OpenTable(QStringLiteral("Hostile"));
            ADD_FAILURE() << "no error";
        } catch (const EDataError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("more cells than can be read"))) << e.what();
        }
    }
}

// Files the reader refuses with a message naming the file.
struct OdsRefusal {
    const char *name;
    std::vector<ZipEntry> entries;
    const char *message;
};

void PrintTo(const OdsRefusal &c, std::ostream *os) { *os << c.name; }

const QByteArray kOneCell = OdsContent(Table("<table:table-row>" + Text("a") + "</table:table-row>"));

const OdsRefusal kRefusals[] = {
    {"TextDocument", OdsEntries(kOneCell, {}, "application/vnd.oasis.opendocument.text"),
     "is not an OpenDocument spreadsheet"},
    {"Encrypted",
     OdsEntries(kOneCell, R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">)"
                          R"(<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="AAAA">)"
                          R"(<manifest:algorithm manifest:algorithm-name="Blowfish CFB" )"
                          R"(manifest:initialisation-vector="AAAA"/></manifest:encryption-data>)"
                          R"(</manifest:file-entry>)"),
     "is protected with a password; save it without one"},
    // A thousand-fold entity expansion: refused before any entity is read.
    {"EntityExpansion",
     OdsEntries(R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
                R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
                R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>)"
                R"(<office:document-content><office:body><office:spreadsheet><table:table table:name="&lol3;"/>)"
                R"(</office:spreadsheet></office:body></office:document-content>)"),
     "declares a document type"},
    {"UnknownEntity", OdsEntries(OdsContent(Table("", "a&nbsp;b"))), "is damaged"},
    {"TagsOutOfOrder", OdsEntries(OdsContent("<table:table table:name=\"x\"><table:table-row></table:table>")),
     "is damaged"},
    {"CutShort", OdsEntries(kOneCell.left(kOneCell.size() - 30)), "is damaged"},
    {"NoContent", {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"}}, "is missing"},
    // Refused at the sheet's last column, not after making sixteen thousand more cells.
    {"CellRepeatedPastTheLastColumn",
     OdsEntries(OdsContent(Table(R"(<table:table-row><table:table-cell table:number-columns-repeated="16385" )"
                                 R"(office:value-type="float" office:value="1"><text:p>1</text:p>)"
                                 R"(</table:table-cell></table:table-row>)"))),
     "beyond the largest sheet"},
    // A sheet of a few bytes that would fill sixteen thousand columns of every row.
    {"ValueRepeatedOverTheWholeSheet",
     OdsEntries(
         OdsContent(Table(R"(<table:table-row table:number-rows-repeated="1048576">)"
                          R"(<table:table-cell table:number-columns-repeated="16384" office:value-type="string">)"
                          R"(<text:p>x</text:p></table:table-cell></table:table-row>)"))),
     "repeats its values into more cells than can be read as data"},
};

class OdsRefusals : public ::testing::TestWithParam<OdsRefusal> {};

TEST_P(OdsRefusals, NameTheFileAndTheFault) {
    const OdsRefusal &c = GetParam();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("refused.ods"));
    ASSERT_TRUE(WriteZip(fileName, c.entries));
    try {
        const auto workbook = DataFiles::OpenDatabase(fileName);
        for (const QString &name : workbook->TableNames()) workbook->OpenTable(name);
        FAIL() << "no error";
    } catch (const EDataError &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(fileName))) << e.what();
        EXPECT_TRUE(message.contains(QLatin1String(c.message))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(OdsWritten, OdsRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
