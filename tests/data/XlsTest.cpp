// Old Excel workbooks (.xls) read through libfreexl. The expected values are those the files' origin
// states for them (see tests/fixtures/data/workbooks/SOURCES.md); where freexl gives less, the case
// says what and why.

#include "DataTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <vector>

using namespace DataTest;

namespace {

// Appends `value` in little-endian byte order.
template <typename T> void Put(QByteArray &bytes, T value) {
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray Record(quint16 type, const QByteArray &body) {
    QByteArray record;
    Put<quint16>(record, type);
    Put<quint16>(record, static_cast<quint16>(body.size()));
    return record + body;
}

QByteArray Bof(quint16 substream) {
    QByteArray body;
    for (const quint16 word : {quint16{0x0600}, substream, quint16{0x0DBB}, quint16{0x07CC}}) Put(body, word);
    Put<quint32>(body, 0);
    Put<quint32>(body, 6);
    return Record(0x0809, body);
}

struct XlsNumber {
    quint16 row;
    quint16 column;
    double value;
};

struct XlsSheet {
    QByteArray name;
    // What the sheet's DIMENSION record declares: the rows and columns in use.
    quint32 rows;
    quint16 columns;
    std::vector<XlsNumber> numbers;
};

// The one stream of a compound file of 512-byte sectors: the allocation table in sector 0, the
// directory (root and "Workbook") in sector 1, the stream from sector 2 on.
QByteArray CompoundFile(QByteArray stream) {
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    // Streams under 4096 bytes would live in the mini stream.
    if (stream.size() < 4096) stream.append(4096 - stream.size(), '\0');
    const auto sectors = static_cast<quint32>((stream.size() + 511) / 512);
    stream.append(sectors * 512 - stream.size(), '\0');
    QByteArray file = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0');
    for (const quint16 word : {0x3E, 3, 0xFFFE, 9, 6}) Put<quint16>(file, word);
    file.append(6, '\0');
    for (const quint32 dword : {0u, 1u, 1u, 0u, 4096u, kEnd, 0u, kEnd, 0u}) Put(file, dword);
    Put<quint32>(file, 0);  // the allocation table's sector
    for (int i = 1; i < 109; ++i) Put(file, kFree);
    QByteArray fat;
    Put(fat, kFatSector);
    Put(fat, kEnd);
    for (quint32 i = 1; i < sectors; ++i) Put(fat, 2 + i);
    Put(fat, kEnd);
    while (fat.size() < 512) Put(fat, kFree);
    const auto entry = [](const QString &name, quint8 type, quint32 start, quint32 size, quint32 child) {
        QByteArray e(64, '\0');
        e.replace(0, name.size() * 2, QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2));
        Put<quint16>(e, static_cast<quint16>(name.size() * 2 + 2));
        e.append(static_cast<char>(type));
        e.append('\1');  // black
        Put(e, kFree);   // no left sibling
        Put(e, kFree);   // no right sibling
        Put(e, child);
        e.append(36, '\0');
        Put(e, start);
        Put<quint64>(e, size);
        return e;
    };
    QByteArray directory = entry("Root Entry", 5, kEnd, 0, 1) +
                           entry("Workbook", 2, 2, static_cast<quint32>(stream.size()), kFree);
    directory.append(512 - directory.size(), '\0');
    return file + fat + directory + stream;
}

// A BIFF8 workbook of number cells, built byte by byte for the cases no real file shows.
QByteArray MakeXls(const std::vector<XlsSheet> &sheets, bool password = false) {
    QByteArray stream = Bof(0x0005);
    if (password) stream += Record(0x002F, QByteArray(6, '\0'));
    stream += Record(0x0042, QByteArray::fromHex("B004"));  // UTF-16 text
    std::vector<qsizetype> offsets;
    for (const XlsSheet &sheet : sheets) {
        offsets.push_back(stream.size() + 4);
        QByteArray body(6, '\0');
        body.append(static_cast<char>(sheet.name.size()));
        body.append('\0');
        stream += Record(0x0085, body + sheet.name);
    }
    stream += Record(0x000A, {});
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const quint32 start = qToLittleEndian(static_cast<quint32>(stream.size()));
        stream.replace(offsets[i], 4, reinterpret_cast<const char *>(&start), 4);
        stream += Bof(0x0010);
        QByteArray dimension;
        Put<quint32>(dimension, 0);
        Put(dimension, sheets[i].rows);
        Put<quint16>(dimension, 0);
        Put(dimension, sheets[i].columns);
        Put<quint16>(dimension, 0);
        stream += Record(0x0200, dimension);
        for (const XlsNumber &number : sheets[i].numbers) {
            QByteArray cell;
            for (const quint16 word : {number.row, number.column, quint16{0}}) Put(cell, word);
            Put(cell, std::bit_cast<quint64>(number.value));
            stream += Record(0x0203, cell);
        }
        stream += Record(0x000A, {});
    }
    return CompoundFile(stream);
}

