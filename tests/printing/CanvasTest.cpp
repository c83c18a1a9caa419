#include "PatternFixture.h"
#include "patterns/ElementDrawing.h"
#include "platform/PrinterDevice.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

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
    // The bands of rows with ink, each parted from the next by a row without: the lines of a text
    // in capitals.
    static int InkLines(const QImage &image) {
        int lines = 0;
        bool inLine = false;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x) ink = image.pixel(x, y) != qRgb(255, 255, 255);
            if (ink && !inLine) ++lines;
            inLine = ink;
        }
        return lines;
    }
    static QImage PrintedCopy(TPattern &p, int w = 200, int h = 300) {
        QImage image = Blank(w, h);
        QPainter painter(&image);
        TPatternCanvas canvas(&painter, &p, pdScreen);
        canvas.DrawCopy();
        painter.end();
        return image;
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
        {3, 8, 70, 37, true},  {13, 23, 90, 50, true},   {100000, 65536, 70, 37, false},
        {1189, 1, 0, 1, true}, {1190, 1, 0.5, 1, false}, {1, 40, 10, 30, false},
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
    // The cards touch: of each cross only the arms outside the grid are left, one stroke for each
    // grid line on each side.
    EXPECT_EQ(SilverMarks(image), 3 + 3 + 6 + 6);
    const QRgb silver = qRgb(192, 192, 192), white = qRgb(255, 255, 255);
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 2; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            const QPoint grid((20 + 85 * c) * 5, (11 + 55 * r) * 5);
            // 2 mm arms, drawn where they lie beside the grid.
            const auto arm = [&](QPoint step, bool drawn) {
                EXPECT_EQ(image.pixel(grid + step), drawn ? silver : white) << step.x() << "," << step.y();
                EXPECT_EQ(image.pixel(grid + step * 9), drawn ? silver : white) << step.x() << "," << step.y();
                EXPECT_EQ(image.pixel(grid + step * 11), white);
            };
            arm({-1, 0}, c == 0);
            arm({1, 0}, c == 2);
            arm({0, -1}, r == 0);
            arm({0, 1}, r == 5);
            EXPECT_EQ(image.pixel(grid), white);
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

// The crosses mark the corners of the cells without reaching into any: on cards that touch, on
// cells with gaps between them (where a cross shows whole in the gap), and on the printer with its
// margins and the paper centred.
TEST_F(Canvas, CrossesStayOutsideTheCellsTheyMark) {
    struct Case {
        const char *name;
        double spaceX, spaceY;
        TPrintDest dest;
        uint8_t options;
        bool armInGapAcross, armInGapDown;  // of the cross at an inner corner
    } cases[] = {
        {"cells that touch", 0, 0, pdScreen, 0, false, false},
        {"gaps of 6 mm", 6, 6, pdScreen, 0, true, true},
        {"gaps across only", 5, 0, pdScreen, 0, true, false},
        {"on the printer, centred", 6, 6, pdPrinter, coCenter, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewPattern();
        p->SetSizeType(SizeType("ptUser"));
        p->SetWidth(50.3);
        p->SetHeight(30.7);
        p->UserColumns = 3;
        p->UserRows = 4;
        p->UserLeft = 12.1;
        p->UserTop = 9.9;
        p->UserSpaceX = c.spaceX;
        p->UserSpaceY = c.spaceY;
        QImage image = Blank(1050, 1485);
        QPainter painter(&image);
        TPatternCanvas canvas(&painter, p.get(), c.dest);
        canvas.LoadLayoutFromPattern();
        canvas.Options = c.options;
        canvas.DrawCropMarks(true);
        painter.end();
        ASSERT_GT(SilverMarks(image), 0);
        // Each cell as the copies are drawn: its corner from the mapping, its far edges rounded.
        const TDeviceMapping m = DeviceMapping(c.dest, 100);
        const double shift = canvas.MarkShiftX();
        int insideCells = 0;
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 3; ++col) {
                const QPointF at = canvas.CellOrigin(r, col);
                const int x1 = RoundHalfEven(m.ToDevice(axHorizontal, at.x()) - m.Margin.x() + shift);
                const int y1 = RoundHalfEven(m.ToDevice(axVertical, at.y()) - m.Margin.y());
                const int x2 = RoundHalfEven(m.ToDevice(axHorizontal, at.x() + p->GetWidth()) - m.Margin.x() + shift);
                const int y2 = RoundHalfEven(m.ToDevice(axVertical, at.y() + p->GetHeight()) - m.Margin.y());
                for (int y = y1; y < y2; ++y)
                    for (int x = x1; x < x2; ++x) insideCells += image.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(insideCells, 0);
        // The cross at an inner cell's top left corner keeps the arms that lie in a gap: left of
        // it in the gap between the columns, above it in the gap between the rows.
        const QPointF corner = canvas.CellOrigin(1, 1);
        const QPoint centre(RoundHalfEven(m.ToDevice(axHorizontal, corner.x()) - m.Margin.x() + shift),
                            RoundHalfEven(m.ToDevice(axVertical, corner.y()) - m.Margin.y()));
        EXPECT_EQ(image.pixel(centre - QPoint(3, 0)) != qRgb(255, 255, 255), c.armInGapAcross);
        EXPECT_EQ(image.pixel(centre - QPoint(0, 3)) != qRgb(255, 255, 255), c.armInGapDown);
    }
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

// A label without a pre-printed picture shows its outline and safe margin in the previews (canvases
// that ask for screen guides), never in a printer's pages or a PDF file, even when the print
// dialog's canvas, which asks for them, runs the job; a label with a picture shows none anywhere.
TEST_F(Canvas, GuidesOfPlainCopiesAreForTheScreenOnly) {
    const bool poppler = QProcess::execute("pdftoppm", {"-v"}) >= 0;
    for (const char *type : {"ptLabelPlain", "ptLabelAddress"}) {
        SCOPED_TRACE(type);
        const bool plain = QLatin1String(type) == QLatin1String("ptLabelPlain");
        auto p = NewPattern();
        p->SetSizeType(SizeType("ptLabel63x38"));
        p->SetPatternType(p->SizeType()->FindPatternType(type));
        ASSERT_EQ(p->BackgroundPicture() == nullptr, plain);
        AddText(*p)->SetText("");  // a record to print, with nothing to show
        const auto onScreen = [&](bool guides) {
            QImage image = Blank(500, 400);
            QPainter painter(&image);
            TPatternCanvas canvas(&painter, p.get(), pdScreen);
            canvas.ScreenGuides = guides;
            canvas.LoadBackground();
            canvas.CopyX = 10;
            canvas.CopyY = 20;
            canvas.DrawCopy();
            return image;
        };
        const QImage guided = onScreen(true), bare = onScreen(false);
        // The left edge of the 63.5 x 38.1 mm copy at (10, 20) mm and the safe margin 1.5 mm in.
        const int x = 10 * 5, y = 20 * 5 + 38 * 5 / 2, inset = 8;
        if (plain) {
            EXPECT_EQ(guided.pixel(x, y), qRgb(150, 150, 150));
            EXPECT_EQ(guided.pixel(x - 1, y), qRgb(255, 255, 255));
            EXPECT_EQ(bare.pixel(x, y), qRgb(255, 255, 255));
            bool dashed = false;
            for (int dy = 0; dy < 20; ++dy) dashed |= guided.pixel(x + inset, y + dy) == qRgb(195, 195, 195);
            EXPECT_TRUE(dashed);
        } else {
            EXPECT_EQ(guided, bare);
        }

        // The print dialog's canvas, with its guides asked for, runs a job of a sheet of these.
        TPatternCanvas canvas(nullptr, p.get(), pdScreen);
        canvas.ScreenGuides = true;
        canvas.LoadLayoutFromPattern();
        canvas.SetRecordRange("All");
        TImagePrintJob pages;
        RunPrint(canvas, pages, 1);
        ASSERT_EQ(pages.Pages().size(), 1u);
        if (plain) EXPECT_TRUE(InkBox(pages.Pages()[0]).isEmpty());

        if (!poppler) continue;
        const QString pdf = Path("labels.pdf");
        const std::shared_ptr<TQtPrinterDevice> file = TQtPrinterDevice::PdfFile(pdf);
        SetCurrentPrinter(file);
        {
            TPrinterJob job(*file->Printer());
            RunPrint(canvas, job, 1);
        }
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", kDpi, 210, 297, 4));
        ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "127", "-singlefile", "-png", pdf, Path("labels")}), 0);
        const QImage printed(Path("labels.png"));
        ASSERT_FALSE(printed.isNull());
        if (plain) EXPECT_TRUE(InkBox(printed.convertToFormat(QImage::Format_RGB32)).isEmpty());
    }
}

