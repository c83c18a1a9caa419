/*
 * Tests the printing layer's unit conversions, pixel rounding and printer metrics against a fixed
 * test printer that is installed before each test and removed after it. Some conversions are
 * checked by exact values, and others by round trips over the listed destinations, units, scales
 * and axes. Rounding is checked for half-to-even ties and for clamping huge, infinite and NaN
 * coordinates. The margins, paper size and metrics text follow from the device's own numbers.
 */
#include "platform/PrinterDevice.h"
#include "printing/PrinterUnits.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <stdexcept>

namespace {

class Units : public ::testing::Test {
protected:
    // A 600 dpi A4 printer (210 x 297 mm) with a 4 mm margin. The margin and size expectations
    // below are derived from these numbers.
    void SetUp() override { SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("test", 600, 210, 297, 4)); }
    void TearDown() override { SetCurrentPrinter(nullptr); }
};

TEST_F(Units, ConvertsBetweenUnits) {
    struct Case {
        TMeasureUnit from, to;
        double in, out;
    } cases[] = {
        {muMillimetre, muMillimetre, 7.5, 7.5}, {muPoint, muMillimetre, 72, 25.4}, {muInch100, muPoint, 100, 72},
        {muMillimetre, muInch100, 25.4, 100},   {muMillimetre, muPoint, 25.4, 72}, {muInch100, muMillimetre, 100, 25.4},
        {muPoint, muInch100, 72, 100},          {TMeasureUnit(7), muPoint, 5, 0},
    };
    // An unknown unit value, such as 7, converts to 0 rather than throwing.
    for (const Case &c : cases) EXPECT_NEAR(ConvertUnit(c.from, c.to, c.in), c.out, 1e-12);
}

TEST_F(Units, ConvertsToAndFromDevicePixels) {
    // On screen at scale 100 one millimetre is 5 pixels, so 210 mm gives 1050; at scale 50 it
    // gives 525, and at scale 200 10 mm gives 100.
    EXPECT_DOUBLE_EQ(UnitToDevice(pdScreen, axHorizontal, 100, 210, muMillimetre), 1050);
    EXPECT_DOUBLE_EQ(UnitToDevice(pdScreen, axHorizontal, 50, 210, muMillimetre), 525);
    EXPECT_DOUBLE_EQ(UnitToDevice(pdScreen, axVertical, 200, 10, muMillimetre), 100);
    EXPECT_DOUBLE_EQ(DeviceToUnit(pdScreen, axVertical, 200, 100, muMillimetre), 10);
    // 12 points is a sixth of an inch, which is 100 pixels at 600 dpi.
    EXPECT_NEAR(UnitToDevice(pdPrinter, axVertical, 100, 12, muPoint), 100, 1e-9);
    for (TPrintDest dest : {pdScreen, pdPrinter})
        for (TMeasureUnit unit : {muMillimetre, muInch100, muPoint})
            for (int scale : {25, 100, 133, 400})
                for (TAxis axis : {axHorizontal, axVertical})
                    EXPECT_NEAR(DeviceToUnit(dest, axis, scale, UnitToDevice(dest, axis, scale, 37.3, unit), unit),
                                37.3, 1e-9);
    // Only an unknown destination throws.
    EXPECT_THROW(UnitToDevice(TPrintDest(9), axHorizontal, 100, 1, muMillimetre), std::runtime_error);
}

TEST_F(Units, PrinterWithoutResolutionIsAnError) {
    SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("broken", TPrinterMetrics{}));
    try {
        CalcPrinterRes(axHorizontal);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Błędna wartość CalcPrinterRes");
    }
}

// The ties go to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2 and 3.5 to 4.
TEST_F(Units, RoundsEdgesHalfToEven) {
    const QRect r = RoundSingleRect(TSingleRect{0.5f, 1.5f, 2.5f, 3.5f});
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.top(), 2);
    EXPECT_EQ(r.left() + r.width(), 2);
    EXPECT_EQ(r.top() + r.height(), 4);
}

// Coordinates from a damaged file can be anything; turning them into pixels must stay defined.
TEST_F(Units, RoundingClampsWhatNoDeviceHolds) {
    // Values are clamped to a quarter of the int range, and NaN becomes 0.
    const int limit = INT_MAX / 4;
    const struct {
        double in;
        int out;
    } cases[] = {{-1e300, -limit},
                 {1e300, limit},
                 {std::numeric_limits<double>::infinity(), limit},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {2.5, 2},
                 {-3.5, -4}};
    for (const auto &c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    const TDeviceMapping printer = DeviceMapping(pdPrinter, 100);
    const QRect r = RoundSingleRect(
        TSingleRect{static_cast<float>(printer.DeviceX(-1e30)), 0, static_cast<float>(printer.DeviceX(1e30)), 1});
    EXPECT_EQ(r.left(), -limit);
    // A QRect's right edge is left + width - 1, hence limit - 1.
    EXPECT_EQ(r.right(), limit - 1);
}

TEST_F(Units, PrinterMarginsAndMetrics) {
    // A 4 mm margin at 600 dpi is 94.5 pixels, kept as 94.
    EXPECT_EQ(PrinterMargin(msTop), 94);
    EXPECT_EQ(PrinterMargin(msLeft), 94);
    EXPECT_EQ(PrinterMargin(msRight), 94);
    EXPECT_EQ(PrinterMargin(msBottom), 94);
    // 210 mm at 600 dpi is about 4960.6 pixels, rounded to 4961.
    EXPECT_FLOAT_EQ(PrinterPaperSize().X, 4961);
    const QStringList lines = PrinterMetricsText().split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], "PHYSICALHEIGHT = 7016");
    EXPECT_EQ(lines[7], "LogPixelSX = 600");

    SetCurrentPrinter(std::make_shared<TFixedPrinterDevice>("borderless", 300, 210, 297, 0));
    for (TMarginSide side : {msTop, msLeft, msRight, msBottom}) EXPECT_EQ(PrinterMargin(side), 0);
}

TEST_F(Units, QtPrinterFallsBackToAnA4PdfAt600Dpi) {
    TQtPrinterDevice device;
    // This test only runs where Qt falls back to a PDF printer.
    if (!device.IsPdf()) GTEST_SKIP() << "this machine has a printer queue";
    const TPrinterMetrics m = device.Metrics();
    EXPECT_EQ(m.LogPixelsX, 600);
    // 12 pixels is about half a millimetre at 600 dpi.
    EXPECT_NEAR(m.PhysicalWidth, 4961, 12);  // A4 within half a millimetre
    EXPECT_NEAR(m.PhysicalHeight, 7016, 12);
}

}  // namespace
