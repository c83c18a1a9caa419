#include "BarcodeReading.h"
#include "TestSupport.h"
#include "platform/Barcode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <future>
#include <vector>

// Every symbology is drawn as the program draws it (into a box of millimetres on a device of a
// printer's resolution) and read back by ZXing, a decoder that shares nothing with the encoder.

using TestSupport::ReadBarcode;
using ZXing::BarcodeFormat;

namespace {

const QString kUtf8Text = QString::fromUtf8("Zażółć gęślą jaźń — Ünïcödé 日本");
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr double kMarginMm = 4;

int Pixels(double mm, int dpi) { return int(std::lround(mm * dpi / 25.4)); }

struct TRender {
    QImage image;
    QRect box;
};

struct TDrawing {
    int dpi = 300;
    int turns = 0;
    bool wholePixels = true;
    bool antialiasing = true;
    QRgb paper = kWhite;
};

// The barcode drawn into a box of `widthMm` x `heightMm` on paper with a margin around it (which
// is the quiet zone of a code drawn without its own).
TRender Render(const TBarcode &barcode, double widthMm, double heightMm, const TDrawing &how = {}) {
    const int margin = Pixels(kMarginMm, how.dpi);
    TRender render;
    render.box = QRect(margin, margin, Pixels(widthMm, how.dpi), Pixels(heightMm, how.dpi));
    render.image = QImage(render.box.width() + 2 * margin, render.box.height() + 2 * margin, QImage::Format_RGB32);
    render.image.fill(how.paper);
    QPainter painter(&render.image);
    painter.setRenderHint(QPainter::Antialiasing, how.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, how.antialiasing);
    barcode.Draw(painter, render.box, how.turns, how.wholePixels);
    return render;
}

TBarcodeOptions Options(TSymbology symbology) {
    TBarcodeOptions options;
    options.symbology = symbology;
    return options;
}

// Without the human-readable text, whose letters no two renderings need to share pixel for pixel.
TBarcodeOptions BarsOnly(TSymbology symbology) {
    TBarcodeOptions options = Options(symbology);
    options.showText = false;
    return options;
}

// The colours of the pixels inside the box.
QSet<QRgb> ColoursIn(const TRender &render) {
    QSet<QRgb> colours;
    for (int y = render.box.top(); y <= render.box.bottom(); ++y)
        for (int x = render.box.left(); x <= render.box.right(); ++x) colours.insert(render.image.pixel(x, y));
    return colours;
}

// The first column inside the box with a pixel other than the background.
int FirstInkColumn(const TRender &render, QRgb background) {
    for (int x = render.box.left(); x <= render.box.right(); ++x)
        for (int y = render.box.top(); y <= render.box.bottom(); ++y)
            if (render.image.pixel(x, y) != background) return x;
    return -1;
}

// ---- every symbology read back ----

struct TDecodeCase {
    const char *name;
    TSymbology symbology;
    QString data;
    QString decoded;  // what the decoder gives back (GS1: its digits, without the brackets)
    BarcodeFormat format;
    double widthMm, heightMm;
    QString humanText;  // under a linear code
};

void PrintTo(const TDecodeCase &c, std::ostream *os) { *os << c.name; }

class BarcodeDecodes : public testing::TestWithParam<TDecodeCase> {};

// The decoder gives GS1 data with its identifiers set off in its own way (parentheses, group
// separators): the digits are what must come back.
QString WithoutGs1Marks(QString text) { return text.remove(QRegularExpression(QStringLiteral("[()\\[\\]\\x1d]"))); }

TEST_P(BarcodeDecodes, AtPrinterResolutionsWithAndWithoutWholePixels) {
    const TDecodeCase &c = GetParam();
    const TBarcode barcode = TBarcode::Encode(c.data, Options(c.symbology));
    ASSERT_TRUE(barcode.Valid()) << barcode.Detail().toStdString();
    EXPECT_EQ(barcode.HumanText(), c.humanText);
    const bool gs1 = c.symbology == TSymbology::Gs1128;
    for (int dpi : {300, 600})
        for (bool whole : {true, false}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, whole pixels " << whole);
            TDrawing how;
            how.dpi = dpi;
            how.wholePixels = whole;
            const auto read = ReadBarcode(Render(barcode, c.widthMm, c.heightMm, how).image);
            ASSERT_TRUE(read.found);
            EXPECT_EQ(read.format, c.format);
            EXPECT_EQ(gs1 ? WithoutGs1Marks(read.text) : read.text, c.decoded);
        }
}

INSTANTIATE_TEST_SUITE_P(
    EverySymbology, BarcodeDecodes,
    testing::Values(
        TDecodeCase{"QrCode", TSymbology::QrCode, "https://example.org/verify/000123",
                    "https://example.org/verify/000123", BarcodeFormat::QRCode, 25, 25, ""},
        TDecodeCase{"QrCodeUtf8", TSymbology::QrCode, kUtf8Text, kUtf8Text, BarcodeFormat::QRCode, 25, 25, ""},
        TDecodeCase{"DataMatrixUtf8", TSymbology::DataMatrix, kUtf8Text, kUtf8Text, BarcodeFormat::DataMatrix, 25, 25,
                    ""},
        TDecodeCase{"Pdf417Utf8", TSymbology::Pdf417, kUtf8Text, kUtf8Text, BarcodeFormat::PDF417, 70, 25, ""},
        TDecodeCase{"AztecUtf8", TSymbology::Aztec, kUtf8Text, kUtf8Text, BarcodeFormat::Aztec, 25, 25, ""},
        TDecodeCase{"Code128", TSymbology::Code128, "Tessara-2026/ABC", "Tessara-2026/ABC", BarcodeFormat::Code128, 50,
                    20, "Tessara-2026/ABC"},
        TDecodeCase{"Gs1128Brackets", TSymbology::Gs1128, "[01]09501101530003[17]261231", "010950110153000317261231",
                    BarcodeFormat::Code128, 60, 20, "(01)09501101530003(17)261231"},
        TDecodeCase{"Gs1128Parentheses", TSymbology::Gs1128, "(01)09501101530003(17)261231", "010950110153000317261231",
                    BarcodeFormat::Code128, 60, 20, "(01)09501101530003(17)261231"},
        // Code 39 has capitals only: lower-case letters come out as capitals.
        TDecodeCase{"Code39", TSymbology::Code39, "tessara-39", "TESSARA-39", BarcodeFormat::Code39, 60, 20,
                    "*TESSARA-39*"},
        TDecodeCase{"Ean13CheckDigitAdded", TSymbology::Ean13, "590123412345", "5901234123457", BarcodeFormat::EAN13,
                    40, 25, "5901234123457"},
        TDecodeCase{"Ean13CheckDigitGiven", TSymbology::Ean13, "5901234123457", "5901234123457", BarcodeFormat::EAN13,
                    40, 25, "5901234123457"},
        TDecodeCase{"Ean8", TSymbology::Ean8, "9638507", "96385074", BarcodeFormat::EAN8, 30, 20, "96385074"},
        TDecodeCase{"UpcA", TSymbology::UpcA, "03600029145", "036000291452", BarcodeFormat::UPCA, 40, 25,
                    "036000291452"},
        TDecodeCase{"UpcE", TSymbology::UpcE, "0123456", "01234565", BarcodeFormat::UPCE, 25, 20, "01234565"},
        TDecodeCase{"UpcESixDigits", TSymbology::UpcE, "123456", "01234565", BarcodeFormat::UPCE, 25, 20, "01234565"},
        TDecodeCase{"Itf14", TSymbology::Itf14, "1234567890123", "12345678901231", BarcodeFormat::ITF, 60, 25,
                    "12345678901231"},
        TDecodeCase{"Itf14CheckDigitGiven", TSymbology::Itf14, "12345678901231", "12345678901231", BarcodeFormat::ITF,
                    60, 25, "12345678901231"},
        // Scanners leave out Codabar's start and stop letters.
        TDecodeCase{"CodabarDigits", TSymbology::Codabar, "40156", "40156", BarcodeFormat::Codabar, 40, 20, "A40156A"},
        TDecodeCase{"CodabarOwnStartStop", TSymbology::Codabar, "B40156D", "40156", BarcodeFormat::Codabar, 40, 20,
                    "B40156D"}),
    [](const testing::TestParamInfo<TDecodeCase> &info) { return std::string(info.param.name); });

// ---- bad data ----

struct TBadCase {
    const char *name;
    TSymbology symbology;
    QString data;
    TBarcodeError error;
};

void PrintTo(const TBadCase &c, std::ostream *os) { *os << c.name; }

class BarcodeRefuses : public testing::TestWithParam<TBadCase> {};

TEST_P(BarcodeRefuses, WithTheReasonAndDrawsNothing) {
    const TBadCase &c = GetParam();
    const TBarcode barcode = TBarcode::Encode(c.data, Options(c.symbology));
    EXPECT_FALSE(barcode.Valid());
    EXPECT_EQ(barcode.Error(), c.error) << barcode.Detail().toStdString();
    EXPECT_FALSE(barcode.Detail().isEmpty());
    EXPECT_TRUE(barcode.Size().isEmpty());
    EXPECT_EQ(ColoursIn(Render(barcode, 40, 20)), QSet<QRgb>{kWhite});
}

INSTANTIATE_TEST_SUITE_P(
    BadData, BarcodeRefuses,
    testing::Values(TBadCase{"Empty", TSymbology::QrCode, "", TBarcodeError::Empty},
                    TBadCase{"LetterInEan13", TSymbology::Ean13, "59012341234A", TBarcodeError::InvalidCharacters},
                    TBadCase{"Ean13TooShort", TSymbology::Ean13, "12345", TBarcodeError::WrongLength},
                    TBadCase{"Ean13TooLong", TSymbology::Ean13, "59012341234570", TBarcodeError::WrongLength},
                    TBadCase{"Ean13CheckDigit", TSymbology::Ean13, "5901234123458", TBarcodeError::WrongCheckDigit},
                    TBadCase{"Ean8CheckDigit", TSymbology::Ean8, "96385075", TBarcodeError::WrongCheckDigit},
                    TBadCase{"Ean8Length", TSymbology::Ean8, "963850", TBarcodeError::WrongLength},
                    TBadCase{"UpcACheckDigit", TSymbology::UpcA, "036000291453", TBarcodeError::WrongCheckDigit},
                    TBadCase{"UpcECheckDigit", TSymbology::UpcE, "01234566", TBarcodeError::WrongCheckDigit},
                    TBadCase{"UpcENumberSystem", TSymbology::UpcE, "2123456", TBarcodeError::InvalidCharacters},
                    TBadCase{"Itf14CheckDigit", TSymbology::Itf14, "12345678901234", TBarcodeError::WrongCheckDigit},
                    TBadCase{"Itf14Length", TSymbology::Itf14, "123", TBarcodeError::WrongLength},
                    TBadCase{"QrCodeTooLong", TSymbology::QrCode, QString(5000, u'x'), TBarcodeError::TooLong},
                    TBadCase{"DataMatrixTooLong", TSymbology::DataMatrix, QString(5000, u'x'), TBarcodeError::TooLong},
                    TBadCase{"Code128BeyondLatin1", TSymbology::Code128, QString::fromUtf8("日本"),
                             TBarcodeError::InvalidCharacters},
                    TBadCase{"Code39Underscore", TSymbology::Code39, "HELLO_1", TBarcodeError::InvalidCharacters},
                    TBadCase{"Gs1WithoutIdentifier", TSymbology::Gs1128, "01095011015300", TBarcodeError::InvalidGs1},
                    TBadCase{"Gs1CheckDigit", TSymbology::Gs1128, "[01]09501101530004", TBarcodeError::InvalidGs1},
                    TBadCase{"Gs1Month13", TSymbology::Gs1128, "[17]261331", TBarcodeError::InvalidGs1},
                    TBadCase{"CodabarLetterInside", TSymbology::Codabar, "12B34", TBarcodeError::InvalidCharacters}),
    [](const testing::TestParamInfo<TBadCase> &info) { return std::string(info.param.name); });

TEST(Barcode, DefaultMadeIsTheBarcodeOfNoData) {
    const TBarcode barcode;
    EXPECT_FALSE(barcode.Valid());
    EXPECT_EQ(barcode.Error(), TBarcodeError::Empty);
    EXPECT_EQ(ColoursIn(Render(barcode, 25, 25)), QSet<QRgb>{kWhite});
}

// ---- drawing ----

TEST(Barcode, TurnedSymbolsDecode) {
    const struct {
        TSymbology symbology;
        const char *data;
        const char *decoded;
        double widthMm, heightMm;
    } cases[] = {{TSymbology::QrCode, "https://example.org/verify/000123", "https://example.org/verify/000123", 25, 25},
                 {TSymbology::Code128, "Tessara-2026/ABC", "Tessara-2026/ABC", 50, 20},
                 {TSymbology::Ean13, "590123412345", "5901234123457", 40, 25}};
    for (const auto &c : cases)
        for (int turns : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.data << ", turned " << turns * 90);
            TDrawing how;
            how.turns = turns;
            // A turned box: the symbol's width runs down the page.
            const bool across = turns % 2 == 0;
            const auto read = ReadBarcode(Render(TBarcode::Encode(c.data, Options(c.symbology)),
                                                 across ? c.widthMm : c.heightMm, across ? c.heightMm : c.widthMm, how)
                                              .image);
            ASSERT_TRUE(read.found);
            EXPECT_EQ(read.text, c.decoded);
        }
}

