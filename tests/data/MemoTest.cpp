// Memo files of dBase and Paradox tables: how far a memo may run, what a damaged one gives, and that
// a memo is read once while its record is current. The dBase files are built here; the Paradox ones
// are the real CUSTOMER table with its memo file changed.

#include "DataTestHelpers.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using namespace DataTest;

namespace {

constexpr qsizetype kMiB = 1024 * 1024;
constexpr char kEndMark[] = "\x1A\x1A";

// A dBase memo file: its header block (the next free block; for dBase IV also the block size), then
// `body` from block 1 on.
QByteArray MakeDbt(const QByteArray &body, bool dBase4) {
    QByteArray header(512, '\0');
    qToLittleEndian<quint32>(quint32(1 + (body.size() + 511) / 512), header.data());
    if (dBase4) qToLittleEndian<quint16>(512, header.data() + 20);
    return header + body;
}

// A dBase IV memo: the block head (its mark, and the length, which counts the head too), then the text.
QByteArray DBase4Memo(const QByteArray &text) {
    QByteArray head("\xFF\xFF\x08\x00\0\0\0\0", 8);
    qToLittleEndian<quint32>(quint32(text.size() + 8), head.data() + 4);
    return head + text;
}

// Memo file content from block 1 on, with each memo at its block.
QByteArray AtBlocks(const std::vector<std::pair<int, QByteArray>> &memos) {
    QByteArray body;
    for (const auto &[block, memo] : memos) {
        body.resize(qsizetype(block - 1) * 512, '\0');
        body += memo;
    }
    return body;
}

// Writes memo.dbf, whose rows point at the given memo blocks, and memo.dbt; returns the table's path.
QString WriteDBaseWithMemo(const QTemporaryDir &dir, bool dBase4, const QByteArray &body,
                           const std::vector<int> &blocks) {
    std::vector<std::vector<QByteArray>> rows;
    for (int block : blocks) rows.push_back({QByteArray::number(block)});
    const QString path = dir.filePath("memo.dbf");
    TestSupport::WriteFile(path, MakeDbf(dBase4 ? 0x8B : 0x83, 0, {{"NOTE", 'M', 10}}, rows));
    TestSupport::WriteFile(dir.filePath("memo.dbt"), MakeDbt(body, dBase4));
    return path;
}

// The memo value of every row, or the message of the error that reading them ended in.
struct TOutcome {
    std::optional<QStringList> values;
    QString error;
};

TOutcome ReadColumn(const QString &path, int column) {
    TOutcome outcome;
    try {
        QStringList values;
        for (const QStringList &row : ReadAllRows(*DataFiles::OpenTableFile(path))) values << row[column];
        outcome.values = values;
    } catch (const EDataError &e) {
        outcome.error = e.Message();
    }
    return outcome;
}

// A dBase III memo has no length, only an end mark; without one (or with one only far beyond what a
// memo holds) the memo file is damaged and says so, instead of being read to its end for every record.
// dBase IV memos state their length, which is bound the same way.
TEST(DBaseMemo, DamagedOrOverlongMemosAreErrorsNamingTheMemoFile) {
    const QByteArray longText(300 * 1024, 'y');
    const struct {
        const char *name;
        bool dBase4;
        QByteArray body;
        const char *expected;  // every row's value, or null for an error
    } cases[] = {
        {"no end mark in 4 MiB", false, QByteArray(4 * kMiB, 'x'), nullptr},
        {"end mark after more than 1 MiB", false, QByteArray(kMiB + 1000, 'x') + kEndMark, nullptr},
        {"cut off before its end mark", false, "a memo cut short", nullptr},
        {"dBase IV memo longer than 1 MiB", true, DBase4Memo(QByteArray(kMiB + 1000, 'x')), nullptr},
        {"ended by a single mark", false, "one mark\x1A", "one mark"},
        {"300 KiB with its end mark", false, longText + kEndMark, longText.constData()},
        {"dBase IV memo of 300 KiB", true, DBase4Memo(longText), longText.constData()},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TOutcome outcome = ReadColumn(WriteDBaseWithMemo(dir, c.dBase4, c.body, {1, 1, 1}), 0);
        if (c.expected) {
            EXPECT_EQ(outcome.error.toStdString(), "");
            EXPECT_EQ(outcome.values, QStringList({c.expected, c.expected, c.expected}));
        } else {
            EXPECT_FALSE(outcome.values) << "read without an error";
            EXPECT_TRUE(outcome.error.contains("memo.dbt")) << outcome.error.toStdString();
        }
    }
}

// The real CUSTOMER table keeps the 56,864 bytes of row 4's memo in 14 blocks of its own.
struct TCustomerMemo {
    QByteArray table;
    QByteArray memo;
    qsizetype lengthInTable = -1;  // where the table's record states the memo's length
    qsizetype block = -1;          // the memo's first block in the memo file
};

TCustomerMemo LocateCustomerMemo() {
    TCustomerMemo m{TestSupport::ReadFile(TestFile("paradox/CUSTOMER.DB")),
                    TestSupport::ReadFile(TestFile("paradox/CUSTOMER.MB"))};
    for (qsizetype at = 0; at + 9 <= m.memo.size(); at += 4096)
        if (m.memo[at] == 2 && qFromLittleEndian<quint32>(m.memo.constData() + at + 3) == 56864) m.block = at;
    QByteArray reference(8, '\0');
    qToLittleEndian<quint32>(quint32(m.block) | 0xFF, reference.data());
    qToLittleEndian<quint32>(56864, reference.data() + 4);
    const qsizetype pointer = m.table.indexOf(reference);
    if (pointer >= 0) m.lengthInTable = pointer + 4;
    return m;
}

// A value in blocks of its own is bound by the number of blocks its head gives, and a text by the
// same 1 MiB as dBase memos.
TEST(ParadoxMemo, DamagedOrOverlongMemosAreErrorsNamingTheMemoFile) {
    const struct {
        const char *name;
        std::function<void(TCustomerMemo &)> damage;
    } cases[] = {
        {"fewer blocks than the value needs",
         [](TCustomerMemo &m) { qToLittleEndian<quint16>(1, m.memo.data() + m.block + 1); }},
        {"a text longer than 1 MiB",
         [](TCustomerMemo &m) {
             const quint32 length = 2 * kMiB;
             qToLittleEndian<quint32>(length, m.table.data() + m.lengthInTable);
             qToLittleEndian<quint32>(length, m.memo.data() + m.block + 3);
             qToLittleEndian<quint16>(quint16((9 + length + 4095) / 4096), m.memo.data() + m.block + 1);
             m.memo.resize(m.block + 9 + length, 'z');
         }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCustomerMemo m = LocateCustomerMemo();
        ASSERT_GE(m.block, 0);
        ASSERT_GE(m.lengthInTable, 0);
        c.damage(m);
        const QString path = dir.filePath("CUSTOMER.DB");
        TestSupport::WriteFile(path, m.table);
        TestSupport::WriteFile(dir.filePath("CUSTOMER.MB"), m.memo);
        const auto table = DataFiles::OpenTableFile(path);
        table->SetRecNo(4);
        try {
            table->Value("Comments");
            ADD_FAILURE() << "read without an error";
        } catch (const EDataError &e) {
            EXPECT_TRUE(e.Message().contains("CUSTOMER.MB")) << e.Message().toStdString();
        }
    }
}

// The elements of a design ask for the same value again for every copy of a record on the sheet: the
// memo is read from its file once while the record is current. Changed on disk meanwhile, the file
// is read again only once another record has been current.
TEST(Memos, AreReadOnceWhileTheirRecordIsCurrent) {
    const QByteArray before(40000, 'a'), after(40000, 'b'), second = QByteArray("second") + kEndMark;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TCustomerMemo customer = LocateCustomerMemo();
    ASSERT_GE(customer.block, 0);
    const auto changedCustomerMemo = [&] {
        QByteArray memo = customer.memo;
        memo.replace(customer.block + 9, 7, "CHANGED");
        return memo;
    };
    const struct {
        const char *name;
        QString table;
        QString memoFile;
        QByteArray changedMemoFile;
        int row;
        const char *column;
    } cases[] = {
        {"dBase", WriteDBaseWithMemo(dir, false, AtBlocks({{1, before + kEndMark}, {200, second}}), {1, 200}),
         dir.filePath("memo.dbt"), MakeDbt(AtBlocks({{1, after + kEndMark}, {200, second}}), false), 1, "NOTE"},
        {"Paradox", dir.filePath("CUSTOMER.DB"), dir.filePath("CUSTOMER.MB"), changedCustomerMemo(), 4, "Comments"},
    };
    TestSupport::WriteFile(dir.filePath("CUSTOMER.DB"), customer.table);
    TestSupport::WriteFile(dir.filePath("CUSTOMER.MB"), customer.memo);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = DataFiles::OpenTableFile(c.table);
        table->SetRecNo(c.row);
        const auto shownHash = [&] { return Sha256(table->Value(c.column).toUtf8()).toStdString(); };
        const std::string shown = shownHash();
        ASSERT_GT(table->Value(c.column).size(), 1000);
        TestSupport::WriteFile(c.memoFile, c.changedMemoFile);  // in place: the table's open file sees it
        EXPECT_EQ(shownHash(), shown);
        table->SetRecNo(c.row + 1);
        EXPECT_FALSE(table->Value(c.column).isEmpty());
        table->SetRecNo(c.row);
        EXPECT_NE(shownHash(), shown);
    }
}

}  // namespace