QString Workbook(const char *name) { return TestFile(QStringLiteral("workbooks/") + QLatin1String(name)); }

std::unique_ptr<TDataConnection> OpenXls(const char *name, bool firstRowNames = true,
                                         const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates)) {
    DataFiles::OpenOptions options;
    options.firstRowNames = firstRowNames;
    options.locale = locale;
    return DataFiles::OpenDatabase(Workbook(name), options);
}

TEST(Xls, ListsEverySheetInTheWorkbooksOrder) {
    struct Case {
        const char *file;
        QStringList sheets;
    } cases[] = {
        // The second and third sheets are hidden and the fourth is a chart sheet: freexl tells neither,
        // so all four are listed as visible worksheets.
        {"any_sheets.xls", {"Visible", "Hidden", "VeryHidden", "Chart"}},
        {"date.xls", {"Sheet1"}},
        {"issue127.xls", {"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7", "Sheet8"}},
        {"issues.xls", {"datatypes", "Sheet1", "issue2", "issue5", "issue6"}},
        {"merge_cells.xls", {"Sheet1"}},
        {"sst_continue.xls", {"Sheet1"}},
    };
    for (const Case &c : cases) {
        const auto workbook = OpenXls(c.file);
        EXPECT_EQ(workbook->TableNames(), c.sheets) << c.file;
        for (const QString &sheet : c.sheets) EXPECT_FALSE(workbook->TableHidden(sheet)) << c.file;
    }
}

