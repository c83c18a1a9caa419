// Which copies go on which page, and which record each copy shows.

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "platform/Errors.h"
#include "printing/PatternCanvas.h"
#include "settings/LanguageStrings.h"

#include <QScopedValueRollback>

#include <algorithm>

void TPatternCanvas::SetRecordRange(const QString &text) {
    RecordRanges.clear();
    RecordRange = text;
    if (IsCurrent() || IsAll()) return;
    ParseRangeList(text, RecordRanges);
}

void TPatternCanvas::CheckRecordRange() {
    if (IsCurrent() || IsAll()) return;
    const int records = Pattern->CurrentDataSet().RecordCount();
    for (const TPrintRange &r : RecordRanges)
        if (r.First < 1 || r.Last > records)
            throw ERecordRangeError(
                LangString(QStringLiteral("rsRecordRangeBeyondData")).arg(r.First).arg(r.Last).arg(records));
}

void TPatternCanvas::SetPositions(const QString &text) {
    Positions.clear();
    if (text.trimmed().isEmpty()) return;
    ParseRangeList(text, Positions);
}

int TPatternCanvas::RangeRecordCount() {
    if (IsCurrent()) throw EError(QStringLiteral("Wrong print range (record count)"));
    if (IsAll()) return Pattern->CurrentDataSet().RecordCount();
    int64_t sum = 0;
    for (const TPrintRange &r : RecordRanges) sum += r.Count;
    return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

TRecordSpans TPatternCanvas::RunRecordSpans() {
    TDataTable &data = Pattern->CurrentDataSet();
    if (IsCurrent()) return {{data.RecNo(), data.RecNo()}};
    if (IsAll()) return {{1, data.RecordCount()}};
    TRecordSpans spans;
    for (const TPrintRange &r : RecordRanges) spans.emplace_back(r.First, r.Last);
    return spans;
}

int TPatternCanvas::PageCount() {
    const int64_t cells = std::max(1, CellsPerPage());
    const int64_t copies = IsCurrent() ? DataCopies : static_cast<int64_t>(RangeRecordCount()) * DataCopies;
    // A run always has a page, also for no copies or no data; a count beyond an int is refused
    // before any run (CheckRunSize) and must not wrap round to a small one.
    return static_cast<int>(std::clamp<int64_t>((copies - 1) / cells + 1, 1, INT32_MAX));
}

int64_t TPatternCanvas::SheetCount() { return static_cast<int64_t>(PageCount()) * std::max(1, PageCopies); }

void TPatternCanvas::CheckRunSize() {
    const int64_t sheets = SheetCount();
    if (sheets > kMaxSheets)
        throw ERunSizeError(LangString(QStringLiteral("fsRunTooLarge")).arg(sheets).arg(kMaxSheets));
}

TPatternCanvas::TPageStart TPatternCanvas::FirstRecordOfPage(int page) {
    const int64_t k = static_cast<int64_t>(page - 1) * CellsPerPage();
    if (IsCurrent()) return {static_cast<int>(k + 1), Pattern->CurrentDataSet().RecNo()};
    const int64_t n = RangeRecordCount();
    if (n <= 0) throw EError(LangString(QStringLiteral("rsNoRecordsToPrint")));
    if (IsAll()) return {static_cast<int>(k / n + 1), static_cast<int>(k % n + 1)};
    const int64_t q = k % n + 1;
    int64_t sum = 0;
    for (size_t i = 0; i < RecordRanges.size(); ++i) {
        const TPrintRange &r = RecordRanges[i];
        if (sum + r.Count >= q) {
            RangeIndex = static_cast<int>(i);
            return {static_cast<int>(k / n + 1), static_cast<int>(q + r.First - sum - 1)};
        }
        sum += r.Count;
    }
    throw EError(QStringLiteral("Can not find RecordNumber"));
}

void TPatternCanvas::SendRecordChanged() { Pattern->OnRecordChanged(&Pattern->CurrentDataSet()); }

void TPatternCanvas::FirstRecord() {
    if (IsCurrent()) throw EError(QStringLiteral("Wrong print range (first record)"));
    if (IsAll()) {
        Pattern->CurrentDataSet().First();
        return;
    }
    if (RecordRanges.empty()) throw EError(QStringLiteral("Wrong print range (first record)"));
    Pattern->GoToRecord(RecordRanges.front().First);
    SendRecordChanged();
    RangeIndex = 0;
}

const TPrintRange &TPatternCanvas::CurrentRange() const {
    if (RangeIndex < 0 || RangeIndex >= static_cast<int>(RecordRanges.size()))
        throw EError(QStringLiteral("Wrong number of printer range"));
    return RecordRanges[static_cast<size_t>(RangeIndex)];
}

void TPatternCanvas::NextRecord() {
    if (IsCurrent()) throw EError(QStringLiteral("Wrong print range (next record)"));
    TDataTable &data = Pattern->CurrentDataSet();
    if (IsAll()) {
        data.Next();
        return;
    }
    const TPrintRange &range = CurrentRange();
    const int m = data.RecNo();
    if (m < range.Last) {
        data.Next();
    } else if (m == range.Last) {
        if (RangeIndex + 1 < static_cast<int>(RecordRanges.size())) {
            ++RangeIndex;
            Pattern->GoToRecord(CurrentRange().First);
            SendRecordChanged();
        } else {
            data.Last();
            data.Next();
        }
    }
}

bool TPatternCanvas::IsPositionSelected(int position) const {
    if (Positions.empty()) return true;
    for (const TPrintRange &r : Positions)
        if (r.Contains(position)) return true;
    return false;
}

int TPatternCanvas::SelectedCellsPerPage() const {
    const int cells = CellsPerPage();
    int selected = 0;
    for (int position = 1; position <= cells; ++position) selected += IsPositionSelected(position) ? 1 : 0;
    return selected;
}

int64_t TPatternCanvas::RecordsPerPass() { return IsCurrent() ? 1 : RangeRecordCount(); }

// A page's copies take the slots of the run from (page - 1) * CellsPerPage on, one per selected
// position (FirstRecordOfPage): the slot gives the record, the copies drawn before give the copy's
// place among the printed ones.
void TPatternCanvas::DrawPage(int page) {
    struct ItemBack {
        TPattern *pattern;
        ~ItemBack() {
            // The editor shows the first number again; nothing may throw while an error is on its
            // way out of the page.
            pattern->SetFieldItem(0);
            try {
                pattern->RefreshFieldTexts();
            } catch (...) {
            }
        }
    } itemBack{Pattern};
    const QScopedValueRollback viewUpdatesOff(Pattern->ViewUpdatesEnabled, false);

    TPageStart start = FirstRecordOfPage(page);
    Pattern->GoToRecord(start.Record);
    SendRecordChanged();
    LoadBackground();
    const int64_t records = std::max<int64_t>(1, RecordsPerPass());
    int64_t slot = static_cast<int64_t>(page - 1) * CellsPerPage();
    int64_t printed = static_cast<int64_t>(page - 1) * SelectedCellsPerPage();
    const bool perCopy = Pattern->RunningNumber().perCopy;
    // Only the cells on the sheet are positions (see CellsPerPage), numbered grid by grid.
    const std::vector<TSheetGrid> grids = SheetGrids();
    int copy = start.Copy;
    int position = 0;
    // Fills one cell; false once the last copy of the run is drawn.
    const auto fillCell = [&](const TCellGrid &grid, int r, int c) {
        const QPointF origin = CellOrigin(grid, r, c);
        CopyX = origin.x();
        CopyY = origin.y();
        if (!IsPositionSelected(++position)) return true;  // neither a copy nor a record
        Pattern->SetFieldItem(perCopy ? printed : slot % records);
        Pattern->RefreshFieldTexts();
        DrawCopy();
        ++slot;
        ++printed;
        if (IsCurrent()) return ++copy <= DataCopies;
        NextRecord();
        if (!Pattern->CurrentDataSet().Eof()) return true;
        if (++copy > DataCopies) return false;
        FirstRecord();
        return true;
    };
    bool more = true;
    for (const TSheetGrid &grid : grids)
        for (int r = 0; r < grid.rows && more; ++r)
            for (int c = 0; c < grid.columns && more; ++c) more = fillCell(grid.grid, r, c);
    const TPatternSizeType *type = Pattern->SizeType();
    if (type && type->CutMarks && CropMarks != cmNone) DrawCropMarks(CropMarks == cmCross);
}

TPatternCanvas::TRunNumbers TPatternCanvas::RunNumbers() {
    TRunNumbers numbers;
    const int64_t records = RecordsPerPass();
    const int64_t selected = SelectedCellsPerPage();
    if (records <= 0 || selected <= 0) return numbers;
    // The slots the run fills, as DrawPage walks them: every page starts CellsPerPage slots after
    // the one before and fills one slot per selected position, until the run's slots are used up.
    const int64_t cells = std::max(1, CellsPerPage());
    const int64_t runSlots = records * std::max(1, DataCopies);
    const int64_t pages = PageCount();
    const auto filledOn = [&](int64_t page) { return std::clamp<int64_t>(runSlots - (page - 1) * cells, 0, selected); };
    const int64_t lastFilled = filledOn(pages);
    numbers.count = (pages - 1) * selected + lastFilled;
    const int64_t lastSlot = (pages - 1) * cells + lastFilled - 1;
    int64_t lastItem = numbers.count - 1, highestItem = numbers.count - 1;
    if (!Pattern->RunningNumber().perCopy) {
        lastItem = lastSlot % records;
        // The highest record reached: a page whose slots pass the end of the records reaches the
        // last one. A run larger than any printed (CheckRunSize) counts as reaching it too.
        highestItem = 0;
        for (int64_t page = 1; page <= pages && highestItem < records - 1; ++page) {
            const int64_t first = (page - 1) * cells, filled = filledOn(page);
            if (page > kMaxSheets || filled >= records || first % records + filled > records)
                highestItem = records - 1;
            else if (filled > 0)
                highestItem = std::max(highestItem, (first + filled - 1) % records);
        }
    }
    const TRunningNumber &number = Pattern->RunningNumber();
    numbers.first = number.ValueAt(0);
    numbers.last = number.ValueAt(lastItem);
    numbers.next = number.ValueAt(highestItem + 1);
    return numbers;
}
