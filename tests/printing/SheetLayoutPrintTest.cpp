#include "PatternFixture.h"
#include "catalogue/LabelTemplates.h"
#include "patterns/ElementDrawing.h"
#include "platform/PrinterDevice.h"
#include "platform/Units.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include "TestSupport.h"
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kInch = 25.4;

// Products of label makers as the catalogue makes them from the template files: a sheet of their
// own, maybe several grids and round cells.
struct TProduct {
    const char *part;
    double cellWidth, cellHeight;
    std::vector<TCellGrid> grids;
    TSheetSize sheet;
    TCellOutline outline;
};

const TProduct kA4Labels{"A4-21", 63.5, 38.1, {{3, 7, 7.2, 15.1, 2.5, 0}}, {"A4", 210, 297}, {}};
const TProduct kLetterLabels{"LETTER-30",
                             2.625 * kInch,
                             1 * kInch,
                             {{3, 10, 0.1875 * kInch, 0.5 * kInch, 0.125 * kInch, 0}},
                             {"US-Letter", 8.5 * kInch, 11 * kInch},
                             {}};
// Round labels in two grids: four across two rows, then three in a row further down.
const TProduct kTwoGrids{
    "ROUND-11", 40, 40, {{4, 2, 10, 10, 10, 10}, {3, 1, 35, 150, 15, 0}}, {"A4", 210, 297}, {TCellShape::Round, 0, 0}};

class SheetLayoutPrint : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", kDpi, 210, 297, 0));
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }

    // 127 dpi: five device pixels per millimetre.
    static constexpr int kDpi = 127;

    // The product as the catalogue makes it from a template file's.
    static TPatternSizeType *AddProduct(const TProduct &product) {
        TLabelProduct label;
        label.Maker = QStringLiteral("Acme");
        label.Part = QLatin1String(product.part);
        label.CellWidth = product.cellWidth;
        label.CellHeight = product.cellHeight;
        label.Grids = product.grids;
        label.Outline = product.outline;
        label.Sheet = product.sheet;
        return SizeTypeCatalogue()->MakerProduct(label);
    }

    // A design on the product with a filled box a millimetre inside each copy's edge.
    std::unique_ptr<TPattern> DesignOn(TPatternSizeType *product) {
        auto p = NewPattern();
        p->SetSizeType(product);
        p->SetPatternType(product->PatternTypes.front().get());
        // The orientation puts the cell's longer side across when it is wider than high.
        p->SetOrientation(product->Width > product->Height ? orLandscape : orPortrait);
        TTextElement *text = AddText(*p, 1, 1, static_cast<float>(product->Width - 2),
                                     static_cast<float>(product->Height - 2));
        text->SetText("WWW");
        text->SetTextBColor(0x000000);
        return p;
    }

    // The cells of the design's layout on the sheet, in device pixels of `dpi`, position order.
    static std::vector<QRect> CellRects(const TPattern &p, double dpi) {
        std::vector<QRect> cells;
        const auto px = [dpi](double mm) { return static_cast<int>(std::lround(mm * dpi / kInch)); };
        for (const TCellGrid &g : p.CellGrids())
            for (int r = 0; r < g.Rows; ++r)
                for (int c = 0; c < g.Columns; ++c) {
                    const double x = g.Left + c * (p.GetWidth() + g.SpaceX), y = g.Top + r * (p.GetHeight() + g.SpaceY);
                    cells.emplace_back(QPoint(px(x), px(y)),
                                       QPoint(px(x + p.GetWidth()) - 1, px(y + p.GetHeight()) - 1));
                }
        return cells;
    }

    // How many dark pixels lie in each cell, and how many outside every cell.
    struct TInk {
        std::vector<int64_t> inCell;
        int64_t outside = 0;
    };
    static TInk InkOf(const QImage &page, const std::vector<QRect> &cells) {
        const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
        const auto dark = [&gray](const QRect &area) {
            int64_t count = 0;
            const QRect r = area & gray.rect();
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const uchar *line = gray.constScanLine(y);
                for (int x = r.left(); x <= r.right(); ++x) count += line[x] <= 128 ? 1 : 0;
            }
            return count;
        };
        // The cells never overlap: what is dark outside them is the rest of the page's ink.
        TInk ink;
        ink.outside = dark(gray.rect());
        for (const QRect &cell : cells) {
            ink.inCell.push_back(dark(cell));
            ink.outside -= ink.inCell.back();
        }
        return ink;
    }
};

