#include "patterns/RunningNumber.h"

#include "patterns/PatternFileKeys.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <limits>

int64_t TRunningNumber::ValueAt(int64_t index) const {
    // Saturates instead of wrapping round: a number past the end of the range is a user's typing
    // mistake, and a wrapped one would print as a plausible but wrong certificate number.
    int64_t offset = 0;
    if (__builtin_mul_overflow(index, step, &offset))
        return (index < 0) != (step < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    if (__builtin_add_overflow(start, offset, &value))
        return offset < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return value;
}

QString TRunningNumber::Text(int64_t value) const {
    const bool negative = value < 0;
    // The magnitude as unsigned: the lowest number has no positive counterpart.
    const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    QString text = QString::number(magnitude);
    // A file may ask for any number of digits; no number needs more than a few dozen.
    const int width = std::min(digits, kMaxDigits);
    if (text.size() < width) text.prepend(QString(width - text.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + text : text;
}

namespace {

int64_t ReadNumber(const TIniFile &file, const QString &section, const QString &key, int64_t fallback) {
    bool ok = false;
    const int64_t value = file.ReadString(section, key, QString()).trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

TRunningNumber TRunningNumber::Read(const TIniFile &file, const QString &section) {
    const TRunningNumber defaults;
    TRunningNumber n;
    n.start = ReadNumber(file, section, PatternKeys::NumberStart, defaults.start);
    n.step = ReadNumber(file, section, PatternKeys::NumberStep, defaults.step);
    const int64_t digits = ReadNumber(file, section, PatternKeys::NumberDigits, defaults.digits);
    n.digits = digits >= 0 && digits <= kMaxDigits ? static_cast<int>(digits) : defaults.digits;
    n.perCopy = ReadNumber(file, section, PatternKeys::NumberPerCopy, 0) != 0;
    n.keepNext = ReadNumber(file, section, PatternKeys::NumberKeepNext, 0) != 0;
    return n;
}

void TRunningNumber::Write(TIniFile &file, const QString &section) const {
    const TRunningNumber defaults;
    if (start != defaults.start) file.WriteString(section, PatternKeys::NumberStart, QString::number(start));
    if (step != defaults.step) file.WriteString(section, PatternKeys::NumberStep, QString::number(step));
    if (digits != defaults.digits) file.WriteInteger(section, PatternKeys::NumberDigits, digits);
    if (perCopy) file.WriteInteger(section, PatternKeys::NumberPerCopy, 1);
    if (keepNext) file.WriteInteger(section, PatternKeys::NumberKeepNext, 1);
}
