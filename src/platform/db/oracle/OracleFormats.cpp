/*
 * Converts between Oracle-style text and numbers or dates: writing numbers as Oracle prints them
 * or by a number format model, formatting and reading dates by a date format, parsing numbers,
 * ROUND and TRUNC of numbers and dates, and the current date. Dates are day serials, doubles whose
 * fraction is the time of day, built and taken apart by serialOf, decodeDateTime and serialDay.
 * splitDateFormat turns a date format into elements that formatDate and parseDate both walk.
 * Number rounding works on the 15 significant decimal digits that significantDigits reads, not on
 * binary fractions. Errors are thrown as DatabaseError carrying Oracle's error text.
 */
#include "platform/db/oracle/OracleFormats.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace lirva::db::oracle {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Copies the run of digits at text[i] to `out`, moving i past it; whether
// there was one.
bool copyDigits(std::string_view text, std::size_t& i, std::string& out)
{
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i]))
        out += text[i++];
    return i > start;
}

// Marked [[noreturn]] so that a function such as truncDate can end on a call to it with no return
// statement after it.
[[noreturn]] void oracleError(const std::string& text)
{
    throw DatabaseError(text);
}

// Index 0 is January, so month m is monthNames[m - 1], and the index that matchName returns, plus
// 1, is the month.
const std::array<const char*, 12> monthNames = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
// Index 0 is Sunday, which matches the weekday numbering in formatDate.
const std::array<const char*, 7> dayNames = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                             "THURSDAY", "FRIDAY", "SATURDAY"};

// Text elements follow the case they are written in: MON -> JAN, Mon -> Jan.
std::string applyCase(std::string upperText, std::string_view written)
{
    // Only the first two written letters matter: MON keeps every letter upper, Mon gives Jan, and
    // mon or mON give jan, because a lower first letter lowers every letter.
    const bool firstUpper = !written.empty() && written[0] >= 'A' && written[0] <= 'Z';
    const bool secondUpper = written.size() > 1 && written[1] >= 'A' && written[1] <= 'Z';
    for (std::size_t i = 0; i < upperText.size(); ++i) {
        char& c = upperText[i];
        const bool keepUpper = i == 0 ? firstUpper : (firstUpper && secondUpper);
        if (!keepUpper)
            c = text::lowerAscii(c);
    }
    return upperText;
}

// The elements of a date format, longest first so that MONTH wins over MON.
constexpr std::array<std::string_view, 31> dateElements = {
    "SYYYY", "SSSSS", "MONTH", "A.M.", "P.M.", "YYYY", "RRRR", "HH24", "HH12", "YYY", "DDD",
    "DAY",   "MON",   "YY",    "RR",   "MM",   "DD",   "DY",   "HH",   "MI",   "SS",  "AM",
    "PM",    "FM",    "FX",    "WW",   "IW",   "Y",    "D",    "Q",    "J"};

// written points into the format passed to splitDateFormat, so it lasts only as long as that text;
// literal owns its characters, with any quotes removed.
struct FormatElement
{
    std::string_view element; // canonical upper-case name; empty for literal text
    std::string_view written;
    std::string literal;
};

// Splits a format into quoted text, single separator characters and elements. Elements are matched
// case-insensitively in dateElements' order, so the first entry that fits at a position wins.
// Anything else, or an unclosed quote, is ORA-01821. Example: Dd-MON-yyyy becomes DD (written Dd),
// '-', MON, '-', YYYY.
std::vector<FormatElement> splitDateFormat(std::string_view format)
{
    std::vector<FormatElement> out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '"') {
            const std::size_t close = format.find('"', i + 1);
            if (close == std::string_view::npos)
                oracleError("ORA-01821: date format not recognized");
            // The quoted text keeps its quotes in written but not in literal.
            out.push_back({{},
                           format.substr(i, close + 1 - i),
                           std::string(format.substr(i + 1, close - i - 1))});
            i = close + 1;
            continue;
        }
        // Separators are checked before elements, so a '.' standing alone is literal text, while
        // A.M. still matches as an element because it starts with a letter.
        if (std::string_view("-/,.;: ").find(c) != std::string_view::npos) {
            out.push_back({{}, format.substr(i, 1), std::string(1, c)});
            ++i;
            continue;
        }
        bool matched = false;
        for (std::string_view element : dateElements) {
            if (i + element.size() > format.size())
                continue;
            bool same = true;
            for (std::size_t k = 0; k < element.size() && same; ++k)
                same = text::upperAscii(format[i + k]) == element[k];
            if (same) {
                out.push_back({element, format.substr(i, element.size()), {}});
                i += element.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            oracleError("ORA-01821: date format not recognized");
    }
    return out;
}