// A design on a maker's A4 sheet and one on a US Letter sheet printed to PDF: each page is the
// product's sheet, and every cell's box lies inside its cell, read back from the file at 600 dpi.
TEST_F(SheetLayoutPrint, APdfPageIsTheProductsSheetAndEveryCellHoldsItsCopy) {
    if (!TestSupport::HasPdfToPpm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    for (const TProduct *product : {&kA4Labels, &kLetterLabels}) {
        SCOPED_TRACE(product->part);
        auto p = DesignOn(AddProduct(*product));
        const QString pdf = Path(QStringLiteral("%1.pdf").arg(QLatin1String(product->part)));
        const std::shared_ptr<TQtPrinterDevice> file = TQtPrinterDevice::PdfFile(pdf);
        SetCurrentPrinter(file);
        TPatternCanvas canvas(nullptr, p.get(), pdPrinter);
        canvas.LoadLayoutFromPattern();
        canvas.SetRecordRange("Current");
        canvas.TurnPrinterToSheet();
        canvas.DataCopies = canvas.CellsPerPage();
        ASSERT_EQ(canvas.CellsPerPage(), canvas.LayoutCells());
        {
            TPrinterJob job(*file->Printer());
            ASSERT_TRUE(RunPrint(canvas, job, 1));
        }
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", kDpi, 210, 297, 0));
        const QImage page = TestSupport::RenderPdfPage(pdf, 600, Path(QLatin1String(product->part)));
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.width(), product->sheet.Width / kInch * 600, 4.0);
        EXPECT_NEAR(page.height(), product->sheet.Height / kInch * 600, 4.0);

        const std::vector<QRect> cells = CellRects(*p, 600);
        const TInk ink = InkOf(page, cells);
        EXPECT_EQ(ink.outside, 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            // The box covers the cell but for a millimetre (about 24 pixels) at each edge.
            const double inner = (cells[i].width() - 47.0) * (cells[i].height() - 47.0);
            EXPECT_GT(ink.inCell[i], 0.9 * inner) << "cell " << i + 1;
            EXPECT_LT(ink.inCell[i], 1.1 * inner) << "cell " << i + 1;
        }
    }
}

// The grids of a sheet fill in order, the positions are numbered through the first grid and then
// the second, and a choice of positions reaches into the second grid.
TEST_F(SheetLayoutPrint, SeveralGridsFillInOrderAndPositionsCountAcrossThem) {
    auto p = DesignOn(AddProduct(kTwoGrids));
    const std::vector<QRect> cells = CellRects(*p, kDpi);
    ASSERT_EQ(cells.size(), 11u);
    const struct {
        const char *positions;
        std::vector<int> filled;  // 1-based
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"8-9,11", {8, 9, 11}},
        {"2,10", {2, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.positions);
        TPatternCanvas canvas(nullptr, p.get(), pdPrinter);
        canvas.LoadLayoutFromPattern();
        EXPECT_EQ(canvas.CellsPerPage(), 11);
        canvas.SetRecordRange("Current");
        canvas.SetPositions(c.positions);
        canvas.DataCopies = static_cast<int>(c.filled.size());
        TImagePrintJob pages;
        ASSERT_TRUE(RunPrint(canvas, pages, 1));
        ASSERT_EQ(pages.Pages().size(), 1u);
        const TInk ink = InkOf(pages.Pages()[0], cells);
        EXPECT_EQ(ink.outside, 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            const bool wanted = std::find(c.filled.begin(), c.filled.end(), static_cast<int>(i) + 1) != c.filled.end();
            EXPECT_EQ(ink.inCell[i] > 0, wanted) << "cell " << i + 1;
        }
    }
}

// A cell of a further grid that does not fit on the paper is no position, as a cell of the first.
TEST_F(SheetLayoutPrint, AFurtherGridOffThePaperHasNoPositions) {
    TProduct tall = kTwoGrids;
    tall.grids[1].Top = 280;  // 40 mm cells from 280 mm end past A4's 297 mm
    auto p = DesignOn(AddProduct(tall));
    TPatternCanvas canvas(nullptr, p.get(), pdPrinter);
    canvas.LoadLayoutFromPattern();
    EXPECT_EQ(canvas.LayoutCells(), 11);
    EXPECT_EQ(canvas.CellsPerPage(), 8);
}

