#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace DataFiles {

// Dates and times of a workbook are shown as the language's own dates, with the year in full: a
// certificate's date must not read "12/17/26". Times show seconds only when they are not 0.
QString SheetDateText(const QDate &date, const QLocale &locale);
QString SheetTimeText(const QTime &time, const QLocale &locale);
// A date with a time of midnight shows as the date alone.
QString SheetDateTimeText(const QDateTime &dateTime, const QLocale &locale);

// Spreadsheets count days from an epoch: the 1900 date system (serial 1 is 1 January 1900, and
// serial 60 the 29 February 1900 that never was, kept for compatibility with an early error) or the
// 1904 one (serial 0 is 1 January 1904). The fraction is the time of day, rounded to the
// millisecond, in UTC (no time zone is looked up). Nothing for a serial before the epoch or past the
// year 9999.
enum class TDateSystem { From1900, From1904 };
std::optional<QDateTime> SerialDateTime(double serial, TDateSystem system);

}  // namespace DataFiles