// Pads the absolute value and puts the sign in front: (7, 2, true) gives 07, (-7, 2, true) gives
// -07, and fill false leaves 7.
std::string zeroPadded(long long value, int width, bool fill)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (fill && int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}

// Digits of |value| rounded to 15 significant digits: "d1d2...d15" and the
// decimal exponent of d1 (value = d1.d2... * 10^exponent).
void significantDigits(double value, std::string& digits, int& exponent)
{
    char buf[64];
    // %.14e prints one digit, the point and fourteen more digits, so digits holds exactly 15. For
    // example, 123.456 gives 123456000000000 with exponent 2.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p))
            digits += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Where ROUND and TRUNC cut a value at `places` decimals (held to +-400,
// past which every double cuts the same): its significant digits and how
// many of them stand before the cut. Nothing for a value both return
// unchanged (infinite, not a number, zero).
struct DecimalCut
{
    int places = 0;
    std::string digits;
    int exponent = 0;
    // kept is exponent + 1 + places. For 123.456 cut to 1 decimal, 2 + 1 + 1 = 4 digits (1234)
    // stand before the cut. A value of 15 or more means the cut lies past every stored digit.
    long kept = 0;
};

std::optional<DecimalCut> decimalCut(double value, int places)
{
    if (!std::isfinite(value) || value == 0.0)
        return std::nullopt;
    DecimalCut cut;
    cut.places = std::max(-400, std::min(places, 400));
    significantDigits(value, cut.digits, cut.exponent);
    cut.kept = long(cut.exponent) + 1 + cut.places;
    return cut;
}

// Plain decimal text of |value| with exactly `places` decimals (places >= 0),
// rounded half away from zero on its 15 significant digits.
void decimalParts(double value, int places, std::string& integerPart, std::string& fraction)
{
    std::string digits;
    int exponent = 0;
    significantDigits(value, digits, exponent);
    if (value == 0.0) {
        integerPart = "0";
        fraction.assign(std::size_t(places), '0');
        return;
    }
    // Position (count of digits) to keep: those before the decimal point
    // (exponent + 1) plus the decimals.
    long keep = long(exponent) + 1 + places;
    // keep < 0 means even the first digit lies more than one place past the last decimal, so the
    // result is zero. keep == 0 can still round up to one unit in the last decimal.
    if (keep < 0) {
        integerPart = "0";
        fraction.assign(std::size_t(places), '0');
        return;
    }
    std::string kept = digits.substr(0, std::size_t(std::min<long>(keep, long(digits.size()))));
    while (long(kept.size()) < keep)
        kept += '0';
    // Rounds half up on the 15-digit form. 9.996 to 2 places keeps 999, sees 6, carries to 000
    // and, since every digit was a 9, prepends 1: kept becomes 1000 and the exponent grows. 0.006
    // to 2 places has keep 0 and an empty kept, which becomes 1, that is 0.01.
    if (keep < long(digits.size()) && digits[std::size_t(keep)] >= '5') {
        long k = long(kept.size()) - 1;
        for (; k >= 0; --k) {
            if (kept[std::size_t(k)] == '9') {
                kept[std::size_t(k)] = '0';
            } else {
                ++kept[std::size_t(k)];
                break;
            }
        }
        if (k < 0) {
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    // kept holds (exponent + 1 + places) digits.
    const long intCount = long(kept.size()) - places;
    // intCount <= 0 means the value is below 1. Example: 0.0456 to 2 places gives kept 5 and
    // intCount -1, so the fraction is 05.
    if (intCount <= 0) {
        integerPart = "0";
        fraction = std::string(std::size_t(-intCount), '0') + kept;
    } else {
        integerPart = kept.substr(0, std::size_t(intCount));
        fraction = kept.substr(std::size_t(intCount));
    }
    const std::size_t nonZero = integerPart.find_first_not_of('0');
    integerPart = nonZero == std::string::npos ? "0" : integerPart.substr(nonZero);
}

} // namespace

// Reads yyyy-mm-dd in digits. The %c field makes any trailing character yield 4 fields, which is
// refused. Fields need not be zero-padded. The year must be 1 to 9999 and the day valid for its
// month.
std::optional<double> parseDateLiteral(std::string_view text)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string s(text);
    if (std::sscanf(s.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3)
        return std::nullopt;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return std::nullopt;
    return serialOf(DateTimeParts{y, m, d});
}

std::string realLiteral(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    std::string out = buf;
    // Prefer the shortest text that reads back to the same value.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) {
            out = buf;
            break;
        }
    }
    // Text with no point, no exponent and no n (as in inf and nan) gets .0 so that it reads as a
    // real. So 3 becomes 3.0, while 100 is already written 1e+02.
    if (out.find_first_of(".eEn") == std::string::npos)
        out += ".0";
    return out;
}

// Writes the value's 15-digit form with trailing zeros removed. 1200 gives 1200 and 12.5 gives
// 12.5; 0.05 gives .05, with no zero before the separator; 1.5e40 gives 1.5E+40. NaN and the
// infinities have texts of their own.
std::string oracleNumberText(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-~" : "~";
    std::string digits;
    int exponent = 0;
    significantDigits(value, digits, exponent);
    const std::size_t last = digits.find_last_not_of('0');
    if (value == 0.0 || last == std::string::npos)
        return "0";
    digits.resize(last + 1);
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 40 || exponent <= -131) {
        // Oracle switches to scientific notation for numbers this large.
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += decimalSeparator + digits.substr(1);
        return out + "E" + (exponent < 0 ? "-" : "+") + zeroPadded(std::abs(exponent), 2, true);
    }
    if (exponent < 0) {
        out += decimalSeparator;
        out += std::string(std::size_t(-exponent - 1), '0') + digits;
        return out;
    }
    const std::size_t intDigits = std::size_t(exponent) + 1;
    if (digits.size() <= intDigits)
        return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + decimalSeparator + digits.substr(intDigits);
}