// Turned by whole quarters at whole pixels, the drawing is the unturned one turned, pixel for pixel.
TEST(Barcode, QuarterTurnsTurnTheDrawingExactly) {
    for (TSymbology symbology : {TSymbology::Code128, TSymbology::QrCode}) {
        const TBarcode barcode = TBarcode::Encode("Tessara-2026", BarsOnly(symbology));
        TDrawing how;
        how.antialiasing = false;
        const QImage upright = Render(barcode, 40, 20, how).image;
        for (int turns : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << SymbologyInfo(symbology).shownName << ", turned " << turns * 90);
            how.turns = turns;
            const QImage turned = turns % 2 ? Render(barcode, 20, 40, how).image : Render(barcode, 40, 20, how).image;
            EXPECT_EQ(turned, upright.transformed(QTransform().rotate(90.0 * turns)));
        }
    }
}

TEST(Barcode, QuietZonesAreInsideTheBox) {
    const struct {
        TSymbology symbology;
        int modules;  // the quiet zone at each side
        bool square;
    } cases[] = {{TSymbology::Code128, 10, false}, {TSymbology::QrCode, 4, true}};
    for (const auto &c : cases)
        for (bool quiet : {true, false}) {
            SCOPED_TRACE(testing::Message() << SymbologyInfo(c.symbology).shownName << ", quiet zones " << quiet);
            TBarcodeOptions options = BarsOnly(c.symbology);
            options.quietZones = quiet;
            const TBarcode barcode = TBarcode::Encode("Tessara-2026", options);
            // A box just as wide as the symbol at 3 pixels a module (10 pixels a millimetre).
            TDrawing how;
            how.dpi = 254;
            const double widthMm = barcode.Size().width() * 0.3;
            const TRender render = Render(barcode, widthMm, c.square ? widthMm : 20, how);
            EXPECT_EQ(FirstInkColumn(render, kWhite) - render.box.left(), quiet ? 3 * c.modules : 0);
            // The paper's margin is the quiet zone of the one without.
            EXPECT_TRUE(ReadBarcode(render.image).found);
        }
}

