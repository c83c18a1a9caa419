#pragma once

#include "platform/DataTable.h"

#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

namespace DataFiles {

// The largest sheet a spreadsheet program makes; a file that places a cell beyond is damaged or
// hostile, and is refused rather than allocated for.
constexpr qint64 kMaxSheetRows = 1048576;
constexpr qint64 kMaxSheetColumns = 16384;
// The longest text a spreadsheet cell holds; longer values are cut there.
constexpr qsizetype kMaxCellText = 32767;
// The most cells with values a sheet may hold: 32 columns of a full sheet's rows, far beyond a list
// of names and addresses. A few kilobytes of repeated cells (an OpenDocument sheet) could otherwise
// claim billions of them.
constexpr qint64 kMaxSheetCells = kMaxSheetRows * 32;

// The sheet's name of a column counted from 0: "A", "B", ... "Z", "AA", ...
QString ColumnLetters(qint64 column);

// Column names as a table shows them, from the names a file gives (a sheet's first row, a database's
// result columns) for its columns from `firstColumn` on: spaces simplified, an empty name taking the
// column's letters, and a name repeated (in any letter case) a suffix "_2", "_3", ...
QStringList UniqueColumnNames(const QStringList &names, qint64 firstColumn = 0);

// Collects the cells of one sheet as a reader finds them and makes the table of them. The values are
// kept compactly (UTF-8 in one store, eight bytes of place per cell, none for empty cells), so that a
// sheet of a million rows fits in memory as its text does.
//
// The table is the sheet's used range: rows and columns before the first value and after the last
// are left out, and rows between are records even when empty. Its first row names the columns (empty
// names take the column's letters, repeated ones a suffix "_2", "_3", ...), or the columns are named
// by their letters and the first row is a record.
class TSheetBuilder {
public:
    explicit TSheetBuilder(QString fileName);

    // The next cell. Rows and columns count from 0; rows come in ascending order and columns in
    // ascending order within a row. An empty text adds nothing; a text past kMaxCellText characters
    // is cut there. Throws EDataError naming the file for a place past a sheet's limits or out of
    // order.
    void AddCell(qint64 row, qint64 column, QStringView text);

    // The table of the cells added.
    std::unique_ptr<TDataTable> Finish(bool firstRowNames);

private:
    QString fileName_;
    std::string text_;
    // Per cell: its column (15 bits), the length of its text (17 bits) and where the text starts.
    std::vector<std::uint64_t> cells_;
    // Per row from the first row with a value: where its cells start in cells_.
    std::vector<std::uint32_t> rowStarts_;
    qint64 firstRow_ = -1;
    qint64 lastRow_ = -1;
    qint64 lastColumn_ = -1;
    qint64 minColumn_ = kMaxSheetColumns;
    qint64 maxColumn_ = -1;
};

}  // namespace DataFiles
