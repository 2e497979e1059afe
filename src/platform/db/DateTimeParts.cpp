/*
 * Converts between the serial date-time (whole days since 1899-12-30, with the time of day as the
 * fraction) and calendar parts, and between both and two text forms. Every path goes through
 * splitSerial or serialOf, so the sign rule before day 0 and the rounding to the millisecond live
 * in one place. Calendar arithmetic uses daysFromCivil and civilFromDays, which count from
 * 1970-01-01, and kEpochShift moves between the two day counts. The parsers read fields with a
 * small cursor and then pass the parts to encodeDateTime for the range checks.
 */
#include "platform/db/DateTimeParts.h"

#include <cmath>
#include <cstdio>

namespace lirva::db {

namespace {

// Day 0 of the system's calendar, 1899-12-30, counted from 1970-01-01.
constexpr long long kEpochShift = -kUnixEpochSerialDay;

// Reads at most maxDigits decimal digits from pos, moving pos past them, and succeeds when at
// least minDigits were read; a sign is not a digit, so "-5" fails. On failure pos has still moved,
// which does no harm because every caller then gives up on the whole text.
bool readNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                std::size_t maxDigits, int& out)
{
    std::size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        out = out * 10 + (text[pos++] - '0');
    return pos - start >= minDigits;
}

bool expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Optional " hh:nn[:ss[.fff]]" tail; `separators` lists what may precede it.
bool readTime(std::string_view text, std::size_t& pos, std::string_view separators,
              DateTimeParts& parts)
{
    // No text left means there is no time part, and the parts stay at midnight.
    if (pos == text.size())
        return true;
    if (separators.find(text[pos]) == std::string_view::npos)
        return false;
    ++pos;
    if (!readNumber(text, pos, 1, 2, parts.hour) || !expect(text, pos, ':') ||
        !readNumber(text, pos, 2, 2, parts.minute))
        return false;
    if (expect(text, pos, ':')) {
        if (!readNumber(text, pos, 2, 2, parts.second))
            return false;
        if (expect(text, pos, '.')) {
            std::size_t start = pos;
            int fraction = 0;
            if (!readNumber(text, pos, 1, 3, fraction))
                return false;
            // Scales the fraction to milliseconds by the number of digits read: ".5" gives 500 and
            // ".12" gives 120.
            for (std::size_t digits = pos - start; digits < 3; ++digits)
                fraction *= 10;
            parts.millisecond = fraction;
        }
    }
    // Anything after the time, such as a zone suffix, refuses the whole text.
    return pos == text.size();
}

} // namespace

// Proleptic Gregorian calendar to days since 1970-01-01 and back
// (H. Hinnant's civil algorithms).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1-12 because it indexes the table; encodeDateTime checks this before it calls.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

DateTime serialOf(long long day, long long msOfDay)
{
    const double time = double(msOfDay) / double(kMsPerDay);
    // Example: day -1 at 06:00 gives -1 - 0.25 = -1.25, while day 2 at 06:00 gives 2.25.
    return day >= 0 ? double(day) + time : double(day) - time;
}

void splitSerial(DateTime value, long long& day, long long& msOfDay)
{
    const double whole = std::trunc(value);
    day = (long long)whole;
    // fabs makes the fraction positive on both sides of day 0: -1.25 splits into day -1 and
    // 21600000 ms.
    msOfDay = std::llround(std::fabs(value - whole) * double(kMsPerDay));
    if (msOfDay >= kMsPerDay) {
        // Midnight of the next calendar day (day numbers run forwards on
        // both sides of day 0; only the fraction ignores the sign).
        msOfDay -= kMsPerDay;
        ++day;
    }
}

long long serialDay(DateTime value)
{
    long long day = 0;
    long long ms = 0;
    splitSerial(value, day, ms);
    return day;
}

DateTimeParts decodeDateTime(DateTime value)
{
    DateTimeParts parts;
    long long dayNumber = 0;
    long long ms = 0;
    splitSerial(value, dayNumber, ms);
    // Shifts the serial day to a count from 1970-01-01: serial 25569 becomes 0 and decodes as
    // 1970-01-01.
    civilFromDays(dayNumber + kEpochShift, parts.year, parts.month, parts.day);
    parts.hour = int(ms / 3600000);
    parts.minute = int(ms / 60000 % 60);
    parts.second = int(ms / 1000 % 60);
    parts.millisecond = int(ms % 1000);
    return parts;
}

std::optional<DateTime> encodeDateTime(const DateTimeParts& p)
{
    // The month is checked before daysInMonth is called, so the table index stays in range; the
    // year is not limited.
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysInMonth(p.year, p.month) ||
        p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 ||
        p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
        return std::nullopt;
    return serialOf(p);
}

DateTime serialOf(const DateTimeParts& p)
{
    // Subtracting kEpochShift adds 25569, so 1970-01-01 gives day 25569.
    const long long days = daysFromCivil(p.year, unsigned(p.month), unsigned(p.day)) - kEpochShift;
    return serialOf(days, ((p.hour * 60LL + p.minute) * 60 + p.second) * 1000 + p.millisecond);
}

std::string formatShortDateTime(DateTime value)
{
    const DateTimeParts p = decodeDateTime(value);
    char buffer[48];
    // Milliseconds are not written: 00:00:00.500 still counts as a time and prints as " 00:00:00".
    if (p.hasTime())
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month,
                      p.year, p.hour, p.minute, p.second);
    else
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", p.day, p.month, p.year);
    return buffer;
}

std::string formatIsoDateTime(DateTime value)
{
    const DateTimeParts p = decodeDateTime(value);
    char buffer[48];
    if (p.hasTime())
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month,
                      p.day, p.hour, p.minute, p.second);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buffer;
}

std::optional<DateTime> parseShortDateTime(std::string_view text)
{
    DateTimeParts p;
    std::size_t pos = 0;
    // Day and month take one or two digits and the year exactly four, so "1/2/2024 9:05" is read
    // but a two-digit year is refused.
    if (!readNumber(text, pos, 1, 2, p.day) || !expect(text, pos, '/') ||
        !readNumber(text, pos, 1, 2, p.month) || !expect(text, pos, '/') ||
        !readNumber(text, pos, 4, 4, p.year) || !readTime(text, pos, " ", p))
        return std::nullopt;
    return encodeDateTime(p);
}

std::optional<DateTime> parseIsoDateTime(std::string_view text)
{
    DateTimeParts p;
    std::size_t pos = 0;
    // Month and day need exactly two digits here, and either a space or 'T' may introduce the
    // time.
    if (!readNumber(text, pos, 4, 4, p.year) || !expect(text, pos, '-') ||
        !readNumber(text, pos, 2, 2, p.month) || !expect(text, pos, '-') ||
        !readNumber(text, pos, 2, 2, p.day) || !readTime(text, pos, " T", p))
        return std::nullopt;
    return encodeDateTime(p);
}

} // namespace lirva::db