TEST(Barcode, ColoursAndTransparentBackground) {
    constexpr QRgb kInk = 0xFF1A237E, kLight = 0xFFFFF59D, kPaper = 0xFFFFE4E1;
    for (QRgb background : {kLight, QRgb(0x00FFFFFF)}) {
        SCOPED_TRACE(testing::Message() << "background " << std::hex << background);
        for (TSymbology symbology : {TSymbology::QrCode, TSymbology::Code128}) {
            TBarcodeOptions options = BarsOnly(symbology);
            options.foreground = kInk;
            options.background = background;
            TDrawing how;
            how.antialiasing = false;
            how.paper = kPaper;
            const TRender render = Render(TBarcode::Encode("Tessara-2026", options), 40, 25, how);
            // A transparent background leaves the paper as it was.
            EXPECT_EQ(ColoursIn(render), (QSet<QRgb>{kInk, qAlpha(background) ? background : kPaper}));
            EXPECT_TRUE(ReadBarcode(render.image).found);
        }
    }
}

// The runs of one colour along the middle row of the box.
std::vector<std::pair<QRgb, int>> MiddleRowRuns(const TRender &render) {
    std::vector<std::pair<QRgb, int>> runs;
    const int y = render.box.center().y();
    for (int x = render.box.left(); x <= render.box.right(); ++x) {
        const QRgb pixel = render.image.pixel(x, y);
        if (runs.empty() || runs.back().first != pixel) runs.emplace_back(pixel, 0);
        ++runs.back().second;
    }
    return runs;
}