// Applies a number format model: an optional FM prefix, a leading S or a trailing S or MI, then 9,
// 0, G or comma in the integer part, and 9 or 0 after D or a point. Example: 1234.5 with 9G999D99
// gives intFormat 9G999, two decimals, digits 1234 and 50, and width 9. The result is a blank sign
// position followed by 1,234.50, in the session's separators.
std::string formatNumber(double value, std::string_view format, char decimalSeparator,
                         char groupSeparator)
{
    std::string fmt;
    for (char c : format)
        fmt += text::upperAscii(c);
    bool fillMode = false;
    if (fmt.rfind("FM", 0) == 0) {
        fillMode = true;
        fmt.erase(0, 2);
    }
    bool leadingSign = false, trailingSign = false, trailingMinus = false;
    if (!fmt.empty() && fmt.front() == 'S') {
        leadingSign = true;
        fmt.erase(0, 1);
    }
    if (fmt.size() >= 2 && fmt.compare(fmt.size() - 2, 2, "MI") == 0) {
        trailingMinus = true;
        fmt.erase(fmt.size() - 2);
    } else if (!fmt.empty() && fmt.back() == 'S') {
        trailingSign = true;
        fmt.pop_back();
    }
    // Integer part (digits and group separators) and decimals.
    std::string intFormat, fracFormat;
    bool inFraction = false;
    for (char c : fmt) {
        if (c == 'D' || c == '.') {
            if (inFraction)
                oracleError("ORA-01481: invalid number format model");
            inFraction = true;
            continue;
        }
        if (c == '9' || c == '0' || ((c == 'G' || c == ',') && !inFraction)) {
            (inFraction ? fracFormat : intFormat) += c;
            continue;
        }
        oracleError("ORA-01481: invalid number format model");
    }
    // The decimal mark follows the session only when it is written as D; a literal point prints a
    // point. In the same way, G prints groupSeparator and a comma prints a comma.
    const char decimalChar = fmt.find('D') != std::string::npos ? decimalSeparator : '.';
    if (!intFormat.empty() && (intFormat.front() == 'G' || intFormat.front() == ','))
        oracleError("ORA-01481: invalid number format model");

    const int places = int(fracFormat.size());
    std::string integerPart, fraction;
    decimalParts(value, places, integerPart, fraction);
    // A value that rounds to zero at the format's decimals prints without a minus: -0.001 with
    // 9.99 shows no sign.
    const bool negative =
        value < 0 && (integerPart != "0" || fraction.find_first_not_of('0') != std::string::npos);

    int intSlots = 0;
    for (char c : intFormat)
        intSlots += (c == '9' || c == '0');
    const std::size_t firstZero = intFormat.find('0');
    // Every element takes one position, and the sign one more (its own
    // position when S or MI place it).
    const std::size_t width = fmt.size() + 1;

    // Oracle writes a zero integer part as "0" only when there are no
    // decimals to show (format 99 -> "0", format 99.99 -> ".50").
    std::string intDigits = integerPart == "0" ? std::string() : integerPart;
    if (intDigits.empty() && places == 0 && intSlots > 0)
        intDigits = "0";
    // When the value has more integer digits than the format has 9 and 0 positions, the whole
    // width is filled with #.
    if (int(intDigits.size()) > intSlots)
        return std::string(width, '#');

    // Fill the integer format from the right.
    std::string printed;
    int digitIndex = int(intDigits.size()) - 1;
    int slotFromRight = 0;
    for (long k = long(intFormat.size()) - 1; k >= 0; --k) {
        const char c = intFormat[std::size_t(k)];
        // Positions from the first 0 rightward print 0 where the value has no digit, so 5 with
        // 0999 gives 0005. A 9 with no digit left ends the integer part.
        const bool zeroFilled = firstZero != std::string::npos && std::size_t(k) >= firstZero;
        if (c == '9' || c == '0') {
            if (digitIndex >= 0)
                printed.insert(printed.begin(), intDigits[std::size_t(digitIndex--)]);
            else if (zeroFilled)
                printed.insert(printed.begin(), '0');
            else
                break;
            ++slotFromRight;
        } else {
            // A group separator shows only between printed digits.
            const bool moreDigits =
                digitIndex >= 0 || (firstZero != std::string::npos && std::size_t(k) > firstZero);
            if (!moreDigits)
                break;
            printed.insert(printed.begin(), c == 'G' ? groupSeparator : ',');
        }
    }
    (void)slotFromRight;
    std::string body = printed;
    if (inFraction) {
        std::string frac = fraction;
        if (fillMode) {
            // Fill mode drops trailing zeros standing on 9s.
            std::size_t keep = frac.size();
            while (keep > 0 && frac[keep - 1] == '0' && fracFormat[keep - 1] == '9')
                --keep;
            frac.resize(keep);
        }
        body += decimalChar + frac;
    }
    // Without S or MI, the sign takes a leading blank, which fill mode drops. Outside fill mode,
    // the result is padded on the left to the full width.
    std::string out;
    if (leadingSign)
        out = (negative ? "-" : "+") + body;
    else if (trailingSign)
        out = body + (negative ? "-" : "+");
    else if (trailingMinus)
        out = body + (negative ? "-" : (fillMode ? "" : " "));
    else
        out = (negative ? "-" : (fillMode ? "" : " ")) + body;
    if (!fillMode && out.size() < width)
        out.insert(0, width - out.size(), ' ');
    return out;
}

