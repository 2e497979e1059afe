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

namespace lirva::test {

// A text read against an Oracle date format: by TO_DATE (and by a text
// compared with a date, which is TO_DATE under the session's format), and by
// a selection list's implicit conversion, which also takes a time after a
// date whose format has none. Both run the one reader; the client's and the
// server's tests run this table against it and through SQL.
struct DateFormatCase
{
    const char* text;
    const char* format;
    const char* toDate;             // YYYY-MM-DD HH:MM:SS, or the ORA code refused with
    const char* implicit = nullptr; // the selection list's reading, when not toDate's
};

inline constexpr DateFormatCase kDateFormatTable[] = {
    // Before day 0 the time of day still counts forwards (-1.25, -2.5).
    {"29/12/1899 06:00", "DD/MM/YYYY HH24:MI", "1899-12-29 06:00:00"},
    {"28/12/1899 12:00:00", "DD/MM/YYYY HH24:MI:SS", "1899-12-28 12:00:00"},
    {"29/12/1899 06:00:00", "DD/MM/YYYY", "ORA-01830", "1899-12-29 06:00:00"},
    {"30/12/1899", "DD/MM/YYYY", "1899-12-30 00:00:00"},
    {"01/01/1900", "DD/MM/YYYY", "1900-01-01 00:00:00"},
    {"3/3/2024", "DD/MM/YYYY", "2024-03-03 00:00:00"},
    {"2024-03-03", "YYYY-MM-DD", "2024-03-03 00:00:00"},
    {"2024-03-03 06:00", "YYYY-MM-DD", "ORA-01830", "2024-03-03 06:00:00"},
    // Years: RRRR given two digits and RR follow the RR rule, YY takes this
    // century, YYYY is taken as written; RR and YY take four digits too.
    {"03/03/24", "DD/MM/RRRR", "2024-03-03 00:00:00"},
    {"03/03/99", "DD/MM/RRRR", "1999-03-03 00:00:00"},
    {"03/03/24", "DD/MM/RR", "2024-03-03 00:00:00"},
    {"03/03/99", "DD/MM/RR", "1999-03-03 00:00:00"},
    {"03/03/5", "DD/MM/RR", "2005-03-03 00:00:00"},
    {"03/03/99", "DD/MM/YY", "2099-03-03 00:00:00"},
    {"03/03/2024", "DD/MM/RR", "2024-03-03 00:00:00"},
    {"03/03/1999", "DD/MM/YY", "1999-03-03 00:00:00"},
    {"03/03/24", "DD/MM/YYYY", "0024-03-03 00:00:00"},
    {"01/01/0000", "DD/MM/YYYY", "ORA-01841"},
    // Separators: any run of punctuation and blanks, or none; quoted text as
    // written but for case; blanks around the elements are no part of them.
    {"03-03-2024", "DD/MM/YYYY", "2024-03-03 00:00:00"},
    {"03032024", "DD/MM/YYYY", "2024-03-03 00:00:00"},
    {" 3 - 3 - 2024\t", "DD/MM/YYYY", "2024-03-03 00:00:00"},
    {"2024-03-03t10:00", "YYYY-MM-DD\"T\"HH24:MI", "2024-03-03 10:00:00"},
    {"2024-03-03X10:00", "YYYY-MM-DD\"T\"HH24:MI", "ORA-01861"},
    // Months by name: MM takes one too.
    {"03/MAR/2024", "DD/MM/YYYY", "2024-03-03 00:00:00"},
    {"03-mar-24", "DD-MON-RR", "2024-03-03 00:00:00"},
    {"3 March 2024", "DD MONTH YYYY", "2024-03-03 00:00:00"},
    {"03/01/2024", "DD/MON/YYYY", "ORA-01843"},
    // The time may be left out at the end, the date may not.
    {"03/03/2024 18", "DD/MM/YYYY HH24:MI:SS", "2024-03-03 18:00:00"},
    {"03/03", "DD/MM/YYYY", "ORA-01840"},
    {"2024-03", "YYYY-MM-DD", "ORA-01840"},
    // 12-hour times take the meridian only where the format has it.
    {"03/03/2024 06:00 PM", "DD/MM/YYYY HH:MI AM", "2024-03-03 18:00:00"},
    {"03/03/2024 12:30 a.m.", "DD/MM/YYYY HH:MI P.M.", "2024-03-03 00:30:00"},
    {"03/03/2024 06:00 PM", "DD/MM/YYYY HH:MI", "ORA-01830"},
    {"03/03/2024 13:00", "DD/MM/YYYY HH:MI", "ORA-01849"},
    // Refusals, in the order the text is read.
    {"31/04/2024", "DD/MM/YYYY", "ORA-01839"},
    {"29/02/2023", "DD/MM/YYYY", "ORA-01839"},
    {"00/01/2024", "DD/MM/YYYY", "ORA-01847"},
    {"32/13/2024", "DD/MM/YYYY", "ORA-01847"},
    {"03/13/2024", "DD/MM/YYYY", "ORA-01843"},
    {"xx/01/2024", "DD/MM/YYYY", "ORA-01858"},
    {"-3/03/2024", "DD/MM/YYYY", "ORA-01858"},
    {"03/03/2024 24:00", "DD/MM/YYYY HH24:MI", "ORA-01850"},
    {"03/03/2024 24:00", "DD/MM/YYYY", "ORA-01830", "ORA-01850"},
    {"01/01/2024 10:60", "DD/MM/YYYY", "ORA-01830", "ORA-01851"},
    {"03/03/2024 10:30:00 x", "DD/MM/YYYY", "ORA-01830"},
    {"01.01.2024x", "DD/MM/YYYY", "ORA-01830"},
    {"03/03/2024", "DD/MM/QQQQ", "ORA-01821"},
};

} // namespace lirva::test