TEST(Xls, ReadsSheetsAsTheSpreadsheetShowsThem) {
    struct Case {
        const char *file;
        const char *sheet;
        bool firstRowNames;
        QStringList columns;
        std::vector<QStringList> rows;
    } cases[] = {
        {"issues.xls", "issue2", false, {"A", "B"}, {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"issues.xls", "issue5", false, {"A"}, {{"0.5"}}},
        // Rows 3 and 4 are formulas ("ab" and FALSE), which freexl leaves empty.
        {"issues.xls", "datatypes", false, {"A"}, {{"1"}, {"1.5"}, {""}, {""}, {"test"}, {"10/20/2016"}}},
        // The same formulas end this sheet: its used range stops before them.
        {"issues.xls", "issue6", false, {"A"}, {{"1"}, {"2"}}},
        // Merged cells keep their value in their first cell only.
        {"merge_cells.xls", "Sheet1", true, {"Row Merge", "B", "Not Merged"}, {{"Column Merge", "Chunk Merged", ""}}},
        {"any_sheets.xls",
         "Visible",
         true,
         {"1", "2"},
         {{"3", "4"},
          {"5", "6"},
          {"", ""},
          {"This workbook contains 4 sheets: Visible, Hidden, VeryHidden and Chart", ""}}},
        {"any_sheets.xls", "Hidden", true, {}, {}},
        {"issue127.xls", "Sheet8", true, {}, {}},
    };
    for (const Case &c : cases) {
        const auto table = OpenXls(c.file, c.firstRowNames)->OpenTable(c.sheet);
        EXPECT_EQ(table->FieldNames(), c.columns) << c.file << " " << c.sheet;
        EXPECT_EQ(ReadAllRows(*table), c.rows) << c.file << " " << c.sheet;
    }
}

// Strings of the shared table that run on in a continuation record, read to the last one.
TEST(Xls, ReadsSharedStringsAcrossContinuations) {
    const auto table = OpenXls("sst_continue.xls", false)->OpenTable("Sheet1");
    ASSERT_EQ(table->RecordCount(), 136);
    EXPECT_EQ(table->Value(0), "This is a long string with a serial number at the end 0001");
    table->Last();
    EXPECT_EQ(table->Value(0), "New CONTINUE block");
}

// Dates of both date systems, shown in the design's language. freexl gives a time as the time of
// day: the file's third value is a duration of 255:10:10, which shows as 15:10:10.
TEST(Xls, ShowsDatesAndTimesInTheDesignsLanguage) {
    struct Case {
        QLocale locale;
        std::vector<QStringList> rows;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {{"1/1/2021", "15"}, {"1/2/2021", "16"}, {"3:10:10 PM", "17"}}},
        {QLocale(QLocale::Polish, QLocale::Poland), {{"1.01.2021", "15"}, {"2.01.2021", "16"}, {"15:10:10", "17"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadAllRows(*OpenXls("date.xls", false, c.locale)->OpenTable("Sheet1")), c.rows)
            << c.locale.name().toStdString();

    // A workbook of the 1904 date system: serial 41331 is 27 February 2017 there (28 February 2021 in the
    // other). The second cell is a formula whose stored result freexl does not read.
    EXPECT_EQ(ReadAllRows(*OpenXls("formula-date-format.xls", false)->OpenTable("Sheet1")),
              std::vector<QStringList>{{"2/27/2017"}});
}

TEST(Xls, RefusesWhatItCannotRead) {
    QTemporaryDir dir;
    const QString truncated = dir.filePath("truncated.xls");
    QFile source(Workbook("issues.xls"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    TestSupport::WriteFile(truncated, source.read(source.size() / 2));
    const QString renamed = dir.filePath("renamed.xls");
    ASSERT_TRUE(QFile::copy(Workbook("date.xlsx"), renamed));
    const QString text = dir.filePath("text.xls");
    TestSupport::WriteFile(text, "Name\tCity\nAnna\tKraków\n");

    // A BIFF5 workbook whose stream freexl does not find (its origin reads a rich text string from it):
    // refused as a damaged one rather than shown as a workbook without sheets.
    for (const QString &file : {truncated, renamed, text, Workbook("biff5-rich-text-string.xls")}) {
        try {
            DataFiles::OpenDatabase(file);
            ADD_FAILURE() << file.toStdString() << " was read";
        } catch (const EDataError &error) {
            const QString &message = error.Message();
            EXPECT_TRUE(message.contains(file)) << message.toStdString();
            EXPECT_TRUE(message.contains("is not an old Excel workbook (.xls) or is damaged")) << message.toStdString();
        }
    }
}

// A workbook of the test's own making reads as made: proof that the cases below fail for their own
// reason. Its second sheet declares 65,535 columns, past a sheet's largest: only cells within the
// largest sheet are read.
TEST(Xls, ReadsOnlyWithinTheLargestSheet) {
    QTemporaryDir dir;
    const QString file = dir.filePath("made.xls");
    TestSupport::WriteFile(file, MakeXls({{"Numbers", 3, 2, {{0, 0, 1.5}, {2, 1, 42}}},
                                          {"Wide", 2, 0xFFFF, {{0, 0, 7}, {1, 16383, 8}, {1, 16384, 9}}}}));
    DataFiles::OpenOptions options;
    options.firstRowNames = false;
    const auto workbook = DataFiles::OpenDatabase(file, options);
    EXPECT_EQ(workbook->TableNames(), (QStringList{"Numbers", "Wide"}));
    EXPECT_EQ(ReadAllRows(*workbook->OpenTable("Numbers")),
              (std::vector<QStringList>{{"1.5", ""}, {"", ""}, {"", "42"}}));
    const auto wide = workbook->OpenTable("Wide");
    EXPECT_EQ(wide->FieldCount(), 16384);
    EXPECT_EQ(wide->FieldName(16383), "XFD");
    EXPECT_EQ(wide->Value(0), "7");
    wide->Next();
    EXPECT_EQ(wide->Value(16383), "8");
}

TEST(Xls, RefusesAWorkbookProtectedWithAPassword) {
    QTemporaryDir dir;
    const QString file = dir.filePath("secret.xls");
    TestSupport::WriteFile(file, MakeXls({{"Numbers", 1, 1, {{0, 0, 1}}}}, true));
    try {
        DataFiles::OpenDatabase(file);
        ADD_FAILURE() << "a protected workbook was read";
    } catch (const EDataError &error) {
        EXPECT_EQ(error.Message(), file + ": is protected with a password; save it without one");
    }
}

// The reading runs in a program of its own (tessara-xls); however that program ends, the reading
// ends in a message naming the file. A stand-in program (TESSARA_XLS_READER) ends each way.
TEST(Xls, RefusesAFileWhoseReaderEndsBadly) {
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray script;  // none: no program there
        QString message;
    };
    const QString missing = dir.filePath("missing");
    const std::vector<Case> cases = {
        {"crashes", "kill -SEGV $$", "is damaged: the reader of .xls files crashed on it"},
        {"fails", "exit 3", "is damaged: the reader of .xls files failed on it (exit code 3)"},
        {"says nothing", "exit 0", "is damaged: the reader of .xls files gave a malformed reply"},
        {"unknown record", R"(printf '\011')", "is damaged: the reader of .xls files gave a malformed reply"},
        {"cut short", R"(printf '\001\000\000\000\010\000A')",
         "is damaged: the reader of .xls files gave a malformed reply"},
        {"no end mark", R"(printf '\001\000\000\000\002\000A')",
         "is damaged: the reader of .xls files gave a malformed reply"},
        {"missing",
         {},
         "cannot be read: the reader of .xls files (" + QDir::toNativeSeparators(missing) + ") is missing"},
    };
    const QString file = Workbook("issues.xls");
    for (const Case &c : cases) {
        const QString program = c.script.isEmpty() ? missing : dir.filePath(c.name);
        if (!c.script.isEmpty()) {
            TestSupport::WriteFile(program, "#!/bin/sh\n" + c.script + "\n");
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("TESSARA_XLS_READER", QFile::encodeName(program));
        try {
            DataFiles::OpenDatabase(file);
            ADD_FAILURE() << c.name << ": the file was read";
        } catch (const EDataError &error) {
            EXPECT_EQ(error.Message(), QDir::toNativeSeparators(file) + ": " + c.message) << c.name;
        }
        qunsetenv("TESSARA_XLS_READER");
    }
    // A sheet named "A" and the end mark read as a workbook of that one sheet: the cases above
    // fail for their own reason.
    const QString good = dir.filePath("good");
    TestSupport::WriteFile(good, "#!/bin/sh\nprintf '\\001\\000\\000\\000\\002\\000A\\003'\n");
    QFile::setPermissions(good, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TESSARA_XLS_READER", QFile::encodeName(good));
    EXPECT_EQ(DataFiles::OpenDatabase(file)->TableNames(), QStringList{"A"});
    qunsetenv("TESSARA_XLS_READER");
}

}  // namespace
