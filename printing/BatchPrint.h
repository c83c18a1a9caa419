#pragma once

#include <QString>
#include <QStringList>

// Printing a design without any window: `tessara --print DESIGN.tqp [options]`. The run is the
// same as the print dialog's, with the dialog's starting values as defaults.
//
// Exit codes: 0 done, 1 bad arguments, 2 a design or data that cannot be read, 3 printing failed.
enum TBatchExit { beDone = 0, beBadArguments = 1, beUnreadable = 2, bePrintFailed = 3 };

// True when the command line asks for a batch run (or for its help).
bool IsBatchPrintCommand(const QStringList &arguments);

// Runs the batch print for the program's arguments (the first being the program). Makes its own
// application object when none exists yet, and needs no display.
int RunBatchPrint(int argc, char **argv);
// The same with the arguments given (without the program); messages go to `errors`.
int RunBatchPrint(const QStringList &arguments, QString *errors = nullptr);

QString BatchPrintHelp();