// Every layout with a text of one line, one of three lines and one that wraps, in both ways of
// placing texts: by layout, and as the Windows version did (centred and bottom texts one line at
// the top). The box is 36 by 40 mm, (10, 50) to (190, 250) in pixels.
TEST_F(Canvas, TextsSitInTheirBoxesAsTheDesignPlacesThem) {
    enum Where { AtTop, InMiddle, AtBottom };
    const char *one = "ONE", *three = "ONE\r\nTWO\r\nTHREE", *wraps = "ONE TWO THREE FOUR FIVE";
    struct Case {
        bool byLayout;
        TTextLayout layout;
        TTextAlignment alignment;
        const char *text;
        int lines;
        Where where;
    } cases[] = {
        {true, tlTop, taLeftJustify, one, 1, AtTop},          {true, tlTop, taCenter, three, 3, AtTop},
        {true, tlCenter, taCenter, one, 1, InMiddle},         {true, tlCenter, taLeftJustify, three, 3, InMiddle},
        {true, tlCenter, taRightJustify, wraps, 2, InMiddle}, {true, tlBottom, taRightJustify, one, 1, AtBottom},
        {true, tlBottom, taLeftJustify, three, 3, AtBottom},  {true, tlBottom, taCenter, wraps, 2, AtBottom},
        {false, tlTop, taLeftJustify, one, 1, AtTop},         {false, tlTop, taCenter, three, 3, AtTop},
        {false, tlTop, taRightJustify, wraps, 2, AtTop},      {false, tlCenter, taCenter, one, 1, AtTop},
        {false, tlCenter, taLeftJustify, three, 1, AtTop},    {false, tlBottom, taRightJustify, one, 1, AtTop},
        {false, tlBottom, taLeftJustify, three, 1, AtTop},
    };
    const QRect box(10, 50, 180, 200);
    for (const Case &c : cases) {
        const std::string name = std::string(c.byLayout ? "by layout, " : "Windows, ") + "layout " +
                                 std::to_string(c.layout) + ", " + QString(c.text).replace("\r\n", "|").toStdString();
        auto p = NewPattern();  // 40 x 60 mm
        p->SetPlacesTextByLayout(c.byLayout);
        TTextElement *t = AddText(*p, 2, 10, 36, 40);
        t->SetFontSize(10);  // 18 pixels; lines some 20 pixels apart
        t->SetText(c.text);
        t->SetLayout(c.layout);
        t->SetAlignment(c.alignment);
        const QImage image = PrintedCopy(*p);
        const QRect ink = InkBox(image);
        ASSERT_TRUE(box.contains(ink)) << name;
        EXPECT_EQ(InkLines(image), c.lines) << name;
        // From the box's edge to the ink: the room above capitals, or the room for descenders.
        const int above = ink.top() - box.top(), below = box.bottom() - ink.bottom();
        switch (c.where) {
        case AtTop: EXPECT_LE(above, 6) << name; break;
        case AtBottom: EXPECT_LE(below, 6) << name; break;
        case InMiddle:
            EXPECT_GT(above, 30) << name;
            EXPECT_NEAR(above, below, 4) << name;
            break;
        }
        // The horizontal alignment is the same in both placements.
        const int left = ink.left() - box.left(), right = box.right() - ink.right();
        if (c.alignment == taLeftJustify) EXPECT_LE(left, 3) << name;
        if (c.alignment == taRightJustify) EXPECT_LE(right, 3) << name;
        if (c.alignment == taCenter) EXPECT_NEAR(left, right, 3) << name;
    }
}