// A box of a fractional number of pixels per module: with whole pixels every bar and space is a
// whole number of modules of a whole number of pixels, even with antialiasing on; without, the
// edges fall inside pixels and come out grey.
TEST(Barcode, WholePixelsPutEveryEdgeOnAPixelBoundary) {
    const TBarcode barcode = TBarcode::Encode("Tessara-2026/ABC", BarsOnly(TSymbology::Code128));
    for (int dpi : {300, 600}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        TDrawing how;
        how.dpi = dpi;
        const TRender whole = Render(barcode, 40, 15, how);
        const int module = int(std::floor(whole.box.width() / barcode.Size().width()));
        ASSERT_GE(module, 2);
        ASSERT_NE(double(whole.box.width()) / barcode.Size().width(), double(module));
        const auto runs = MiddleRowRuns(whole);
        ASSERT_GT(runs.size(), 20U);
        // The first and last runs are the box's margin around the symbol.
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            EXPECT_TRUE(runs[i].first == kWhite || runs[i].first == kBlack) << std::hex << runs[i].first;
            EXPECT_EQ(runs[i].second % module, 0) << "run " << i;
        }
        how.wholePixels = false;
        EXPECT_GT(ColoursIn(Render(barcode, 40, 15, how)).size(), 2);
    }
}

