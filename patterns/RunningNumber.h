#pragma once

#include <QString>

#include <cstdint>

class TIniFile;

// The running number that "{#}" in a text shows: one per printed item, from `start` by `step`,
// written with at least `digits` digits (leading zeros), counting records or printed copies.
struct TRunningNumber {
    int64_t start = 1;
    int64_t step = 1;
    int digits = 0;
    // True: every printed copy gets the next number; false: every record does, and its copies
    // share it.
    bool perCopy = false;
    // The design keeps the next run's first number: after a run the program offers to make the
    // number after the last one printed the new start.
    bool keepNext = false;

    // The number of the item counted `index` items after the first (0: the first).
    static constexpr int kMaxDigits = 40;

    int64_t ValueAt(int64_t index) const;
    // A number as printed: at least `digits` digits, the sign before the zeros ("-007").
    QString Text(int64_t value) const;
    bool operator==(const TRunningNumber &) const = default;

    // The design file's keys of [Pattern options]: each only when it differs from the default, so
    // that a design that never numbered anything keeps exactly its keys. Reading takes what a file
    // holds that makes no number (text, digits beyond kMaxDigits) as the default.
    static TRunningNumber Read(const TIniFile &file, const QString &section);
    void Write(TIniFile &file, const QString &section) const;
};
