#pragma once
// Oracle's conversions between numbers, dates and text, on the system's
// date-time (days from 1899-12-30, the time of day as the fraction): the
// number and date format models of TO_CHAR, TO_DATE and TO_NUMBER, the
// implicit number-to-text form, and decimal ROUND and TRUNC. Failures throw
// lirva::db::DatabaseError with Oracle's text.

#include "platform/db/DateTimeParts.h"

#include <optional>
#include <string>
#include <string_view>

namespace lirva::db::oracle {

struct CivilDateTime
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

double encodeCivil(const CivilDateTime& c);
CivilDateTime decodeCivil(double days);
using lirva::db::daysInMonth;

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
// TO_DATE(text, format). `now` gives the year and month Oracle assumes when
// the format has none.
double parseDate(std::string_view text, std::string_view format, double now);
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
