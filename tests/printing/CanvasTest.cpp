#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "patterns/ElementDrawing.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"

#include <QImage>
#include <QPainter>

#include <set>

namespace {

// 127 dpi is exactly 5 device pixels per millimetre, as the screen: printer and screen positions
// can be compared pixel for pixel. 4 mm of every edge cannot be printed.
constexpr int kDpi = 127;

class Canvas : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", kDpi, 210, 297, 4));
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    static QImage Blank(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    // The bounding box of the pixels that are not white.
    static QRect InkBox(const QImage &image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        return box;
    }
    static TTextElement *ColouredBox(TPattern &p, float left, float top, float width, float height, uint32_t colour) {
        TTextElement *t = AddText(p, left, top, width, height);
        t->SetText("");
        t->SetTextBColor(colour);
        return t;
    }
};

TEST_F(Canvas, ElementLandsOnItsPixelsAtEveryScale) {
    auto p = NewPattern();
    ColouredBox(*p, 10, 20, 10, 5, 0x0000FF);  // red
    for (int scale : {100, 200}) {
        QImage image = Blank(500, 700);
        QPainter painter(&image);
        TPatternCanvas canvas(&painter, p.get(), pdScreen);
        canvas.SetScale(scale);
        canvas.DrawCopy();
        painter.end();
        const int f = scale / 20;  // pixels per millimetre
        EXPECT_EQ(InkBox(image), QRect(10 * f, 20 * f, 10 * f, 5 * f)) << scale;
        EXPECT_EQ(image.pixel(10 * f, 20 * f), qRgb(255, 0, 0));
    }
}

TEST_F(Canvas, WhiteTextBackgroundFillsNothing) {
    auto p = NewPattern();
    ColouredBox(*p, 10, 20, 10, 5, kWhite);
    QImage image = Blank(300, 400);
    QPainter painter(&image);
    TPatternCanvas canvas(&painter, p.get(), pdScreen);
    canvas.DrawCopy();
    painter.end();
    EXPECT_TRUE(InkBox(image).isEmpty());
}

TEST_F(Canvas, PrinterMarginsAreSubtractedOnThePrinterOnly) {
    auto p = NewPattern();
    ColouredBox(*p, 10, 20, 10, 5, 0xFF0000);
    TImagePrintJob job;
    job.Begin("t");
    TPatternCanvas canvas(&job.Page(), p.get(), pdPrinter);
    canvas.CopyX = 30;
    canvas.CopyY = 40;
    canvas.DrawCopy();
    job.End();
    ASSERT_EQ(job.Pages().size(), 1u);
    EXPECT_EQ(job.Pages()[0].size(), QSize(1010, 1445));  // the printable area
    EXPECT_EQ(InkBox(job.Pages()[0]), QRect((30 + 10 - 4) * 5, (40 + 20 - 4) * 5, 50, 25));

    QImage image = Blank(1050, 1485);
    QPainter painter(&image);
    canvas.Canvas = &painter;
    canvas.Dest = pdScreen;
    canvas.Options = coCenter;  // paper-centre mode changes nothing on a picture
    canvas.DrawCopy();
    painter.end();
    EXPECT_EQ(InkBox(image), QRect((30 + 10) * 5, (40 + 20) * 5, 50, 25));
}

TEST_F(Canvas, PaperCentreShiftsRightOnThePrinter) {
    auto p = NewPattern();  // 40 mm wide
    ColouredBox(*p, 0, 0, 10, 5, 0xFF0000);
    TImagePrintJob job;
    job.Begin("t");
    TPatternCanvas canvas(&job.Page(), p.get(), pdPrinter);
    canvas.Columns = canvas.Rows = 1;
    canvas.Options = coCenter;
    // (210 - 40) / 2 mm = 85 mm to the right of the sheet's corner, 4 mm less on the surface.
    EXPECT_NEAR(canvas.CenterShiftX(), 85 * 5, 1);
    canvas.DrawCopy();
    job.End();
    EXPECT_EQ(InkBox(job.Pages()[0]).left(), (85 - 4) * 5);
}

TEST_F(Canvas, RotatedTextStartsWhereTheTableSays) {
    struct Case {
        int angle;
        int dxFactorW, dyFactorW;  // start point in units of the line's length, per the table
    };
    const QFont font = [] {
        QFont f(TTextElement::DefaultFontName());
        f.setPixelSize(40);
        return f;
    }();
    const QString text = "Rotated";
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text), h = metrics.ascent() + metrics.descent();
    EXPECT_EQ(RotatedTextOrigin(0, w, h), QPoint(0, 0));
    EXPECT_EQ(RotatedTextOrigin(90, w, h), QPoint(0, int(w)));
    EXPECT_EQ(RotatedTextOrigin(180, w, h), QPoint(int(w), int(h)));
    EXPECT_EQ(RotatedTextOrigin(270, w, h), QPoint(int(h), 0));
    EXPECT_EQ(RotatedTextOrigin(-90, w, h), RotatedTextOrigin(270, w, h));
    EXPECT_EQ(RotatedTextOrigin(400, w, h), QPoint(0, 0));

