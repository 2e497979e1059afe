#pragma once
// The system's date-time, the one date core of client and server: days
// since 1899-12-30 (day 0) with the time of day as the fraction. These
// routines take it apart and put it together for the text forms
// ("dd/mm/yyyy", "YYYY-MM-DD HH:MM:SS"), the server's format models and the
// conversions.
//
// Before day 0 the sign belongs to the day only: the time of day does not
// depend on it, so -1.25 is 1899-12-29 06:00 and -0.25 is 1899-12-30 06:00
// (the OLE automation date rule the host's files use).

#include "platform/db/Variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace lirva::db {

struct DateTimeParts
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool hasTime() const { return hour || minute || second || millisecond; }
};

// Proleptic Gregorian calendar: days since 1970-01-01 and back, and the
// length of a month. The building blocks of every date conversion here and
// in the embedded server's format models.
long long daysFromCivil(long long y, unsigned m, unsigned d);
void civilFromDays(long long z, int& year, int& month, int& day);
int daysInMonth(int year, int month);

// Oracle's RR year: a two-digit year 00-49 falls in 2000-2049, 50-99 in
// 1950-1999.
constexpr int yearOfRR(int twoDigits)
{
    return twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
}

// Day 1970-01-01 counted from day 0.
inline constexpr long long kUnixEpochSerialDay = 25569;
inline constexpr long long kMsPerDay = 86400000;

// The date-time of `day` (counted from day 0) at `msOfDay` milliseconds after
// midnight, by the sign rule above.
DateTime serialOf(long long day, long long msOfDay);
// The day and the milliseconds after midnight of a date-time, rounded to the
// millisecond (a time that rounds to midnight belongs to the next day).
void splitSerial(DateTime value, long long& day, long long& msOfDay);

// The day (counted from day 0) a date-time falls on.
long long serialDay(DateTime value);

// Days (and fraction) to calendar parts, rounded to the millisecond.
DateTimeParts decodeDateTime(DateTime value);
// Calendar parts to days; nullopt when a part is out of range (31/02, 25:00).
std::optional<DateTime> encodeDateTime(const DateTimeParts& parts);
// Calendar parts known to be in range to days, with no checks: the server's
// format models, which check each part as they read it.
DateTime serialOf(const DateTimeParts& parts);

// "dd/mm/yyyy", plus " hh:nn:ss" when the time of day is not midnight.
std::string formatShortDateTime(DateTime value);
// "YYYY-MM-DD", plus " HH:MM:SS" when the time of day is not midnight.
std::string formatIsoDateTime(DateTime value);

// "dd/mm/yyyy[ hh:nn[:ss]]"; nullopt when the text is no such date.
std::optional<DateTime> parseShortDateTime(std::string_view text);
// "YYYY-MM-DD[( |T)HH:MM[:SS[.fff]]]"; nullopt when the text is no such date.
std::optional<DateTime> parseIsoDateTime(std::string_view text);

} // namespace lirva::db
