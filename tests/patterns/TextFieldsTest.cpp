/*
 * Checks how TTextFields expands brace fields in a text against TTextFields::TValues, which
 * supplies columns through a callback, a running number, a date and a locale. It also checks which
 * texts count as having fields, which column names a text reports, and the date helpers
 * FormatFieldDate and ParseFieldDate. Last, it checks how TRunningNumber turns an index into
 * padded text. Each test runs a table of cases and compares exact strings.
 */
#include "patterns/RunningNumber.h"
#include "patterns/TextFields.h"

#include <gtest/gtest.h>

#include <QMap>

#include <limits>

namespace {

// A record of an address list, with one empty column; "Born" holds a date as the data layer gives
// dBase and Paradox dates.
TTextFields::TValues Record() {
    // The map is static so the capture-free column lambda can reach it. "Street2" holds a null
    // string, the empty column that line dropping acts on. "a:b" is a column whose name holds the
    // colon that otherwise separates a format.
    static const QMap<QString, QString> record = {
        {QStringLiteral("Title"), QStringLiteral("Ms")},       {QStringLiteral("Surname"), QStringLiteral("Nowak")},
        {QStringLiteral("Street"), QStringLiteral("Długa 5")}, {QStringLiteral("Street2"), QString()},
        {QStringLiteral("City"), QStringLiteral("Kraków")},    {QStringLiteral("Born"), QStringLiteral("1990-03-07")},
        {QStringLiteral("a:b"), QStringLiteral("colon")},
    };
    TTextFields::TValues values;
    values.column = [](const QString &column) -> std::optional<QString> {
        // A name not in the map gives nullopt, which Expand reports as unknown and leaves in the
        // text as written.
        if (!record.contains(column)) return std::nullopt;
        return record.value(column);
    };
    // Every {#} expands to this fixed text, whatever its position.
    values.number = [] { return QStringLiteral("0042"); };
    values.date = QDate(2026, 12, 16);
    // Polish makes a month next to a day take its genitive form, so "grudnia" rather than
    // "grudzień".
    values.locale = QLocale(QLocale::Polish, QLocale::Poland);
    return values;
}

TEST(TextFields, ExpandsFieldsOfEveryKind) {
    struct Case {
        const char *text;
        bool dropEmptyLines;
        const char *expected;
        QStringList unknown;
    };
    // A format applies only to a value that reads as a date. "{Born:d MMMM yyyy}" turns
    // "1990-03-07" into "7 marca 1990", while "{City:dd.MM}" stays "Kraków". "{@DATE}" with no
    // format gives the short date, so field names of the @ kind ignore letter case.
    const Case cases[] = {
        {"Dear {Title} {Surname},", false, "Dear Ms Nowak,", {}},
        {"{ Surname }", false, "Nowak", {}},
        {"No. {#} of {@date:d MMMM yyyy}", false, "No. 0042 of 16 grudnia 2026", {}},
        {"{@DATE}", false, "16.12.2026", {}},
        {"{Born:d MMMM yyyy}", false, "7 marca 1990", {}},
        {"{Born}", false, "1990-03-07", {}},
        {"{a:b}", false, "colon", {}},
        {"{City:dd.MM}", false, "Kraków", {}},
        // An address: the empty second street line goes only when asked to.
        {"{Street}\r\n{Street2}\r\n{City}", true, "Długa 5\r\nKraków", {}},
        {"{Street}\r\n{Street2}\r\n{City}", false, "Długa 5\r\n\r\nKraków", {}},
        {"{Street2}\r\n{City}", true, "Kraków", {}},
        {"{City}\r\n{Street2}", true, "Kraków", {}},
        {"{City}\n\n{Street2}, {Street2}\nend", true, "Kraków\n\nend", {}},
        // Unknown columns show as written and are named once.
        {"{Nmae} {Nmae} {Other:d MMMM}", false, "{Nmae} {Nmae} {Other:d MMMM}", {"Nmae", "Other"}},
        {"{Nmae}\r\n{Street2}", true, "{Nmae}", {"Nmae"}},
        // Braces that open no field stay; doubled ones stand for themselves.
        {"{{Title}} {} { } {Title {Surname}", false, "{Title} {} { } {Title Nowak", {}},
        {"a}b{c\r\nd}", false, "a}b{c\r\nd}", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh list per case, so each expected list holds only that case's unknown names,
        // without repeats.
        QStringList unknown;
        const TTextFields fields(QString::fromUtf8(c.text));
        EXPECT_EQ(fields.Expand(Record(), c.dropEmptyLines, &unknown), QString::fromUtf8(c.expected));
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(TextFields, TellsATextWithFieldsAndTheColumnsItNames) {
    EXPECT_FALSE(TTextFields(QStringLiteral("Plain {{text}} { }")).HasFields());
    // {#} and {@date} name no column, and "Born" is reported once. "a:b" counts whole because the
    // known predicate accepts it.
    const TTextFields fields(QStringLiteral("{#} {Born:yyyy} {a:b} {Surname} {Born} {@date}"));
    EXPECT_TRUE(fields.HasFields());
    const auto known = [](const QString &name) { return name == QLatin1String("a:b"); };
    EXPECT_EQ(fields.ColumnNames(known), QStringList({"Born", "a:b", "Surname"}));
    // What the element window inserts reads back as the same column.
    const QString odd = QStringLiteral("Odd {name}");
    // ColumnField wraps any name, braces included, so that it parses back as exactly one field
    // with that name, even with an empty predicate.
    const TTextFields inserted(TTextFields::ColumnField(odd));
    ASSERT_EQ(inserted.Fields().size(), 1U);
    EXPECT_EQ(inserted.ColumnNames({}), QStringList({"Odd {name}"}));
}

TEST(TextFields, WritesDatesInEachLanguage) {
    const QDate date(2026, 12, 16);
    struct Case {
        QLocale::Language language;
        const char *format;
        const char *expected;
    };
    // An empty format falls back to the locale's short date: in English, 16 December 2026 prints
    // as 12/16/26.
    const Case cases[] = {
        {QLocale::Polish, "d MMMM yyyy", "16 grudnia 2026"},
        {QLocale::Russian, "d MMMM yyyy", "16 декабря 2026"},
        {QLocale::Czech, "d. MMMM yyyy", "16. prosince 2026"},
        {QLocale::English, "d MMMM yyyy", "16 December 2026"},
        // A month without a day stands in its own form.
        {QLocale::Polish, "MMMM yyyy", "grudzień 2026"},
        {QLocale::Russian, "MMMM yyyy", "декабрь 2026"},
        {QLocale::Czech, "MMMM yyyy", "prosinec 2026"},
        // The long form without the day of the week.
        {QLocale::Polish, "long", "16 grudnia 2026"},
        {QLocale::Russian, "long", "16 декабря 2026 г."},
        {QLocale::Czech, "long", "16. prosince 2026"},
        {QLocale::English, "long", "December 16, 2026"},
        {QLocale::Polish, "short", "16.12.2026"},
        {QLocale::English, "", "12/16/26"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatFieldDate(date, QString::fromUtf8(c.format), QLocale(c.language)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(TextFields, ReadsOnlyWholeIsoDatesAsDates) {
    EXPECT_EQ(ParseFieldDate(QStringLiteral("2026-12-16")), QDate(2026, 12, 16));
    EXPECT_EQ(ParseFieldDate(QStringLiteral("2026-12-16T10:30:00")), QDate(2026, 12, 16));
    // Rejected: trailing text, a day-first order, month 13, a date without dashes and a one-digit
    // day.
    for (const char *text : {"", "2026-12-16 x", "16.12.2026", "2026-13-01", "20261216", "2026-12-1"})
        EXPECT_FALSE(ParseFieldDate(QString::fromLatin1(text)).isValid()) << text;
}

TEST(RunningNumber, CountsWithLeadingZerosAndNeverWraps) {
    struct Case {
        TRunningNumber number;
        int64_t index;
        const char *expected;
    };
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Worked examples: {100, 10, 5} at index 3 gives 100 + 3·10 = 130, padded to "00130". {5, -2,
    // 3} at index 4 gives 5 − 8 = −3, shown as "-003" with the sign before the zeros. {1, 1, 2} at
    // index 999 gives 1000, wider than two digits and not cut. Sums beyond the int64 range stop at
    // its limit instead of wrapping, and a huge digit count is capped, as the last case shows.
    const Case cases[] = {
        {{1, 1, 0, false}, 0, "1"},
        {{1, 1, 4, false}, 41, "0042"},
        {{100, 10, 5, false}, 3, "00130"},
        {{5, -2, 3, false}, 4, "-003"},
        {{1, 1, 2, false}, 999, "1000"},
        {{kMax - 1, 1, 0, false}, 5, "9223372036854775807"},
        {{-kMax - 1, 1, 0, false}, 0, "-9223372036854775808"},
        {{1, kMax, 0, false}, 3, "9223372036854775807"},
        {{1, 1, 100000, false}, 0, "0000000000000000000000000000000000000001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // ValueAt computes the number for the index, and Text then formats it.
        EXPECT_EQ(c.number.Text(c.number.ValueAt(c.index)), QString::fromLatin1(c.expected));
    }
}

}  // namespace
