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
    const TPatternSizeType *type = Pattern->SizeType();
    if (type && !type->IsUser()) {
        LeftMargin = type->Left;
        TopMargin = type->Top;
        SpaceX = type->SpaceX;
        SpaceY = type->SpaceY;
        Rows = type->Rows;
        Columns = type->Columns;
    } else {
        LeftMargin = Pattern->UserLeft;
        TopMargin = Pattern->UserTop;
        SpaceX = Pattern->UserSpaceX;
        SpaceY = Pattern->UserSpaceY;
        Rows = Pattern->UserRows;
        Columns = Pattern->UserColumns;
    }
    if (Rows < 1) Rows = 1;
    if (Columns < 1) Columns = 1;
    // The largest paper (A0's long side) holds this many copies of at least a millimetre along
    // an axis; a damaged or hostile file must not make the run lay out millions of cells.
    constexpr double kLargestSheetMm = 1189;
    const double copyWidth = std::max(1.0, Pattern->GetWidth()), copyHeight = std::max(1.0, Pattern->GetHeight());
    if (Columns * copyWidth > kLargestSheetMm || Rows * copyHeight > kLargestSheetMm)
        throw EInputError(LangString(QStringLiteral("rsLayoutTooLarge")).arg(Columns).arg(Rows));
}

bool TPatternCanvas::SheetIsLandscape() const {
    const int rows = std::max(1, Rows), columns = std::max(1, Columns);
    const double width = LeftMargin + columns * Pattern->GetWidth() + (columns - 1) * SpaceX;
    const double height = TopMargin + rows * Pattern->GetHeight() + (rows - 1) * SpaceY;
    return width > height;
}

void TPatternCanvas::TurnPrinterToSheet() const { CurrentPrinter().Turn(SheetIsLandscape()); }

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

QPointF TPatternCanvas::CellOrigin(int row, int column) const {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    return QPointF(w * column + LeftMargin + column * SpaceX, h * row + TopMargin + row * SpaceY);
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
    const TPatternSizeType *type = Pattern->SizeType();
    if (!type || !type->PrintBackground) return;
    const TPatternType *patternType = Pattern->PatternType();
    // "null" (any letter case) is a plain face: nothing to load.
    if (!patternType || patternType->IsPlain()) return;
    Background = RequirePicture(patternType->BitmapPath());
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
        const TPatternSizeType *type = Pattern->SizeType();
        if (type && type->PrintBackground) DrawBackground(m);
        if (Options & coFrame) DrawFrame(m);
        if (ScreenGuides && Dest == pdScreen && !Pattern->BackgroundPicture()) DrawCopyGuide(*Canvas, CopyRect(m), m);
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

void TPatternCanvas::DrawCropMarks(bool cross) {
    const double w = Pattern->GetWidth(), h = Pattern->GetHeight();
    const TDeviceMapping m = Mapping();
    const double ox = m.Margin.x(), oy = m.Margin.y();
    const double s = MarkShiftX();
    // Around the cells on the sheet: those are the copies to cut out.
    const int rows = SheetRows(), columns = SheetColumns();
    Canvas->save();
    Canvas->translate(CalibrationShift());
    Canvas->setPen(QPen(QColor(192, 192, 192), 1));
    Canvas->setRenderHint(QPainter::Antialiasing, false);
    try {
        const auto toDevice = [&](TAxis axis, double mm) { return m.ToDevice(axis, mm, UnitOfMeasure); };
        const auto px = [&](int c) { return toDevice(axHorizontal, w * c + LeftMargin + c * SpaceX); };
        const auto py = [&](int r) { return toDevice(axVertical, h * r + TopMargin + r * SpaceY); };
        if (cross) {
            // The crosses mark the cells' corners from outside: an arm that reached into a cell
            // would print on the card. Each cell keeps its edge pixels to the right and below as
            // well, so that the marks are alike on every side of the grid.
            constexpr int kFar = 1 << 20;  // beyond any page, within the painters' fixed-point range
            QRegion outside(-kFar, -kFar, 2 * kFar, 2 * kFar);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const int x1 = Round(px(c) - ox + s), y1 = Round(py(r) - oy);
                    const int x2 = Round(toDevice(axHorizontal, w * (c + 1) + LeftMargin + c * SpaceX) - ox + s);
                    const int y2 = Round(toDevice(axVertical, h * (r + 1) + TopMargin + r * SpaceY) - oy);
                    outside -= QRegion(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
                }
            }
            Canvas->setClipRegion(outside, Qt::IntersectClip);
            const double lx = toDevice(axHorizontal, 2.0), ly = toDevice(axVertical, 2.0);
            for (int r = 0; r <= rows; ++r) {
                for (int c = 0; c <= columns; ++c) {
                    DrawLine(px(c) - lx - ox + s, py(r) - oy, 2 * lx, 0);
                    DrawLine(px(c) - ox + s, py(r) - ly - oy, 0, 2 * ly);
                }
            }
        } else {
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
    } catch (...) {
        Canvas->restore();
        throw;
    }
    Canvas->restore();
}
