#include "platform/SheetDates.h"

#include <cmath>

namespace DataFiles {

namespace {

QString FullYearPattern(QString pattern) {
    if (!pattern.contains(QLatin1String("yyyy"))) pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return pattern;
}

}  // namespace

QString SheetDateText(const QDate &date, const QLocale &locale) {
    return locale.toString(date, FullYearPattern(locale.dateFormat(QLocale::ShortFormat)));
}

QString SheetTimeText(const QTime &time, const QLocale &locale) {
    return locale.toString(time, time.second() != 0
                                     ? locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed()
                                     : locale.timeFormat(QLocale::ShortFormat));
}

QString SheetDateTimeText(const QDateTime &dateTime, const QLocale &locale) {
    if (dateTime.time() == QTime(0, 0)) return SheetDateText(dateTime.date(), locale);
    return SheetDateText(dateTime.date(), locale) + QLatin1Char(' ') + SheetTimeText(dateTime.time(), locale);
}

std::optional<QDateTime> SerialDateTime(double serial, TDateSystem system) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return std::nullopt;
    const double wholeDays = std::floor(serial);
    auto milliseconds = static_cast<qint64>(std::llround((serial - wholeDays) * 86400000.0));
    auto days = static_cast<qint64>(wholeDays);
    if (milliseconds >= 86400000) {
        milliseconds -= 86400000;
        ++days;
    }
    QDate date;
    if (system == TDateSystem::From1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // Serials from 61 on count from 30 December 1899 because of the day that never was; 60
        // shows as the 28th, the nearest real day.
        date = days >= 61 ? QDate(1899, 12, 30).addDays(days) : QDate(1899, 12, 31).addDays(std::min<qint64>(days, 59));
    }
    if (!date.isValid() || date.year() > 9999) return std::nullopt;
    // In UTC: a local time would look up the time zone (a file system call) for every value.
    return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(milliseconds)), Qt::UTC);
}

}  // namespace DataFiles
