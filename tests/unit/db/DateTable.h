#pragma once
// The meaning of a date-time before and after day 0 (1899-12-30), shared by
// the client's and the embedded server's tests so that both read it alike.

namespace lirva::test {

struct DateCase
{
    double serial;
    const char* text; // YYYY-MM-DD HH:MM:SS
    bool canonical;   // the text encodes back to this very serial
};

// Before day 0 the sign is the day's only: the time of day counts forwards.
inline constexpr DateCase kDateTable[] = {
    {0.0, "1899-12-30 00:00:00", true},
    {0.25, "1899-12-30 06:00:00", true},
    {-0.25, "1899-12-30 06:00:00", false}, // the same moment as 0.25
    {-1.0, "1899-12-29 00:00:00", true},
    {-1.25, "1899-12-29 06:00:00", true},
    {-1.75, "1899-12-29 18:00:00", true},
    {-2.5, "1899-12-28 12:00:00", true},
    {-36522.5, "1800-01-01 12:00:00", true},
    {-1.9999999999, "1899-12-30 00:00:00", false}, // rounds into the next day
    {45000.125, "2023-03-15 03:00:00", true},
    {45000.9999999999, "2023-03-16 00:00:00", false},
};

} // namespace lirva::test
