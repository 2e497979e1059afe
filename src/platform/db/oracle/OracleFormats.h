#pragma once
// Oracle's conversions between numbers, dates and text, on the system's
// date-time (days from 1899-12-30, the time of day as the fraction): the
// number and date format models of TO_CHAR, TO_DATE and TO_NUMBER, the
// implicit number-to-text form, and decimal ROUND and TRUNC. Failures throw
// lirva::db::DatabaseError with Oracle's text. Calendar parts and the serial
// are the date core's (DateTimeParts.h).

#include "platform/db/DateTimeParts.h"

#include <optional>
#include <string>
#include <string_view>

namespace lirva::db::oracle {

// DATE 'yyyy-mm-dd' (the ANSI literal); nullopt when it is no such date.
std::optional<double> parseDateLiteral(std::string_view text);

// A double as a SQL literal that reads back as a REAL ("2.0", "0.1").
std::string realLiteral(double value);

// The text Oracle gives a number converted without a format: "5", ".5",
// "-1.25", with `decimalSeparator`.
std::string oracleNumberText(double value, char decimalSeparator);

// TO_CHAR(number, format).
std::string formatNumber(double value, std::string_view format, char decimalSeparator,
                         char groupSeparator);
// TO_CHAR(date, format).
std::string formatDate(double days, std::string_view format);
// How a text is read against a date format beyond TO_DATE's own rules.
struct DateReading
{
    // A format without a time still takes one after the date
    // ("03/03/2024 10:30[:00]" under DD/MM/YYYY): a selection list sends a
    // date with its time of day when it has one.
    bool timeAfterDate = false;
};

// TO_DATE(text, format), and the server's implicit conversion of text to a
// date (TO_DATE under the session's date format): the one reader of Oracle
// date formats. `now` gives the year and month Oracle assumes when the
// format has none, and the century of YY. Blanks are ignored around the
// elements, a separator of the format matches any run of punctuation and
// blanks or none, the time (never the date) may be left out at the end, and
// the checks run in the order the text is read (folder README: "Reading a
// date").
double parseDate(std::string_view text, std::string_view format, double now,
                 DateReading reading = {});
// A text written into a date (a DATE column, a selection list's date) under
// the session's format: TO_DATE's reading at the current time, which also
// takes a time after a date whose format has none.
double readWrittenDate(std::string_view text, std::string_view format);
// TO_NUMBER(text) with the session's decimal separator; nullopt when the text
// is no number.
std::optional<double> parseOracleNumber(std::string_view text, char decimalSeparator);
// TO_NUMBER(text, format).
double parseNumberWithFormat(std::string_view text, std::string_view format, char decimalSeparator,
                             char groupSeparator);

// ROUND and TRUNC of numbers as Oracle's decimal numbers do them (2.675 -> 2.68).
double roundDecimal(double value, int places);
double truncDecimal(double value, int places);
// TRUNC(date, format) and ROUND(date, format).
double truncDate(double days, std::string_view format);

// Current local time as days, or the override in LIRVA_SYSDATE
// ("YYYY-MM-DD[ HH:MM[:SS]]") when it is set.
double currentDateTime();

} // namespace lirva::db::oracle