// The printer takes the design's sheet before a page is laid out, and its own paper again for a
// design without one, so that a run after a US Letter design prints on A4 as before.
TEST_F(SheetLayoutPrint, APrinterTakesTheDesignsSheetAndItsOwnPaperAfterIt) {
    const std::shared_ptr<TQtPrinterDevice> file = TQtPrinterDevice::PdfFile(Path("sheets.pdf"));
    SetCurrentPrinter(file);
    auto letter = DesignOn(AddProduct(kLetterLabels));
    auto plain = NewPattern("plain.tqp");
    plain->SetSizeType(SizeType("ptA4Portrait") ? SizeType("ptA4Portrait") : SizeType("ptUser"));
    const struct {
        TPattern *design;
        double widthInch, heightInch;
    } cases[] = {{letter.get(), 8.5, 11}, {plain.get(), 210 / kInch, 297 / kInch}, {letter.get(), 8.5, 11}};
    for (const auto &c : cases) {
        TPatternCanvas canvas(nullptr, c.design, pdPrinter);
        canvas.LoadLayoutFromPattern();
        canvas.TurnPrinterToSheet();
        const TPrinterMetrics m = file->Metrics();
        // Whole points of the PDF page: A4 is 595 x 842 pt.
        EXPECT_NEAR(m.PhysicalWidth, c.widthInch * m.LogPixelsX, 4.0);
        EXPECT_NEAR(m.PhysicalHeight, c.heightInch * m.LogPixelsY, 4.0);
    }
}

// A design on a maker's product is written as the user-defined size with the product's first grid
// (what the Windows version prints) and keys naming the product; it is on the product again when
// read where the product is known, and where it is not, it keeps the layout, the sheet, the shape
// and the product's name, and prints the same cells.
TEST_F(SheetLayoutPrint, ADesignOnAProductKeepsItWhereverItIsRead) {
    TPatternSizeType *product = AddProduct(kTwoGrids);
    auto p = DesignOn(product);
    ASSERT_TRUE(p->Save());
    const TIniFile written(p->FileName());
    const auto key = [&](const char *name) { return written.ReadString("Pattern options", name, "<none>"); };
    EXPECT_EQ(key("PatternSizeType"), "ptUser");
    EXPECT_EQ(key("PatternType"), "ptUser");
    EXPECT_EQ(key("UserColumns"), "4");
    EXPECT_EQ(key("UserTop"), "10");
    EXPECT_EQ(key("LabelMaker"), "Acme");
    EXPECT_EQ(key("LabelPart"), "ROUND-11");
    EXPECT_EQ(key("SheetSize"), "A4");
    EXPECT_EQ(key("CellShape"), "round");
    EXPECT_EQ(key("Grids"), "2");
    EXPECT_EQ(key("Grid2Top"), "150");

    auto known = NewPattern("design.tqp");
    known->Load();
    EXPECT_EQ(known->SizeType(), product);

    SizeTypeCatalogue()->Remove(product);
    auto absent = NewPattern("design.tqp");
    absent->Load();
    ASSERT_TRUE(absent->IsUserSize());
    EXPECT_EQ(absent->CellGrids(), kTwoGrids.grids);
    EXPECT_EQ(absent->CellOutline().Shape, TCellShape::Round);
    EXPECT_EQ(absent->SheetSize(), (TSheetSize{"A4", 210, 297}));
    EXPECT_DOUBLE_EQ(absent->GetWidth(), 40);
    TPatternCanvas canvas(nullptr, absent.get(), pdPrinter);
    canvas.LoadLayoutFromPattern();
    EXPECT_EQ(canvas.CellsPerPage(), 11);

    // Saved where the product is not, the file still names it.
    absent->SetChanged(true);
    ASSERT_TRUE(absent->Save());
    const TIniFile again(absent->FileName());
    EXPECT_EQ(again.ReadString("Pattern options", "LabelPart", ""), "ROUND-11");
    EXPECT_EQ(again.ReadString("Pattern options", "Grid2Left", ""), "35");
}

