#pragma once

#include "platform/SheetDates.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace DataFiles {

namespace NumberFormatCode {
struct TSection;
}

// A number as a spreadsheet's "General" format shows it: up to 11 significant digits, no trailing
// zeros, the language's decimal separator, and the scientific form for very large and small values.
QString GeneralNumberText(double value, const QLocale &locale);

// A spreadsheet's number format code ("0.00", "#,##0", "0%", "0.00E+00", "d.m.yyyy", "[h]:mm",
// "pos;neg;zero;text" sections), read once to show the many numbers of a column as the spreadsheet
// shows them where the form is common:
// - digits ("0" shown, "#" left out, "?" a space), decimals rounded half away from zero, the thousands
//   separator, scaling by thousands (a trailing ","), percent, the scientific form, text in quotes
//   or after "\" and currency symbols ("[$€-407]") around the number; the language gives the decimal
//   and group separators;
// - dates and times as the language's own dates (SheetDates): whether the code shows a date, a time
//   or both decides which; elapsed times ("[h]:mm:ss") as the hours they count;
// - colours and conditions are left out, and fractions ("# ?/?") shown as "General" does.
// The first section is for positive numbers (all numbers, with a minus sign, when it is the only
// one), the second for negative ones (shown without a sign of their own), the third for zero.
class TSheetNumberFormat {
public:
    explicit TSheetNumberFormat(const QString &code = QStringLiteral("General"));
    ~TSheetNumberFormat();
    TSheetNumberFormat(const TSheetNumberFormat &other);
    TSheetNumberFormat(TSheetNumberFormat &&other) noexcept;
    TSheetNumberFormat &operator=(const TSheetNumberFormat &other);
    TSheetNumberFormat &operator=(TSheetNumberFormat &&other) noexcept;

    QString Text(double value, TDateSystem system, const QLocale &locale) const;
    // Whether the code is "General" alone, which shows every number as GeneralNumberText does.
    bool IsGeneral() const { return general_; }

private:
    std::vector<NumberFormatCode::TSection> sections_;
    bool general_ = true;
};

// FormatNumber(value, code, ...) is TSheetNumberFormat(code).Text(value, ...), for one value.
QString FormatNumber(double value, const QString &code, TDateSystem system, const QLocale &locale);

// The code of a format a workbook refers to by number only (0 to 49: "0.00" is 2, the language's
// short date 14, "[h]:mm:ss" 46, ...); "General" for a number it does not know.
QString BuiltInNumberFormatCode(int id);

}  // namespace DataFiles