// Walks the split format and writes each element from the decoded date. FM toggles padding each
// time it appears, so a second FM turns padding back on. FX is accepted and writes nothing.
// Elements that split but have no case here, such as WW and IW, are refused with ORA-01821.
std::string formatDate(double days, std::string_view format)
{
    const DateTimeParts c = decodeDateTime(days);
    const long long dayNumber = serialDay(days);
    // 1899-12-30 was a Saturday.
    const int weekday = int(((dayNumber % 7) + 7 + 6) % 7); // 0 = Sunday
    std::string out;
    bool fill = true;
    for (const FormatElement& e : splitDateFormat(format)) {
        const std::string_view el = e.element;
        if (el.empty()) {
            out += e.literal;
        } else if (el == "FM") {
            fill = !fill;
        } else if (el == "FX") {
        } else if (el == "YYYY" || el == "RRRR" || el == "SYYYY") {
            // Year forms keep the last digits of the year: YY of a year ending in 05 gives 05, or
            // 5 after FM.
            out += zeroPadded(c.year, 4, fill);
        } else if (el == "YYY") {
            out += zeroPadded(c.year % 1000, 3, fill);
        } else if (el == "YY" || el == "RR") {
            out += zeroPadded(c.year % 100, 2, fill);
        } else if (el == "Y") {
            out += zeroPadded(c.year % 10, 1, fill);
        } else if (el == "MM") {
            out += zeroPadded(c.month, 2, fill);
        } else if (el == "MON") {
            out += applyCase(std::string(monthNames[std::size_t(c.month - 1)]).substr(0, 3),
                             e.written);
        } else if (el == "MONTH") {
            std::string name = applyCase(monthNames[std::size_t(c.month - 1)], e.written);
            // Fill mode pads names to nine characters, the length of SEPTEMBER and WEDNESDAY.
            if (fill)
                name.resize(9, ' ');
            out += name;
        } else if (el == "DD") {
            out += zeroPadded(c.day, 2, fill);
        } else if (el == "D") {
            // D counts from Sunday as 1.
            out += std::to_string(weekday + 1);
        } else if (el == "DDD") {
            // DDD counts the days since 1 January of the year, starting at 001.
            const double jan1 = serialOf(DateTimeParts{c.year, 1, 1});
            out += zeroPadded((long long)(double(serialDay(days)) - jan1) + 1, 3, fill);
        } else if (el == "DY") {
            out += applyCase(std::string(dayNames[std::size_t(weekday)]).substr(0, 3), e.written);
        } else if (el == "DAY") {
            std::string name = applyCase(dayNames[std::size_t(weekday)], e.written);
            if (fill)
                name.resize(9, ' ');
            out += name;
        } else if (el == "HH24") {
            out += zeroPadded(c.hour, 2, fill);
        } else if (el == "HH" || el == "HH12") {
            // On the 12-hour clock, hours 0 and 12 show as 12, and hour 13 shows as 01.
            const int h = c.hour % 12 == 0 ? 12 : c.hour % 12;
            out += zeroPadded(h, 2, fill);
        } else if (el == "MI") {
            out += zeroPadded(c.minute, 2, fill);
        } else if (el == "SS") {
            out += zeroPadded(c.second, 2, fill);
        } else if (el == "SSSSS") {
            out += zeroPadded((c.hour * 60LL + c.minute) * 60 + c.second, 5, fill);
        } else if (el == "AM" || el == "PM") {
            out += applyCase(c.hour < 12 ? "AM" : "PM", e.written);
        } else if (el == "A.M." || el == "P.M.") {
            out += applyCase(c.hour < 12 ? "A.M." : "P.M.", e.written);
        } else if (el == "Q") {
            out += std::to_string((c.month - 1) / 3 + 1);
        } else if (el == "J") {
            out += std::to_string(dayNumber + 2415019); // Julian day of 1899-12-30
        } else {
            oracleError("ORA-01821: date format not recognized (" + std::string(el) + ")");
        }
    }
    return out;
}