// Drawn at a fractional module size with antialiasing, the modules of a 2-D code meet inside
// pixels: the rows of the finder pattern's dark centre (3 x 3 modules) still show no light seam.
TEST(Barcode, DarkModulesOfA2DCodeJoinWithoutSeams) {
    TBarcodeOptions options = BarsOnly(TSymbology::QrCode);
    options.quietZones = false;
    const TBarcode barcode = TBarcode::Encode("Tessara-2026", options);
    TDrawing how;
    how.wholePixels = false;
    const TRender render = Render(barcode, 25, 25, how);
    const double module = render.box.width() / barcode.Size().width();
    ASSERT_NE(module, std::floor(module));
    // The pixels wholly inside modules 2 to 4 across and down.
    const int first = int(std::ceil(2 * module)), last = int(std::floor(5 * module)) - 1;
    for (int y = first; y <= last; ++y)
        for (int x = first; x <= last; ++x)
            ASSERT_EQ(render.image.pixel(render.box.left() + x, render.box.top() + y), kBlack) << x << ", " << y;
}

TEST(Barcode, LinearCodeBarsFillTheBoxLessTheirText) {
    const TBarcode withText = TBarcode::Encode("Tessara", Options(TSymbology::Code128));
    const TBarcode bare = TBarcode::Encode("Tessara", BarsOnly(TSymbology::Code128));
    for (double heightMm : {10.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << heightMm << " mm high");
        TDrawing how;
        how.antialiasing = false;
        const TRender bars = Render(bare, 50, heightMm, how);
        // Without text, a bar runs from the box's top to its bottom.
        const int column = FirstInkColumn(bars, kWhite);
        ASSERT_GE(column, 0);
        EXPECT_EQ(bars.image.pixel(column, bars.box.top()), kBlack);
        EXPECT_EQ(bars.image.pixel(column, bars.box.bottom()), kBlack);
        // With it, the bar ends above the text, which stays inside the box.
        const TRender text = Render(withText, 50, heightMm, how);
        int barBottom = text.box.top();
        while (text.image.pixel(column, barBottom + 1) == kBlack) ++barBottom;
        EXPECT_LT(barBottom, text.box.bottom());
        EXPECT_GE(barBottom - text.box.top(), text.box.height() / 2);
        int inkBelow = 0;
        for (int y = barBottom + 1; y < text.image.height(); ++y)
            for (int x = 0; x < text.image.width(); ++x)
                if (text.image.pixel(x, y) != kWhite) {
                    ++inkBelow;
                    EXPECT_TRUE(text.box.contains(x, y)) << x << ", " << y;
                }
        EXPECT_GT(inkBelow, 0);
    }
}

