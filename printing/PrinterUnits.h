#pragma once

#include "platform/Units.h"

#include <QString>

#include <cstdint>

// The current printer's geometry, and the mapping of a design onto the screen or onto it.

enum TPrintDest : uint8_t { pdScreen = 0, pdPrinter = 1 };
enum TMarginSide : uint8_t { msTop = 0, msLeft = 1, msRight = 2, msBottom = 3 };

// Printer pixels per millimetre on an axis; throws for a printer without a resolution.
double CalcPrinterRes(TAxis axis);
// The mapping onto a destination at `scale` percent: the screen's fixed resolution, or the current
// printer's resolution with its unprintable margins taken off. Throws for an unknown destination.
TDeviceMapping DeviceMapping(TPrintDest dest, int scale);

double UnitToDevice(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit);
double DeviceToUnit(TPrintDest dest, TAxis axis, int scale, double value, TMeasureUnit unit);
TSingleRect RectToDevice(TPrintDest dest, int scale, TMeasureUnit unit, const TSingleRect &rect);

TSinglePoint PrinterPaperSize();
int PrinterMargin(TMarginSide side);
QString PrinterMetricsText();
