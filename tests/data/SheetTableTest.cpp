/*
 * Checks the table a sheet builder makes from cells given one by one. Its columns are named by the
 * first row or by their letters, and it covers the used range without the empty rows and columns
 * before it. Make feeds the cells in the vector's order, finishes the builder once and reads every
 * row back. The tests also check that cells out of order, or past the sheet's limits, throw an
 * error naming the file, and that a long text is cut.
 */
#include "DataTestHelpers.h"
#include "platform/SheetTable.h"

#include <gtest/gtest.h>

namespace {

using DataFiles::TSheetBuilder;

// Zero-based place of a cell: row 0, column 25 shows as the first row under the letter "Z".
struct TCell {
    qint64 row, column;
    const char *text;
};

// The names and rows of the table made of the cells.
struct TShownTable {
    QStringList names;
    std::vector<QStringList> rows;
};

// The builder gets the cells in the vector's order, and the cases below show it refuses a row
// before the last or a column before the last in the same row. Finish comes only after the last
// cell.
TShownTable Make(const std::vector<TCell> &cells, bool firstRowNames) {
    TSheetBuilder builder(QStringLiteral("book.xlsx"));
    for (const TCell &cell : cells) builder.AddCell(cell.row, cell.column, QString::fromUtf8(cell.text));
    const std::unique_ptr<TDataTable> table = builder.Finish(firstRowNames);
    return {table->FieldNames(), DataTest::ReadAllRows(*table)};
}

// The table is the sheet's used range; the first row names the columns, or the letters do.
TEST(SheetTable, TheUsedRangeWithItsNames) {
    struct Case {
        const char *name;
        std::vector<TCell> cells;
        bool firstRowNames;
        QStringList names;
        std::vector<QStringList> rows;
    } cases[] = {
        {"a header and two records",
         {{0, 0, "Name"}, {0, 1, "City"}, {1, 0, "Anna"}, {1, 1, "Lodz"}, {2, 1, "Gdansk"}},
         true,
         {"Name", "City"},
         {{"Anna", "Lodz"}, {"", "Gdansk"}}},
        {"without a header row the letters name the columns, and the first row is a record",
         {{0, 0, "Name"}, {1, 0, "Anna"}},
         false,
         {"A"},
         {{"Name"}, {"Anna"}}},
        {"empty rows and columns before the values are left out, empty rows between stay",
         {{3, 2, "Name"}, {3, 3, "City"}, {4, 2, "Anna"}, {6, 3, "Lodz"}},
         true,
         {"Name", "City"},
         {{"Anna", ""}, {"", ""}, {"", "Lodz"}}},
        {"letters of the sheet's own columns",
         {{2, 25, "z"}, {2, 27, "ab"}},
         false,
         {"Z", "AA", "AB"},
         {{"z", "", "ab"}}},
        {"an empty header cell takes the column's letters, repeated names a suffix",
         {{0, 0, "Name"}, {0, 1, "name"}, {0, 3, "Name_2"}, {0, 4, " City\nof birth "}, {1, 2, "x"}},
         true,
         {"Name", "name_2", "C", "Name_2_2", "City of birth"},
         {{"", "", "x", "", ""}}},
        {"a header alone has no records", {{0, 0, "Name"}}, true, {"Name"}, {}},
        {"an empty sheet", {}, true, {}, {}},
        {"empty texts are no cells", {{0, 0, ""}, {1, 1, "b"}, {5, 7, ""}}, false, {"B"}, {{"b"}}},
    };
    // One test covers all cases, so the trace names the case that fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TShownTable table = Make(c.cells, c.firstRowNames);
        EXPECT_EQ(table.names, c.names);
        EXPECT_EQ(table.rows, c.rows);
    }
}

TEST(SheetTable, ColumnLetters) {
    // The letters count columns plus one in base 26 with digits 1 to 26: 702 + 1 = 703 = 1·676 +
    // 1·26 + 1 gives "AAA", and 16384 = 24·676 + 6·26 + 4 gives X, F, D.
    const std::pair<qint64, const char *> cases[] = {{0, "A"},    {25, "Z"},    {26, "AA"},
                                                     {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto &[column, letters] : cases) EXPECT_EQ(DataFiles::ColumnLetters(column), letters) << column;
}

// A cell out of order or past the largest sheet is a damaged file, said with its name; a long text
// is cut where a spreadsheet cell ends.
TEST(SheetTable, CellsOutOfOrderOrPastTheLimitsAreRefused) {
    struct Case {
        const char *name;
        std::vector<TCell> cells;
    } cases[] = {
        {"a row before the last", {{5, 0, "a"}, {4, 0, "b"}}},
        {"a column before the last in its row", {{5, 3, "a"}, {5, 2, "b"}}},
        {"the same cell twice", {{5, 3, "a"}, {5, 3, "b"}}},
        {"a row past the last", {{DataFiles::kMaxSheetRows, 0, "a"}}},
        {"a column past the last", {{0, DataFiles::kMaxSheetColumns, "a"}}},
        {"a negative place", {{-1, 0, "a"}}},
    };
    // Each case builds its own table; ADD_FAILURE is reached only if Make returns without
    // throwing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Make(c.cells, true);
            ADD_FAILURE() << "no error";
        } catch (const EDataError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("book.xlsx")) << e.what();
        }
    }
    // The last place a sheet allows is accepted, while kMaxSheetRows or kMaxSheetColumns
    // themselves are refused above. The 40000 characters come back as only kMaxCellText of them.
    TSheetBuilder builder(QStringLiteral("book.xlsx"));
    builder.AddCell(DataFiles::kMaxSheetRows - 1, DataFiles::kMaxSheetColumns - 1, QString(40000, QChar(0x0142)));
    const auto table = builder.Finish(false);
    // With the empty rows and columns before the cell left out, this one cell makes a single
    // record in a single column.
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldNames(), QStringList({"XFD"}));
    EXPECT_EQ(table->Value(0), QString(DataFiles::kMaxCellText, QChar(0x0142)));
}

}  // namespace
