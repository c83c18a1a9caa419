#pragma once

#include "platform/Units.h"

#include <QPoint>
#include <QSizeF>
#include <QString>

#include <vector>

class IPrintJob;
class QPainter;

// The calibration sheet, printed on plain paper: a cross near each corner and one near the centre,
// each at a whole multiple of 5 mm, with a millimetre scale along both of its arms whose numbers are
// millimetres from the paper's left and top edges. Held over a ruler laid at the paper's edge,
// or over a pre-printed sheet against a window, it shows how far and how much larger the printer
// puts things.

// How far from the paper's edges the corner crosses lie, and how far the scales reach either way.
constexpr int kCalibrationInsetMm = 20;
constexpr int kCalibrationScaleMm = 10;

// The crosses on paper of this size, in millimetres from its corner: top left, top right, bottom
// left, bottom right, centre.
std::vector<QPoint> CalibrationCrosses(QSizeF paperMm);

// Draws the sheet on a page whose origin is the corner of the printable area (the mapping's
// margin), corrected by the calibration as a print run is; `caption` is written above the centre.
void DrawCalibrationSheet(QPainter &page, const TDeviceMapping &mapping, QSizeF paperMm,
                          const TCalibration &calibration, const QString &caption);

// The paper of the current printer upright, in millimetres, as the sheet is printed whichever way
// the last design turned the printer.
QSizeF UprightPaperMm();

// Prints the sheet on the current printer (upright) through the job, corrected by the calibration.
// On an error the job is aborted and the error goes on.
void PrintCalibrationSheet(IPrintJob &job, const TCalibration &calibration);
