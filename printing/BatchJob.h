#pragma once

#include "printing/PatternCanvas.h"

#include <QPointF>
#include <QString>

#include <optional>

class IPrinterDevice;

// Printing a design without any window, from plain options: the same run as the print dialog's,
// with the dialog's starting values where an option is not given. The command line of the
// program fills these options; tests and benchmarks may fill them directly.
//
// Exit codes: 0 done, 1 bad arguments, 2 a design or data that cannot be read, 3 printing failed.
enum TBatchExit { beDone = 0, beBadArguments = 1, beUnreadable = 2, bePrintFailed = 3 };

struct TBatchJob {
    QString design;
    // Exactly one destination: a PDF file, a printer queue, or a picture of one page.
    QString output;
    QString printer;
    QString png;
    std::optional<QString> records;  // "All", "Current" or a list such as 1-5,8
    QString cells;                   // empty: every cell of the sheet
    std::optional<int> dataCopies;
    int pageCopies = 1;
    // The first running number of this run, in place of the design's start; the design file is
    // never written, so a design that keeps its next number keeps the one it had.
    std::optional<int64_t> firstNumber;
    uint8_t cropMarks = cmCross;
    bool paperCenter = false;
    int page = 0;    // the page of a picture
    int zoom = 100;  // the scale of a picture
    // A printer's run is corrected by its stored calibration (a PDF file's only when the user
    // asked for it) unless `noCalibration`; `offset` (mm) and `scale` (percent), X and Y, take
    // the place of the stored values for this run, on any printer or PDF file. Pictures are never
    // calibrated.
    bool noCalibration = false;
    std::optional<QPointF> offset;
    std::optional<QPointF> scale;
    // Prints the calibration sheet to the printer or PDF file instead of a design.
    bool calibrationSheet = false;
};

// The calibration of a run to this printer, after the job's options.
TCalibration BatchCalibration(const TBatchJob &job, const IPrinterDevice &printer);

// Runs the job; messages (one line each) are added to `errors`. Needs an application object with
// fonts and painting (no display).
int RunBatchJob(const TBatchJob &job, QString *errors = nullptr);
