/*
 * Converts lengths between millimetres, hundredths of an inch and points, and between those units
 * and device pixels at a zoom percent. It also rounds float rectangles to QRect, reads printer
 * geometry and draws the 16 x 16 colour glyphs. Pixel conversions pass through millimetres:
 * ConvertUnit brings the value there, and Resolution supplies pixels per millimetre. Colours come
 * in 0x00BBGGRR order and are swapped to Qt's RGB before painting.
 */
#include "printing/Units.h"

#include "platform/PrinterDevice.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <stdexcept>

// For example, 10 mm is 1000 / 25.4 ≈ 39.37 hundredths of an inch, or 720 / 25.4 ≈ 28.35 points. A
// unit outside the three gives 0.
double ConvertUnit(TMeasureUnit from, TMeasureUnit to, double v) {
    if (from == to) return v;
    switch (from) {
    case muMillimetre:
        if (to == muInch100) return v * 100.0 / 25.4;
        if (to == muPoint) return v * 72.0 / 25.4;
        break;
    case muInch100:
        if (to == muMillimetre) return 25.4 * v / 100.0;
        if (to == muPoint) return v * 72.0 / 100.0;
        break;
    case muPoint:
        if (to == muMillimetre) return 25.4 * v / 72.0;
        if (to == muInch100) return v * 100.0 / 72.0;
        break;
    }
    return 0;
}

double CalcPrinterRes(TAxis axis) {
    const TPrinterMetrics m = CurrentPrinter().Metrics();
    const int dpi = axis == axHorizontal ? m.LogPixelsX : m.LogPixelsY;
    if (dpi == 0) throw std::runtime_error("Błędna wartość CalcPrinterRes");
    return dpi / 25.4;
}

namespace {
// A destination that is neither screen nor printer leaves r at zero and throws, so DeviceToUnit
// never divides by a zero resolution.
double Resolution(TPrintDest dest, TAxis axis) {
    double r = 0;
    if (dest == pdScreen) r = ScreenPixelsPerMM;
    else if (dest == pdPrinter) r = CalcPrinterRes(axis);
    if (r == 0) throw std::runtime_error("Błędna wartość APrintDest");
    return r;
}
}  // namespace

double UnitToDevice(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit) {
    const double r = Resolution(dest, axis);
    // Example: 10 mm on screen at 150 % gives 10 * 5 * 150 / 100 = 75 pixels.
    return ConvertUnit(unit, muMillimetre, value) * r * scale / 100.0;
}

double DeviceToUnit(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit) {
    const double r = Resolution(dest, axis);
    // This reverses UnitToDevice: 75 pixels at 150 % on screen gives 75 / 1.5 / 5 = 10 mm.
    const double mm = value / (scale / 100.0) / r;
    return ConvertUnit(muMillimetre, unit, mm);
}

TSingleRect RectToDevice(TPrintDest dest, int scale, TMeasureUnit unit, const TSingleRect &rect) {
    TSingleRect r;
    r.Left = static_cast<float>(UnitToDevice(dest, axHorizontal, scale, rect.Left, unit));
    r.Right = static_cast<float>(UnitToDevice(dest, axHorizontal, scale, rect.Right, unit));
    r.Top = static_cast<float>(UnitToDevice(dest, axVertical, scale, rect.Top, unit));
    r.Bottom = static_cast<float>(UnitToDevice(dest, axVertical, scale, rect.Bottom, unit));
    return r;
}

// std::nearbyint rounds in the current floating-point mode, which is ties-to-even by default, so
// 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QRect RoundSingleRect(const TSingleRect &rect) {
    const int left = RoundHalfEven(rect.Left), top = RoundHalfEven(rect.Top);
    const int right = RoundHalfEven(rect.Right), bottom = RoundHalfEven(rect.Bottom);
    // QRect's right and bottom are inclusive, so one is taken off. For example, edges 0.4 and 10.6
    // round to 0 and 11, which gives a QRect right of 10 and a width of 11.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TSinglePoint PrinterPaperSize() {
    const TPrinterMetrics m = CurrentPrinter().Metrics();
    return TSinglePoint{static_cast<float>(m.PhysicalWidth), static_cast<float>(m.PhysicalHeight)};
}

int PrinterMargin(TMarginSide side) {
    const TPrinterMetrics m = CurrentPrinter().Metrics();
    switch (side) {
    case msTop: return m.PhysicalOffsetY;
    case msLeft: return m.PhysicalOffsetX;
    case msRight: return m.PhysicalWidth - m.PhysicalOffsetX - m.HorzRes;
    case msBottom: return m.PhysicalHeight - m.PhysicalOffsetY - m.VertRes;
    }
    return 0;
}

QString PrinterMetricsText() {
    const TPrinterMetrics m = CurrentPrinter().Metrics();
    return QStringLiteral("PHYSICALHEIGHT = %1\r\nPHYSICALOFFSETY = %2\r\nVERTRES = %3\r\nLogPixelSY = %4\r\n"
                          "PHYSICALWIDTH = %5\r\nPHYSICALOFFSETX = %6\r\nHORZRES = %7\r\nLogPixelSX = %8")
        .arg(m.PhysicalHeight)
        .arg(m.PhysicalOffsetY)
        .arg(m.VertRes)
        .arg(m.LogPixelsY)
        .arg(m.PhysicalWidth)
        .arg(m.PhysicalOffsetX)
        .arg(m.HorzRes)
        .arg(m.LogPixelsX);
}

// Swaps the low and high bytes, keeps the middle one and drops bits above 23. For example,
// 0x00FF8000 becomes 0x000080FF.
uint32_t ColorRefToRgb(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
// The swap is its own inverse, so the same function converts in both directions.
uint32_t RgbToColorRef(uint32_t rgb) { return ColorRefToRgb(rgb & 0xFFFFFF); }

namespace {
void MakeGlyphSurface(QImage &bitmap) {
    // A null image becomes 16 x 16. An image in any other format is replaced by a new RGB16 image
    // of the same size, and its old pixels are dropped.
    const QSize size = bitmap.isNull() ? QSize(16, 16) : bitmap.size();
    if (bitmap.format() != QImage::Format_RGB16) bitmap = QImage(size, QImage::Format_RGB16);
}
}  // namespace

void MakeTextColorGlyph(QImage &bitmap, uint32_t color) {
    MakeGlyphSurface(bitmap);
    QPainter p(&bitmap);
    // Without a QGuiApplication there is no palette to read, so light grey is used as the button
    // face.
    const QColor face = QGuiApplication::instance() ? QGuiApplication::palette().color(QPalette::Button) : QColor(Qt::lightGray);
    p.fillRect(QRect(0, 0, 16, 16), face);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor::fromRgb(ColorRefToRgb(color)));
    p.drawText(QRect(3, 0, 16, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("T"));
}

void MakeColorSwatchGlyph(QImage &bitmap, uint32_t color) {
    MakeGlyphSurface(bitmap);
    QPainter p(&bitmap);
    // The black fill is painted first, and the colour then covers all but a one-pixel edge, which
    // is left as the border.
    p.fillRect(QRect(0, 0, 16, 16), Qt::black);
    p.fillRect(QRect(1, 1, 14, 14), QColor::fromRgb(ColorRefToRgb(color)));
}
