// .xlsx workbooks as files of tables: real workbooks of several spreadsheet programs with the values
// stated for them in tests/fixtures/data/workbooks/SOURCES.md, and small workbooks written here for
// the number formats, the date systems and the forms of the XML a writer may choose.

#include "DataTestHelpers.h"
#include "ZipWriting.h"
#include "platform/SheetDates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataTest;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kPolish(QLocale::Polish, QLocale::Poland);

std::unique_ptr<TDataConnection> OpenWorkbookFile(const QString &fileName, bool firstRowNames = true,
                                                  const QLocale &locale = kEnglish) {
    DataFiles::OpenOptions options;
    options.firstRowNames = firstRowNames;
    options.locale = locale;
    return DataFiles::OpenDatabase(fileName, options);
}

QString Workbook(const char *name) { return TestFile(QStringLiteral("workbooks/") + QString::fromUtf8(name)); }

QString EnglishDate(int year, int month, int day) {
    return DataFiles::SheetDateText(QDate(year, month, day), kEnglish);
}

TEST(XlsxSheets, ListedInTheWorkbooksOrderWithHiddenOnesLast) {
    const auto issues = OpenWorkbookFile(Workbook("issues.xlsx"));
    EXPECT_EQ(issues->TableNames(), QStringList({"datatypes", "Sheet1", "issue2", "issue5", "issue6", "spc_chrs"}));

    const auto ordered = OpenWorkbookFile(Workbook("issue127.xlsx"));
    EXPECT_EQ(ordered->TableNames(),
              QStringList({"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7", "Sheet8"}));

    // Its fourth sheet is a chart, which holds no cells.
    const auto any = OpenWorkbookFile(Workbook("any_sheets.xlsx"));
    EXPECT_EQ(any->TableNames(), QStringList({"Visible", "Hidden", "VeryHidden"}));
    EXPECT_FALSE(any->TableHidden(QStringLiteral("Visible")));
    EXPECT_TRUE(any->TableHidden(QStringLiteral("Hidden")));
    EXPECT_TRUE(any->TableHidden(QStringLiteral("VeryHidden")));
    for (const QString &name : any->TableNames())
        EXPECT_NO_THROW(ReadAllRows(*any->OpenTable(name))) << name.toStdString();
}

struct RealSheet {
    const char *file;
    const char *sheet;
    bool firstRowNames;
    QStringList columns;
    std::vector<QStringList> rows;
};

const QString kDate2016 = EnglishDate(2016, 10, 20);

