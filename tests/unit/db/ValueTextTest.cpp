// Date-times and numbers as text, both ways.

#include "DateTable.h"

#include "platform/db/DateTimeParts.h"
#include "platform/db/FormatSettings.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace lirva::db;

TEST(DateTimeText, BothWays)
{
    struct Case
    {
        DateTime value;
        const char* shortText;
        const char* isoText;
    } cases[] = {
        {0.0, "30/12/1899", "1899-12-30"}, // day 0 of the calendar
        {45000.0, "15/03/2023", "2023-03-15"},
        {45351.0, "29/02/2024", "2024-02-29"}, // leap day
        {45000.125, "15/03/2023 03:00:00", "2023-03-15 03:00:00"},
        {-1.25, "29/12/1899 06:00:00",
         "1899-12-29 06:00:00"}, // before day 0 the time still counts forwards
        {45000.9999999999, "16/03/2023",
         "2023-03-16"}, // rounds to the millisecond, into the next day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatShortDateTime(c.value), c.shortText) << c.value;
        EXPECT_EQ(formatIsoDateTime(c.value), c.isoText) << c.value;
        // 45000.9999999999 is skipped for parsing because its text reads back as 45001, the next
        // midnight, not the original serial.
        if (c.value != 45000.9999999999) {
            EXPECT_EQ(parseShortDateTime(c.shortText), c.value) << c.shortText;
            EXPECT_EQ(parseIsoDateTime(c.isoText), c.value) << c.isoText;
        }
    }
    // Parsing rejects an impossible day, month or hour and any trailing junk, but accepts 'T'
    // between date and time. In the last check, 45292 is 01/01/2024 and 06:00 adds 0.25.
    EXPECT_FALSE(parseShortDateTime("31/02/2024"));
    EXPECT_FALSE(parseIsoDateTime("2024-13-01"));
    EXPECT_FALSE(parseIsoDateTime("2024-01-01 25:00"));
    EXPECT_FALSE(parseIsoDateTime("2024-01-01x"));
    EXPECT_EQ(parseIsoDateTime("2024-01-01T06:00"), 45292.25);
}

// formatFloat uses the given decimal separator, at most fifteen significant digits and an E
// exponent for very large or very small magnitudes. parseFloat takes ',' or '.' and ignores
// surrounding blanks, while parseInteger refuses a fraction.
TEST(NumberText, PlatformGeneralForm)
{
    struct Case
    {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},         {10.5, "10,5"},     {-1234.25, "-1234,25"},
        {0.1 + 0.2, "0,3"}, // fifteen digits hide the binary noise
        {1e20, "1E20"},     {1.5e-7, "1,5E-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(c.value, ','), c.text) << c.value;
    EXPECT_EQ(parseFloat("10,5"), 10.5);
    EXPECT_EQ(parseFloat(" 10.5 "), 10.5);
    EXPECT_FALSE(parseFloat("abc"));
    EXPECT_FALSE(parseFloat(""));
    EXPECT_EQ(parseInteger("-42"), -42);
    EXPECT_FALSE(parseInteger("4.2"));
}

// Every row of kDateTable must decode to its text. Only rows marked canonical must also parse
// back, and re-encode from their parts, to the same serial.
TEST(DateTimeText, SerialsBeforeAndAfterDayZero)
{
    for (const auto& c : lirva::test::kDateTable) {
        const DateTimeParts p = decodeDateTime(c.serial);
        // 32 bytes hold the 19 characters of "YYYY-MM-DD hh:mm:ss" plus the terminator, with room
        // for a wider year.
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
        EXPECT_STREQ(text, c.text) << c.serial;
        if (c.canonical) {
            EXPECT_EQ(parseIsoDateTime(c.text), c.serial) << c.text;
            EXPECT_EQ(encodeDateTime(p), c.serial) << c.text;
        }
    }
}
