#include "printing/PatternCanvas.h"

#include "catalogue/SizeTypeCatalogue.h"
#include "patterns/ElementDrawing.h"
#include "patterns/Pattern.h"
#include "patterns/PictureFile.h"
#include "platform/Picture.h"
#include "platform/PrinterDevice.h"
#include "settings/LanguageStrings.h"

#include <QPainter>
#include <QRegion>
#include <QScopedValueRollback>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

int Round(double v) { return RoundHalfEven(v); }

// How many of `count` copies of `size`, `gap` apart after `start`, end within `room`; at least one.
int CopiesWithin(double room, double start, double size, double gap, int count) {
    int n = 0;
    while (n < count && start + (n + 1) * size + n * gap <= room) ++n;
    return std::max(1, n);
}

}  // namespace

TPatternCanvas::TPatternCanvas(QPainter *canvas, TPattern *pattern, TPrintDest dest)
    : Canvas(canvas),
      Pattern(pattern),
      UnitOfMeasure(static_cast<TMeasureUnit>(pattern->UnitOfMeasure())),
      Dest(dest) {}

TPatternCanvas::~TPatternCanvas() = default;

void TPatternCanvas::LoadLayoutFromPattern() {
    std::vector<TCellGrid> grids = Pattern->CellGrids();
    for (TCellGrid &grid : grids) {
        grid.Rows = std::max(1, grid.Rows);
        grid.Columns = std::max(1, grid.Columns);
    }
    const TCellGrid &first = grids.front();
    LeftMargin = first.Left;
    TopMargin = first.Top;
    SpaceX = first.SpaceX;
    SpaceY = first.SpaceY;
    Rows = first.Rows;
    Columns = first.Columns;
    MoreGrids.assign(grids.begin() + 1, grids.end());
    // The largest paper (A0's long side) holds this many copies of at least a millimetre along
    // an axis; a damaged or hostile file must not make the run lay out millions of cells.
    constexpr double kLargestSheetMm = 1189;
    const double copyWidth = std::max(1.0, Pattern->GetWidth()), copyHeight = std::max(1.0, Pattern->GetHeight());
    for (const TCellGrid &grid : grids)
        if (grid.Columns * copyWidth > kLargestSheetMm || grid.Rows * copyHeight > kLargestSheetMm)
            throw EInputError(LangString(QStringLiteral("rsLayoutTooLarge")).arg(grid.Columns).arg(grid.Rows));
}

TCellGrid TPatternCanvas::FirstGrid() const { return {Columns, Rows, LeftMargin, TopMargin, SpaceX, SpaceY}; }

bool TPatternCanvas::SheetIsLandscape() const {
    // The extent of every grid: a sheet of labels in two grids is as wide as its widest.
    QSizeF reach(0, 0);
    const auto extend = [&](TCellGrid g) {
        g.Rows = std::max(1, g.Rows);
        g.Columns = std::max(1, g.Columns);
        reach = reach.expandedTo(GridExtent(g, Pattern->GetWidth(), Pattern->GetHeight()));
    };
    extend(FirstGrid());
    for (const TCellGrid &grid : MoreGrids) extend(grid);
    return reach.width() > reach.height();
}

void TPatternCanvas::TurnPrinterToSheet() const {
    const TSheetSize &sheet = Pattern->SheetSize();
    IPrinterDevice &printer = CurrentPrinter();
    printer.SetPaper(sheet.IsSet() ? QSizeF(sheet.Width, sheet.Height) : QSizeF(), sheet.Id);
    printer.Turn(SheetIsLandscape());
}

QSizeF TPatternCanvas::SheetSize() const {
    const TSinglePoint paper = PrinterPaperSize();
    // The paper's size comes in whole device pixels: a sheet laid out edge to edge (an A4 product
    // on A4 paper) may be a pixel larger than it. Half a millimetre more keeps its cells on it.
    constexpr double kSlackMm = 0.5;
    return {ConvertUnit(muMillimetre, UnitOfMeasure, paper.X / CalcPrinterRes(axHorizontal) + kSlackMm),
            ConvertUnit(muMillimetre, UnitOfMeasure, paper.Y / CalcPrinterRes(axVertical) + kSlackMm)};
}

int TPatternCanvas::SheetColumns() const {
    return CopiesWithin(SheetSize().width(), LeftMargin, Pattern->GetWidth(), SpaceX, std::max(1, Columns));
}