const RealSheet kRealSheets[] = {
    {"issues.xlsx", "issue2", false, {"A", "B"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
    {"issues.xlsx", "issue2", true, {"1", "a"}, {{"2", "b"}, {"3", "c"}}},
    // 0.5 in the built-in format "0".
    {"issues.xlsx", "issue5", false, {"A"}, {{"1"}}},
    {"issues.xlsx", "issue6", false, {"A"}, {{"1"}, {"2"}, {"ab"}, {"FALSE"}}},
    // A formula's stored result of each type, and a date by the built-in date format.
    {"issues.xlsx", "datatypes", false, {"A"}, {{"1"}, {"1.5"}, {"ab"}, {"FALSE"}, {"test"}, {kDate2016}}},
    {"issues.xlsx",
     "spc_chrs",
     false,
     {"A"},
     {{"&"}, {"<"}, {">"}, {"aaa ' aaa"}, {"\""}, {"☺"}, {"֍"}, {"àâéêèçöïî«»"}}},
    {"errors.xlsx",
     "Feuil1",
     false,
     {"A"},
     {{"#DIV/0!"}, {"#NAME?"}, {"#VALUE!"}, {"#NULL!"}, {"#REF!"}, {"#NUM!"}, {"#N/A"}}},
    // A date by a custom code, and an elapsed time past a day.
    {"date.xlsx",
     "Sheet1",
     false,
     {"A", "B"},
     {{EnglishDate(2021, 1, 1), "15"}, {EnglishDate(2021, 1, 2), "16"}, {"255:10:10", "17"}}},
    {"empty_sheet.xlsx", "Sheet1", true, {}, {}},
    // The used range starts at the first value; rows between values are records even when empty.
    {"header-row.xlsx",
     "Sheet1",
     true,
     {"A", "B", "Note 1", "D"},
     {{"", "", "", ""},
      {"", "", "", ""},
      {"", "", "", ""},
      {"", "", "", ""},
      {"", "", "", ""},
      {"Columns", "Column A", "Column B", "Column C"},
      {"put data here", "1", "2", "3"}}},
    {"no-header.xlsx", "Feuille 1", true, {"a", "0"}, {{"b", "1"}}},
    {"no-header.xlsx", "Feuille 1", false, {"A", "B"}, {{"a", "0"}, {"b", "1"}}},
    {"inlineStr_cdata.xlsx", "Sheet1", false, {"A", "B"}, {{"Hello CDATA", "World"}, {"12345", "NormalText"}}},
    // Merged cells: the value in the first cell of the range only.
    {"merge_cells.xlsx",
     "Sheet1",
     false,
     {"A", "B", "C"},
     {{"Row Merge", "", "Not Merged"}, {"Column Merge", "Chunk Merged", ""}}},
    {"temperature.xlsx", "Sheet1", true, {"label", "value"}, {{"celsius", "22.2222"}, {"fahrenheit", "72"}}},
    {"temperature-table.xlsx", "Sheet1", true, {"label", "value"}, {{"celsius", "22.2222"}, {"fahrenheit", "72"}}},
    // Text in elements of a prefix ("x:t"), kept line breaks.
    {"richtext-namespaced.xlsx",
     "Sheet1",
     false,
     {"A", "B", "C", "D", "E", "F", "G", "H"},
     {{"inline string\nLine 2\nLine 3", "", "", "", "", "", "", "shared string\nLine 2\nLine 3"}}},
    // Text trimmed of white space around it unless it keeps it.
    {"whitespace_trim.xlsx",
     "inlineStr",
     false,
     {"A", "B", "C", "D"},
     {{"trimmed value", "value with tabs", " \t\n", "clean text"},
      {"line1\nline2", "  line1\nline2  ", "", ""},
      {"日期 时间", "", "", ""}}},
    {"whitespace_trim.xlsx",
     "SharedStrings",
     false,
     {"A", "B", "C", "D"},
     {{"trimmed value", "  preserved value  ", "", "clean text"},
      {"line1\nline2", "  line1\nline2  ", "", ""},
      {"日期 时间", "", "", ""}}},
};

void PrintTo(const RealSheet &c, std::ostream *os) { *os << c.file << " " << c.sheet; }

class XlsxRealSheet : public ::testing::TestWithParam<RealSheet> {};

TEST_P(XlsxRealSheet, ReadsTheStatedValues) {
    const RealSheet &c = GetParam();
    const auto table = OpenWorkbookFile(Workbook(c.file), c.firstRowNames)->OpenTable(QString::fromUtf8(c.sheet));
    EXPECT_EQ(table->FieldNames(), c.columns);
    EXPECT_EQ(ReadAllRows(*table), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Xlsx, XlsxRealSheet, ::testing::ValuesIn(kRealSheets));

TEST(XlsxRealCells, RichTextAndInlineStringsReadAsPlainText) {
    // Runs after a plain run, and rich inline strings whose stray value is not theirs.
    const auto runs = OpenWorkbookFile(Workbook("richtext-after-plain.xlsx"), false)->OpenTable("Sheet1");
    runs->SetRecNo(2);
    EXPECT_EQ(runs->Value(0), QStringLiteral("tvalrval1rval2"));

    const auto inlined = OpenWorkbookFile(Workbook("inlineStr_with_value.xlsx"))->OpenTable("Requirements");
    ASSERT_EQ(inlined->FieldName(4), QStringLiteral("ID"));
    EXPECT_EQ(inlined->Value(4), QStringLiteral("RQ11610"));
    EXPECT_EQ(inlined->Value(3), QStringLiteral("1."));
}

TEST(XlsxRealCells, DatesOfIsoTextInTheDesignsLanguage) {
    for (const QLocale &locale : {kEnglish, kPolish}) {
        const auto table = OpenWorkbookFile(Workbook("date_iso.xlsx"), false, locale)->OpenTable("Sheet");
        const std::vector<QStringList> rows = ReadAllRows(*table);
        ASSERT_EQ(rows.size(), 6U);
        EXPECT_EQ(rows[0][0], DataFiles::SheetDateText(QDate(2021, 1, 1), locale));
        EXPECT_EQ(rows[1][0], DataFiles::SheetDateTimeText(QDateTime(QDate(2021, 1, 1), QTime(10, 10, 10)), locale));
        EXPECT_EQ(rows[2][0], DataFiles::SheetTimeText(QTime(10, 10, 10), locale));
        EXPECT_EQ(rows[3][0], QStringLiteral("This workbook contains datetime in ISO 8601"));
    }
}

// Small workbooks written here: one sheet, its shared strings and styles.
struct WrittenSheet {
    const char *name;
    QByteArray sheetData;  // the content of <sheetData>
    QByteArray sharedStrings;
    QByteArray styles;
    QByteArray workbookPr;
    bool polish = false;
    std::vector<QStringList> rows;  // with the columns named by letters
};

const QByteArray kMain = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

QByteArray SheetPart(const QByteArray &sheetData) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kMain + "><dimension ref=\"A1:C3\"/><sheetData>" +
           sheetData + "</sheetData><mergeCells count=\"0\"/></worksheet>";
}

// Styles 0 to 9: General, "0.00", "#,##0.00", "0.00%", "00000", "0.00E+00", a currency, a date
// (built-in 14), a date and time, and an elapsed time.
const QByteArray kStyles =
    "<styleSheet " + kMain +
    "><numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"[$€-407]\\ #,##0.00\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"dd&quot;.&quot;mm&quot;.&quot;yyyy\\ hh:mm\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"167\" formatCode=\"00000\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs count=\"10\">"
    "<xf numFmtId=\"0\"/><xf numFmtId=\"2\"/><xf numFmtId=\"4\"/><xf numFmtId=\"10\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"167\"/><xf numFmtId=\"11\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"166\"/></cellXfs>"
    // A conditional format's own number format is no cell style's.
    "<dxfs><dxf><numFmt numFmtId=\"167\" formatCode=\"0.0\"/></dxf></dxfs></styleSheet>";

const QByteArray kNumbersRow =
    "<row r=\"1\"><c r=\"A1\"><v>1234.5</v></c><c r=\"B1\" s=\"1\"><v>2.675</v></c>"
    "<c r=\"C1\" s=\"2\"><v>-1234567.891</v></c><c r=\"D1\" s=\"3\"><v>0.25678</v></c>"
    "<c r=\"E1\" s=\"4\"><v>42</v></c><c r=\"F1\" s=\"5\"><v>12345.678</v></c><c r=\"G1\" s=\"6\"><v>1234.5</v></c>"
    "<c r=\"H1\" s=\"99\"><v>7</v></c></row>";

// 1 January 2021 at 10:10 in the 1900 date system, 1.5 days elapsed.
const QByteArray kDates1900 =
    "<row r=\"1\"><c r=\"A1\" s=\"7\"><v>44197</v></c><c r=\"B1\" s=\"8\"><v>44197.4236111111</v></c>"
    "<c r=\"C1\" s=\"9\"><v>1.5</v></c></row>";
const QByteArray kDates1904 =
    "<row r=\"1\"><c r=\"A1\" s=\"7\"><v>42735</v></c><c r=\"B1\" s=\"8\"><v>42735.4236111111</v></c>"
    "<c r=\"C1\" s=\"9\"><v>1.5</v></c></row>";

QStringList DateRow(const QLocale &locale) {
    return {DataFiles::SheetDateText(QDate(2021, 1, 1), locale),
            DataFiles::SheetDateTimeText(QDateTime(QDate(2021, 1, 1), QTime(10, 10)), locale), "36:00"};
}

const QByteArray kSharedStrings =
    "<sst " + kMain +
    " count=\"3\"><si><t>first</t></si><si><r><t xml:space=\"preserve\">rich </t></r><r><rPr><b/></rPr><t>text</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si><si><t>line_x000D_break _x005F_x000D_</t></si></sst>";

const WrittenSheet kWrittenSheets[] = {
    {"NumberFormats",
     kNumbersRow,
     {},
     kStyles,
     {},
     false,
     {{"1234.5", "2.68", "-1,234,567.89", "25.68%", "00042", "1.23E+04", "€ 1,234.50", "7"}}},
    {"NumberFormatsPolish",
     kNumbersRow,
     {},
     kStyles,
     {},
     true,
     {{"1234,5", "2,68", "-1\u00A0234\u00A0567,89", "25,68%", "00042", "1,23E+04", "€ 1\u00A0234,50", "7"}}},
    {"Dates1900", kDates1900, {}, kStyles, {}, false, {DateRow(kEnglish)}},
    {"Dates1904", kDates1904, {}, kStyles, "<workbookPr date1904=\"1\"/>", false, {DateRow(kEnglish)}},
    {"Dates1904Polish", kDates1904, {}, kStyles, "<workbookPr date1904=\"true\"/>", true, {DateRow(kPolish)}},
    // Types of cells: shared (rich, with a phonetic guide, with coded characters), inline, formula
    // text, booleans, errors, ISO dates; an unreadable number stays its text.
    {"CellTypes",
     "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
     "<c r=\"D1\" t=\"inlineStr\"><is><t><![CDATA[a <b>]]></t></is></c></row>"
     "<row r=\"2\"><c r=\"A2\" t=\"str\"><f>A1</f><v>first</v></c><c r=\"B2\" t=\"b\"><v>1</v></c>"
     "<c r=\"C2\" t=\"e\"><v>#N/A</v></c><c r=\"D2\" t=\"n\"><v>n/a</v></c></row>",
     kSharedStrings,
     {},
     {},
     false,
     {{"first", "rich text", "line\rbreak _x000D_", "a <b>"}, {"first", "TRUE", "#N/A", "n/a"}}},
    // Rows and cells without a reference take the next place; prefixed names; a formula without a
    // stored value shows nothing.
    {"Places",
     "<x:row xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
     "<x:c><x:v>1</x:v></x:c><x:c r=\"C1\"><x:v>3</x:v></x:c><x:c><x:v>4</x:v></x:c></x:row>"
     "<row><c><v>5</v></c><c><f>A1</f></c><c><v>7</v></c></row><row r=\"5\"><c r=\"B5\"><v>8</v></c></row>",
     {},
     {},
     {},
     false,
     {{"1", "", "3", "4"}, {"5", "", "7", ""}, {"", "", "", ""}, {"", "", "", ""}, {"", "8", "", ""}}},
};

void PrintTo(const WrittenSheet &c, std::ostream *os) { *os << c.name; }

class XlsxWrittenSheet : public ::testing::TestWithParam<WrittenSheet> {};

TEST_P(XlsxWrittenSheet, ShowsCellsAsTheSpreadsheetDoes) {
    const WrittenSheet &c = GetParam();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(
        WriteZip(fileName, XlsxEntries(SheetPart(c.sheetData), c.sharedStrings, c.styles, "Sheet1", c.workbookPr)));
    const auto table = OpenWorkbookFile(fileName, false, c.polish ? kPolish : kEnglish)->OpenTable("Sheet1");
    EXPECT_EQ(ReadAllRows(*table), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Xlsx, XlsxWrittenSheet, ::testing::ValuesIn(kWrittenSheets),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(XlsxPackage, FindsItsPartsByTheirRelationships) {
    // The workbook in a folder of another name, its sheet named by an absolute target and its
    // relationships in the order a writer chose; an .xlsm is the same workbook.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("macros.xlsm"));
    std::vector<ZipEntry> entries;
    for (auto [name, bytes] : XlsxEntries(SheetPart("<row><c t=\"s\"><v>0</v></c></row>"),
                                          "<sst " + kMain + "><si><t>found</t></si></sst>")) {
        name.replace(QStringLiteral("xl/"), QStringLiteral("book/"));
        bytes.replace("Target=\"xl/workbook.xml\"", "Target=\"/book/workbook.xml\"");
        bytes.replace("Target=\"worksheets/sheet1.xml\"", "Target=\"/book/worksheets/sheet1.xml\"");
        entries.emplace_back(name, bytes);
    }
    ASSERT_TRUE(WriteZip(fileName, entries));
    const auto table = OpenWorkbookFile(fileName, false)->OpenTable("Sheet1");
    EXPECT_EQ(ReadAllRows(*table), std::vector<QStringList>({{"found"}}));
}

}  // namespace
