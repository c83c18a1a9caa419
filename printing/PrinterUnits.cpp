/*
 * Reads the current printer's metrics and turns them into pixels per millimetre, margins, paper
 * size and a text dump. It also builds the device mapping that every unit conversion here goes
 * through. Each function that needs the printer asks CurrentPrinter() for its metrics on every
 * call, and nothing is kept between calls, so a change of printer shows in the next result.
 */
#include "printing/PrinterUnits.h"

#include "platform/PrinterDevice.h"

#include <stdexcept>

namespace {

// Dots per inch divided by 25.4 millimetres per inch gives pixels per millimetre, so 600 dpi gives
// about 23.62. A zero resolution throws instead of giving a zero scale.
double PrinterResolution(const TPrinterMetrics &m, TAxis axis) {
    const int dpi = axis == axHorizontal ? m.LogPixelsX : m.LogPixelsY;
    if (dpi == 0) throw std::runtime_error("Błędna wartość CalcPrinterRes");
    return dpi / 25.4;
}

}  // namespace

double CalcPrinterRes(TAxis axis) { return PrinterResolution(CurrentPrinter().Metrics(), axis); }

TDeviceMapping DeviceMapping(TPrintDest dest, int scale) {
    // The screen mapping is the base. For the printer, only the two resolutions and the margin are
    // replaced, and whatever else Screen(scale) set is kept.
    TDeviceMapping m = TDeviceMapping::Screen(scale);
    if (dest == pdScreen) return m;
    if (dest != pdPrinter) throw std::runtime_error("Błędna wartość APrintDest");
    const TPrinterMetrics metrics = CurrentPrinter().Metrics();
    m.PixelsPerMmX = PrinterResolution(metrics, axHorizontal);
    m.PixelsPerMmY = PrinterResolution(metrics, axVertical);
    // The margin is the printer's physical offsets, in its own pixels.
    m.Margin = QPointF(metrics.PhysicalOffsetX, metrics.PhysicalOffsetY);
    return m;
}

// Each call builds a fresh mapping, so the printer is queried once per value converted.
// RectToDevice builds one mapping for all four edges.
double UnitToDevice(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit) {
    return DeviceMapping(dest, scale).ToDevice(axis, value, unit);
}

double DeviceToUnit(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit) {
    return DeviceMapping(dest, scale).FromDevice(axis, value, unit);
}

TSingleRect RectToDevice(TPrintDest dest, int scale, TMeasureUnit unit, const TSingleRect &rect) {
    const TDeviceMapping m = DeviceMapping(dest, scale);
    TSingleRect r;
    r.Left = static_cast<float>(m.ToDevice(axHorizontal, rect.Left, unit));
    r.Right = static_cast<float>(m.ToDevice(axHorizontal, rect.Right, unit));
    r.Top = static_cast<float>(m.ToDevice(axVertical, rect.Top, unit));
    r.Bottom = static_cast<float>(m.ToDevice(axVertical, rect.Bottom, unit));
    return r;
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
    // The right margin is whatever part of the physical width lies past the left offset and the
    // printable width. For example, 5100 - 100 - 4900 = 100.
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
