#include "PatternFixture.h"
#include "platform/PrinterDevice.h"
#include "printing/BatchJob.h"
#include "printing/Calibration.h"
#include "printing/CalibrationSheet.h"
#include "printing/PatternCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"
#include "settings/PrinterCalibration.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A printer of 600 dots per inch that cannot reach 3 mm of any edge.
constexpr int kDpi = 600;
constexpr double kMarginMm = 3;
constexpr double kDotsPerMm = kDpi / 25.4;
const int kMarginDots = static_cast<int>(std::lround(kMarginMm * kDotsPerMm));
const QRgb kRed = qRgb(255, 0, 0);

// The pixel a position on the paper lands on, rounded as every edge is.
int Dot(double mm) { return RoundHalfEven(mm * kDotsPerMm); }

class Calibration : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        UsePaper(120, 80);
    }
    void TearDown() override {
        SetCurrentPrinter(nullptr);
        PatternFixture::TearDown();
    }
    static void UsePaper(double width, double height) {
        SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("600 dpi", kDpi, width, height, kMarginMm));
    }
    // Page 1 of a print run of the design, every cell filled with the current record and cross crop
    // marks where the product has them, as the printer receives it.
    QImage Printed(TPattern &p, const TCalibration &calibration, uint8_t options = 0, const QString &cells = {}) {
        TImagePrintJob job;
        TPatternCanvas canvas(nullptr, &p, pdScreen);
        canvas.LoadLayoutFromPattern();
        canvas.CropMarks = cmCross;
        canvas.Options = options;
        canvas.SetRecordRange("Current");
        canvas.SetPositions(cells);
        canvas.DataCopies = canvas.CellsPerPage();
        canvas.Calibration = calibration;
        EXPECT_TRUE(RunPrint(canvas, job, p.CurrentDataSet().RecNo()));
        return job.Pages().at(0);
    }
    // A design of the user's own size with one red box.
    std::unique_ptr<TPattern> BoxDesign(double width, double height, QRectF box) {
        auto p = NewPattern();
        p->SetSizeType(SizeType("ptUser"));
        p->SetWidth(width);
        p->SetHeight(height);
        p->SetOrientation(width > height ? orLandscape : orPortrait);
        p->UserColumns = p->UserRows = 1;
        p->UserLeft = p->UserTop = 0;
        RedBox(*p, box);
        return p;
    }
    static void RedBox(TPattern &p, QRectF box) {
        TTextElement *t = AddText(p, box.left(), box.top(), box.width(), box.height());
        t->SetText("");
        t->SetTextBColor(0x0000FF);
    }
    static QRect RedBoxOn(const QImage &image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == kRed) box |= QRect(x, y, 1, 1);
        }
        return box;
    }
};

// A printer that feeds its paper upright (210 x 297 mm) and prints a page across it turned a
// quarter anticlockwise, as a queue prints a landscape page: the page is 297 x 210 mm, its top along
// the paper's left edge.
class TTurnedPagePrinter : public TFixedPrinterDevice {
public:
    TTurnedPagePrinter() : TFixedPrinterDevice("upright paper", kDpi, 297, 210, kMarginMm) {}
    bool PageTurnedOnPaper() const override { return true; }
};

int CountOf(const QImage &image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        n += static_cast<int>(std::count(row, row + image.width(), colour));
    }
    return n;
}

}  // namespace

// 1.5 mm are 35.43 dots at 600 dpi and -0.8 mm are -18.90: everything lands 35 dots right and 19 up.
TEST_F(Calibration, AnOffsetMovesElementsCropMarksAndBackgroundsByTheSameWholeDots) {
    const TCalibration offset{1.5, -0.8, 0, 0};
    const QPoint by(35, -19);
    ASSERT_EQ(offset.Shift(DeviceMapping(pdPrinter, 100)), by);

    auto cards = NewPattern("cards.tqp");  // crop marks, no background
    cards->SetSizeType(SizeType("ptBusinessCards"));
    cards->SetOrientation(orLandscape);
    RedBox(*cards, {5.3, 4.7, 20.2, 6.1});
    // A background, no crop marks: the first label alone, so that no background is cut off by the
    // page's edge, where the picture's scaling would start elsewhere.
    auto labels = NewPattern("labels.tqp");
    labels->SetSizeType(SizeType("ptLabel63x38"));
    labels->SetPatternType(labels->SizeType()->FindPatternType("ptLabelAddress"));
    labels->SetOrientation(orLandscape);
    RedBox(*labels, {10.05, 12.35, 7.7, 3.3});
    for (TPattern *p : {cards.get(), labels.get()}) {
        const bool marks = p == cards.get();
        const QImage plain = Printed(*p, {}, 0, marks ? "" : "1");
        const QImage moved = Printed(*p, offset, 0, marks ? "" : "1");
        // What is compared holds the element and either the crop marks or the background.
        ASSERT_GT(CountOf(plain, kRed), 0);
        const int blank = CountOf(plain, qRgb(255, 255, 255)) + CountOf(plain, kRed);
        // The arms of the crosses beside the cards on the paper (four one-dot lines 2 mm long, the
        // arms outside the cells), or the label's airmail stripes.
        EXPECT_GT(marks ? CountOf(plain, qRgb(192, 192, 192)) : plain.width() * plain.height() - blank,
                  marks ? 4 * 45 : 100000);
        EXPECT_TRUE(TestSupport::IsMovedBy(plain, moved, by)) << p->FileName().toStdString();
    }
}

