#pragma once

#include "catalogue/SheetLayout.h"
#include "patterns/RecordPictures.h"
#include "platform/Errors.h"
#include "printing/PrintRange.h"
#include "printing/PrinterUnits.h"

#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRegion;
class TPattern;
class TPicture;

// A record range that asks for records the data does not hold.
class ERecordRangeError : public EError {
public:
    using EError::EError;
};

// A run of more sheets than one run prints (TPatternCanvas::kMaxSheets).
class ERunSizeError : public EError {
public:
    using EError::EError;
};

// coProof prints the paper's pre-printed design, which a product that has it on the paper never
// prints: a proof of the design on plain paper.
enum TCanvasOption : uint8_t { coMirror = 1, coFrame = 2, coCenter = 4, coProof = 8 };
enum TCropMarks : uint8_t { cmNone = 0, cmCross = 1, cmEdge = 2 };

// Draws copies of one pattern onto a surface (a printer page or an image) in the grid of a sheet,
// with the sheet's crop marks, and decides which record each copy of a page shows.
class TPatternCanvas {
public:
    TPatternCanvas(QPainter *canvas, TPattern *pattern, TPrintDest dest);
    ~TPatternCanvas();
    TPatternCanvas(const TPatternCanvas &) = delete;
    TPatternCanvas &operator=(const TPatternCanvas &) = delete;

    int RangeIndex = 0;
    std::vector<TPrintRange> RecordRanges;
    std::vector<TPrintRange> Positions;
    QPainter *Canvas;
    TPattern *Pattern;
    TMeasureUnit UnitOfMeasure;
    TPrintDest Dest;
    int Scale = 100;
    uint8_t Options = 0;
    uint8_t CropMarks = cmNone;
    double CopyX = 0, CopyY = 0;
    QString RecordRange;
    std::shared_ptr<const TPicture> Background;
    // The first grid of the sheet's layout; a sheet of several grids has the others in MoreGrids.
    double LeftMargin = 0, TopMargin = 0;
    double SpaceX = 0, SpaceY = 0;
    int Rows = 0, Columns = 0;
    std::vector<TCellGrid> MoreGrids;
    int DataCopies = 1;
    int PageCopies = 1;
    // Printer queues get a short pause before each element (some drivers drop output when fed
    // too fast); images and PDF files are drawn without it.
    bool PauseBeforeElements = false;
    // On screen (the previews), each copy on paper without a pre-printed picture shows its outline
    // and safe margin as the editor does; a printer or a file never gets them.
    bool ScreenGuides = false;
    // The printer's correction (see TCalibration), on top of the layout and the paper centring;
    // it moves what goes to the printer only, never a picture or the screen. In the axes of the
    // upright paper it was measured on, whichever way the page lies on it.
    TCalibration Calibration;

    // The most sheets one run prints, copies of sheets included. More is a mistyped number of
    // copies, which would fill the disk or the printer's queue for days.
    static constexpr int64_t kMaxSheets = 1'000'000;

    void SetScale(int percent) { Scale = percent; }
    // The sheet layout of the pattern's product: the catalogue's, or the pattern's own for the
    // user-defined size; every grid of it. A layout that no sheet can hold (copies under a millimetre, or more of
    // them than fit on the largest paper) is an EInputError, before any cell is drawn.
    void LoadLayoutFromPattern();
    // Whether the grid of copies is wider than high: a sheet to be printed across (a diploma of
    // 297 x 210 mm), which a printer left upright would cut off at its right edge.
    bool SheetIsLandscape() const;
    // Puts the design's sheet into the current printer (its own paper when the design has none)
    // and turns it to the sheet's orientation, so that the page size, the
    // margins and what the printer receives all follow the sheet. A device without a printer (a
    // fixed geometry) stays as it is. Called before a page is laid out, never inside a job.
    void TurnPrinterToSheet() const;
    // Throws ERecordRangeError when a listed record lies beyond the data, naming the number of
    // records; "All" and "Current" always fit.
    void CheckRecordRange();
    // Throws ERunSizeError when the run would print more than kMaxSheets sheets.
    void CheckRunSize();

    // --- geometry and drawing ----------------------------------------------------------------
    // A cell's top-left corner on the sheet: of the first grid, or of the given one.
    QPointF CellOrigin(int row, int column) const;
    QPointF CellOrigin(const TCellGrid &grid, int row, int column) const;
    TSinglePoint PageSize() const;
    void LoadBackground();
    void DrawCopy();
    void DrawCropMarks(bool cross);
    double CenterShiftX() const;
    double MarkShiftX() const;

