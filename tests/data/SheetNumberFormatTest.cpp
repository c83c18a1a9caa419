// Number format codes of spreadsheets: the number shown as the spreadsheet shows it, in the design's
// language; dates, times and elapsed times by what the code shows.

#include "platform/SheetNumberFormat.h"

#include <gtest/gtest.h>

using namespace DataFiles;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kPolish(QLocale::Polish, QLocale::Poland);

struct NumberCase {
    double value;
    const char *code;
    const char *expected;
    bool polish = false;
};

// Polish groups thousands with a no-break space.
#define NBSP "\u00A0"

const NumberCase kNumberCases[] = {
    {1234.5, "General", "1234.5"},
    {0.1 + 0.2, "General", "0.3"},
    {1234.5, "General", "1234,5", true},
    // "General": 11 significant digits, the scientific form past them, rounded half away from zero
    // from the 15 digits a spreadsheet keeps.
    {1234567890.25, "General", "1234567890.3"},
    {5.760825e-12, "General", "5.76083E-12"},
    {123456789012.0, "General", "1.23457E+11"},
    {99999999999.5, "General", "1E+11"},
    {0.00001, "General", "1E-05"},
    {0.0001, "General", "0.0001"},
    {-0.0, "General", "0"},
    {-1.5e-10, "General", "-1,50000E-10", true},
    // Fixed decimals, rounded half away from zero at the 15 digits a spreadsheet keeps.
    {3.14159, "0.00", "3.14"},
    {2.675, "0.00", "2.68"},
    {0.5, "0", "1"},
    {-2.5, "0", "-3"},
    {-0.001, "0.00", "0.00"},
    {0.5, "#.00", ".50"},
    {1.5, "0.0#", "1.5"},
    {1.257, "0.0#", "1.26"},
    {0, "#,###", ""},
    {1e20, "0", "100000000000000000000"},
    // Thousands separators and scaling by thousands.
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {999.999, "#,##0.00", "1,000.00"},
    {-1234.5, "#,##0.00", "-1,234.50"},
    {1234.5, "#,##0.00", "1" NBSP "234,50", true},
    {1234567, "#,##0,", "1,235"},
    {1234567, "0.0,,\"M\"", "1.2M"},
    // Percent, leading zeros, scientific form.
    {0.256, "0%", "26%"},
    {0.25678, "0.0%", "25.7%"},
    {0.25678, "0.0%", "25,7%", true},
    {42, "00000", "00042"},
    {123456, "00000", "123456"},
    {12345.678, "0.00E+00", "1.23E+04"},
    {0.000123, "0.00E+00", "1.23E-04"},
    {9.999, "0.00E+00", "1.00E+01"},
    {0, "0.00E+00", "0.00E+00"},
    {12345.678, "0.00E+00", "1,23E+04", true},
    {12345, "##0.0E+0", "12.3E+3"},
    // Text around the number, currency symbols, text between the digits.
    {12.34, "\"kg\" 0.0", "kg 12.3"},
    {-12.34, "\"kg\" 0.0", "-kg 12.3"},
    {7, "0\\ \\p\\c\\s", "7 pcs"},
    {1234.5, "[$€-407] #,##0.00", "€ 1,234.50"},
    {1234.5, "#,##0.00 [$zł-415]", "1" NBSP "234,50 zł", true},
    {123456789, "000-00-0000", "123-45-6789"},
    {12.5, "@", "12.5"},
    {1e307, "0%", "#NUM!"},
    // Sections: positive, negative (without a sign of its own), zero; colours and conditions ignored.
    {1234, "#,##0_);(#,##0)", "1,234"},
    {-1234, "#,##0_);[Red](#,##0)", "(1,234)"},
    {-5, "0;0", "5"},
    {0, "0.00;(0.00);\"zero\"", "zero"},
    {0, "0;-0;;@", ""},
    {5, "[Blue][>100]0.0", "5.0"},
    // Fractions fall back to "General".
    {1.5, "# ?/?", "1.5"},
};

class SheetNumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SheetNumberFormat, ShowsTheNumberAsTheSpreadsheetDoes) {
    const NumberCase &c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.code), TDateSystem::From1900, c.polish ? kPolish : kEnglish),
              QString::fromUtf8(c.expected))
        << c.code << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(SheetNumberFormat, SheetNumberFormat, ::testing::ValuesIn(kNumberCases));

// What a date code shows: the date, the time of day, or both, in the language's own form.
enum class Shows { Date, Time, DateTime };

struct DateCase {
    double serial;
    const char *code;
    Shows shows;
    QDateTime expected;
    TDateSystem system = TDateSystem::From1900;
};

const QDateTime kNewYear2021(QDate(2021, 1, 1), QTime(0, 0));
const QDateTime kNewYearMorning(QDate(2021, 1, 1), QTime(10, 10, 10));
// 10:10:10 as a fraction of a day.
constexpr double kMorning = (10 * 3600 + 10 * 60 + 10) / 86400.0;