// Damaged layout keys never lay out more cells than a sheet can have.
TEST_F(SheetLayoutPrint, DamagedGridKeysAreBounded) {
    TIniFile file(Path("damaged.tqp"));
    file.WriteString("Pattern options", "PatternSizeType", "ptUser");
    file.WriteString("Pattern options", "Width", "10");
    file.WriteString("Pattern options", "Height", "10");
    file.WriteString("Pattern options", "Grids", "1000000");
    for (int n = 2; n <= 20; ++n) {
        file.WriteString("Pattern options", QStringLiteral("Grid%1Columns").arg(n), "900");
        file.WriteString("Pattern options", QStringLiteral("Grid%1Rows").arg(n), "5");
        file.WriteString("Pattern options", QStringLiteral("Grid%1Left").arg(n), "nan");
    }
    file.WriteString("Pattern options", "SheetWidth", "-5");
    file.WriteString("Pattern options", "SheetHeight", "1e300");
    ASSERT_TRUE(file.Save());
    auto p = NewPattern("damaged.tqp");
    p->Load();
    int cells = 0;
    for (const TCellGrid &g : p->CellGrids()) {
        cells += g.Columns * g.Rows;
        EXPECT_TRUE(std::isfinite(g.Left));
    }
    EXPECT_LE(cells, kMaxSheetCells);
    EXPECT_LE(p->CellGrids().size(), static_cast<size_t>(kMaxSheetGrids));
    EXPECT_FALSE(p->SheetSize().IsSet());
}

// A product whose design is pre-printed on the paper (a diploma, the user's own paper) never
// prints its picture, unless the print asks for a proof on plain paper.
TEST_F(SheetLayoutPrint, APrePrintedDesignGoesOnPaperOnlyAsAProof) {
    TPatternSizeType *diploma = SizeType("ptDiplomaPortrait");
    ASSERT_TRUE(diploma && !diploma->PrintBackground);
    auto p = NewPattern();
    p->SetSizeType(diploma);
    TPatternType *face = nullptr;
    for (const auto &type : diploma->PatternTypes)
        if (!face && !type->IsPlain() && !type->Bitmap.isEmpty()) face = type.get();
    ASSERT_NE(face, nullptr);
    p->SetPatternType(face);
    ASSERT_NE(p->BackgroundPicture(), nullptr);
    for (const bool proof : {false, true}) {
        SCOPED_TRACE(proof ? "proof" : "print");
        TPatternCanvas canvas(nullptr, p.get(), pdPrinter);
        canvas.LoadLayoutFromPattern();
        canvas.SetRecordRange("Current");
        if (proof) canvas.Options |= coProof;
        TImagePrintJob pages;
        ASSERT_TRUE(RunPrint(canvas, pages, 1));
        ASSERT_EQ(pages.Pages().size(), 1u);
        const TInk ink = InkOf(pages.Pages()[0], {});
        EXPECT_EQ(ink.outside > 0, proof);
    }
}

// The editor's guide of a copy follows the cell's shape: rounded corners, a circle, a CD's hole.
TEST(CellGuide, FollowsTheShapeOfTheCell) {
    const TDeviceMapping mapping = TDeviceMapping::Screen(100);
    const double pxPerMm = mapping.ToDevice(axHorizontal, 1.0);
    const int size = static_cast<int>(std::lround(40 * pxPerMm));
    const struct {
        const char *name;
        TCellOutline outline;
        bool cornerDrawn, edgeMiddleDrawn, holeDrawn;
    } cases[] = {
        {"rectangle", {}, true, true, false},
        {"rounded rectangle", {TCellShape::Rectangle, 5, 0}, false, true, false},
        {"round", {TCellShape::Round, 0, 0}, false, true, false},
        {"cd", {TCellShape::Cd, 0, 15}, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(size + 20, size + 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawCopyGuide(painter, QRect(10, 10, size, size), mapping, c.outline);
        }
        const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 230; };
        EXPECT_EQ(dark(10, 10), c.cornerDrawn);
        EXPECT_EQ(dark(10, 10 + size / 2), c.edgeMiddleDrawn);
        // The hole's edge, 7.5 mm from the centre.
        const int holeEdge = 10 + size / 2 - static_cast<int>(std::lround(7.5 * pxPerMm));
        bool hole = false;
        for (int dx = -1; dx <= 1; ++dx) hole = hole || dark(holeEdge + dx, 10 + size / 2);
        EXPECT_EQ(hole, c.holeDrawn);
    }
}

}  // namespace
