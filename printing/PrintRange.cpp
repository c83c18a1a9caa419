/*
 * Turns a typed list of record numbers or cell positions into TPrintRange entries. Entries are
 * split on commas and semicolons, and each one is a number or a dash-joined pair. An unreadable or
 * backward entry, or a list without entries, throws the language's wrong-range error.
 */
#include "printing/PrintRange.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "settings/LanguageStrings.h"

namespace {
[[noreturn]] void Fail() { throw EError(LangString(QStringLiteral("rsWrongPrintRange"))); }

// Any text that TIniFile::ParseInteger refuses fails the whole list, because Fail never returns.
int32_t Number(const QString &text) {
    int32_t value;
    if (!TIniFile::ParseInteger(text, &value)) Fail();
    return value;
}
}  // namespace

void ParseRangeList(const QString &text, std::vector<TPrintRange> &ranges) {
    QString cleaned = text;
    cleaned.remove(QLatin1Char(' '));
    cleaned.replace(QLatin1Char(';'), QLatin1Char('\n')).replace(QLatin1Char(','), QLatin1Char('\n'));
    bool any = false;
    for (const QString &entry : cleaned.split(QLatin1Char('\n'))) {
        if (entry.isEmpty()) continue;
        any = true;
        int32_t first, last;
        const qsizetype dash = entry.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            first = last = Number(entry);
        } else {
            first = Number(entry.left(dash));
            const qsizetype second = entry.indexOf(QLatin1Char('-'), dash + 1);
            // Only the text up to a second dash is read, so "2-4-9" gives 2 to 4.
            last = Number(second < 0 ? entry.mid(dash + 1) : entry.mid(dash + 1, second - dash - 1));
        }
        const int64_t count = static_cast<int64_t>(last) - first + 1;
        // Example: "7-3" gives 3 - 7 + 1 = -3 and fails, while "5-5" gives a count of 1.
        if (count <= 0 || count > INT32_MAX) Fail();
        ranges.emplace_back(first, last);
    }
    if (!any) Fail();
}