// What lies at 200 mm from the paper's edge lands at 201 mm with +0.5 %, before any offset; a
// centred sheet is centred first and then calibrated like any other; crop marks stretch as well.
TEST_F(Calibration, ScaleStretchesFromThePaperCornerUnderTheOffsetAndTheCentring) {
    struct Case {
        const char *name;
        QSizeF paper;
        QRectF box;  // on the design, which lies at the paper's corner unless centred
        TCalibration calibration;
        bool centred;
        QPointF landsAt;  // mm from the paper's corner
    } cases[] = {
        {"across", {215, 20}, {200, 5, 3, 3}, {0, 0, 0.5, 0}, false, {201, 5}},
        {"down", {20, 215}, {5, 200, 3, 3}, {0, 0, 0, 0.5}, false, {5, 201}},
        {"shrunk", {215, 20}, {200, 5, 3, 3}, {0, 0, -0.5, 0}, false, {199, 5}},
        {"both at once", {215, 20}, {200, 5, 3, 3}, {1.5, -0.8, 0.5, 0}, false, {202.5, 4.2}},
        // A design 40 mm wide on 120 mm is centred 40 mm in; 40 mm stretched by 0.5 % is 40.2.
        {"centred", {120, 20}, {0, 5, 3, 3}, {1.5, -0.8, 0.5, 0}, true, {40.2 + 1.5, 4.2}},
    };
    for (const Case &c : cases) {
        UsePaper(c.paper.width(), c.paper.height());
        const double width = c.centred ? 40 : c.paper.width(), height = c.paper.height();
        auto p = BoxDesign(width, height, c.box);
        const QRect plain = RedBoxOn(Printed(*p, {}, c.centred ? coCenter : 0));
        const QRect box = RedBoxOn(Printed(*p, c.calibration, c.centred ? coCenter : 0));
        const QPoint shift = c.calibration.Shift(DeviceMapping(pdPrinter, 100));
        // The offset in whole dots after the stretch, which is rounded at each edge.
        const QPointF stretched = c.landsAt - QPointF(c.calibration.OffsetX, c.calibration.OffsetY);
        EXPECT_EQ(box.topLeft(),
                  QPoint(Dot(stretched.x()), Dot(stretched.y())) + shift - QPoint(kMarginDots, kMarginDots))
            << c.name;
        EXPECT_NEAR(box.width(), plain.width() * (1 + c.calibration.ScaleX / 100), 1) << c.name;
        EXPECT_NEAR(box.height(), plain.height() * (1 + c.calibration.ScaleY / 100), 1) << c.name;
    }
    // The mark at 200 mm moves by a millimetre's dots, give or take the rounding of each.
    UsePaper(215, 20);
    auto p = BoxDesign(215, 20, {200, 5, 3, 3});
    const int moved = RedBoxOn(Printed(*p, {0, 0, 0.5, 0})).left() - RedBoxOn(Printed(*p, {})).left();
    EXPECT_NEAR(moved, kDotsPerMm, 1);

    // The crop marks stretch with the copies: the cross of the business cards' right edge, at
    // 190 mm across and 11 mm down, lands at 190.95 mm.
    auto cards = NewPattern("cards.tqp");
    cards->SetSizeType(SizeType("ptBusinessCards"));
    cards->SetOrientation(orLandscape);
    const QImage page = Printed(*cards, {0, 0, 0.5, 0});
    // A millimetre above the cross's centre only its vertical arm is drawn.
    const auto *row = reinterpret_cast<const QRgb *>(page.constScanLine(Dot(10) - kMarginDots));
    std::vector<int> arms;
    for (int x = 0; x < page.width(); ++x)
        if (row[x] == qRgb(192, 192, 192)) arms.push_back(x);
    EXPECT_EQ(arms, (std::vector<int>{Dot(20 * 1.005) - kMarginDots, Dot(105 * 1.005) - kMarginDots,
                                      Dot(190 * 1.005) - kMarginDots}));
}