namespace {

bool isLetterOrDigit(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Punctuation and blanks: what a separator of the format stands for in the
// text. Bytes of UTF-8 letters are text, not punctuation.
bool isSeparatorChar(char c)
{
    return !isLetterOrDigit(c) && static_cast<unsigned char>(c) < 0x80;
}

bool isTimeElement(std::string_view el)
{
    return el == "HH24" || el == "HH" || el == "HH12" || el == "MI" || el == "SS" || el == "AM" ||
           el == "PM" || el == "A.M." || el == "P.M." || el == "SSSSS";
}

bool isDateElement(std::string_view el)
{
    // Elements that must be present in the text: every element except FM, FX, literals and time
    // elements.
    return !el.empty() && el != "FM" && el != "FX" && !isTimeElement(el);
}

// The time a selection list's date may carry after it when the format has none.
constexpr std::string_view kTimeAfterDate = " HH24:MI:SS";

} // namespace

// Reads text by the split format into a day serial. Parts the format lacks default to the current
// year and month and to day 1. Hours read on the 12-hour clock are combined with AM or PM only
// after the loop. When reading.timeAfterDate is set and the format has no time element, the
// elements of kTimeAfterDate are appended, and formatElements marks where they begin. Text left
// over after the last element is ORA-01830; a day past the month's end is ORA-01839.
double parseDate(std::string_view text, std::string_view format, double now, DateReading reading)
{
    std::vector<FormatElement> elements = splitDateFormat(format);
    const std::size_t formatElements = elements.size();
    if (reading.timeAfterDate &&
        std::none_of(elements.begin(), elements.end(),
                     [](const FormatElement& e) { return isTimeElement(e.element); })) {
        for (FormatElement& e : splitDateFormat(kTimeAfterDate))
            elements.push_back(std::move(e));
    }
    const DateTimeParts today = decodeDateTime(now);
    DateTimeParts c;
    c.year = today.year;
    c.month = today.month;
    c.day = 1;
    int hour12 = -1;
    bool pm = false;
    // Blanks at either end are no part of the date.
    const std::string_view t = text::trimmed(text);
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < t.size() && text::isBlank(t[i]))
            ++i;
    };
    // Up to `maxDigits` digits; `count` tells how many there were.
    auto number = [&](int maxDigits, int* count = nullptr) -> int {
        skipBlanks();
        const std::size_t start = i;
        int value = 0;
        while (i < t.size() && isDigit(t[i]) && int(i - start) < maxDigits)
            value = value * 10 + (t[i++] - '0');
        // No digit at all is ORA-01858. Blanks before the digits are skipped by every number read.
        if (i == start)
            oracleError(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
        if (count)
            *count = int(i - start);
        return value;
    };
    // Returns the index of the first name whose first `length` letters match the text
    // case-insensitively (the whole name when length is 0) and moves past them. On -1, i is
    // unchanged.
    auto matchName = [&](const auto& names, std::size_t length) -> int {
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string_view full = names[k];
            const std::size_t n = length ? length : full.size();
            if (i + n <= t.size() && text::sameAscii(t.substr(i, n), full.substr(0, n))) {
                i += n;
                return int(k);
            }
        }
        return -1;
    };
    // A month by its name, in full or by its first three letters.
    auto monthName = [&] {
        skipBlanks();
        // Full names are tried first so that MARCH is not read as MAR with CH left over.
        int m = matchName(monthNames, 0);
        if (m < 0)
            m = matchName(monthNames, 3);
        if (m < 0)
            oracleError("ORA-01843: not a valid month");
        return m + 1;
    };

    for (std::size_t k = 0; k < elements.size(); ++k) {
        const FormatElement& e = elements[k];
        const std::string_view el = e.element;
        // The appended time is read only when the text has at least one separator followed by a
        // digit at this point. Otherwise parsing stops and no time is read.
        if (k == formatElements) {
            // The time after the date: separated from it, and a number.
            std::size_t j = i;
            while (j < t.size() && isSeparatorChar(t[j]))
                ++j;
            if (j == i || j >= t.size() || !isDigit(t[j]))
                break;
        }
        if (el.empty()) {
            // A separator stands for any run of punctuation and blanks, or for
            // none; quoted text must be there, but for the case of its letters.
            for (const char f : e.literal) {
                // Past the end of the text, a literal character that cannot match is passed over
                // rather than refused.
                if (isSeparatorChar(f)) {
                    while (i < t.size() && isSeparatorChar(t[i]))
                        ++i;
                } else if (i < t.size() && text::upperAscii(t[i]) == text::upperAscii(f)) {
                    ++i;
                } else if (i < t.size()) {
                    oracleError("ORA-01861: literal does not match format string");
                }
            }
            continue;
        }
        if (el == "FM" || el == "FX")
            continue;
        skipBlanks();
        if (i >= t.size()) {
            // Only the time may be left out at the end.
            for (std::size_t rest = k; rest < elements.size(); ++rest)
                if (isDateElement(elements[rest].element))
                    oracleError("ORA-01840: input value not long enough for date format");
            break;
        }
        if (el == "YYYY" || el == "SYYYY" || el == "RRRR" || el == "YY" || el == "RR") {
            // RR and YY also take a year of four digits (as RRRR and YYYY do);
            // RRRR given two digits follows the RR rule.
            int digits = 0;
            int y = number(4, &digits);
            // With two digits or fewer, RR and RRRR go through yearOfRR and YY takes the current
            // century (today.year / 100 * 100 + y). YYYY and SYYYY keep the number as read, so
            // 0024 with YYYY is year 24.
            if (digits <= 2 && (el == "RR" || el == "RRRR"))
                y = yearOfRR(y);
            else if (digits <= 2 && el == "YY")
                y = today.year / 100 * 100 + y;
            if (y == 0)
                oracleError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            c.year = y;
        } else if (el == "YYY") {
            // YYY and Y keep the current year's higher digits and replace only the last three
            // digits or the last one.
            c.year = today.year / 1000 * 1000 + number(3);
        } else if (el == "Y") {
            c.year = today.year / 10 * 10 + number(1);
        } else if (el == "MM") {
            // A month's name is taken where its number is expected.
            c.month = isDigit(t[i]) ? number(2) : monthName();
            if (c.month < 1 || c.month > 12)
                oracleError("ORA-01843: not a valid month");
        } else if (el == "MON" || el == "MONTH") {
            c.month = monthName();
        } else if (el == "DD") {
            c.day = number(2);
            if (c.day < 1 || c.day > 31)
                oracleError("ORA-01847: day of month must be between 1 and last day of month");
        } else if (el == "DY" || el == "DAY") {
            // The day name is read past and checked against the names of the week, but not against
            // the date.
            if (matchName(dayNames, 0) < 0 && matchName(dayNames, 3) < 0)
                oracleError("ORA-01846: not a valid day of the week");
        } else if (el == "HH24") {
            c.hour = number(2);
            if (c.hour > 23)
                oracleError("ORA-01850: hour must be between 0 and 23");
        } else if (el == "HH" || el == "HH12") {
            hour12 = number(2);
            if (hour12 < 1 || hour12 > 12)
                oracleError("ORA-01849: hour must be between 1 and 12");
        } else if (el == "MI") {
            c.minute = number(2);
            if (c.minute > 59)
                oracleError("ORA-01851: minutes must be between 0 and 59");
        } else if (el == "SS") {
            c.second = number(2);
            if (c.second > 59)
                oracleError("ORA-01852: seconds must be between 0 and 59");
        } else if (el == "AM" || el == "PM" || el == "A.M." || el == "P.M.") {
            const std::string_view rest = t.substr(i);
            auto starts = [&](std::string_view w) {
                return rest.size() >= w.size() && text::sameAscii(rest.substr(0, w.size()), w);
            };
            // Either marker is read whatever the format wrote, so the text PM matches an AM
            // element, and pm follows the text.
            if (starts("A.M.") || starts("P.M.")) {
                pm = text::upperAscii(rest[0]) == 'P';
                i += 4;
            } else if (starts("AM") || starts("PM")) {
                pm = text::upperAscii(rest[0]) == 'P';
                i += 2;
            } else {
                oracleError("ORA-01855: AM/A.M. or PM/P.M. required");
            }
        } else {
            oracleError("ORA-01821: date format not recognized (" + std::string(el) +
                        " in a conversion to date)");
        }
    }
    if (i < t.size())
        oracleError("ORA-01830: date format picture ends before converting entire input string");
    // Combining the 12-hour values: 12 AM gives 0, 12 PM gives 12, and 3 PM gives 15.
    if (hour12 >= 0)
        c.hour = hour12 % 12 + (pm ? 12 : 0);
    if (c.day > daysInMonth(c.year, c.month))
        oracleError("ORA-01839: date not valid for month specified");
    return serialOf(c);
}

