#pragma once

#include <QString>
#include <QStringList>

// The program's command line: `tessara [DESIGN.tqp ...]` opens the designer, `tessara --print
// DESIGN.tqp ...` prints without any window, `--help` and `--version` answer without either.

// What the command line asks for, read before any application object exists.
enum class TCommand { Designer, BatchPrint, Help, Version };
TCommand CommandOf(int argc, char **argv);

QString ProgramHelp();
QString ProgramVersion();

// Parses the options of a batch print (without the program's name) and runs it; one-line messages
// go to `errors`. Returns a TBatchExit code.
int RunBatchPrint(const QStringList &arguments, QString *errors = nullptr);
// The same for the program's own arguments: makes the application object it needs (no display),
// keeps the toolkit's notes off the error output and writes the messages there.
int RunBatchPrint(int argc, char **argv);
