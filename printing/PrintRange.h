#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A range of record numbers or of cell positions, First to Last inclusive.
class TPrintRange {
public:
    TPrintRange(int32_t first, int32_t last) : First(first), Last(last), Count(last - first + 1) {}
    int32_t First;
    int32_t Last;
    int32_t Count;
    bool Contains(int32_t n) const { return n >= First && n <= Last; }
};

// Parses a range list such as "1-5, 8-10; 7" (spaces ignored, "," or ";" between entries, entries
// kept in written order) into `ranges`. A bad entry, or a text without entries, throws EError with
// the language's "wrong print range" text; the entries read before it stay in `ranges`.
void ParseRangeList(const QString &text, std::vector<TPrintRange> &ranges);
