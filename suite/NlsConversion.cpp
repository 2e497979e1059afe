#include "suite/NlsConversion.h"
#include "platform/db/Text.h"
#include "platform/db/oracle/OracleFormats.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lirva::suite {

namespace {

constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

std::string_view trimBlanks(std::string_view text)
{
    return lirva::text::trimmed(text);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

NlsNumber nlsToNumber(std::string_view text, const db::sqlite::ConnectionState& state)
{
    const std::string_view t = trimBlanks(text);
    std::string normal; // the number in C form, for from_chars
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            normal += '-';
        ++i;
    }
    std::size_t digits = 0;
    bool fraction = false;
    bool exponent = false;
    for (; i < t.size() && isDigit(t[i]); ++i, ++digits)
        normal += t[i];
    if (i < t.size() && t[i] == state.decimalSeparator) {
        fraction = true;
        normal += '.';
        for (++i; i < t.size() && isDigit(t[i]); ++i, ++digits)
            normal += t[i];
    }
    if (digits == 0)
        throw ConversionFailure(kInvalidNumber);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        exponent = true;
        normal += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            normal += t[i++];
        std::size_t expDigits = 0;
        for (; i < t.size() && isDigit(t[i]); ++i, ++expDigits)
            normal += t[i];
        if (expDigits == 0)
            throw ConversionFailure(kInvalidNumber);
    }
    if (i != t.size())
        throw ConversionFailure(kInvalidNumber);

    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    if (!fraction && !exponent) {
        long long integer = 0;
        const auto [end, ec] = std::from_chars(first, last, integer);
        if (ec == std::errc() && end == last)
            return integer;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        throw ConversionFailure(kInvalidNumber);
    return value;
}

double nlsToDate(std::string_view text, const std::string& format)
{
    return db::oracle::parseDate(text, format, db::oracle::currentDateTime(),
                                 db::oracle::DateReading{.timeAfterDate = true});
}

} // namespace lirva::suite
