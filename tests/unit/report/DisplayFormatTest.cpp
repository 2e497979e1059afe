// Display formats under the suite's comma-decimal settings and others.

#include "ReportFixture.h"

#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace lirva::report;
using lirva::db::Variant;

namespace {

// Brazil uses a comma for decimals and a dot for grouping; the third field is the date separator,
// which DatePictures swaps for a dash.
const FormatLocale Brazil{u',', u'.', u'/', u':'};
// English swaps only the decimal and grouping characters, so the same picture "##,#0.00" gives
// "1,234.56" instead of "1.234,56".
const FormatLocale English{u'.', u',', u'/', u':'};

// One row of the table: a picture (sections split by ';' as positive, negative and zero), the
// number, and the text expected under Brazil.
struct NumberCase
{
    const char* picture;
    double value;
    const char* expected;
};

} // namespace

TEST(DisplayFormat, NumberPicturesWithCommaDecimal)
{
    // In a picture, ',' marks grouping and '.' marks the decimal point, and the output swaps in
    // the locale's characters. 999999.995 rounds up into a new group ("1.000.000,00"), and "0.0%"
    // prints 12.34 as "12,3%" without scaling it by 100.
    const NumberCase cases[] = {
        {"##,#0.00", 1234.56, "1.234,56"},
        {"##,#0.00", 0.0, "0,00"},
        {"##,#0.00", -1234567.891, "-1.234.567,89"},
        {"##,#0.00", 0.5, "0,50"},
        // 2.675 is 2.67499... in binary; on 15 significant digits it is
        // 2.675 and rounds half away from zero.
        {"##,#0.00", 2.675, "2,68"},
        {"##,#0.00", -2.675, "-2,68"},
        // Rounds to zero: no lone minus sign.
        {"##,#0.00", -0.004, "0,00"},
        {"##,#0.00", 999999.995, "1.000.000,00"},
        {"##,#0.00", 1e15, "1.000.000.000.000.000,00"},
        {"##,#0.000", 12.3456, "12,346"},
        {"##,#0.000", -0.5, "-0,500"},
        {"##,#0", 1234.5, "1.235"},
        {"##,#0", 999.5, "1.000"},
        {"##,#0", 12.0, "12"},
        {"##,#0", 0.0, "0"},
        // Negative section: the absolute value with the section's own sign.
        {"#,0;-#,0", -1234.0, "-1.234"},
        {"#,0;-#,0", 1234567.0, "1.234.567"},
        {"#,0;-#,0", 0.0, "0"},
        {"#,0;(#,0)", -12.0, "(12)"},
        {"#,0;-#,0;zero", 0.2, "zero"},
        {"0.00", 1234.5, "1234,50"},
        {"#.##", 0.5, ",5"},
        {"#.##", 3.0, "3"},
        {"\"R$ \"#,0.00", 5.5, "R$ 5,50"},
        {"0.0%", 12.34, "12,3%"},
    };
    // The picture and the value go into the failure message so a failing row can be found in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.picture), Brazil),
                  QString::fromUtf8(c.expected))
            << c.picture << " " << c.value;
}

TEST(DisplayFormat, NumberPicturesFollowTheLocaleSeparators)
{
    // The same pictures as above, now with English separators.
    EXPECT_EQ(formatNumber(1234.56, "##,#0.00", English), "1,234.56");
    EXPECT_EQ(formatNumber(-1234.0, "#,0;-#,0", English), "-1,234");
}

// Both "nn" and "mm" after an hour are read as minutes here; "mm" elsewhere is the month.
TEST(DisplayFormat, DatePictures)
{
    // 2023-03-15 14:05:09, as a count of days from 1899-12-30.
    const double day = double(QDate(1899, 12, 30).daysTo(QDate(2023, 3, 15)));
    // The time is a fraction of a day: 14*3600 + 5*60 + 9 = 50709 seconds, and 50709 / 86400 ≈
    // 0.5869.
    const double when = day + (14 * 3600 + 5 * 60 + 9) / 86400.0;
    struct Case
    {
        const char* picture;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy hh:nn", "15/03/2023 14:05"},
        {"dd/mm/yyyy", "15/03/2023"},
        {"d/m/yy", "15/3/23"},
        {"hh:mm:ss", "14:05:09"}, // minutes right after an hour
        {"'em' dd/mm", "em 15/03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(when, c.picture, Brazil), QString::fromUtf8(c.expected))
            << c.picture;
    // Only the date separator changes, so the '/' in the picture stands for the locale's separator
    // rather than a literal slash.
    FormatLocale dashes = Brazil;
    dashes.dateSeparator = u'-';
    EXPECT_EQ(formatDateTime(when, "dd/mm/yyyy", dashes), "15-03-2023");
}

TEST(DisplayFormat, ValuesByKind)
{
    // A null variant prints as empty whatever the picture.
    EXPECT_EQ(formatValue(Variant::null(), "##,#0.00", Brazil), "");
    EXPECT_EQ(formatValue(Variant(), "", Brazil), "");
    // Without a picture a number prints plainly: all decimals, no grouping.
    EXPECT_EQ(formatValue(Variant::fromDouble(12345.125), "", Brazil), "12345,125");
    EXPECT_EQ(formatValue(Variant::fromInt(42), "", Brazil), "42");
    // An integer takes a number picture like a double: 1234 becomes "1.234,00".
    EXPECT_EQ(formatValue(Variant::fromInt(1234), "##,#0.00", Brazil), "1.234,00");
    // A string ignores a number picture and prints unchanged.
    EXPECT_EQ(formatValue(Variant::fromString("ABC"), "##,#0.00", Brazil), "ABC");
    const double day = double(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 2)));
    // A whole-day date-time with no picture prints as dd/mm/yyyy with the locale's separator.
    EXPECT_EQ(formatValue(Variant::fromDateTime(day), "", Brazil), "02/01/2024");
    // Adding 0.5 day is noon, so "hh:nn" gives 12:00.
    EXPECT_EQ(formatValue(Variant::fromDateTime(day + 0.5), "dd/mm/yyyy hh:nn", Brazil),
              "02/01/2024 12:00");
}
