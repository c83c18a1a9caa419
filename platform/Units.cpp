#include "platform/Units.h"

#include <algorithm>
#include <climits>
#include <cmath>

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

int RoundHalfEven(double value) {
    // A coordinate far off any device (a damaged file's -1e300) must not overflow the conversion;
    // a quarter of the int range leaves room for the sums the painters make with it.
    constexpr double kLimit = INT_MAX / 4;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

QRect RoundSingleRect(const TSingleRect &rect) {
    const int left = RoundHalfEven(rect.Left), top = RoundHalfEven(rect.Top);
    const int right = RoundHalfEven(rect.Right), bottom = RoundHalfEven(rect.Bottom);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

uint32_t ColorRefToRgb(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
uint32_t RgbToColorRef(uint32_t rgb) { return ColorRefToRgb(rgb & 0xFFFFFF); }

TDeviceMapping TDeviceMapping::Screen(int zoom) {
    TDeviceMapping m;
    m.Scale = zoom;
    return m;
}

double TDeviceMapping::ToDevice(TAxis axis, double value, TMeasureUnit unit) const {
    return ConvertUnit(unit, muMillimetre, value) * Resolution(axis) * Scale / 100.0;
}

double TDeviceMapping::FromDevice(TAxis axis, double pixels, TMeasureUnit unit) const {
    return ConvertUnit(muMillimetre, unit, pixels / (Scale / 100.0) / Resolution(axis));
}

namespace {
double ToStep(double value, double step, double limit) {
    if (!std::isfinite(value)) return 0;
    const double steps = std::nearbyint(std::clamp(value, -limit, limit) / step);
    // Divided by the steps per unit, so that 15 steps of 0.1 are 1.5 and not 1.5000000000000002.
    return steps == 0 ? 0 : steps / std::round(1 / step);
}
}  // namespace

TCalibration TCalibration::Normalized() const {
    TCalibration c;
    c.OffsetX = ToStep(OffsetX, kOffsetStep, kMaxOffsetMm);
    c.OffsetY = ToStep(OffsetY, kOffsetStep, kMaxOffsetMm);
    c.ScaleX = ToStep(ScaleX, kScaleStep, kMaxScalePercent);
    c.ScaleY = ToStep(ScaleY, kScaleStep, kMaxScalePercent);
    return c;
}

TDeviceMapping TCalibration::Stretch(TDeviceMapping mapping) const {
    mapping.PixelsPerMmX *= 1 + ScaleX / 100;
    mapping.PixelsPerMmY *= 1 + ScaleY / 100;
    return mapping;
}

TCalibration TCalibration::OnTurnedPage(double pageWidthMm) const {
    // A page point (x, y) lies on the paper at (y, W - x). Across the paper it becomes
    // y (1 + ScaleX) + OffsetX; down it W - x' = (W - x)(1 + ScaleY) + OffsetY, so that
    // x' = x (1 + ScaleY) - W ScaleY - OffsetY.
    return TCalibration{-OffsetY - pageWidthMm * ScaleY / 100, OffsetX, ScaleY, ScaleX};
}

QPoint TCalibration::Shift(const TDeviceMapping &mapping) const {
    return QPoint(RoundHalfEven(OffsetX * mapping.PixelsPerMmX), RoundHalfEven(OffsetY * mapping.PixelsPerMmY));
}
