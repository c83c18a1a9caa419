// The keys of a design file that say which sheet the copies are printed on and how they lie on it,
// beyond the user-defined size's first grid that the Windows version reads.

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/Pattern.h"
#include "patterns/PatternFileKeys.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The section that every key read or written in this file belongs to.
const QString &Options() { return PatternKeys::Options; }

// Pairs a cell outline shape with the word the file stores for it. A shape missing from
// kShapeNames writes no CellShape key and reads back as the default shape of a reset outline.
struct TShapeName {
    TCellShape shape;
    const char *name;
};
constexpr std::array<TShapeName, 3> kShapeNames{{
    {TCellShape::Round, "round"},
    {TCellShape::Ellipse, "ellipse"},
    {TCellShape::Cd, "cd"},
}};

// Builds a grid key from the prefix, the grid's number and the field: GridKey(2, "Columns") is
// GridPrefix followed by "2Columns". Numbering starts at 2 on both read and write, since the first
// grid has no such keys.
QString GridKey(int n, const char *what) {
    return PatternKeys::GridPrefix + QString::number(n) + QLatin1String(what);
}

// A length a file may hold: finite and within the largest paper there is; else the default.
double Length(const TIniFile &file, const QString &key, double fallback) {
    // Ten metres bounds both signs through std::abs. NaN, infinity or a damaged 1e30 fall back to
    // the default, while a negative offset within the bound is kept.
    constexpr double kLargestMm = 10'000;
    const double value = file.ReadFloat(Options(), key, fallback);
    return std::isfinite(value) && std::abs(value) <= kLargestMm ? value : fallback;
}

}  // namespace

