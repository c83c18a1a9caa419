#include "platform/SheetNumberFormat.h"

#include <cmath>

namespace DataFiles {

QString GeneralNumberText(double value, const QLocale &locale) {
    if (!std::isfinite(value)) return QStringLiteral("#NUM!");
    QLocale shown = locale;
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude >= 1e11 || magnitude < 1e-9)) return shown.toString(value, 'E', 5);
    return shown.toString(value, 'g', 11);
}

}  // namespace DataFiles
