// Implicit conversions by the national settings, case by case. Text to date
// is TO_DATE's reader: its cases are the shared table (tests/unit/db/DateTable.h)
// run by the translator's and the embedded server's tests.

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
        {"\t-12\f", dot, -12}, // the text core's blanks, as TO_NUMBER takes them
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

} // namespace
} // namespace lirva::suite
