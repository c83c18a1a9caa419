#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QImage;

// Lengths are millimetres in the document, points for font sizes; drawing needs device pixels.
// These free functions convert between the units, and between units and the pixels of the screen
// (a fixed 5 pixels per millimetre at 100 %) or of the current printer.

enum TMeasureUnit : uint8_t { muMillimetre = 0, muInch100 = 1, muPoint = 2 };
enum TPrintDest : uint8_t { pdScreen = 0, pdPrinter = 1 };
enum TAxis : uint8_t { axHorizontal = 0, axVertical = 1 };
enum TMarginSide : uint8_t { msTop = 0, msLeft = 1, msRight = 2, msBottom = 3 };

constexpr double ScreenPixelsPerMM = 5.0;

struct TSingleRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TSinglePoint {
    float X = 0, Y = 0;
};

double ConvertUnit(TMeasureUnit from, TMeasureUnit to, double value);
// Printer pixels per millimetre on an axis; throws for a printer without a resolution.
double CalcPrinterRes(TAxis axis);
double UnitToDevice(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit);
double DeviceToUnit(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit);
TSingleRect RectToDevice(TPrintDest dest, int scale, TMeasureUnit unit, const TSingleRect &rect);
// Each edge to the nearest whole pixel, halves to the even neighbour. The QRect's right and
// bottom are the rounded right and bottom edges (exclusive), so width = right - left.
QRect RoundSingleRect(const TSingleRect &rect);
int RoundHalfEven(double value);

TSinglePoint PrinterPaperSize();
int PrinterMargin(TMarginSide side);
QString PrinterMetricsText();

// 16 x 16 glyphs of the colour buttons: a "T" in the colour, and a colour square with a black border.
void MakeTextColorGlyph(QImage &bitmap, uint32_t color);
void MakeColorSwatchGlyph(QImage &bitmap, uint32_t color);

// A colour of the files (0x00BBGGRR) as Qt's RGB value, and back.
uint32_t ColorRefToRgb(uint32_t colorRef);
uint32_t RgbToColorRef(uint32_t rgb);
