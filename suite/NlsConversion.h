#pragma once
// The server's implicit conversions of text by the session's national
// settings: text to number with the session's decimal separator, text to date
// with the session's date format. Failures carry Oracle's error texts.

#include "platform/db/sqlite/ServerExtension.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace lirva::suite {

// A conversion that failed, with Oracle's text ("ORA-01722: invalid number").
class ConversionFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Integral text stays an integer; everything else becomes a double.
using NlsNumber = std::variant<long long, double>;

// TO_NUMBER's reader (db::oracle::parseOracleNumber): optional sign, digits,
// at most one decimal separator (the session's), optional exponent; blanks
// around are ignored. No group separators, as Oracle's implicit conversion
// takes none. Throws ConversionFailure.
NlsNumber nlsToNumber(std::string_view text, const db::sqlite::ConnectionState& state);

// Days since 1899-12-30 (the time of day as the fraction) from text in the
// session's date format: TO_DATE's reader (db::oracle::parseDate), which
// also takes a time "HH24:MI[:SS]" after the date when the format has none,
// as the selection lists send it. Throws db::DatabaseError with Oracle's
// text.
double nlsToDate(std::string_view text, const std::string& format);

} // namespace lirva::suite