// The calibration is measured on the upright sheet: on a page turned across the paper it still
// moves and stretches along the paper's own edges, from the paper's corner.
TEST_F(Calibration, APageAcrossUprightPaperIsCorrectedAlongThePaper) {
    SetCurrentPrinter(std::make_shared<TTurnedPagePrinter>());
    auto p = BoxDesign(297, 210, {200, 60, 4, 3});
    // Where the box lies on the paper, in millimetres from its corner: across the paper is down
    // the page, and down the paper runs from the page's right edge leftwards.
    const auto onPaper = [](const QImage &page) {
        const QRect box = RedBoxOn(page);
        const double right = (box.right() + 1 + kMarginDots) / kDotsPerMm, top = (box.top() + kMarginDots) / kDotsPerMm;
        return QPointF(top, 297 - right);
    };
    const QPointF plain = onPaper(Printed(*p, {}));
    ASSERT_NEAR(plain.x(), 60, 0.1);
    ASSERT_NEAR(plain.y(), 297 - 204, 0.1);
    struct Case {
        const char *name;
        TCalibration calibration;
        QPointF landsAt;
    } cases[] = {
        {"2 mm right, 1 mm down", {2, 1, 0, 0}, plain + QPointF(2, 1)},
        {"1.5 mm left, 0.8 mm up", {-1.5, -0.8, 0, 0}, plain + QPointF(-1.5, -0.8)},
        {"0.5 % wider", {0, 0, 0.5, 0}, QPointF(plain.x() * 1.005, plain.y())},
        {"2 % longer", {0, 0, 0, 2}, QPointF(plain.x(), plain.y() * 1.02)},
        {"all at once", {1.5, -0.8, -1, 2.5}, QPointF(plain.x() * 0.99 + 1.5, plain.y() * 1.025 - 0.8)},
    };
    for (const Case &c : cases) {
        const QPointF at = onPaper(Printed(*p, c.calibration));
        EXPECT_NEAR(at.x(), c.landsAt.x(), 0.1) << c.name;
        EXPECT_NEAR(at.y(), c.landsAt.y(), 0.1) << c.name;
    }
}

TEST_F(Calibration, EachPrinterKeepsItsOwnAndPdfFilesOnlyWhenAsked) {
    const TCalibration office{1.5, -0.8, 0.3, 0}, lab{-2, 0.5, 0, -0.12}, file{0.7, 0.7, 0, 0};
    SaveCalibration("Office", office);
    SaveCalibration("Lab/2", lab);         // a name that would divide a settings section
    SaveCalibration("PDF", {3, 3, 0, 0});  // a queue named as the PDF printer calls itself
    SaveCalibration(QString(), file);
    EXPECT_EQ(StoredCalibration("Office"), office);
    EXPECT_EQ(StoredCalibration("Lab/2"), lab);
    EXPECT_TRUE(StoredCalibration("Lab").IsNone());
    EXPECT_TRUE(StoredCalibration("Lab\\2").IsNone());
    EXPECT_TRUE(StoredCalibration("Warehouse").IsNone());
    EXPECT_EQ(CalibrationFor(TFixedPrinterDevice("Office", 600, 210, 297, 0)), office);
    EXPECT_EQ(CalibrationFor(TFixedPrinterDevice("Lab/2", 600, 210, 297, 0)), lab);

    const std::unique_ptr<TQtPrinterDevice> pdf = TQtPrinterDevice::PdfFile(Path("out.pdf"));
    EXPECT_TRUE(CalibrationFor(*pdf).IsNone());
    SetCalibratePdfFiles(true);
    EXPECT_EQ(CalibrationFor(*pdf), file);
    SetCalibratePdfFiles(false);
    EXPECT_TRUE(CalibrationFor(*pdf).IsNone());
}

