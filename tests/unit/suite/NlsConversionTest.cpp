// Implicit conversions by the national settings, case by case.

#include "suite/NlsConversion.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lirva::suite {
namespace {

TEST(NlsConversion, NumbersFollowTheDecimalSeparator)
{
    db::sqlite::ConnectionState dot;
    db::sqlite::ConnectionState comma;
    comma.decimalSeparator = ',';
    struct Case
    {
        const char* text;
        const db::sqlite::ConnectionState& state;
        std::optional<double> expected; // nullopt: ORA-01722
    } cases[] = {
        {"1.5", dot, 1.5},
        {"1,5", dot, std::nullopt},
        {"1,5", comma, 1.5},
        {"1.5", comma, std::nullopt},
        {"+3", comma, 3},
        {"-0,25", comma, -0.25},
        {",5", comma, 0.5},
        {"5,", comma, 5},
        {",", comma, std::nullopt},
        {"", comma, std::nullopt},
        {"1e", dot, std::nullopt},
        {"2E-2", dot, 0.02},
        {"12 3", dot, std::nullopt},
        {"9223372036854775808", dot, 9223372036854775808.0},
    };
    for (const auto& k : cases) {
        if (!k.expected) {
            EXPECT_THROW(nlsToNumber(k.text, k.state), ConversionFailure) << k.text;
            continue;
        }
        const NlsNumber n = nlsToNumber(k.text, k.state);
        const double value = std::holds_alternative<long long>(n) ? double(std::get<long long>(n))
                                                                  : std::get<double>(n);
        EXPECT_DOUBLE_EQ(value, *k.expected) << k.text;
    }
    EXPECT_TRUE(std::holds_alternative<long long>(nlsToNumber("42", dot)));
    EXPECT_TRUE(std::holds_alternative<double>(nlsToNumber("42,0", comma)));
}

TEST(NlsConversion, DatesFollowTheFormat)
{
    struct Case
    {
        const char* text;
        const char* format;
        double expected; // < 0: refused
    } cases[] = {
        {"30/12/1899", "DD/MM/YYYY", 0},
        {"01/01/1900", "DD/MM/YYYY", 2},
        {"3/3/2024", "DD/MM/YYYY", 45354},
        {"03-03-2024", "DD/MM/YYYY", 45354}, // any punctuation matches a separator
        {"2024-03-03", "YYYY-MM-DD", 45354},
        {"2024-03-03 06:00", "YYYY-MM-DD", 45354.25},
        {"03/03/2024 18", "DD/MM/YYYY HH24:MI:SS",
         45354.75}, // elements missing at the end are zero
        {"03/03/24", "DD/MM/RR", 45354},
        {"03/03/99", "DD/MM/RR", 36222},
        {"03/03/2024 06:00:00 PM", "DD/MM/YYYY HH:MI:SS", 45354.75},
        {"29/02/2023", "DD/MM/YYYY", -1},
        {"00/01/2024", "DD/MM/YYYY", -1},
        {"01/01/0000", "DD/MM/YYYY", -1},
        {"01/01/2024 10:60", "DD/MM/YYYY", -1},
        {"01.01.2024x", "DD/MM/YYYY", -1},
        {"01012024", "DD/MM/YYYY", -1},
    };
    for (const auto& k : cases) {
        if (k.expected < 0)
            EXPECT_THROW(nlsToDate(k.text, k.format), ConversionFailure) << k.text;
        else
            EXPECT_NEAR(nlsToDate(k.text, k.format), k.expected, 1e-9) << k.text;
    }
    EXPECT_THROW(nlsToDate("01/01/2024", "DD/MON/YYYY"), ConversionFailure);
}

} // namespace
} // namespace lirva::suite
