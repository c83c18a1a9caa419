// Damaged and hostile .xlsx files: each is refused with a data error that says what is wrong and
// names the file, in bounded time and memory (a zip bomb, entity expansion, nesting, places past a
// sheet's limits), and never crashes or reads outside its buffers (these tests run under the address
// sanitizer). The files are written into a temporary folder, none larger than a few hundred KB.

#include "DataTestHelpers.h"
#include "ZipWriting.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace DataTest;

namespace {

const QByteArray kMain = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

QByteArray Sheet(const QByteArray &sheetData) {
    return "<?xml version=\"1.0\"?><worksheet " + kMain + "><sheetData>" + sheetData + "</sheetData></worksheet>";
}

bool WriteWorkbook(const QString &path, const QByteArray &sheet, const QByteArray &sharedStrings = {}) {
    return WriteZip(path, XlsxEntries(sheet, sharedStrings));
}

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    TestSupport::WriteFile(path, bytes);
    return QFileInfo(path).size() == bytes.size();
}

// The entries of a small workbook with one of them replaced (or left out, with empty bytes).
std::vector<ZipEntry> Replaced(const QString &entry, const QByteArray &bytes) {
    std::vector<ZipEntry> entries;
    for (const ZipEntry &e : XlsxEntries(Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")))
        if (e.first != entry) entries.push_back(e);
    if (!bytes.isEmpty()) entries.emplace_back(entry, bytes);
    return entries;
}

// Entities that would expand to gigabytes.
QByteArray Laughs(const QByteArray &root) {
    QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY l0 \"laugh\">";
    for (int i = 1; i <= 9; ++i)
        dtd += "<!ENTITY l" + QByteArray::number(i) + " \"" +
               QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    return dtd + "]>";
}

struct HostileCase {
    const char *name;
    std::function<bool(const QString &path)> write;
    const char *word;  // in the error message; empty: the file reads
};

const HostileCase kCases[] = {
    // A sheet part of 64 MB of blanks deflates about a thousand times smaller: past 100 times its
    // file's size it is cut off.
    {"ZipBomb",
     [](const QString &path) {
         return WriteWorkbook(path, "<?xml version=\"1.0\"?><worksheet " + kMain + "><sheetData>" +
                                        QByteArray(64 << 20, ' ') + "</sheetData></worksheet>");
     },
     "larger"},
    {"DeepNesting",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet(QByteArray("<x>").repeated(100000) + QByteArray("</x>").repeated(100000)));
     },
     "deeper"},
    {"EntitiesInTheSheet",
     [](const QString &path) {
         return WriteWorkbook(path, Laughs("worksheet") + "<worksheet " + kMain +
                                        "><sheetData><row><c t=\"inlineStr\">"
                                        "<is><t>&l9;</t></is></c></row>"
                                        "</sheetData></worksheet>");
     },
     "document type"},
    {"EntitiesInTheSharedStrings",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet("<row><c t=\"s\"><v>0</v></c></row>"),
                              Laughs("sst") + "<sst " + kMain + "><si><t>&l9;</t></si></sst>");
     },
     "document type"},
    {"EntitiesInTheWorkbook",
     [](const QString &path) {
         return WriteZip(path, Replaced(QStringLiteral("xl/workbook.xml"), Laughs("workbook") + "<workbook " + kMain +
                                                                               "><sheets>&l9;</sheets></workbook>"));
     },
     "document type"},
    // The whole sheet claimed as its range, one cell used: nothing is allocated for the claim.
    {"HugeDimension",
     [](const QString &path) {
         return WriteWorkbook(path, "<?xml version=\"1.0\"?><worksheet " + kMain +
                                        "><dimension ref=\"A1:XFD1048576\"/><sheetData><row r=\"1\"><c r=\"A1\">"
                                        "<v>1</v></c></row></sheetData></worksheet>");
     },
     ""},
    {"ColumnPastTheLimit",
     [](const QString &path) { return WriteWorkbook(path, Sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")); },
     "beyond"},
    {"RowPastTheLimit",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"));
     },
     "beyond"},
    {"ManyLettersInAPlace",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet("<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZZZZZZZ1\"><v>1</v></c></row>"));
     },
     "beyond"},
    {"UnreadablePlace",
     [](const QString &path) { return WriteWorkbook(path, Sheet("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>")); },
     "place"},
    {"CellsOutOfOrder",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet("<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><row r=\"1\"><c r=\"A1\">"
                                          "<v>2</v></c></row>"));
     },
     "order"},
    {"MissingSharedString",
     [](const QString &path) {
         return WriteWorkbook(path, Sheet("<row><c t=\"s\"><v>7</v></c></row>"), "<sst " + kMain + "/>");
     },
     "shared text"},
    {"MalformedSheet", [](const QString &path) { return WriteWorkbook(path, Sheet("<row><c><v>1</c></row>")); },
     "damaged"},
    {"MissingSheetPart",
     [](const QString &path) { return WriteZip(path, Replaced(QStringLiteral("xl/worksheets/sheet1.xml"), {})); },
     "missing"},
    {"NoWorkbookInTheZip",
     [](const QString &path) {
         return WriteZip(path, {{QStringLiteral("readme.txt"), "not a workbook"}});
     },
     "no workbook"},
    {"TruncatedZip",
     [](const QString &path) {
         const QByteArray whole = TestSupport::ReadFile(TestFile(QStringLiteral("workbooks/issues.xlsx")));
         return WriteBytes(path, whole.left(whole.size() / 2));
     },
     "damaged"},
    {"TextNamedXlsx", [](const QString &path) { return WriteBytes(path, "Name;City\nAnna;Kraków\n"); }, "zip"},
    {"EmptyFile", [](const QString &path) { return WriteBytes(path, {}); }, "empty"},
    {"OdsNamedXlsx",
     [](const QString &path) {
         return WriteBytes(path, TestSupport::ReadFile(TestFile(QStringLiteral("workbooks/issues.ods"))));
     },
     ".ods"},
    {"XlsNamedXlsx",
     [](const QString &path) {
         return WriteBytes(path, TestSupport::ReadFile(TestFile(QStringLiteral("workbooks/issues.xls"))));
     },
     ".xls"},
    // A workbook saved with a password is an encrypted package in a compound file.
    {"PasswordProtected",
     [](const QString &path) {
         QByteArray file = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(1016, '\0');
         file += QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32) + QByteArray(3000, '\x5A');
         return WriteBytes(path, file);
     },
     "password"},
};

void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

class WorkbookHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(WorkbookHostile, RefusedWithAClearMessage) {
    const HostileCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
    ASSERT_TRUE(c.write(path));
    ASSERT_LT(QFileInfo(path).size(), 4 << 20);
    if (!*c.word) {
        const auto table = DataFiles::OpenDatabase(path)->OpenTable(QStringLiteral("Sheet1"));
        EXPECT_EQ(ReadAllRows(*table), std::vector<QStringList>{});
        EXPECT_EQ(table->FieldNames(), QStringList{"1"});
        return;
    }
    try {
        ReadEverything(path);
        FAIL() << "no error";
    } catch (const EDataError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("hostile.xlsx"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.word))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(WorkbookHostile, WorkbookHostile, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
