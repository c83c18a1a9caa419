#pragma once

#include "platform/Units.h"

#include <QPointF>
#include <QString>

#include <optional>

class IPrinterDevice;

// Which calibration a print run uses.

// The name the printer's calibration is kept under: its queue, or empty for a printer that
// writes a file.
QString CalibrationQueue(const IPrinterDevice &printer);

// What a run to this printer is corrected by: the queue's own calibration; for a PDF file the
// file's calibration only when the user asked for it (CalibratePdfFiles), else none.
TCalibration CalibrationFor(const IPrinterDevice &printer);

// The calibration that puts a printer right, from a sheet printed with `used` on which the
// crosses meant for `meantA` and `meantB` (millimetres from the paper's corner, apart on both
// axes) were measured at `foundA` and `foundB`. Empty when the measurement makes no sense (the
// crosses swapped or on one line) or asks for more than a calibration corrects.
std::optional<TCalibration> CorrectedCalibration(const TCalibration &used, QPointF meantA, QPointF meantB,
                                                 QPointF foundA, QPointF foundB);

// Where a point of the paper (millimetres from its corner) lands when printed with the calibration.
QPointF CalibratedPoint(const TCalibration &calibration, QPointF paperMm);