    // --- pages and records -------------------------------------------------------------------
    void SetRecordRange(const QString &text);
    void SetPositions(const QString &text);
    // The cells of the layout that lie whole on the sheet (the current printer's paper, which is
    // turned to the sheet before anything is counted or laid out: TurnPrinterToSheet): the first
    // rows and columns. Only these are positions, numbered row by row, and take copies; a layout
    // larger than the paper would print the others' records nowhere. At least one, so that a
    // design larger than the paper still prints, cut at its edges.
    int SheetRows() const;
    int SheetColumns() const;
    // The positions of a sheet over all its grids: each grid's cells on the sheet, grid by grid.
    int CellsPerPage() const;
    int LayoutCells() const;
    // Every grid of the layout (the first from the fields above) with the rows and columns of it
    // that lie whole on the sheet.
    struct TSheetGrid {
        TCellGrid grid;
        int rows = 1, columns = 1;
    };
    std::vector<TSheetGrid> SheetGrids() const;
    // Says how many of the layout's cells fit on the sheet (for when not all do).
    QString CellsOnSheetNote() const;
    int PageCount();
    // The sheets the run prints: its pages, each PageCopies times.
    int64_t SheetCount();
    int RangeRecordCount();
    // The records the run prints, as runs from-to: the current record, all, or the range list's.
    TRecordSpans RunRecordSpans();
    struct TPageStart {
        int Copy;
        int Record;
    };
    TPageStart FirstRecordOfPage(int page);
    void FirstRecord();
    void NextRecord();
    const TPrintRange &CurrentRange() const;
    bool IsPositionSelected(int position) const;
    // Draws a page of the run. Each copy's texts show the running number of its item (the
    // pattern's FieldItem): per record the record's place in the run, per copy the copy's place
    // among the copies printed, so that the preview and the run number alike; the item is 0 again
    // afterwards.
    void DrawPage(int page);

    // The running numbers a run as set prints (TPattern::RunningNumber): the first and the last in
    // the order printed, and the one after the highest item, which the next run starts at when the
    // design keeps it. `count` is the number of items (copies or records) numbered; 0 when the run
    // prints nothing.
    struct TRunNumbers {
        int64_t count = 0;
        int64_t first = 0, last = 0, next = 0;
    };
    TRunNumbers RunNumbers();

private:
    // The first grid, from the fields that hold it.
    TCellGrid FirstGrid() const;
    // The mapping onto the destination now (a run may switch it from screen to printer), stretched
    // by the calibration on the printer.
    TDeviceMapping Mapping() const;
    // The calibration's offset in whole pixels of the destination, by which the painter is moved.
    QPoint CalibrationShift() const;
    // The calibration in the axes of the page drawn on: the paper's own, turned with a page that
    // lies across upright paper; none off the printer.
    TCalibration PageCalibration() const;
    // The paper's width in the design's unit.
    double PaperWidth() const;
    // The current printer's paper in the design's unit.
    QSizeF SheetSize() const;
    double ToDevice(TAxis axis, double mm) const;
    // The current copy's rectangle in device pixels.
    QRect CopyRect(const TDeviceMapping &mapping) const;
    // Whether the copies get the product's picture: a product printed with it, or a proof.
    bool PrintsBackground() const;
    void DrawBackground(const TDeviceMapping &mapping);
    void DrawFrame(const TDeviceMapping &mapping);
    void DrawLine(double x, double y, double dx, double dy);
    // The crop marks around one grid's cells on the sheet; the crosses' cells are left out of
    // `outside`, the region the crosses may be drawn in.
    void DrawEdgeMarks(const TDeviceMapping &mapping, const TSheetGrid &grid);
    void CutOutCells(const TDeviceMapping &mapping, const TSheetGrid &grid, QRegion &outside) const;
    void DrawCrosses(const TDeviceMapping &mapping, const TSheetGrid &grid);
    bool IsCurrent() const { return RecordRange == QLatin1String("Current"); }
    bool IsAll() const { return RecordRange == QLatin1String("All"); }
    // The positions of a page that take copies.
    int SelectedCellsPerPage() const;
    // The records one pass of the run prints (1 for the current record).
    int64_t RecordsPerPass();
    void SendRecordChanged();
};