const DateCase kDateCases[] = {
    {44197, "yyyy\\-mm\\-dd", Shows::Date, kNewYear2021},
    {44197, "d.m.yy", Shows::Date, kNewYear2021},
    {44197, "mmm-yy", Shows::Date, kNewYear2021},
    {44197, "[$-409]mmmm\" \"d\", \"yyyy", Shows::Date, kNewYear2021},
    {44197 + kMorning, "dd/mm/yyyy", Shows::Date, kNewYearMorning},
    {42735, "yyyy-mm-dd", Shows::Date, kNewYear2021, TDateSystem::From1904},
    {44197 + kMorning, "yyyy-mm-dd h:mm:ss", Shows::DateTime, kNewYearMorning},
    {42735 + kMorning, "m/d/yyyy h:mm", Shows::DateTime, kNewYearMorning, TDateSystem::From1904},
    {kMorning, "h:mm", Shows::Time, kNewYearMorning},
    {44197 + kMorning, "hh:mm:ss AM/PM", Shows::Time, kNewYearMorning},
    // "m" next to hours or seconds counts minutes.
    {kMorning, "mm:ss", Shows::Time, kNewYearMorning},
};

class SheetNumberFormatDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(SheetNumberFormatDate, ShowsTheLanguagesDateOrTime) {
    const DateCase &c = GetParam();
    for (const QLocale &locale : {kEnglish, kPolish}) {
        QString expected;
        switch (c.shows) {
        case Shows::Date: expected = SheetDateText(c.expected.date(), locale); break;
        case Shows::Time: expected = SheetTimeText(c.expected.time(), locale); break;
        case Shows::DateTime: expected = SheetDateTimeText(c.expected, locale); break;
        }
        EXPECT_EQ(FormatNumber(c.serial, QString::fromUtf8(c.code), c.system, locale), expected)
            << c.code << " " << locale.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SheetNumberFormat, SheetNumberFormatDate, ::testing::ValuesIn(kDateCases));

TEST(SheetNumberFormatElapsed, CountsTheHoursOfDaysAndMore) {
    // 255 hours, 10 minutes, 10 seconds.
    constexpr double kDaysAndHours = 10 + (15 * 3600 + 10 * 60 + 10) / 86400.0;
    EXPECT_EQ(FormatNumber(kDaysAndHours, QStringLiteral("[h]:mm:ss"), TDateSystem::From1900, kPolish),
              QStringLiteral("255:10:10"));
    EXPECT_EQ(FormatNumber(kDaysAndHours, QStringLiteral("[hh]:mm"), TDateSystem::From1904, kEnglish),
              QStringLiteral("255:10"));
    EXPECT_EQ(FormatNumber(kMorning, QStringLiteral("[mm]:ss"), TDateSystem::From1900, kEnglish),
              QStringLiteral("610:10"));
    EXPECT_EQ(FormatNumber(-kMorning, QStringLiteral("[h]:mm"), TDateSystem::From1900, kEnglish),
              QStringLiteral("-10:10"));
}

TEST(SheetNumberFormatOutsideCalendar, ShowsTheNumberAsGeneral) {
    EXPECT_EQ(FormatNumber(-1, QStringLiteral("yyyy-mm-dd"), TDateSystem::From1900, kEnglish), QStringLiteral("-1"));
    EXPECT_EQ(FormatNumber(1e9, QStringLiteral("d.m.yyyy"), TDateSystem::From1900, kPolish),
              QStringLiteral("1000000000"));
}

TEST(SheetNumberFormatBuiltIn, NumbersOfTheCommonFormats) {
    EXPECT_EQ(BuiltInNumberFormatCode(0), QStringLiteral("General"));
    EXPECT_EQ(FormatNumber(1234.5, BuiltInNumberFormatCode(4), TDateSystem::From1900, kEnglish),
              QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatNumber(0.5, BuiltInNumberFormatCode(9), TDateSystem::From1900, kEnglish), QStringLiteral("50%"));
    for (const int dateId : {14, 15, 16, 17, 22, 30, 57})
        EXPECT_EQ(FormatNumber(44197, BuiltInNumberFormatCode(dateId), TDateSystem::From1900, kPolish),
                  SheetDateText(QDate(2021, 1, 1), kPolish))
            << dateId;
    for (const int timeId : {18, 19, 20, 21, 45})
        EXPECT_EQ(FormatNumber(kMorning, BuiltInNumberFormatCode(timeId), TDateSystem::From1900, kPolish),
                  SheetTimeText(QTime(10, 10, 10), kPolish))
            << timeId;
    EXPECT_EQ(FormatNumber(1.5, BuiltInNumberFormatCode(46), TDateSystem::From1900, kEnglish),
              QStringLiteral("36:00:00"));
    EXPECT_EQ(BuiltInNumberFormatCode(164), QStringLiteral("General"));
}

}  // namespace
