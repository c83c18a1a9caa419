/*
 * Tests the Access reader through DataFiles::OpenDatabase on sample .mdb files: which tables it
 * lists, long memo and OLE values, compressed Unicode text, and tables that outlive their
 * database. Each test opens a database, opens a table by name and reads values by field name or
 * index, moving with SetRecNo, Last and Next.
 */
#include "DataTestHelpers.h"

#include <gtest/gtest.h>

using namespace DataTest;

namespace {

TEST(Access, ListsUserTablesOnly) {
    struct Case {
        const char *file;
        QStringList tables;
    } cases[] = {
        {"access/testV1997.mdb", {"Table1", "Table2", "Table3", "Table4"}},
        {"access/test2V1997.mdb", {"MSP_PROJECTS"}},
        {"access/test2V2000.mdb", {"MSP_PROJECTS"}},
        {"access/testUnicodeCompV2003.mdb", {"Table"}},
    };
    for (const Case &c : cases) {
        const auto database = DataFiles::OpenDatabase(TestFile(c.file));
        EXPECT_EQ(database->TableNames(), c.tables) << c.file;
        EXPECT_EQ(database->FileName(), TestFile(c.file));
        // The system table is neither listed nor opened by name.
        EXPECT_THROW(database->OpenTable("MSysObjects"), EDataError);
    }
}

// Memo and OLE values long enough to be stored on pages of their own, in a Jet 3 and a Jet 4 file.
TEST(Access, ReadsLongValues) {
    for (const char *file : {"access/test2V1997.mdb", "access/test2V2000.mdb"}) {
        const auto table = DataFiles::OpenDatabase(TestFile(file))->OpenTable("MSP_PROJECTS");
        const QString author = table->Value("PROJ_PROP_AUTHOR");
        EXPECT_EQ(author.size(), 348) << file;
        EXPECT_TRUE(author.startsWith("Jon Iles this is a a vawesrasoih aksdkl fas dlkjflkasjd")) << file;
        EXPECT_TRUE(author.endsWith("jflksjadf as")) << file;

        const int ole = table->FieldIndex("RESERVED_BINARY_DATA");
        // The OLE field is the table's last, so its index is FieldCount() - 1.
        ASSERT_EQ(ole, table->FieldCount() - 1);
        const QByteArray bytes = table->Bytes(ole);
        EXPECT_EQ(bytes.size(), 22970) << file;
        EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("151c2d00020000000900100014001d00")));
        EXPECT_EQ(Sha256(bytes), "4444aa8e05096187493aef56724710e8841de604196e58089d48ab801338ceb0") << file;
        // A binary field gives an empty text; its content comes only through Bytes.
        EXPECT_EQ(table->Value(ole), "");
        // Reading the long value leaves the row's other values as they were.
        EXPECT_EQ(table->Value("PROJ_NAME"), "Project1");
        EXPECT_EQ(table->Bytes(ole), bytes);
    }
}

TEST(Access, ReadsEveryCharacterOfLatin1FromCompressedUnicode) {
    const auto table = DataFiles::OpenDatabase(TestFile("access/testUnicodeCompV2003.mdb"))->OpenTable("Table");
    table->SetRecNo(8);
    QString expected;
    // The loop runs from 1 to 0xFF, so 255 characters with no NUL; record 8 holds them.
    for (char16_t c = 1; c <= 0xFF; ++c) expected += QChar(c);
    EXPECT_EQ(table->Value("Unicode"), expected);
}

// Tables of one database are read in turns, and may outlive the database object they came from.
TEST(Access, TablesAreIndependentOfEachOtherAndOfTheirDatabase) {
    std::unique_ptr<TDataTable> first, second;
    {
        const auto database = DataFiles::OpenDatabase(TestFile("access/testUnicodeCompV2003.mdb"));
        first = database->OpenTable("Table");
        // "TABLE" opens the same table as "Table", so names match in any letter case; each call
        // gives its own cursor, and the database is destroyed at the closing brace.
        second = database->OpenTable("TABLE");
    }
    second->Last();
    EXPECT_EQ(first->Value("ID"), "1");
    EXPECT_EQ(second->Value("ID"), "8");
    first->Next();
    // Moving the first table leaves the second on its last record, the one read at 481.
    EXPECT_EQ(second->Value("Unicode").size(), 255);
    EXPECT_EQ(first->Value("Unicode"), QString::fromUtf8("ääkkösiä"));
}

}  // namespace
