/*
 * Builds a read-only table from a sheet's non-empty cells, which arrive in row and then column
 * order. AddCell appends each cell's UTF-8 text to one shared store and packs its column, byte
 * length and start offset into a single 64-bit word. rowStarts_ records, for each row from the
 * first one seen, where that row's words begin in the cell list. Finish closes that list and hands
 * it to a cursor table, which finds a cell by binary search on column within its row. Fields are
 * named by column letters, or by the first row's texts when asked, made unique.
 */
#include "platform/SheetTable.h"

#include <QSet>

#include <algorithm>

namespace DataFiles {

namespace {

// Layout of a cell word, from the low bits up: column, byte length, then start offset. For
// example, column 3, length 5 and start 100 pack to 3 | 5 << 15 | 100 << 32.
constexpr int kColumnBits = 15;
constexpr int kLengthBits = 17;
constexpr std::uint64_t kColumnMask = (std::uint64_t{1} << kColumnBits) - 1;
constexpr std::uint64_t kLengthMask = (std::uint64_t{1} << kLengthBits) - 1;
// A cut cell text of kMaxCellText characters takes at most three UTF-8 bytes each.
static_assert(kMaxCellText * 3 <= static_cast<qint64>(kLengthMask));
static_assert(kMaxSheetColumns <= static_cast<qint64>(kColumnMask));
// Where a cell's text starts takes the remaining 32 bits: the store holds at most 4 GiB of text.
constexpr std::uint64_t kMaxTextStore = std::uint64_t{1} << 32;

std::uint64_t CellColumn(std::uint64_t cell) { return cell & kColumnMask; }
std::uint64_t CellLength(std::uint64_t cell) { return (cell >> kColumnBits) & kLengthMask; }
std::uint64_t CellStart(std::uint64_t cell) { return cell >> (kColumnBits + kLengthBits); }

// The table a builder makes: the cursor over its rows, the values found in the current row's cells.
// Column names given, the sheet's first row holds them and the records start at its second.
class TSheetTable : public TCursorTable {
public:
    TSheetTable(std::string text, std::vector<std::uint64_t> cells, std::vector<std::uint32_t> rowStarts,
                qint64 firstColumn, qint64 lastColumn)
        : text_(std::move(text)),
          cells_(std::move(cells)),
          rowStarts_(std::move(rowStarts)),
          firstColumn_(firstColumn) {
        // Fields span every column from the lowest to the highest one used, so a column with no
        // cells in between still gets a field.
        for (qint64 column = firstColumn; column <= lastColumn; ++column) names_ << ColumnLetters(column);
        SetRowCount(SheetRows());
    }

    // Takes the first row as the column names.
    void NameColumnsByFirstRow() {
        if (SheetRows() == 0) return;
        QStringList firstRow;
        for (int field = 0; field < names_.size(); ++field) firstRow << CellText(0, field);
        names_ = UniqueColumnNames(firstRow, firstColumn_);
        firstRecord_ = 1;
        // The names row is no longer a record, so the count drops by one and reads shift by
        // firstRecord_.
        SetRowCount(SheetRows() - 1);
    }

    int FieldCount() const override { return static_cast<int>(names_.size()); }
    QString FieldName(int index) const override { return names_.value(index); }
    QString Value(int field) const override {
        if (RecordCount() == 0) return {};
        return CellText(static_cast<std::size_t>(CurrentRow()) + static_cast<std::size_t>(firstRecord_), field);
    }

private:
    // rowStarts_ holds one more entry than there are rows: Finish's closing entry marks where the
    // last row ends.
    int SheetRows() const { return static_cast<int>(rowStarts_.size()) - 1; }

    QString CellText(std::size_t row, int field) const {
        if (field < 0 || field >= FieldCount()) return {};
        const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[row]);
        const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(rowStarts_[row + 1]);
        const auto column = static_cast<std::uint64_t>(firstColumn_ + field);
        // Binary search is valid because AddCell rejects cells that are out of order, so each
        // row's words are sorted by column.
        const auto found = std::lower_bound(begin, end, column,
                                            [](std::uint64_t cell, std::uint64_t c) { return CellColumn(cell) < c; });
        // A column without a stored cell reads as an empty string, the same as an empty cell that
        // was skipped.
        if (found == end || CellColumn(*found) != column) return {};
        return QString::fromUtf8(text_.data() + CellStart(*found), static_cast<qsizetype>(CellLength(*found)));
    }

