/*
 * Turns values into text and text into numbers under one process-wide decimal separator held by
 * formatSettings. formatFloat writes and parseFloat reads with that same separator, so a float
 * written with "," as the separator reads back under the same setting.
 */
#include "platform/db/FormatSettings.h"

#include "platform/db/DateTimeParts.h"
#include "platform/db/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lirva::db {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

std::string formatFloat(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buffer[40];
    // Fifteen significant digits, with %G dropping trailing zeros, so 0.1 prints as "0.1".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text(buffer);
    // "%G" writes "1E+20" and "1.5E-07"; the platform writes "1E20" and "1,5E-7".
    const auto e = text.find('E');
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    std::string exponent;
    if (e != std::string::npos) {
        // atoi drops the plus sign and the padding zeros: "1.5E-07" gives power -7, so with ','
        // the result is "1,5E-7".
        int power = std::atoi(text.c_str() + e + 1);
        exponent = "E" + std::to_string(power);
    }
    for (char& c : mantissa)
        if (c == '.')
            c = decimalSeparator;
    return mantissa + exponent;
}

std::string variantText(const Variant& value)
{
    switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
        return {};
    case VariantKind::DateTime:
        return formatShortDateTime(value.doubleValue());
    case VariantKind::Boolean:
        return value.intValue() ? "True" : "False";
    default:
        break;
    }
    if (value.isIntegral())
        return std::to_string(value.intValue());
    if (value.isFloating())
        return formatFloat(value.doubleValue(), formatSettings().decimalSeparator);
    if (value.isText())
        return value.text();
    return {};
}

namespace {

using lirva::text::trimmed;

} // namespace

std::optional<double> parseFloat(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::string normal(text);
    const char separator = formatSettings().decimalSeparator;
    // Only the configured separator is mapped; a '.' is still read as a point, so "1.5" parses
    // under either setting.
    for (char& c : normal)
        if (c == separator)
            c = '.';
    // from_chars refuses a leading '+', so it is dropped here; out-of-range values fail through
    // ec, and trailing text fails the end check.
    if (normal.front() == '+')
        normal.erase(0, 1);
    double out = 0;
    const char* end = normal.data() + normal.size();
    auto [ptr, ec] = std::from_chars(normal.data(), end, out);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return out;
}

std::optional<long long> parseInteger(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long out = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Empty text, overflow past long long and trailing characters all give nullopt.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return out;
}

} // namespace lirva::db
