#pragma once
// The process's settings for turning values into text and back, as the
// platform's locale gave them to the system: fields show numbers with this
// decimal separator and dates as "dd/mm/yyyy". The suite runs on Brazilian
// settings, so the comma is the default; the application may change them at start.

#include "platform/db/Variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace lirva::db {

struct FormatSettings
{
    char decimalSeparator = ',';
    char thousandSeparator = '.';
};

// The settings in force (one set per process).
FormatSettings& formatSettings();

// Shortest general form with at most 15 significant digits ("0,1", "1234,5",
// "1E20"), as the platform's float-to-text conversion writes it.
std::string formatFloat(double value, char decimalSeparator);
// A value as plain text: numbers as above, date-times "dd/mm/yyyy[ hh:nn:ss]",
// text unchanged, null and empty as "".
std::string variantText(const Variant& value);
// Text to number: digits with either the settings' separator or a full stop.
std::optional<double> parseFloat(std::string_view text);
std::optional<long long> parseInteger(std::string_view text);

} // namespace lirva::db