    QStringList names_;
    std::string text_;
    std::vector<std::uint64_t> cells_;
    std::vector<std::uint32_t> rowStarts_;
    qint64 firstColumn_;
    int firstRecord_ = 0;
};

}  // namespace

QString ColumnLetters(qint64 column) {
    QString letters;
    // Base 26 with no zero digit: column 0 is "A", 25 is "Z" and 26 is "AA" (n = 27 gives 'A',
    // then n = 1 gives 'A').
    for (qint64 n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    return letters;
}

QStringList UniqueColumnNames(const QStringList &names, qint64 firstColumn) {
    QStringList unique;
    QSet<QString> taken;
    for (qsizetype field = 0; field < names.size(); ++field) {
        QString name = names[field].simplified();
        if (name.isEmpty()) name = ColumnLetters(firstColumn + field);
        QString free = name;
        // Names are compared case-folded, so a second "name" after "Name" becomes "name_2", and a
        // third becomes "name_3".
        for (int suffix = 2; taken.contains(free.toCaseFolded()); ++suffix)
            free = name + QLatin1Char('_') + QString::number(suffix);
        taken.insert(free.toCaseFolded());
        unique << free;
    }
    return unique;
}

TSheetBuilder::TSheetBuilder(QString fileName) : fileName_(std::move(fileName)) {}

void TSheetBuilder::AddCell(qint64 row, qint64 column, QStringView text) {
    if (text.isEmpty()) return;
    if (row < 0 || row >= kMaxSheetRows || column < 0 || column >= kMaxSheetColumns)
        throw FileError(fileName_, QStringLiteral("places a cell beyond the largest sheet a spreadsheet has"));
    // Both the binary search in CellText and the row offsets rely on this order.
    if (row < lastRow_ || (row == lastRow_ && column <= lastColumn_))
        throw FileError(fileName_, QStringLiteral("is damaged: the cells of a sheet are out of order"));
    if (static_cast<qint64>(cells_.size()) >= kMaxSheetCells)
        throw FileError(fileName_, QStringLiteral("holds more cells than can be read as data"));
    if (firstRow_ < 0) firstRow_ = row;
    // Rows without values before this one are records too: they start where this row does.
    while (static_cast<qint64>(rowStarts_.size()) <= row - firstRow_)
        rowStarts_.push_back(static_cast<std::uint32_t>(cells_.size()));
    // The text is cut to kMaxCellText characters before encoding, so its byte length fits the 17
    // length bits.
    const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
    // The start offset has only 32 bits, so the store must stay within kMaxTextStore.
    if (text_.size() + static_cast<std::size_t>(utf8.size()) > kMaxTextStore)
        throw FileError(fileName_, QStringLiteral("holds more text than can be read as data"));
    cells_.push_back(static_cast<std::uint64_t>(column) | (static_cast<std::uint64_t>(utf8.size()) << kColumnBits) |
                     (static_cast<std::uint64_t>(text_.size()) << (kColumnBits + kLengthBits)));
    text_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    lastRow_ = row;
    lastColumn_ = column;
    minColumn_ = std::min(minColumn_, column);
    maxColumn_ = std::max(maxColumn_, column);
}

std::unique_ptr<TDataTable> TSheetBuilder::Finish(bool firstRowNames) {
    rowStarts_.push_back(static_cast<std::uint32_t>(cells_.size()));
    cells_.shrink_to_fit();
    text_.shrink_to_fit();
    // When maxColumn_ is negative, the name loop adds no fields, and firstColumn_ is set to a
    // valid column.
    if (maxColumn_ < 0) minColumn_ = 0;
    auto table = std::make_unique<TSheetTable>(std::move(text_), std::move(cells_), std::move(rowStarts_), minColumn_,
                                               maxColumn_);
    if (firstRowNames) table->NameColumnsByFirstRow();
    return table;
}

}  // namespace DataFiles
