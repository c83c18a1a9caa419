/*
 * Checks that text tables are read as column names from their first line and records from the
 * lines after it. The cases cover separators, quoting, line ends, blank lines, encodings,
 * extensions and a trailing end-of-file mark. Each CsvCase is written to a temporary file named
 * after its extension, opened with its code page, and compared through FieldNames, RecordCount and
 * ReadAllRows. A separate test expects text whose quotes do not pair up to throw EDataError.
 */
#include "DataTestHelpers.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataTest;

namespace {

// One table as written to disk and as it should read back; `text` holds the exact bytes, so
// encodings and line ends are tested as they stand.
struct CsvCase {
    const char *name;
    QByteArray text;
    QStringList columns;
    std::vector<QStringList> rows;
    // Empty leaves the encoding to the reader; otherwise it is passed as the user's choice through
    // InCodePage.
    QByteArray codePage = {};
    const char *extension = "csv";
};

// Lets gtest name a failing case by `name` instead of dumping its bytes.
void PrintTo(const CsvCase &c, std::ostream *os) { *os << c.name; }

// Rows are fitted to the header's width: in ShortAndLongRows "1" reads as {"1", "", ""} and
// "1,2,3,4" loses its fourth value. HeaderOnly gives no records, and the trailing 0x1A of
// DosEndOfFileMark adds none.
const CsvCase kCases[] = {
    {"Comma",
     "Name,City\nAnna,Warszawa\nPiotr,Gdynia\n",
     {"Name", "City"},
     {{"Anna", "Warszawa"}, {"Piotr", "Gdynia"}}},
    {"Semicolon", "Name;City\nAnna;Warszawa\n", {"Name", "City"}, {{"Anna", "Warszawa"}}},
    {"Tab", "Name\tCity\nAnna\tWarszawa\n", {"Name", "City"}, {{"Anna", "Warszawa"}}},
    // Polish spreadsheets write decimal commas and separate with semicolons.
    {"SemicolonWithDecimalCommas", "Item;Price\nTea;1,50\n", {"Item", "Price"}, {{"Tea", "1,50"}}},
    {"TabWithSpacesInValues",
     "First name\tLast name\n Jan \t Kowalski\n",
     {"First name", "Last name"},
     {{"Jan", "Kowalski"}}},
    {"QuotedValues",
     "Name,Note,Size\n\"Kowalski, Jan\",\"line one\nline two\",\"say \"\"hi\"\"\"\n",
     {"Name", "Note", "Size"},
     {{"Kowalski, Jan", "line one\nline two", "say \"hi\""}}},
    {"QuotedHeaderWithSeparator", "\"a,b\";c\n1;2\n", {"a,b", "c"}, {{"1", "2"}}},
    {"OneColumn", "Name\nAnna\nPiotr\n", {"Name"}, {{"Anna"}, {"Piotr"}}},
    {"WindowsLineEnds", "A,B\r\n1,2\r\n3,4\r\n", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
    {"NoLastLineEnd", "A,B\n1,2", {"A", "B"}, {{"1", "2"}}},
    {"ShortAndLongRows", "A,B,C\n1\n1,2,3,4\n", {"A", "B", "C"}, {{"1", "", ""}, {"1", "2", "3"}}},
    {"BlankLinesSkipped", "A\n\n1\n\n2\n", {"A"}, {{"1"}, {"2"}}},
    {"HeaderOnly", "A;B\n", {"A", "B"}, {}},
    {"Utf8", "Miasto\nŁódź\nKraków\n", {"Miasto"}, {{QString::fromUtf8("Łódź")}, {QString::fromUtf8("Kraków")}}},
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBFMiasto;Ulica\nŁódź;Piotrkowska\n",
     {"Miasto", "Ulica"},
     {{QString::fromUtf8("Łódź"), "Piotrkowska"}}},
    {"Windows1250", "Miasto\n\xA3\xF3\x64\x9F\n", {"Miasto"}, {{QString::fromUtf8("Łódź")}}},
    {"CodePageChosenByUser", "Miasto\n\x9D\xA2\x64\xAB\n", {"Miasto"}, {{QString::fromUtf8("Łódź")}}, "CP852"},
    {"TxtExtension", "A;B\n1;2\n", {"A", "B"}, {{"1", "2"}}, {}, "TXT"},
    {"DosEndOfFileMark", "A;B\n1;2\n\x1A", {"A", "B"}, {{"1", "2"}}},
};

// Quotes that do not pair up are refused rather than guessed at.
TEST(Csv, RefusesMisplacedQuotes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first text closes a quote and then goes on with `y`; the second opens a quote that never
    // closes.
    for (const QByteArray &text : {QByteArray("A,B\n\"x\"y,1\n"), QByteArray("A,B\n1,\"open\n")}) {
        // Both texts are written to the same path, the second overwriting the first.
        const QString path = dir.filePath("quotes.csv");
        TestSupport::WriteFile(path, text);
        EXPECT_THROW(DataFiles::OpenTableFile(path), EDataError) << text.constData();
    }
}

class CsvFiles : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvFiles, ReadColumnsAndRows) {
    const CsvCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file name carries the case's extension, so "TXT" shows that an upper-case .TXT name is
    // read as a text table.
    const QString path = dir.filePath(QStringLiteral("table.%1").arg(c.extension));
    TestSupport::WriteFile(path, c.text);
    const auto table = DataFiles::OpenTableFile(path, DataTest::InCodePage(c.codePage));
    EXPECT_EQ(table->FieldNames(), c.columns);
    // The cast matches RecordCount's int against the vector's unsigned size.
    EXPECT_EQ(table->RecordCount(), static_cast<int>(c.rows.size()));
    EXPECT_EQ(ReadAllRows(*table), c.rows);
}

// Each instance takes the case's name, so names must stay unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Data, CsvFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CsvCase> &info) { return std::string(info.param.name); });

}  // namespace
