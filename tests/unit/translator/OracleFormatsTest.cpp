// Oracle's format models and decimal rounding, case by case. Each expected
// text is what Oracle gives for the same call.

#include "platform/db/oracle/OracleFormats.h"
#include "platform/db/DatabaseError.h"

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

TEST(OracleFormats, DatesToTextAndBack)
{
    const double noon = encodeCivil(CivilDateTime{2024, 3, 3, 12, 0, 0});
    EXPECT_EQ(formatDate(noon, "DD/MM/YYYY HH24:MI:SS"), "03/03/2024 12:00:00");
    EXPECT_EQ(formatDate(noon, "FMDD/MM/YYYY"), "3/3/2024");
    EXPECT_EQ(formatDate(noon, "Month"), "March    ");
    EXPECT_EQ(formatDate(noon, "HH:MI AM DDD \"dia\" DY"), "12:00 PM 063 dia SUN");

    const double today = encodeCivil(CivilDateTime{2026, 7, 15});
    struct Case
    {
        const char* text;
        const char* format;
        CivilDateTime expected;
    };
    const Case cases[] = {
        {"3/3/2024", "DD/MM/YYYY", {2024, 3, 3}},
        {"2024-03-03 14:05", "YYYY-MM-DD HH24:MI", {2024, 3, 3, 14, 5}},
        {"03-MAR-24", "DD-MON-RR", {2024, 3, 3}},
        {"03.03.1999", "DD/MM/YYYY", {1999, 3, 3}},          // any punctuation matches
        {"15/01/2024", "DD/MM/YYYY HH24:MI", {2024, 1, 15}}, // a shorter text is fine
        {"10:30", "HH24:MI", {2026, 7, 1, 10, 30}},          // missing date: this month's first day
        {"02:15 pm", "HH:MI AM", {2026, 7, 1, 14, 15}},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(parseDate(c.text, c.format, today), encodeCivil(c.expected)) << c.text;

    struct Refusal
    {
        const char* text;
        const char* format;
        const char* code;
    };
    const Refusal refusals[] = {
        {"31/04/2024", "DD/MM/YYYY", "ORA-01847"},   {"01/13/2024", "DD/MM/YYYY", "ORA-01843"},
        {"01/01/2024 x", "DD/MM/YYYY", "ORA-01830"}, {"xx/01/2024", "DD/MM/YYYY", "ORA-01858"},
        {"25:00", "HH24:MI", "ORA-01850"},           {"01/01/2024", "DD/MM/QQQQ", "ORA-01821"},
    };
    for (const Refusal& r : refusals) {
        try {
            parseDate(r.text, r.format, today);
            ADD_FAILURE() << r.text << " accepted";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(r.code), std::string::npos) << e.what();
        }
    }
}

} // namespace
