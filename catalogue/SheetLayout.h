#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

// How copies lie on a sheet of paper, in millimetres: one or more grids of cells of one size, the
// shape of a cell, and the size of the sheet. Shared by the catalogue's products, the design and
// the print runs.

// One grid of cells: `Columns` x `Rows` cells, the first at (Left, Top) from the sheet's corner,
// `SpaceX` and `SpaceY` the gaps between neighbours (not the step from one cell to the next).
struct TCellGrid {
    int32_t Columns = 1, Rows = 1;
    double Left = 0, Top = 0;
    double SpaceX = 0, SpaceY = 0;

    bool operator==(const TCellGrid &) const = default;
};

// How far the cells of a grid reach from the sheet's corner, across and down.
QSizeF GridExtent(const TCellGrid &grid, double cellWidth, double cellHeight);

// The outline of a cell as the paper's die cut it: the editor draws it as a guide (never printed).
enum class TCellShape : uint8_t { Rectangle, Round, Ellipse, Cd };

struct TCellOutline {
    TCellShape Shape = TCellShape::Rectangle;
    double CornerRadius = 0;  // rectangles with rounded corners
    double HoleDiameter = 0;  // CD and DVD labels: the hole in the middle

    bool operator==(const TCellOutline &) const = default;
};

// The sheet the copies are printed on. `Id` names a known size ("A4", "US-Letter"; see
// KnownSheetSizes) or is empty for a size given in millimetres. A sheet that is not set is the
// default: A4 for PDF files, the printer's own paper for a printer queue, as designs always had.
struct TSheetSize {
    QString Id;
    double Width = 0, Height = 0;  // upright: the width is the short side or equal

    bool IsSet() const { return Width > 0 && Height > 0; }
    bool operator==(const TSheetSize &) const = default;
};

// A named paper size.
struct TKnownSheetSize {
    QString Id;    // as the design file names it
    QString Name;  // as shown ("A4", "US Letter")
    double Width = 0, Height = 0;
};

// The paper sizes the program knows without any other file: ISO A and B, US Letter, Legal and
// Executive, and the others the template files of label makers commonly name; the sizes those
// files add are merged in when they are read (AddKnownSheetSize): a copy, as the list may grow
// while a window shows it.
std::vector<TKnownSheetSize> KnownSheetSizes();
// The known size of this id (letter case ignored); nullptr when none. A size once known stays
// where it is for the whole run.
const TKnownSheetSize *FindKnownSheetSize(const QString &id);
// Adds a size under a new id; an id already known keeps its size.
void AddKnownSheetSize(const TKnownSheetSize &size);
// The sheet of a known id, or an unset sheet.
TSheetSize SheetSizeOf(const QString &id);
// What the sheet is called: the known size's name, or "210 x 297 mm".
QString SheetSizeName(const TSheetSize &sheet);

// The largest number of cells a sheet lays out over all its grids; more is a damaged file.
constexpr int kMaxSheetCells = 10'000;
// The most grids on one sheet.
constexpr int kMaxSheetGrids = 16;
