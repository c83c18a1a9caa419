#include "patterns/RunningNumber.h"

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