    // Drawn, the rotated line lies below and to the right of the rectangle's corner.
    for (int angle : {90, 180, 270}) {
        QImage image = Blank(600, 600);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawRotatedText(painter, QRect(100, 100, 50, 50), angle, text);
        painter.end();
        const QRect ink = InkBox(image);
        const bool upright = angle == 180;
        EXPECT_GE(ink.left(), 98) << angle;
        EXPECT_GE(ink.top(), 98) << angle;
        EXPECT_LE(ink.right(), 100 + (upright ? w : h) + 2) << angle;
        EXPECT_LE(ink.bottom(), 100 + (upright ? h : w) + 2) << angle;
        EXPECT_GT((upright ? ink.width() : ink.height()), 0.8 * w) << angle;  // one line, not wrapped
    }
}

TEST_F(Canvas, TwelvePointsOnA600DpiPrinterAre100Pixels) {
    SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("600", 600, 210, 297, 0));
    EXPECT_EQ(RoundHalfEven(UnitToDevice(pdPrinter, axVertical, 100, 12, muPoint)), 100);
}

// Counts the connected groups of silver pixels: one per cross or per edge stroke.
int SilverMarks(const QImage &image, std::set<std::pair<int, int>> *seeds = nullptr) {
    const QRgb silver = qRgb(192, 192, 192);
    QImage seen(image.size(), QImage::Format_Mono);
    seen.fill(0);
    int groups = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != silver || seen.pixelIndex(x, y)) continue;
            ++groups;
            if (seeds) seeds->insert({x, y});
            std::vector<QPoint> stack{{x, y}};
            seen.setPixel(x, y, 1);
            while (!stack.empty()) {
                const QPoint pt = stack.back();
                stack.pop_back();
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = pt + d;
                    if (!image.rect().contains(n) || seen.pixelIndex(n) || image.pixel(n) != silver) continue;
                    seen.setPixel(n, 1);
                    stack.push_back(n);
                }
            }
        }
    }
    return groups;
}

// The user's own grid is bounded by what the largest sheet holds of copies a millimetre or more
// across; a damaged count is refused before any cell is laid out.
TEST_F(Canvas, UserGridsBeyondAnySheetAreRefused) {
    struct Case {
        int columns, rows;
        double width, height;
        bool fits;
    } cases[] = {
        {3, 8, 70, 37, true},   {13, 23, 90, 50, true},     {100000, 65536, 70, 37, false},
        {1189, 1, 0, 1, true},  {1190, 1, 0.5, 1, false},  {1, 40, 10, 30, false},
    };
    for (const Case &c : cases) {
        auto p = NewPattern();
        p->SetSizeType(SizeType("ptUser"));
        p->SetWidth(c.width);
        p->SetHeight(c.height);
        p->SetOrientation(c.width > c.height ? orLandscape : orPortrait);
        p->UserColumns = c.columns;
        p->UserRows = c.rows;
        TPatternCanvas canvas(nullptr, p.get(), pdScreen);
        if (c.fits) {
            EXPECT_NO_THROW(canvas.LoadLayoutFromPattern()) << c.columns << " x " << c.rows;
        } else {
            EXPECT_THROW(canvas.LoadLayoutFromPattern(), EInputError) << c.columns << " x " << c.rows;
        }
    }
}

