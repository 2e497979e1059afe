/*
 * Converts text to numbers and dates by the session's settings, using the Oracle readers; a number
 * that cannot be read becomes ConversionFailure with ORA-01722.
 */
#include "suite/NlsConversion.h"
#include "platform/db/Text.h"
#include "platform/db/oracle/OracleFormats.h"

#include <charconv>
#include <cmath>

namespace lirva::suite {

namespace {

constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

} // namespace

NlsNumber nlsToNumber(std::string_view text, const db::sqlite::ConnectionState& state)
{
    const std::optional<double> value = db::oracle::parseOracleNumber(text, state.decimalSeparator);
    // An infinite or NaN result counts as an invalid number too.
    if (!value || !std::isfinite(*value))
        throw ConversionFailure(kInvalidNumber);
    // A sign and digits alone stay an integer when it fits.
    std::string_view t = text::trimmed(text);
    // from_chars rejects a leading '+', so it is dropped to read "+42" as the integer 42.
    if (t.front() == '+')
        t.remove_prefix(1);
    if (t.find_first_not_of("0123456789", t.front() == '-' ? 1 : 0) == std::string_view::npos) {
        long long integer = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), integer);
        // Digits beyond the long long range fail here, so such text keeps the double value.
        if (ec == std::errc() && end == t.data() + t.size())
            return integer;
    }
    return *value;
}

double nlsToDate(std::string_view text, const std::string& format)
{
    return db::oracle::readWrittenDate(text, format);
}

} // namespace lirva::suite
