#pragma once

#include "platform/SheetDates.h"

#include <QLocale>
#include <QString>

namespace DataFiles {

// A number as a spreadsheet's "General" format shows it: up to 11 significant digits, no trailing
// zeros, the language's decimal separator, and the scientific form for very large and small values.
QString GeneralNumberText(double value, const QLocale &locale);

}  // namespace DataFiles