// The level chosen is the level the decoder finds in the symbol.
TEST(Barcode, ErrorCorrectionLevels) {
    const QString data = QStringLiteral("https://example.org/verify/000123");
    const struct {
        TSymbology symbology;
        double widthMm, heightMm;
    } cases[] = {{TSymbology::QrCode, 30, 30}, {TSymbology::Pdf417, 90, 40}};
    for (const auto &c : cases) {
        const QStringList names = ErrorLevelNames(c.symbology);
        ASSERT_EQ(names.size(), SymbologyInfo(c.symbology).errorLevels);
        for (int level = 1; level <= names.size(); ++level) {
            SCOPED_TRACE(testing::Message() << SymbologyInfo(c.symbology).shownName << " level " << level);
            TBarcodeOptions options = Options(c.symbology);
            options.errorLevel = level;
            const auto read = ReadBarcode(Render(TBarcode::Encode(data, options), c.widthMm, c.heightMm).image);
            ASSERT_TRUE(read.found);
            EXPECT_EQ(read.text, data);
            EXPECT_EQ(read.errorLevel, names[level - 1].section(u' ', 0, 0));
        }
    }
    // Aztec's levels are read by no decoder: a higher one makes a larger symbol.
    TBarcodeOptions options = Options(TSymbology::Aztec);
    options.errorLevel = 1;
    const double lowest = TBarcode::Encode(data, options).Size().width();
    options.errorLevel = 4;
    EXPECT_GT(TBarcode::Encode(data, options).Size().width(), lowest);
}

// A PDF keeps the bars as vectors and the text as text: no image in the file, and the digits
// under the code are text a PDF reader extracts.
TEST(Barcode, PdfHoldsVectorsAndText) {
    QTemporaryDir dir;
    const QString file = dir.filePath("codes.pdf");
    {
        QPdfWriter writer(file);
        writer.setResolution(1200);
        QPainter painter(&writer);
        const double dotsPerMm = 1200 / 25.4;
        int row = 0;
        for (const auto &[symbology, data] :
             {std::pair{TSymbology::QrCode, "https://example.org/verify/000123"},
              std::pair{TSymbology::Ean13, "590123412345"}, std::pair{TSymbology::Code128, "Tessara-2026"}}) {
            for (bool whole : {false, true}) {
                const QRectF box(10 * dotsPerMm, (10 + 30 * row) * dotsPerMm, 50 * dotsPerMm, 25 * dotsPerMm);
                TBarcode::Encode(data, Options(symbology)).Draw(painter, box, 0, whole);
                ++row;
            }
        }
    }
    const QByteArray bytes = TestSupport::ReadFile(file);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image"));
    EXPECT_FALSE(bytes.contains("/Subtype/Image"));

    QProcess images;
    images.start("pdfimages", {"-list", file});
    ASSERT_TRUE(images.waitForFinished());
    // The header (two lines) and nothing under it.
    EXPECT_EQ(images.readAllStandardOutput().trimmed().count('\n'), 1);

    QProcess text;
    text.start("pdftotext", {file, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression("\\s"));
    EXPECT_TRUE(extracted.contains("5901234123457")) << extracted.toStdString();
    EXPECT_TRUE(extracted.contains("Tessara-2026")) << extracted.toStdString();
}

// One barcode drawn by several threads at once draws what it draws alone.
TEST(Barcode, DrawsFromSeveralThreadsAtOnce) {
    for (TSymbology symbology : {TSymbology::QrCode, TSymbology::Ean13}) {
        const TBarcode barcode = TBarcode::Encode("590123412345", Options(symbology));
        const QImage alone = Render(barcode, 40, 25).image;
        std::vector<std::future<QImage>> drawn;
        for (int i = 0; i < 4; ++i)
            drawn.push_back(std::async(std::launch::async, [&barcode] { return Render(barcode, 40, 25).image; }));
        for (auto &image : drawn) EXPECT_EQ(image.get(), alone);
    }
}

TEST(BarcodeSymbologies, FileNamesReadBackWhateverTheCase) {
    for (const TSymbologyInfo &info : Symbologies()) {
        SCOPED_TRACE(info.fileName);
        const QString name = QString::fromLatin1(info.fileName);
        EXPECT_EQ(SymbologyByFileName(name), info.id);
        EXPECT_EQ(SymbologyByFileName(name.toLower()), info.id);
        EXPECT_EQ(&SymbologyInfo(info.id), &info);
        EXPECT_EQ(ErrorLevelNames(info.id).size(), info.errorLevels);
    }
    EXPECT_EQ(Symbologies().size(), 13U);
    EXPECT_EQ(SymbologyByFileName(u"QR Code"), std::nullopt);
    EXPECT_EQ(SymbologyByFileName(u""), std::nullopt);
}

}  // namespace
