#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

// A range of record numbers or of cell positions, First to Last inclusive.
class TPrintRange {
public:
    // The count is worked out in 64 bits: "0-2147483647" is one more than an int32_t holds.
    TPrintRange(int32_t first, int32_t last)
        : First(first), Last(last), Count(int32_t(std::clamp<int64_t>(int64_t(last) - first + 1, 0, INT32_MAX))) {}
    int32_t First;
    int32_t Last;
    int32_t Count;
    bool Contains(int32_t n) const { return n >= First && n <= Last; }
};

// Parses a range list such as "1-5, 8-10; 7" (spaces ignored, "," or ";" between entries, entries
// kept in written order) into `ranges`. A bad entry (one that ends before it starts, or holds more
// numbers than a count can), or a text without entries, throws EError with
// the language's "wrong print range" text; the entries read before it stay in `ranges`.
void ParseRangeList(const QString &text, std::vector<TPrintRange> &ranges);