int TPatternCanvas::SheetRows() const {
    return CopiesWithin(SheetSize().height(), TopMargin, Pattern->GetHeight(), SpaceY, std::max(1, Rows));
}

std::vector<TPatternCanvas::TSheetGrid> TPatternCanvas::SheetGrids() const {
    std::vector<TSheetGrid> grids;
    grids.push_back({FirstGrid(), SheetRows(), SheetColumns()});
    if (MoreGrids.empty()) return grids;
    const QSizeF sheet = SheetSize();
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    for (const TCellGrid &g : MoreGrids) {
        // A further grid that starts off the sheet has no cell on it; the first always has one,
        // so that a design larger than the paper still prints.
        if (g.Left + w > sheet.width() || g.Top + h > sheet.height()) continue;
        grids.push_back({g, CopiesWithin(sheet.height(), g.Top, h, g.SpaceY, std::max(1, g.Rows)),
                         CopiesWithin(sheet.width(), g.Left, w, g.SpaceX, std::max(1, g.Columns))});
    }
    return grids;
}

int TPatternCanvas::CellsPerPage() const {
    int cells = 0;
    for (const TSheetGrid &grid : SheetGrids()) cells += grid.rows * grid.columns;
    return cells;
}

int TPatternCanvas::LayoutCells() const {
    int cells = std::max(1, Rows) * std::max(1, Columns);
    for (const TCellGrid &grid : MoreGrids) cells += std::max(1, grid.Rows) * std::max(1, grid.Columns);
    return cells;
}

QString TPatternCanvas::CellsOnSheetNote() const {
    return LangString(QStringLiteral("fsCellsOnSheet")).arg(CellsPerPage()).arg(LayoutCells());
}

TCalibration TPatternCanvas::PageCalibration() const {
    if (Dest != pdPrinter) return {};
    if (!CurrentPrinter().PageTurnedOnPaper()) return Calibration;
    return Calibration.OnTurnedPage(PrinterPaperSize().X / CalcPrinterRes(axHorizontal));
}

TDeviceMapping TPatternCanvas::Mapping() const { return PageCalibration().Stretch(DeviceMapping(Dest, Scale)); }

QPoint TPatternCanvas::CalibrationShift() const { return PageCalibration().Shift(DeviceMapping(Dest, Scale)); }

double TPatternCanvas::ToDevice(TAxis axis, double mm) const { return Mapping().ToDevice(axis, mm, UnitOfMeasure); }

QPointF TPatternCanvas::CellOrigin(int row, int column) const { return CellOrigin(FirstGrid(), row, column); }

QPointF TPatternCanvas::CellOrigin(const TCellGrid &grid, int row, int column) const {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    return QPointF(w * column + grid.Left + column * grid.SpaceX, h * row + grid.Top + row * grid.SpaceY);
}

TSinglePoint TPatternCanvas::PageSize() const {
    const TSinglePoint paper = PrinterPaperSize();
    const double widthMm = paper.X / CalcPrinterRes(axHorizontal);
    const double heightMm = paper.Y / CalcPrinterRes(axVertical);
    const TDeviceMapping m = Mapping();
    return TSinglePoint{static_cast<float>(m.ToDevice(axHorizontal, widthMm)),
                        static_cast<float>(m.ToDevice(axVertical, heightMm))};
}

// The shifts are worked out on the paper and then mapped, so that a calibration's stretch moves a
// centred sheet as it moves any other.
double TPatternCanvas::PaperWidth() const {
    return ConvertUnit(muMillimetre, UnitOfMeasure, PrinterPaperSize().X / CalcPrinterRes(axHorizontal));
}

double TPatternCanvas::CenterShiftX() const {
    if (!(Options & coCenter) || Dest != pdPrinter) return 0;
    return ToDevice(axHorizontal, (PaperWidth() - (Pattern->GetWidth() + SpaceX) * SheetColumns()) / 2);
}

double TPatternCanvas::MarkShiftX() const {
    if (!(Options & coCenter) || Dest != pdPrinter) return 0;
    const int columns = SheetColumns();
    return ToDevice(axHorizontal, (PaperWidth() - (Pattern->GetWidth() * columns + LeftMargin + columns * SpaceX)) / 2);
}

void TPatternCanvas::LoadBackground() {
    if (!PrintsBackground()) return;
    const TPatternType *patternType = Pattern->PatternType();
    // "null" (any letter case) is a plain face: nothing to load.
    if (!patternType || patternType->IsPlain()) return;
    Background = RequirePicture(patternType->BitmapPath());
}

