/*
 * Checks the Paradox table reader against two real files and one table built in memory. The memo
 * test re-encodes each value in the table's code page and compares its length and SHA-256 with the
 * stored bytes. The code page test contrasts the header's code page with one the caller names.
 * MakeParadox4 writes a header and four 1 KB blocks into a byte array. The last test writes that
 * array to a temporary directory, reads every row, then damages the chain or the record count and
 * expects opening to throw EDataError.
 */
#include "DataTestHelpers.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DataTest;

namespace {

// The memo values of the real tables, byte for byte, wherever the memo file keeps them: in the
// record's leader alone, in a shared block's slot, or in blocks of their own.
TEST(Paradox, ReadsMemosFromEveryKindOfPlace) {
    // Rows count from 1. Each memo is encoded back into codePage before it is measured, so `bytes`
    // and `sha256` describe stored bytes rather than decoded text.
    struct Case {
        const char *file;
        QByteArray codePage;
        const char *column;
        int row;
        int bytes;
        const char *sha256;
    } cases[] = {
        {"paradox/CUSTOMER.DB", "CP1252", "Comments", 1, 32,
         "971350f80eae16dfd9b646d47fc0048e624aae0dbb7e5a927f5a465f4918f5d6"},
        {"paradox/CUSTOMER.DB", "CP1252", "Comments", 2, 518,
         "cf24d654406205a6bf9ed7fbc5702ddf9eb48ec8fcb7e5af5bcc031de885a2f2"},
        {"paradox/CUSTOMER.DB", "CP1252", "Comments", 3, 318,
         "abbbba6ecae8bdc53f50d83cb5142856f71ce327b0abd138f09d5b8e0a50ebaf"},
        {"paradox/CUSTOMER.DB", "CP1252", "Comments", 4, 56864,
         "870a9b0d5aa22e965cbd389d1d1e5efbeb659f24896c6b137f0e5788158281c5"},
        {"paradox/CUSTOMER.DB", "CP1252", "Comments", 5, 426,
         "0bde73476225f6cd27c61e6a5501e6c1bc237a18bb441a6554fdb7206a7b516a"},
        {"paradox/NOTE1251.DB", "CP1251", "Note", 1, 430,
         "81fef16e35e7941b6db4a4818fcc3342a4c6819db15a67a60369cd3e4e008f90"},
        {"paradox/NOTE1251.DB", "CP1251", "Note", 2, 56,
         "358d166278a19bcea41eff75b9cc833e7c80e84031bd5de9660cce797f2b8828"},
    };
    for (const Case &c : cases) {
        const auto table = DataFiles::OpenTableFile(TestFile(c.file), DataTest::InCodePage(c.codePage));
        table->SetRecNo(c.row);
        // The encoding uses the same code page the table was opened with, so a memo assembled from
        // the wrong place or cut short changes the size or the hash.
        const QByteArray bytes = TextCodec::Encode(table->Value(c.column), c.codePage.constData());
        EXPECT_EQ(bytes.size(), c.bytes) << c.file << " row " << c.row;
        EXPECT_EQ(Sha256(bytes), c.sha256) << c.file << " row " << c.row;
    }
    // Opened without a chosen code page. The prefixes checked are ASCII, so they test where each
    // memo begins rather than how it is decoded.
    const auto customers = DataFiles::OpenTableFile(TestFile("paradox/CUSTOMER.DB"));
    customers->SetRecNo(2);
    EXPECT_TRUE(customers->Value("Comments").startsWith("\tThe length of the leader may be zero for type B fields."));
    customers->SetRecNo(4);
    EXPECT_TRUE(customers->Value("Comments").startsWith(" The PARADOX File Structure"));
}

// The header's code page is used unless the user names another: NOTE1251 claims CP936 but holds
// Windows-1251 text.
TEST(Paradox, UsesTheHeadersCodePageUnlessTheUserChoosesOne) {
    const QString russian = QString::fromUtf8("При разработке электронных сервисов необходимо придерживаться");
    const auto chosen = DataFiles::OpenTableFile(TestFile("paradox/NOTE1251.DB"), DataTest::InCodePage("CP1251"));
    EXPECT_TRUE(chosen->Value("Note").startsWith(russian));
    const auto fromHeader = DataFiles::OpenTableFile(TestFile("paradox/NOTE1251.DB"));
    const QString asChinese = fromHeader->Value("Note");
    EXPECT_FALSE(asChinese.startsWith(russian));
    // The header's result must equal the CP1251 bytes read as CP936. This shows the reader decoded
    // the same bytes with the header's code page instead of failing or guessing.
    EXPECT_EQ(asChinese, TextCodec::Decode(TextCodec::Encode(chosen->Value("Note"), "CP1251"), "CP936"));
}

// A Paradox 4 table without a key, built by hand: blocks chained in an order other than the one in
// the file, an empty block in the chain, and values stored as the format describes them (high byte
// first, sign bit flipped, all zero bytes for a blank value).
QByteArray MakeParadox4(int codePage) {
    // One entry of the header's field table: a type code and the field's width in bytes.
    struct Field {
        unsigned char type;
        unsigned char size;
        const char *name;
    };
    const Field fields[] = {{0x01, 10, "Nazwa"},  {0x03, 2, "Short"},  {0x04, 4, "Long"},
                            {0x09, 1, "Logical"}, {0x06, 8, "Number"}, {0x02, 4, "Date"}};
    // 29 bytes, the six field widths summed. Each block holds its records back to back at this
    // stride.
    const int recordSize = 10 + 2 + 4 + 1 + 8 + 4;
    // Pads or cuts the text to the 10-byte Nazwa field with zero bytes, then appends the other 19
    // bytes of the record.
    const auto record = [](const QByteArray &alpha, const QByteArray &rest) {
        return alpha.leftJustified(10, '\0', true) + rest;
    };
    // Encoded in CP1250 to match the code page 1250 the test writes into the header, so it reads
    // back as the same text.
    const QByteArray city = TextCodec::Encode(QString::fromUtf8("Łódź"), "CP1250");
    // Physical blocks 1 to 4; the chain runs 3, 4 (empty), 1, 2.
    const std::vector<QByteArray> rows[4] = {
        {record("third", QByteArray(2 + 4 + 1 + 8 + 4, '\0'))},
        {record("fourth", QByteArray::fromHex("8000"
                                              "80000000"
                                              "80"
                                              "8000000000000000"
                                              "00000000")),
         record("fifth", QByteArray::fromHex("7fff"
                                             "7fffffff"
                                             "81"
                                             "bff8000000000000"
                                             "00000000"))},
        {record(city, QByteArray::fromHex("8001"
                                          "8000002a"
                                          "81"
                                          "bff8000000000000"
                                          "800b1e73")),
         record("second", QByteArray::fromHex("8100"
                                              "7fffffff"
                                              "80"
                                              "3fffffffffffffff"
                                              "00000000"))},
        {},
    };
    // next[b] is the number of the block that follows physical block b+1, and 0 ends the chain.
    // From the first block, 3, the chain runs next[2]=4, next[3]=1, next[0]=2, next[1]=0.
    const int next[4] = {2, 0, 4, 1};
    // Block b (from 0) begins at headerSize + b * blockSize. The damage at the end of the last
    // test relies on this layout.
    const int blockSize = 1024, headerSize = 2048;

    QByteArray header(headerSize, '\0');
    // Writes header numbers low byte first, unlike the field values in the records, which are
    // stored high byte first.
    const auto put = [&header](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    // The record size here must equal the stride used when the records are copied into blocks.
    put(0x00, recordSize, 2);
    put(0x02, headerSize, 2);
    put(0x04, 2, 1);  // no key
    put(0x05, 1, 1);  // 1 KB blocks
    put(0x06, 5, 4);  // records
    put(0x0A, 4, 2);
    put(0x0C, 4, 2);
    put(0x0E, 3, 2);  // first block
    put(0x10, 2, 2);  // last block
    // Six fields, matching the six type and size pairs written below.
    put(0x21, 6, 2);  // fields
    put(0x39, 0x09, 1);
    put(0x6A, codePage, 2);
    // The field table holds one type byte and one size byte per field.
    int at = 0x78;
    for (const Field &f : fields) {
        put(at++, f.type, 1);
        put(at++, f.size, 1);
    }
    at += 4 + 4 * 6 + 79;
    // Each name is followed by one skipped byte. The header starts zeroed, so every name ends with
    // a zero byte.
    for (const Field &f : fields) {
        header.replace(at, qstrlen(f.name), f.name);
        at += static_cast<int>(qstrlen(f.name)) + 1;
    }
    QByteArray file = header;
    for (int b = 0; b < 4; ++b) {
        QByteArray block(blockSize, '\0');
        const int count = static_cast<int>(rows[b].size());
        // A block stores (count - 1) * recordSize, so two records give 29 and an empty block gives
        // -29. Stored low byte first, -29 becomes E3 FF.
        const int extra = count == 0 ? -recordSize : (count - 1) * recordSize;
        // Only byte 0 is set because block numbers here stay below 256.
        block[0] = static_cast<char>(next[b]);
        block[4] = static_cast<char>(extra & 0xFF);
        block[5] = static_cast<char>(extra >> 8 & 0xFF);
        // Records start at offset 6, after the block's next-block number and its size word.
        for (int r = 0; r < count; ++r) block.replace(6 + r * recordSize, recordSize, rows[b][r]);
        file += block;
    }
    return file;
}

TEST(Paradox, FollowsTheBlockChainAndDecodesStoredValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("built.db");
    // The header names code page 1250, so no code page is passed when opening.
    TestSupport::WriteFile(path, MakeParadox4(1250));
    const auto table = DataFiles::OpenTableFile(path);
    EXPECT_EQ(table->FieldNames(), QStringList({"Nazwa", "Short", "Long", "Logical", "Number", "Date"}));
    // Traced from the stored bytes: Short 8001 with its high bit cleared is 1, and 7fff becomes
    // ffff, which is -1. Number bff8… is 1.5 with its sign bit set, while a negative such as 3fff…
    // has every bit flipped back to c000…, which is -2. Fields stored as all zero bytes read as
    // empty.
    const std::vector<QStringList> expected = {
        {QString::fromUtf8("Łódź"), "1", "42", "True", "1.5", "1996-02-02"},
        {"second", "256", "-1", "False", "-2", ""},
        {"third", "", "", "", "", ""},
        {"fourth", "0", "0", "False", "0", ""},
        {"fifth", "-1", "-1", "True", "1.5", ""},
    };
    EXPECT_EQ(ReadAllRows(*table), expected);

    // A chain that runs in a circle, or a count that does not match the blocks, is damage.
    QByteArray circle = MakeParadox4(1250);
    // This is byte 0 of physical block 2, which ended the chain. Setting it to 3 makes the chain
    // run 3, 4, 1, 2, 3 forever.
    circle[2048 + 1024] = 3;  // block 2 leads back to block 3
    QByteArray miscounted = MakeParadox4(1250);
    // The header claims 6 records while the blocks hold 5.
    miscounted[0x06] = 6;
    for (const QByteArray &bytes : {circle, miscounted}) {
        TestSupport::WriteFile(path, bytes);
        EXPECT_THROW(DataFiles::OpenTableFile(path), EDataError);
    }
}

}  // namespace