// Accepts an optional sign, digits with at most one decimalSeparator and a digit on at least one
// side of it, and an optional exponent with digits. Anything else in the trimmed text yields
// nothing. The separator is rewritten as a point for strtod, so with ',' as separator 1,5 reads as
// 1.5, while . alone or 1e does not read.
std::optional<double> parseOracleNumber(std::string_view text, char decimalSeparator)
{
    // Blanks around the number are no part of it.
    text = text::trimmed(text);
    std::size_t i = 0;
    const std::size_t end = text.size();
    std::string normal;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        normal += text[i++];
    bool digits = copyDigits(text, i, normal);
    if (i < end && text[i] == decimalSeparator) {
        normal += '.';
        ++i;
        digits = copyDigits(text, i, normal) || digits;
    }
    if (!digits)
        return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        if (!copyDigits(text, i, normal))
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;
    return std::strtod(normal.c_str(), nullptr);
}

// The format only vets which characters are allowed and chooses the separators. The text is read
// by parseOracleNumber after group characters and sign marks are removed. A '-' anywhere sets the
// sign when the format starts with S or holds MI; otherwise it stays in the text, where it reads
// only as a leading sign. Failure is ORA-01722.
double parseNumberWithFormat(std::string_view text, std::string_view format, char decimalSeparator,
                             char groupSeparator)
{
    std::string fmt;
    for (char c : format)
        fmt += text::upperAscii(c);
    if (fmt.rfind("FM", 0) == 0)
        fmt.erase(0, 2);
    for (char c : fmt)
        if (std::string_view("90DG.,SMI").find(c) == std::string_view::npos)
            oracleError("ORA-01481: invalid number format model");
    const char decimalChar = fmt.find('D') != std::string::npos ? decimalSeparator : '.';
    const bool hasGroups = fmt.find('G') != std::string::npos || fmt.find(',') != std::string::npos;
    const char groupChar = fmt.find('G') != std::string::npos ? groupSeparator : ',';
    std::string plain;
    bool negative = false;
    for (char c : text) {
        if (hasGroups && c == groupChar)
            continue;
        if (c == '-' && (fmt.front() == 'S' || fmt.find("MI") != std::string::npos)) {
            negative = true;
            continue;
        }
        if (c == '+' && fmt.front() == 'S')
            continue;
        plain += c;
    }
    const std::optional<double> v = parseOracleNumber(plain, decimalChar);
    if (!v)
        oracleError("ORA-01722: invalid number");
    return negative ? -*v : *v;
}