bool TPatternCanvas::PrintsBackground() const {
    const TPatternSizeType *type = Pattern->SizeType();
    return type && (type->PrintBackground || (Options & coProof));
}

QRect TPatternCanvas::CopyRect(const TDeviceMapping &m) const {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const auto x = [&](double mm) { return static_cast<float>(m.ToDevice(axHorizontal, mm, UnitOfMeasure)); };
    const auto y = [&](double mm) { return static_cast<float>(m.ToDevice(axVertical, mm, UnitOfMeasure)); };
    QRect rect = RoundSingleRect(TSingleRect{x(CopyX), y(CopyY), x(w + CopyX), y(h + CopyY)});
    rect.translate(Round(m.Offset.x()) - Round(m.Margin.x()), -Round(m.Margin.y()));
    return rect;
}

void TPatternCanvas::DrawBackground(const TDeviceMapping &m) {
    const QRect rect = CopyRect(m);
    if (Background)
        Background->Draw(*Canvas, QRectF(rect));
    else
        Canvas->fillRect(rect, Qt::white);
}

void TPatternCanvas::DrawFrame(const TDeviceMapping &m) {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const double ox = m.Margin.x(), oy = m.Margin.y();
    const double shift = MarkShiftX();
    const auto x = [&](double mm) { return m.ToDevice(axHorizontal, mm, UnitOfMeasure); };
    const auto y = [&](double mm) { return m.ToDevice(axVertical, mm, UnitOfMeasure); };
    const int x1 = Round(x(CopyX) - ox + shift), y1 = Round(y(CopyY) - oy);
    const int x2 = Round(x(w + CopyX) - ox + shift), y2 = Round(y(h + CopyY) - oy);
    // An outline only: the cell's background and elements stay visible.
    Canvas->save();
    Canvas->setPen(QPen(Qt::black, 1));
    Canvas->setBrush(Qt::NoBrush);
    Canvas->drawRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
    Canvas->restore();
}

void TPatternCanvas::DrawCopy() {
    const QScopedValueRollback viewUpdatesOff(Pattern->ViewUpdatesEnabled, false);
    TDeviceMapping m = Mapping();
    m.Offset = QPointF(CenterShiftX(), 0);
    Canvas->save();
    Canvas->translate(CalibrationShift());
    if (Options & coMirror) {
        // Mirrored about the copy's vertical centre line, for printing on the back of film.
        const double w = Pattern->GetWidth();
        const double centre = m.ToDevice(axHorizontal, CopyX + w / 2, UnitOfMeasure) - m.Margin.x() + m.Offset.x();
        Canvas->translate(2 * centre, 0);
        Canvas->scale(-1, 1);
    }
    try {
        if (PrintsBackground()) DrawBackground(m);
        if (Options & coFrame) DrawFrame(m);
        if (ScreenGuides && Dest == pdScreen && !Pattern->BackgroundPicture())
            DrawCopyGuide(*Canvas, CopyRect(m), m, Pattern->CellOutline());
        const QPointF position(static_cast<float>(CopyX), static_cast<float>(CopyY));
        const auto &elements = Pattern->Elements();
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            if (PauseBeforeElements) QThread::msleep(5);
            (*it)->DrawAt(*Canvas, m, position);
        }
    } catch (...) {
        Canvas->restore();
        throw;
    }
    Canvas->restore();
}

void TPatternCanvas::DrawLine(double x, double y, double dx, double dy) {
    // The end point itself is not painted, as the line drawing of the files' origin does.
    const int x1 = Round(x), y1 = Round(y), x2 = Round(x + dx), y2 = Round(y + dy);
    if (x1 == x2 && y1 == y2) return;
    const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    Canvas->drawLine(QPoint(x1, y1), QPoint(x2 - sx, y2 - sy));
}

