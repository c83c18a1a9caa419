#pragma once

#include <QString>

#include <cstdint>

// The running number that "{#}" in a text shows: one per printed item, from `start` by `step`,
// written with at least `digits` digits (leading zeros), counting records or printed copies.
struct TRunningNumber {
    int64_t start = 1;
    int64_t step = 1;
    int digits = 0;
    // True: every printed copy gets the next number; false: every record does, and its copies
    // share it.
    bool perCopy = false;

    // The number of the item counted `index` items after the first (0: the first).
    static constexpr int kMaxDigits = 40;

    int64_t ValueAt(int64_t index) const;
    // A number as printed: at least `digits` digits, the sign before the zeros ("-007").
    QString Text(int64_t value) const;
    bool operator==(const TRunningNumber &) const = default;
};