TEST_F(Canvas, CropMarksOfBothKindsSitOnTheGrid) {
    auto p = NewPattern();
    p->SetSizeType(SizeType("ptBusinessCards"));  // 85 x 55, 2 x 5, left 20, top 11
    p->SetOrientation(orLandscape);
    QImage image = Blank(1050, 1485);
    QPainter painter(&image);
    TPatternCanvas canvas(&painter, p.get(), pdScreen);
    canvas.LoadLayoutFromPattern();
    ASSERT_EQ(canvas.Columns, 2);
    ASSERT_EQ(canvas.Rows, 5);
    canvas.DrawCropMarks(true);
    painter.end();
    EXPECT_EQ(SilverMarks(image), 3 * 6);
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 2; ++c) {
            const QPoint grid((20 + 85 * c) * 5, (11 + 55 * r) * 5);
            EXPECT_EQ(image.pixel(grid), qRgb(192, 192, 192)) << r << "," << c;
            EXPECT_EQ(image.pixel(grid + QPoint(2 * 5 - 1, 0)), qRgb(192, 192, 192));  // 2 mm arm
            EXPECT_EQ(image.pixel(grid + QPoint(2 * 5, 0)), qRgb(255, 255, 255));      // end not painted
        }

    QImage edges = Blank(1050, 1485);
    QPainter edgePainter(&edges);
    canvas.Canvas = &edgePainter;
    canvas.DrawCropMarks(false);
    edgePainter.end();
    EXPECT_EQ(SilverMarks(edges), 6 + 6 + 3 + 3);
    // Above the grid: from the top edge 4 mm down; below it: 3 mm past the last line, 4 mm long.
    EXPECT_EQ(edges.pixel(20 * 5, 0), qRgb(192, 192, 192));
    EXPECT_EQ(edges.pixel(20 * 5, 4 * 5), qRgb(255, 255, 255));
    const int bottom = (11 + 5 * 55) * 5;
    EXPECT_EQ(edges.pixel(105 * 5, bottom + 3 * 5), qRgb(192, 192, 192));
    EXPECT_EQ(edges.pixel(105 * 5, bottom + 3 * 5 - 1), qRgb(255, 255, 255));
    // No mark at an inner grid point.
    EXPECT_EQ(edges.pixel(105 * 5, (11 + 55) * 5), qRgb(255, 255, 255));
}

TEST_F(Canvas, FrameIsAnOutlineAndBackgroundsAreDrawnWhenPrinted) {
    auto p = NewPattern();
    p->SetSizeType(SizeType("ptLabel70x37"));
    p->SetPatternType(p->SizeType()->FindPatternType("ptLabelFrame"));
    ASSERT_TRUE(p->SizeType()->PrintBackground);
    p->SetOrientation(orLandscape);
    QImage image = Blank(400, 300);
    QPainter painter(&image);
    TPatternCanvas canvas(&painter, p.get(), pdScreen);
    canvas.LoadBackground();
    ASSERT_NE(canvas.Background, nullptr);
    canvas.Options = coFrame;
    canvas.DrawCopy();
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(349, 184), qRgb(0, 0, 0));  // 70 x 37 mm: the last pixel inside
    EXPECT_EQ(image.pixel(350, 100), qRgb(255, 255, 255));
    EXPECT_FALSE(InkBox(image.copy(2, 2, 340, 180)).isEmpty());  // the design shows inside the frame
}

}  // namespace