// The marks of every grid are drawn in the grid's own rows and columns; crosses are kept out of
// every cell of every grid, so that one grid's marks never reach into another's cells.
void TPatternCanvas::DrawCropMarks(bool cross) {
    const TDeviceMapping m = Mapping();
    const std::vector<TSheetGrid> grids = SheetGrids();
    Canvas->save();
    Canvas->translate(CalibrationShift());
    Canvas->setPen(QPen(QColor(192, 192, 192), 1));
    Canvas->setRenderHint(QPainter::Antialiasing, false);
    try {
        if (cross) {
            // The crosses mark the cells' corners from outside: an arm that reached into a cell
            // would print on the card.
            constexpr int kFar = 1 << 20;  // beyond any page, within the painters' fixed-point range
            QRegion outside(-kFar, -kFar, 2 * kFar, 2 * kFar);
            for (const TSheetGrid &grid : grids) CutOutCells(m, grid, outside);
            Canvas->setClipRegion(outside, Qt::IntersectClip);
            for (const TSheetGrid &grid : grids) DrawCrosses(m, grid);
        } else {
            for (const TSheetGrid &grid : grids) DrawEdgeMarks(m, grid);
        }
    } catch (...) {
        Canvas->restore();
        throw;
    }
    Canvas->restore();
}

void TPatternCanvas::CutOutCells(const TDeviceMapping &m, const TSheetGrid &grid, QRegion &outside) const {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const double ox = m.Margin.x(), oy = m.Margin.y();
    const double s = MarkShiftX();
    const TCellGrid &g = grid.grid;
    const auto toDevice = [&](TAxis axis, double mm) { return m.ToDevice(axis, mm, UnitOfMeasure); };
    // Each cell keeps its edge pixels to the right and below as well, so that the marks are alike
    // on every side of the grid.
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const int x1 = Round(toDevice(axHorizontal, w * c + g.Left + c * g.SpaceX) - ox + s);
            const int y1 = Round(toDevice(axVertical, h * r + g.Top + r * g.SpaceY) - oy);
            const int x2 = Round(toDevice(axHorizontal, w * (c + 1) + g.Left + c * g.SpaceX) - ox + s);
            const int y2 = Round(toDevice(axVertical, h * (r + 1) + g.Top + r * g.SpaceY) - oy);
            outside -= QRegion(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        }
    }
}

void TPatternCanvas::DrawCrosses(const TDeviceMapping &m, const TSheetGrid &grid) {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const double ox = m.Margin.x(), oy = m.Margin.y();
    const double s = MarkShiftX();
    const TCellGrid &g = grid.grid;
    const auto toDevice = [&](TAxis axis, double mm) { return m.ToDevice(axis, mm, UnitOfMeasure); };
    const auto px = [&](int c) { return toDevice(axHorizontal, w * c + g.Left + c * g.SpaceX); };
    const auto py = [&](int r) { return toDevice(axVertical, h * r + g.Top + r * g.SpaceY); };
    const double lx = toDevice(axHorizontal, 2.0), ly = toDevice(axVertical, 2.0);
    for (int r = 0; r <= grid.rows; ++r) {
        for (int c = 0; c <= grid.columns; ++c) {
            DrawLine(px(c) - lx - ox + s, py(r) - oy, 2 * lx, 0);
            DrawLine(px(c) - ox + s, py(r) - ly - oy, 0, 2 * ly);
        }
    }
}

void TPatternCanvas::DrawEdgeMarks(const TDeviceMapping &m, const TSheetGrid &grid) {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const double ox = m.Margin.x(), oy = m.Margin.y();
    const double s = MarkShiftX();
    const TCellGrid &g = grid.grid;
    const int rows = grid.rows, columns = grid.columns;
    const auto toDevice = [&](TAxis axis, double mm) { return m.ToDevice(axis, mm, UnitOfMeasure); };
    const auto px = [&](int c) { return toDevice(axHorizontal, w * c + g.Left + c * g.SpaceX); };
    const auto py = [&](int r) { return toDevice(axVertical, h * r + g.Top + r * g.SpaceY); };
    const double lx = toDevice(axHorizontal, 4.0), ly = toDevice(axVertical, 4.0);
    const double gx = toDevice(axHorizontal, 3.0), gy = toDevice(axVertical, 3.0);
    for (int c = 0; c <= columns; ++c) {
        for (int r = 0; r <= rows; ++r) {
            const double x = px(c), y = py(r);
            if (r == 0)
                DrawLine(x - ox + s, 0, 0, y - oy > ly ? ly : y - ly - gy);
            else if (r == rows)
                DrawLine(x - ox + s, y - oy + gy, 0, ly);
            if (c == 0)
                DrawLine(0, y - oy, x - ox > lx ? lx : x - lx - gx, 0);
            else if (c == columns)
                DrawLine(x - ox + s + gx, y - oy, lx, 0);
        }
    }
}