// Rotated texts are one line from the box's corner in both placements.
TEST_F(Canvas, RotatedTextsIgnoreThePlacement) {
    auto p = NewPattern();
    TTextElement *t = AddText(*p, 2, 10, 36, 40);
    t->SetText("ONE\r\nTWO");
    t->SetAngle(90);
    t->SetLayout(tlBottom);
    const QImage byLayout = PrintedCopy(*p);
    p->SetPlacesTextByLayout(false);
    EXPECT_TRUE(PrintedCopy(*p) == byLayout);
    EXPECT_FALSE(InkBox(byLayout).isEmpty());
}

// A design of the Windows version has no placement key: it prints as it did before placing by
// layout existed, pixel for pixel, whatever its layouts, until its owner turns placing by layout on.
TEST_F(Canvas, DesignsWithoutThePlacementKeyPrintAsBefore) {
    QByteArray design = "[Pattern options]\r\nWidth=40\r\nHeight=60\r\n";
    const char *layouts[] = {"Top", "Center", "Bottom"}, *alignments[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i)
        design +=
            QByteArray("[PatternElement_T") + layouts[i] + "]\r\nLeft=2\r\nTop=" + QByteArray::number(1 + 20 * i) +
            "\r\nWidth=36\r\nHeight=18\r\nClassType=TTextElement\r\nText=ANNA#NEWLINE#MAIN STREET 1#NEWLINE#LONDON"
            "\r\nFontSize=10\r\nAlignment=" +
            alignments[i] + "\r\nLayout=" + layouts[i] + "\r\n";
    TestSupport::WriteFile(Path("windows.tqp"), design);
    TPattern p(Path("windows.tqp"));
    p.Load();
    ASSERT_EQ(p.Elements().size(), 3u);
    EXPECT_FALSE(p.PlacesTextByLayout());
    const QImage printed = PrintedCopy(p);

    // What the formatted text output gives: word-wrapped at the top for the top layout, one line
    // at the top for the others.
    QImage before = Blank(200, 300);
    QPainter painter(&before);
    const TDeviceMapping screen = TDeviceMapping::Screen(100);
    for (const TElement *e : p.Elements()) {
        const auto *t = static_cast<const TTextElement *>(e);
        painter.setFont(ElementFont(*t, RoundHalfEven(screen.ToDevice(axVertical, t->FontSize(), muPoint))));
        painter.setPen(Qt::black);
        const QRect rect = t->GetDeviceRect(screen, QPointF(0, 0));
        DrawFormattedText(painter, rect, t->Text(), t->Alignment(), tlTop, t->Layout() != tlTop);
        EXPECT_EQ(InkLines(before.copy(rect)), t->Layout() == tlTop ? 3 : 1) << t->Name().toStdString();
    }
    painter.end();
    EXPECT_TRUE(printed == before);

    p.SetPlacesTextByLayout(true);
    EXPECT_FALSE(PrintedCopy(p) == before);
}

}  // namespace