// Rounds half away from zero on the 15 significant digits rather than on the binary value. With
// zero or more places, the value is rebuilt from decimalParts' text; the appended 0 keeps a text
// like 12. readable as 12.0 when there are no decimals. Negative places scale down, round to units
// and scale back: 1250 at -2 becomes 12.5, then 13, then 1300.
double roundDecimal(double value, int places)
{
    const std::optional<DecimalCut> cut = decimalCut(value, places);
    if (!cut || cut->kept >= 15)
        return value; // already exact to that place
    if (cut->places >= 0) {
        std::string integerPart, fraction;
        decimalParts(value, cut->places, integerPart, fraction);
        const std::string text = (value < 0 ? "-" : "") + integerPart + "." + fraction + "0";
        return std::strtod(text.c_str(), nullptr);
    }
    const double scale = std::pow(10.0, -cut->places);
    return roundDecimal(value / scale, 0) * scale;
}

// Keeps the first kept digits of the 15-digit form and rebuilds the value in exponent notation.
// 123.456 to 1 place gives 0.1234e3, which is 123.4; 1299 to -2 places keeps 2 digits, 0.12e4,
// which is 1200. When no digit is kept, as for 0.004 to 2 places, the result is 0.
double truncDecimal(double value, int places)
{
    const std::optional<DecimalCut> cut = decimalCut(value, places);
    if (!cut || cut->kept >= 15)
        return value;
    if (cut->kept <= 0)
        return 0.0;
    std::string text = (value < 0 ? "-0." : "0.") + cut->digits.substr(0, std::size_t(cut->kept)) +
                       "e" + std::to_string(cut->exponent + 1);
    return std::strtod(text.c_str(), nullptr);
}

