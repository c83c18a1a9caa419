/*
 * Tests the dBase table reader on tables built byte by byte with MakeDbf and on fixture files. It
 * covers decoding text by the header's language driver byte or by the user's code page, leaving
 * out deleted rows, and duplicate column names. It also covers whole memos of dBase III and IV,
 * finding the table and memo files whatever the case of their extensions, and refusing variants
 * the reader cannot read. Each test writes or opens a file, reads it through
 * DataFiles::OpenTableFile and checks values, names or the EDataError it throws.
 */
#include "DataTestHelpers.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataTest;

namespace {

const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń");

// Text is decoded from the code page named by the language driver byte; a table that names none (or
// one the system cannot convert) was written on DOS machines in CP852.
TEST(DBase, DecodesTextByTheLanguageDriver) {
    // `languageDriver` goes into header byte 29; `writtenIn` encodes the text; `chosenByUser`,
    // when not empty, is passed as the code page option and overrides the header.
    struct Case {
        unsigned char languageDriver;
        const char *writtenIn;
        QString text;
        QByteArray chosenByUser;
    } cases[] = {
        {0x00, "CP852", kPolish, {}},
        {0x64, "CP852", kPolish, {}},
        {0x69, "CP852", kPolish, {}},  // Mazovia, which iconv does not know
        {0xC8, "CP1250", kPolish, {}},
        {0x57, "CP1252", QString::fromUtf8("Crème brûlée"), {}},
        {0x26, "CP866", QString::fromUtf8("Мир"), {}},
        {0xC9, "CP1251", QString::fromUtf8("Мир"), {}},
        {0x03, "CP1250", kPolish, "CP1250"},  // the user's choice wins over a wrong header
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        const QByteArray bytes = TextCodec::Encode(c.text, c.writtenIn);
        // The round trip proves the code page can hold the text, so a mismatch further on belongs
        // to the reader and not to the encoding.
        ASSERT_EQ(TextCodec::Decode(bytes, c.writtenIn), c.text);
        const QString path = dir.filePath(QStringLiteral("ld%1.dbf").arg(c.languageDriver));
        TestSupport::WriteFile(
            path, MakeDbf(0x03, c.languageDriver, {{"NAZWA", 'C', 40}, {bytes.left(10), 'N', 5}}, {{bytes, "42"}}));
        const auto table = DataFiles::OpenTableFile(path, DataTest::InCodePage(c.chosenByUser));
        // No record was chosen, so this reads the table's only row.
        EXPECT_EQ(table->Value(0), c.text) << "language driver " << int(c.languageDriver);
        EXPECT_EQ(table->FieldName(1), TextCodec::Decode(bytes.left(10), c.writtenIn));
        EXPECT_EQ(table->Value(1), "42");
    }
}

// MakeDbf marks a row deleted with '*' in place of its leading space; the cases put a deleted row
// first, in the middle, last and everywhere.
TEST(DBase, LeavesOutDeletedRows) {
    struct Case {
        std::vector<bool> deleted;
        QStringList expected;
    } cases[] = {
        {{false, true, false}, {"A", "C"}},
        {{true, false, false}, {"B", "C"}},
        {{false, false, true}, {"A", "B"}},
        {{true, true, true}, {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        const QString path = dir.filePath("deleted.dbf");
        // Each case overwrites the same file.
        TestSupport::WriteFile(path, MakeDbf(0x03, 0, {{"NAME", 'C', 5}}, {{"A"}, {"B"}, {"C"}}, c.deleted));
        const auto table = DataFiles::OpenTableFile(path);
        QStringList values;
        for (const QStringList &row : ReadAllRows(*table)) values << row[0];
        EXPECT_EQ(values, c.expected);
        // RecordCount counts only the rows left in: with all three deleted it must be 0.
        EXPECT_EQ(table->RecordCount(), c.expected.size());
    }
}

TEST(DBase, DuplicateColumnNamesAreToldApartByPosition) {
    // This fixture has a column named Point_ID at position 0 and again at position 30.
    const auto table = DataFiles::OpenTableFile(TestFile("dbase/dbase_03.dbf"));
    EXPECT_EQ(table->FieldName(0), "Point_ID");
    EXPECT_EQ(table->FieldName(30), "Point_ID");
    // A lookup by name ignores case and finds the first of the two columns.
    EXPECT_EQ(table->FieldIndex("point_id"), 0);
    EXPECT_EQ(table->Value("Point_ID"), "0507121");
    // The second Point_ID column is reached only by its position.
    EXPECT_EQ(table->Value(30), "401");
}

// The memo lengths of dBase IV count the block header; dBase III memos run to the end mark.
TEST(DBase, ReadsWholeMemos) {
    const auto dBase4 = DataFiles::OpenTableFile(TestFile("dbase/BDE_TEST_4_512.dbf"));
    // Record 2 holds a dBase IV memo whose full length is 1180 characters; a reader that
    // miscounted the block header would cut or overrun its end.
    dBase4->SetRecNo(2);
    const QString second = dBase4->Value("B");
    EXPECT_EQ(second.size(), 1180);
    EXPECT_TRUE(second.startsWith(">\r\nbBbBbBbbbbBB")) << second.left(20).toStdString();
    EXPECT_TRUE(second.endsWith("bbBBBbbBBBBbbBBBBBB>"));

    const auto shop = DataFiles::OpenTableFile(TestFile("dbase/dbase_83.dbf"));
    // A dBase III memo of the first record, read up to its end mark: 524 characters.
    const QString description = shop->Value("DESC");
    EXPECT_EQ(description.size(), 524);
    EXPECT_TRUE(description.startsWith("Our Original assortment...a little taste of heaven for everyone.  Let us\r\n"
                                       "select a special assortment"));
    EXPECT_TRUE(description.endsWith("Milk chocolate squares, and Raspberry Blanc."));
}

// Files copied from Windows keep the case of their writer: the table and its memo file are found
// whatever case their extensions have.
TEST(DBase, FindsFilesWhateverTheCaseOfTheirExtensions) {
    // In each pair the table and memo extensions differ in case from each other, and in the first
    // and third pairs the names do too.
    const char *names[][2] = {{"Mixed.Dbf", "mixed.DBT"}, {"UPPER.DBF", "UPPER.DBT"}, {"lower.dbf", "LOWER.dbt"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &name : names) {
        const QString path = dir.filePath(name[0]);
        // Every pair carries the same fixture bytes, so the first memo must read back the same
        // under every name.
        TestSupport::WriteFile(path, TestSupport::ReadFile(TestFile("dbase/dbase_8b.dbf")));
        TestSupport::WriteFile(dir.filePath(name[1]), TestSupport::ReadFile(TestFile("dbase/dbase_8b.dbt")));
        const auto table = DataFiles::OpenTableFile(path);
        EXPECT_EQ(table->Value("MEMO"), "First memo\r\n") << name[0];
    }
}

TEST(DBase, RefusesVariantsItCannotRead) {
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"dBase 7",
         [] {
             // The dBase 7, dBase II and FoxPro cases start from a table the reader accepts and
             // change only the version byte, so the refusal comes from that byte alone.
             QByteArray b = MakeDbf(0x03, 0, {{"NAME", 'C', 5}}, {{"A"}});
             b[0] = 0x04;
             return b;
         }()},
        {"dBase II",
         [] {
             QByteArray b = MakeDbf(0x03, 0, {{"NAME", 'C', 5}}, {{"A"}});
             b[0] = 0x02;
             return b;
         }()},
        {"FoxPro memo",
         [] {
             // A memo column paired with the 0xF5 version byte.
             QByteArray b = MakeDbf(0x03, 0, {{"NOTE", 'M', 10}}, {{"1"}});
             b[0] = static_cast<char>(0xF5);
             return b;
         }()},
        {"unknown field type", MakeDbf(0x03, 0, {{"NAME", 'X', 5}}, {{"A"}})},
        {"header cut short", MakeDbf(0x03, 0, {{"NAME", 'C', 5}}, {}).left(64)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        // Each case overwrites the same file.
        const QString path = dir.filePath("variant.dbf");
        TestSupport::WriteFile(path, c.bytes);
        EXPECT_THROW(DataFiles::OpenTableFile(path), EDataError) << c.name;
    }
}

}  // namespace
