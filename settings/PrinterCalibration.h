#pragma once

#include "platform/Units.h"

#include <QString>

// The user's calibration of each printer queue, and one for printing to a file (section
// "Calibration" of the settings branch). Calibration is a matter of the machine the user prints
// on, so it is kept here and never in a design.

// The calibration kept for a printer queue, or for printing to a file when `queue` is empty; none
// when nothing is kept or the kept text cannot be read. Values out of range are held to it.
TCalibration StoredCalibration(const QString &queue);
void SaveCalibration(const QString &queue, const TCalibration &calibration);

// Whether PDF files are calibrated with the file's calibration: off unless the user asks, since a
// PDF file is usually printed later on some other printer.
bool CalibratePdfFiles();
void SetCalibratePdfFiles(bool calibrate);