// True for each key this file reads and writes, compared without case, so other code can tell them
// apart from the rest of the section. For example "grid3left" matches, while "GridColumns" (no
// number) and "Grid2Width" (unknown field) do not.
bool PatternKeys::IsSheetLayoutKey(const QString &key) {
    for (const QString *name : {&PatternKeys::SheetSize, &PatternKeys::SheetWidth, &PatternKeys::SheetHeight,
                                &PatternKeys::LabelMaker, &PatternKeys::LabelPart, &PatternKeys::UserPaper,
                                &PatternKeys::CellShape, &PatternKeys::CellCorner, &PatternKeys::CellHole,
                                &PatternKeys::Grids})
        if (key.compare(*name, Qt::CaseInsensitive) == 0) return true;
    // Grid<n><what>, n a number.
    if (!key.startsWith(PatternKeys::GridPrefix, Qt::CaseInsensitive)) return false;
    qsizetype i = PatternKeys::GridPrefix.size();
    // Marks where the digits begin; if the scan has not moved past this point, the key has no grid
    // number.
    const qsizetype digits = i;
    while (i < key.size() && key.at(i).isDigit()) ++i;
    if (i == digits) return false;
    const QStringView what = QStringView(key).mid(i);
    for (const char *name : {"Columns", "Rows", "Left", "Top", "SpaceX", "SpaceY"})
        if (what.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Both maker and part must be non-empty to name a maker's product; otherwise the user paper id is
// looked up, even when empty. Without a catalogue there is no product.
TPatternSizeType *TPattern::FindProductOfFile(const TIniFile &file) {
    TPatternSizeTypes *catalogue = SizeTypeCatalogue();
    if (!catalogue) return nullptr;
    const QString maker = file.ReadString(Options(), PatternKeys::LabelMaker, QString());
    const QString part = file.ReadString(Options(), PatternKeys::LabelPart, QString());
    if (!maker.isEmpty() && !part.isEmpty()) return catalogue->MakerProduct(maker, part);
    return catalogue->UserProduct(file.ReadString(Options(), PatternKeys::UserPaper, QString()));
}

void TPattern::ReadSheetLayout(const TIniFile &file) {
    // The file's own layout applies only without a product or with a user-defined one. A maker's
    // product keeps its grids and outline, and only the sheet below is read.
    const bool ownLayout = !sizeType_ || sizeType_->IsUser();
    // The product's names are kept as alternating key and value. When the pattern has neither a
    // maker's nor a user product, WriteSheetLayout writes them back as the file had them.
    absentProductKeys_.clear();
    if (ownLayout)
        for (const QString *key : {&PatternKeys::LabelMaker, &PatternKeys::LabelPart, &PatternKeys::UserPaper})
            if (const QString value = file.ReadString(Options(), *key, QString()); !value.isEmpty())
                absentProductKeys_ << *key << value;
    if (ownLayout) {
        UserMoreGrids.clear();
        const int grids = std::clamp(file.ReadInteger(Options(), PatternKeys::Grids, 1), 1, kMaxSheetGrids);
        // Counts from the first grid's cells (3 columns by 4 rows gives 12), so the cap covers all
        // grids together.
        int cells = std::max(1, UserColumns) * std::max(1, UserRows);
        // The first grid that would pass kMaxSheetCells ends the loop, so it and every later grid
        // are dropped, however small.
        for (int n = 2; n <= grids; ++n) {
            TCellGrid grid;
            grid.Columns = std::max(1, file.ReadInteger(Options(), GridKey(n, "Columns"), 1));
            grid.Rows = std::max(1, file.ReadInteger(Options(), GridKey(n, "Rows"), 1));
            grid.Left = Length(file, GridKey(n, "Left"), 0);
            grid.Top = Length(file, GridKey(n, "Top"), 0);
            grid.SpaceX = Length(file, GridKey(n, "SpaceX"), 0);
            grid.SpaceY = Length(file, GridKey(n, "SpaceY"), 0);
            // A damaged count must not lay out millions of cells.
            if (grid.Columns > kMaxSheetCells || grid.Rows > kMaxSheetCells ||
                cells + grid.Columns * grid.Rows > kMaxSheetCells)
                break;
            cells += grid.Columns * grid.Rows;
            UserMoreGrids.push_back(grid);
        }
        // Reset first so that a file without shape keys does not keep the outline of a design read
        // before.
        UserOutline = {};
        const QString shape = file.ReadString(Options(), PatternKeys::CellShape, QString());
        for (const TShapeName &name : kShapeNames)
            if (shape.compare(QLatin1String(name.name), Qt::CaseInsensitive) == 0) UserOutline.Shape = name.shape;
        // Negative values a file may hold come to 0, meaning no rounded corner or hole.
        UserOutline.CornerRadius = std::max(0.0, Length(file, PatternKeys::CellCorner, 0));
        UserOutline.HoleDiameter = std::max(0.0, Length(file, PatternKeys::CellHole, 0));
    }
    // The sheet: a known id gives its size; otherwise the size written beside it.
    TSheetSize sheet = SheetSizeOf(file.ReadString(Options(), PatternKeys::SheetSize, QString()));
    // A sheet whose id is unknown, or that has no id, takes the width and height written beside
    // it. If these still do not make a set sheet, it is cleared, id included.
    if (!sheet.IsSet()) {
        sheet.Id = file.ReadString(Options(), PatternKeys::SheetSize, QString());
        sheet.Width = Length(file, PatternKeys::SheetWidth, 0);
        sheet.Height = Length(file, PatternKeys::SheetHeight, 0);
        if (!sheet.IsSet()) sheet = {};
    }
    // A product's own sheet stays when the file names none (a file the Windows version saved).
    if (sheet.IsSet() || ownLayout) sheet_ = sheet;
}

void TPattern::WriteSheetLayout(TIniFile &file) const {
    // A maker's product is written as maker and part, and a user one by its id. With neither, the
    // names kept from reading go back unchanged.
    if (sizeType_ && sizeType_->Source == TProductSource::Maker) {
        file.WriteString(Options(), PatternKeys::LabelMaker, sizeType_->Maker);
        file.WriteString(Options(), PatternKeys::LabelPart, sizeType_->Part);
    } else if (sizeType_ && sizeType_->Source == TProductSource::User) {
        file.WriteString(Options(), PatternKeys::UserPaper, sizeType_->UserId);
    } else {
        // Steps through the pairs; the i + 1 bound leaves out a final key without a value.
        for (qsizetype i = 0; i + 1 < absentProductKeys_.size(); i += 2)
            file.WriteString(Options(), absentProductKeys_.at(i), absentProductKeys_.at(i + 1));
    }
    if (sheet_.IsSet()) {
        if (!sheet_.Id.isEmpty()) file.WriteString(Options(), PatternKeys::SheetSize, sheet_.Id);
        file.WriteFloat(Options(), PatternKeys::SheetWidth, sheet_.Width);
        file.WriteFloat(Options(), PatternKeys::SheetHeight, sheet_.Height);
    }
    // The layout as written for the user-defined size: a product's, so that the design prints the
    // same where the product is not known.
    const std::vector<TCellGrid> grids = CellGrids();
    const TCellOutline outline = CellOutline();
    for (const TShapeName &name : kShapeNames)
        if (outline.Shape == name.shape) file.WriteString(Options(), PatternKeys::CellShape, QLatin1String(name.name));
    if (outline.CornerRadius > 0) file.WriteFloat(Options(), PatternKeys::CellCorner, outline.CornerRadius);
    if (outline.HoleDiameter > 0) file.WriteFloat(Options(), PatternKeys::CellHole, outline.HoleDiameter);
    // A single grid writes no Grids key, and the reader's default of 1 gives the same result.
    if (grids.size() < 2) return;
    file.WriteInteger(Options(), PatternKeys::Grids, static_cast<int32_t>(grids.size()));
    for (size_t i = 1; i < grids.size(); ++i) {
        // Index 1 is written as Grid2, matching the reader's loop from 2.
        const int n = static_cast<int>(i) + 1;
        const TCellGrid &g = grids[i];
        file.WriteInteger(Options(), GridKey(n, "Columns"), g.Columns);
        file.WriteInteger(Options(), GridKey(n, "Rows"), g.Rows);
        file.WriteFloat(Options(), GridKey(n, "Left"), g.Left);
        file.WriteFloat(Options(), GridKey(n, "Top"), g.Top);
        file.WriteFloat(Options(), GridKey(n, "SpaceX"), g.SpaceX);
        file.WriteFloat(Options(), GridKey(n, "SpaceY"), g.SpaceY);
    }
}