// Cuts a date to the start of its day, month, quarter, year, hour or minute, chosen by the
// upper-cased format name. Any other name, FM-prefixed ones included, is ORA-01899. For Q the
// month steps back to 1, 4, 7 or 10, so month 8 becomes 7.
double truncDate(double days, std::string_view format)
{
    std::string fmt;
    for (char c : format)
        fmt += text::upperAscii(c);
    DateTimeParts c = decodeDateTime(days);
    if (fmt == "DD" || fmt == "DDD" || fmt == "J")
        return double(serialDay(days)); // the day TO_CHAR shows
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM")
        return serialOf(DateTimeParts{c.year, c.month, 1});
    if (fmt == "YYYY" || fmt == "YYY" || fmt == "YY" || fmt == "Y" || fmt == "YEAR" ||
        fmt == "SYYYY" || fmt == "RRRR" || fmt == "RR")
        return serialOf(DateTimeParts{c.year, 1, 1});
    if (fmt == "Q")
        return serialOf(DateTimeParts{c.year, (c.month - 1) / 3 * 3 + 1, 1});
    if (fmt == "HH" || fmt == "HH12" || fmt == "HH24")
        return serialOf(DateTimeParts{c.year, c.month, c.day, c.hour});
    if (fmt == "MI")
        return serialOf(DateTimeParts{c.year, c.month, c.day, c.hour, c.minute});
    oracleError("ORA-01899: bad precision specifier");
}

// Reads by the format, taking missing parts from the current date, and lets a time follow a format
// that has only a date.
double readWrittenDate(std::string_view text, std::string_view format)
{
    return parseDate(text, format, currentDateTime(), DateReading{.timeAfterDate = true});
}

// The environment variable LIRVA_SYSDATE, written as year-month-day with an optional hh:mm:ss,
// pins the current date when at least its date fields read. Otherwise the local time from
// localtime_r is used.
double currentDateTime()
{
    if (const char* fixed = std::getenv("LIRVA_SYSDATE"); fixed && *fixed) {
        DateTimeParts c;
        const int read = std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day, &c.hour,
                                     &c.minute, &c.second);
        if (read >= 3)
            return serialOf(c);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return serialOf(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec});
}

} // namespace lirva::db::oracle
