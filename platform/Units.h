#pragma once

#include <QPointF>
#include <QRect>

#include <cstdint>

// Lengths are millimetres in the document, points for font sizes; drawing needs device pixels.
// These are the unit conversions and the mapping of a design's millimetres onto one device
// (the screen at a zoom, a printer page, an image), with no knowledge of which device it is.

enum TMeasureUnit : uint8_t { muMillimetre = 0, muInch100 = 1, muPoint = 2 };
enum TAxis : uint8_t { axHorizontal = 0, axVertical = 1 };

// The screen shows a design at a fixed 5 pixels per millimetre at 100 %.
constexpr double ScreenPixelsPerMM = 5.0;

struct TSingleRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TSinglePoint {
    float X = 0, Y = 0;
};

double ConvertUnit(TMeasureUnit from, TMeasureUnit to, double value);

// Each edge to the nearest whole pixel, halves to the even neighbour. The QRect's right and
// bottom are the rounded right and bottom edges (exclusive), so width = right - left. Values
// beyond the pixel range are clamped to it rather than overflowing.
QRect RoundSingleRect(const TSingleRect &rect);
int RoundHalfEven(double value);

// A colour of the files (0x00BBGGRR) as Qt's RGB value, and back.
uint32_t ColorRefToRgb(uint32_t colorRef);
uint32_t RgbToColorRef(uint32_t rgb);

// How lengths of a design become pixels of one device: its resolution, the scale in percent, and
// where the device's origin lies relative to the paper's corner.
struct TDeviceMapping {
    double PixelsPerMmX = ScreenPixelsPerMM;
    double PixelsPerMmY = ScreenPixelsPerMM;
    int Scale = 100;
    // Taken off every position: a printer's origin is the corner of its printable area, inside
    // the paper by its unprintable margins.
    QPointF Margin;
    // Added to every position: a shift of the whole sheet, such as centring it on the paper.
    QPointF Offset;

    // The editor's panel and previews: 5 pixels per millimetre at `zoom` percent.
    static TDeviceMapping Screen(int zoom);

    // A length along an axis, in pixels, and back.
    double ToDevice(TAxis axis, double value, TMeasureUnit unit = muMillimetre) const;
    double FromDevice(TAxis axis, double pixels, TMeasureUnit unit = muMillimetre) const;
    // A position measured from the paper's corner, as a device coordinate.
    double DeviceX(double mm) const { return ToDevice(axHorizontal, mm) - Margin.x() + Offset.x(); }
    double DeviceY(double mm) const { return ToDevice(axVertical, mm) - Margin.y() + Offset.y(); }

private:
    double Resolution(TAxis axis) const { return axis == axHorizontal ? PixelsPerMmX : PixelsPerMmY; }
};

// The correction of one printer that feeds the sheet off to a side or prints it a little larger or
// smaller: everything it prints is stretched about the paper's corner by ScaleX/ScaleY percent
// (+0.5 puts what lies at 200 mm at 201 mm) and then moved by OffsetX/OffsetY millimetres.
struct TCalibration {
    static constexpr double kMaxOffsetMm = 20;
    static constexpr double kMaxScalePercent = 3;
    static constexpr double kOffsetStep = 0.1;
    static constexpr double kScaleStep = 0.01;

    double OffsetX = 0, OffsetY = 0;
    double ScaleX = 0, ScaleY = 0;

    bool operator==(const TCalibration &) const = default;
    bool IsNone() const { return *this == TCalibration{}; }
    // Each value held to its range and rounded to its step (0.1 mm, 0.01 %); a value that is not a
    // number is 0.
    TCalibration Normalized() const;
    // The mapping of a printer stretched by the scale; positions measured from the paper's corner
    // stretch with it, the unprintable margins of the printer do not.
    TDeviceMapping Stretch(TDeviceMapping mapping) const;
    // The offset in whole pixels of a device of this resolution, rounded as every edge is: moved by
    // it, everything lands the same number of pixels away.
    QPoint Shift(const TDeviceMapping &mapping) const;
    // The same correction in the axes of a page that lies turned a quarter anticlockwise on the
    // paper (its top along the paper's left edge), `pageWidthMm` wide: the calibration is measured
    // on the upright sheet, so across the paper is down the page and down the paper is leftwards
    // along it, stretched from the paper's corner, which is the page's bottom left. Not held to
    // the ranges: it only says the same thing in other axes.
    TCalibration OnTurnedPage(double pageWidthMm) const;
};
