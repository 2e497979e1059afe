// Oracle's format models and decimal rounding, case by case. Each expected
// text is what Oracle gives for the same call.

#include "platform/db/oracle/OracleFormats.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"

#include "../db/DateTable.h"

#include <gtest/gtest.h>

using namespace lirva::db;
using namespace lirva::db::oracle;

namespace {

TEST(OracleFormats, NumberFormatModels)
{
    struct Case
    {
        double value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {5, "00", " 05"}, // the sign's position stays, blank
        {-5, "00", "-05"},
        {0, "99", "  0"},         // a zero shows one digit
        {0.5, "99.99", "   .50"}, // but no zero before the decimals on 9s
        {0.5, "0.99", " 0.50"},
        {12, "9G999", "    12"},                        // no group separator before the first digit
        {1234567.891, "9G999G999D99", " 1.234.567,89"}, // session separators: , and .
        {-1234.5, "FM9G999D00", "-1.234,50"},
        {100, "99", "###"},          // too large: the whole width in #
        {99.995, "99.99", "######"}, // rounding makes it too large
        {1.5, "FM99.99", "1.5"},     // fill mode drops blanks and trailing zeros on 9s
        {1, "FM99.99", "1."},
        {-3, "999MI", "  3-"},
        {3, "999MI", "  3 "},
        {7, "S99", " +7"},
        {-7, "S99", " -7"},
        {0, "FM990", "0"},
        {2.675, "9.99", " 2.68"}, // decimal rounding, half away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, c.format, ',', '.'), c.expected);
    }
    EXPECT_THROW(formatNumber(1, "99X", '.', ','), DatabaseError);
}

TEST(OracleFormats, NumbersAsText)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.5, ".5"},           {-0.25, "-.25"},   {100, "100"}, {1e20, "100000000000000000000"},
        {1.5e-7, ".00000015"}, {0.1 + 0.2, ".3"}, {0, "0"},     {-12.5, "-12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oracleNumberText(c.value, '.'), c.expected) << c.value;
    EXPECT_EQ(oracleNumberText(2.5, ','), "2,5");
}

TEST(OracleFormats, DecimalRounding)
{
    struct Case
    {
        double value;
        int places;
        double rounded;
        double truncated;
    };
    const Case cases[] = {
        {2.675, 2, 2.68, 2.67}, // 2.675 is 2.67499... in binary; Oracle's decimal rounds up
        {1.005, 2, 1.01, 1.0},
        {-2.5, 0, -3, -2},
        {0.000123456, 5, 0.00012, 0.00012},
        {123.456, -1, 120, 120},
        {0.3333333333, 6, 0.333333, 0.333333},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(roundDecimal(c.value, c.places), c.rounded) << c.value;
        EXPECT_DOUBLE_EQ(truncDecimal(c.value, c.places), c.truncated) << c.value;
    }
}

TEST(OracleFormats, DatesToText)
{
    const double noon = serialOf(DateTimeParts{2024, 3, 3, 12, 0, 0});
    EXPECT_EQ(formatDate(noon, "DD/MM/YYYY HH24:MI:SS"), "03/03/2024 12:00:00");
    EXPECT_EQ(formatDate(noon, "FMDD/MM/YYYY"), "3/3/2024");
    EXPECT_EQ(formatDate(noon, "Month"), "March    ");
    EXPECT_EQ(formatDate(noon, "HH:MI AM DDD \"dia\" DY"), "12:00 PM 063 dia SUN");
}

// The one reader, as TO_DATE and as a selection list's implicit conversion,
// on the table the embedded server's tests run through SQL; the expected
// date-time is read by the client's own date core.
TEST(OracleFormats, TextToDateByTheFormat)
{
    const double today = serialOf(DateTimeParts{2026, 7, 15});
    for (const auto& c : lirva::test::kDateFormatTable) {
        for (const bool implicit : {false, true}) {
            const std::string expected = implicit && c.implicit ? c.implicit : c.toDate;
            const DateReading reading{.timeAfterDate = implicit};
            std::string got;
            try {
                const double days = parseDate(c.text, c.format, today, reading);
                got = formatIsoDateTime(days);
                const std::optional<DateTime> wanted = parseIsoDateTime(expected);
                ASSERT_TRUE(wanted) << c.text << " gave " << got << ", not " << expected;
                EXPECT_EQ(days, *wanted) << c.text << " as " << c.format;
                continue;
            } catch (const DatabaseError& e) {
                got = e.what();
            }
            EXPECT_EQ(got.substr(0, 9), expected.substr(0, 9))
                << c.text << " as " << c.format << (implicit ? " (implicit)" : "") << ": " << got;
        }
    }

    // Without a date in the format: this month's first day; the year's
    // century for YY and the last digits for Y and YYY.
    struct Case
    {
        const char* text;
        const char* format;
        DateTimeParts expected;
    };
    const Case cases[] = {
        {"10:30", "HH24:MI", {2026, 7, 1, 10, 30}},
        {"02:15 pm", "HH:MI AM", {2026, 7, 1, 14, 15}},
        {"3", "DD", {2026, 7, 3}},
        {"03/03/7", "DD/MM/Y", {2027, 3, 3}},
        {"03/03/105", "DD/MM/YYY", {2105, 3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(parseDate(c.text, c.format, today), serialOf(c.expected)) << c.text;
}

} // namespace
