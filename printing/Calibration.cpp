#include "printing/Calibration.h"

#include "platform/PrinterDevice.h"
#include "settings/PrinterCalibration.h"

#include <cmath>

QString CalibrationQueue(const IPrinterDevice &printer) { return printer.WritesFile() ? QString() : printer.Name(); }

TCalibration CalibrationFor(const IPrinterDevice &printer) {
    if (printer.WritesFile() && !CalibratePdfFiles()) return {};
    return StoredCalibration(CalibrationQueue(printer));
}

namespace {

// One axis: the sheet went out as found = meant * stretch + shift under the calibration (scale,
// offset) it was printed with. The printer itself thus turns x into T(C^-1(x)), and what undoes it is
// C(T^-1(p)) = (1 + scale) (p - shift) / stretch + offset.
bool CorrectAxis(double meantA, double meantB, double foundA, double foundB, double &scale, double &offset) {
    if (meantB == meantA) return false;
    const double stretch = (foundB - foundA) / (meantB - meantA);
    if (!(stretch > 0)) return false;
    const double shift = foundA - meantA * stretch;
    const double factor = 1 + scale / 100;
    offset -= factor * shift / stretch;
    scale = (factor / stretch - 1) * 100;
    return std::abs(offset) <= TCalibration::kMaxOffsetMm + TCalibration::kOffsetStep / 2 &&
           std::abs(scale) <= TCalibration::kMaxScalePercent + TCalibration::kScaleStep / 2;
}

}  // namespace

std::optional<TCalibration> CorrectedCalibration(const TCalibration &used, QPointF meantA, QPointF meantB,
                                                 QPointF foundA, QPointF foundB) {
    TCalibration c = used;
    if (!CorrectAxis(meantA.x(), meantB.x(), foundA.x(), foundB.x(), c.ScaleX, c.OffsetX) ||
        !CorrectAxis(meantA.y(), meantB.y(), foundA.y(), foundB.y(), c.ScaleY, c.OffsetY))
        return std::nullopt;
    return c.Normalized();
}

QPointF CalibratedPoint(const TCalibration &c, QPointF paperMm) {
    return {paperMm.x() * (1 + c.ScaleX / 100) + c.OffsetX, paperMm.y() * (1 + c.ScaleY / 100) + c.OffsetY};
}