TEST_F(Calibration, StoredValuesAreHeldToTheirRangesAndSteps) {
    struct Case {
        const char *stored;
        TCalibration read;
    } cases[] = {
        {"1.5 -0.8 0.5 0", {1.5, -0.8, 0.5, 0}},
        {"25 -30 4 -3.5", {20, -20, 3, -3}},
        {"1.54 0.06 0.123 0", {1.5, 0.1, 0.12, 0}},
        {"1,5 0 0 0", {}},
        {"1.5 0 0", {}},
        {"nan inf 0 0", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SettingsStore::WriteString("Calibration", "Queue Office", c.stored);
        EXPECT_EQ(StoredCalibration("Office"), c.read) << c.stored;
    }
}

// What the user measured on a sheet printed with `used` gives the calibration that undoes it.
TEST_F(Calibration, AMeasuredSheetGivesTheCorrection) {
    const QPointF a(20, 20), b(190, 277);
    struct Case {
        const char *name;
        TCalibration used;
        QPointF foundA, foundB;
        std::optional<TCalibration> corrected;
    } cases[] = {
        {"exact", {}, a, b, TCalibration{}},
        {"fed 1.5 right, 0.8 up", {}, a + QPointF(1.5, -0.8), b + QPointF(1.5, -0.8), TCalibration{-1.5, 0.8, 0, 0}},
        {"0.5 % larger", {}, a * 1.005, b * 1.005, TCalibration{0, 0, -0.5, -0.5}},
        {"right once corrected", {-1.5, 0.8, 0.3, 0}, a, b, TCalibration{-1.5, 0.8, 0.3, 0}},
        {"half corrected", {-1, 0, 0, 0}, a + QPointF(0.5, 0), b + QPointF(0.5, 0), TCalibration{-1.5, 0, 0, 0}},
        {"crosses swapped", {}, b, a, std::nullopt},
        {"beyond 20 mm", {}, a + QPointF(25, 0), b + QPointF(25, 0), std::nullopt},
        {"beyond 3 %", {}, a * 1.05, b * 1.05, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CorrectedCalibration(c.used, a, b, c.foundA, c.foundB), c.corrected) << c.name;
}

// The sheet, printed to a PDF file and rendered at 10 dots a millimetre: every cross lies where
// its numbers say, and so does every millimetre tick beside it; with an offset all of it moves.
TEST_F(Calibration, TheSheetHasItsMarksWhereItsScalesSay) {
    if (QProcess::execute("pdftoppm", {"-v"}) < 0 || QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "poppler's tools are not installed";
    for (const QPointF offset : {QPointF(0, 0), QPointF(1.5, -0.8)}) {
        TBatchJob job;
        job.calibrationSheet = true;
        job.output = Path("sheet.pdf");
        job.offset = offset;
        QString errors;
        ASSERT_EQ(RunBatchJob(job, &errors), beDone) << errors.toStdString();
        ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "254", "-gray", "-singlefile", job.output, Path("sheet")}), 0);
        QImage page(Path("sheet.pgm"));
        ASSERT_EQ(page.width(), 2100);  // A4: 210 by 297 mm, give or take a rounded dot
        ASSERT_NEAR(page.height(), 2970, 1);
        const auto dark = [&](double xMm, double yMm) {
            const QPoint at(RoundHalfEven((xMm + offset.x()) * 10), RoundHalfEven((yMm + offset.y()) * 10));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (qGray(page.pixel(at + QPoint(dx, dy))) < 128) return true;
            return false;
        };
        const std::vector<QPoint> crosses = CalibrationCrosses({210, 297});
        ASSERT_EQ(crosses, (std::vector<QPoint>{{20, 20}, {190, 20}, {20, 275}, {190, 275}, {105, 145}}));
        for (const QPoint cross : crosses) {
            const double side = cross.y() > 145 ? -1 : 1, across = cross.x() > 105 ? -1 : 1;
            for (int d = -kCalibrationScaleMm; d <= kCalibrationScaleMm; ++d) {
                // The arms, and a millimetre's tick at each millimetre: ink on it, none between.
                EXPECT_TRUE(dark(cross.x() + d, cross.y())) << cross.x() << "," << cross.y() << " " << d;
                EXPECT_TRUE(dark(cross.x(), cross.y() + d));
                EXPECT_TRUE(dark(cross.x() + d, cross.y() + side));
                EXPECT_TRUE(dark(cross.x() + across, cross.y() + d));
                // Beside the cross the ticks of the other scale stand in between.
                if (d < kCalibrationScaleMm && std::abs(d + 0.5) > 2) {
                    EXPECT_FALSE(dark(cross.x() + d + 0.5, cross.y() + side)) << cross.x() << " " << d;
                    EXPECT_FALSE(dark(cross.x() + across, cross.y() + d + 0.5)) << cross.y() << " " << d;
                }
            }
        }
        // The numbers stand at the millimetres they name: the horizontal ones over their ticks.
        QProcess text;
        text.start("pdftotext", {"-bbox", job.output, "-"});
        ASSERT_TRUE(text.waitForFinished());
        const QString html = QString::fromUtf8(text.readAllStandardOutput());
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\d+)</word>)re");
        int placed = 0;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const double x = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * 25.4 / 72 - offset.x();
            const double y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 * 25.4 / 72 - offset.y();
            const int n = m.captured(5).toInt();
            for (const QPoint cross : crosses) {
                if (std::abs(y - cross.y()) < 9 && std::abs(y - cross.y()) > 6 && std::abs(x - cross.x()) <= 11) {
                    EXPECT_NEAR(x, n, 0.3) << "horizontal " << n;
                    ++placed;
                } else if (std::abs(x - cross.x()) < 9 && std::abs(x - cross.x()) > 3 &&
                           std::abs(y - cross.y()) <= 11) {
                    EXPECT_NEAR(y, n, 0.3) << "vertical " << n;
                    ++placed;
                }
            }
        }
        EXPECT_EQ(placed, 5 * 2 * 4) << "four numbers on each scale of each cross";
    }
}
