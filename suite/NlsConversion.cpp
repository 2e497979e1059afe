#include "suite/NlsConversion.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace lirva::suite {

namespace {

constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

std::string_view trimBlanks(std::string_view text)
{
    return lirva::text::trimmed(text);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

enum class Element { Day, Month, Year4, Year2, Hour24, Hour12, Minute, Second, Separator };

struct FormatItem
{
    Element element;
    int maxDigits = 0;
};

// The format's elements in order; unknown letters are refused as Oracle does.
std::vector<FormatItem> parseFormat(const std::string& format)
{
    std::vector<FormatItem> items;
    const std::string upper = lirva::text::upperAscii(format);
    std::size_t i = 0;
    auto starts = [&](const char* token) {
        return upper.compare(i, std::char_traits<char>::length(token), token) == 0;
    };
    while (i < upper.size()) {
        if (starts("YYYY") || starts("RRRR")) {
            items.push_back({Element::Year4, 4});
            i += 4;
        } else if (starts("HH24")) {
            items.push_back({Element::Hour24, 2});
            i += 4;
        } else if (starts("HH12")) {
            items.push_back({Element::Hour12, 2});
            i += 4;
        } else if (starts("HH")) {
            items.push_back({Element::Hour12, 2});
            i += 2;
        } else if (starts("YY") || starts("RR")) {
            items.push_back({Element::Year2, 2});
            i += 2;
        } else if (starts("DD")) {
            items.push_back({Element::Day, 2});
            i += 2;
        } else if (starts("MM")) {
            items.push_back({Element::Month, 2});
            i += 2;
        } else if (starts("MI")) {
            items.push_back({Element::Minute, 2});
            i += 2;
        } else if (starts("SS")) {
            items.push_back({Element::Second, 2});
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(upper[i]))) {
            throw ConversionFailure("ORA-01821: date format not recognized");
        } else {
            if (items.empty() || items.back().element != Element::Separator)
                items.push_back({Element::Separator, 0});
            ++i;
        }
    }
    return items;
}

bool formatHasTime(const std::vector<FormatItem>& items)
{
    for (const FormatItem& item : items)
        if (item.element == Element::Hour24 || item.element == Element::Hour12 ||
            item.element == Element::Minute || item.element == Element::Second)
            return true;
    return false;
}

} // namespace

NlsNumber nlsToNumber(std::string_view text, const db::sqlite::ConnectionState& state)
{
    const std::string_view t = trimBlanks(text);
    std::string normal; // the number in C form, for from_chars
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            normal += '-';
        ++i;
    }
    std::size_t digits = 0;
    bool fraction = false;
    bool exponent = false;
    for (; i < t.size() && isDigit(t[i]); ++i, ++digits)
        normal += t[i];
    if (i < t.size() && t[i] == state.decimalSeparator) {
        fraction = true;
        normal += '.';
        for (++i; i < t.size() && isDigit(t[i]); ++i, ++digits)
            normal += t[i];
    }
    if (digits == 0)
        throw ConversionFailure(kInvalidNumber);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        exponent = true;
        normal += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            normal += t[i++];
        std::size_t expDigits = 0;
        for (; i < t.size() && isDigit(t[i]); ++i, ++expDigits)
            normal += t[i];
        if (expDigits == 0)
            throw ConversionFailure(kInvalidNumber);
    }
    if (i != t.size())
        throw ConversionFailure(kInvalidNumber);

    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    if (!fraction && !exponent) {
        long long integer = 0;
        const auto [end, ec] = std::from_chars(first, last, integer);
        if (ec == std::errc() && end == last)
            return integer;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        throw ConversionFailure(kInvalidNumber);
    return value;
}

double encodeDays(int year, int month, int day, int hour, int minute, int second)
{
    const long long days =
        db::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        db::kUnixEpochSerialDay;
    return db::serialOf(days, (hour * 3600LL + minute * 60LL + second) * 1000LL);
}

double nlsToDate(std::string_view text, const std::string& format)
{
    std::vector<FormatItem> items = parseFormat(format);
    if (!formatHasTime(items)) {
        // The selection list's dates carry a time of day when it is not midnight.
        items.push_back({Element::Separator, 0});
        items.push_back({Element::Hour24, 2});
        items.push_back({Element::Separator, 0});
        items.push_back({Element::Minute, 2});
        items.push_back({Element::Separator, 0});
        items.push_back({Element::Second, 2});
    }
    const std::string_view t = trimBlanks(text);
    int year = -1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hour12 = false;
    std::size_t i = 0;
    for (const FormatItem& item : items) {
        if (i >= t.size())
            break; // what is missing at the end counts as zero
        if (item.element == Element::Separator) {
            // Any run of punctuation or blanks in the text matches a separator.
            std::size_t start = i;
            while (i < t.size() && !std::isalnum(static_cast<unsigned char>(t[i])))
                ++i;
            if (i == start)
                throw ConversionFailure("ORA-01861: literal does not match format string");
            continue;
        }
        int value = 0;
        int n = 0;
        while (i < t.size() && n < item.maxDigits && isDigit(t[i])) {
            value = value * 10 + (t[i] - '0');
            ++i;
            ++n;
        }
        if (n == 0)
            throw ConversionFailure(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
        switch (item.element) {
        case Element::Day:
            day = value;
            break;
        case Element::Month:
            month = value;
            break;
        case Element::Year4:
            year = value;
            break;
        case Element::Year2:
            year = n == 2 ? db::yearOfRR(value) : value;
            break;
        case Element::Hour24:
            hour = value;
            break;
        case Element::Hour12:
            hour = value;
            hour12 = true;
            break;
        case Element::Minute:
            minute = value;
            break;
        case Element::Second:
            second = value;
            break;
        case Element::Separator:
            break;
        }
    }
    if (i < t.size()) {
        // An AM/PM marker after a 12-hour time.
        std::string_view rest = trimBlanks(t.substr(i));
        if (hour12 && (rest == "PM" || rest == "pm" || rest == "AM" || rest == "am"))
            pm = rest == "PM" || rest == "pm";
        else
            throw ConversionFailure(
                "ORA-01830: date format picture ends before converting entire input string");
    }
    if (year < 0) // Oracle takes the current year when the format has none; our formats always do
        throw ConversionFailure("ORA-01861: literal does not match format string");
    if (year == 0)
        throw ConversionFailure(
            "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (month < 1 || month > 12)
        throw ConversionFailure("ORA-01843: not a valid month");
    if (day < 1 || day > 31)
        throw ConversionFailure("ORA-01847: day of month must be between 1 and last day of month");
    if (day > db::daysInMonth(year, month))
        throw ConversionFailure("ORA-01839: date not valid for month specified");
    if (hour12) {
        if (hour < 1 || hour > 12)
            throw ConversionFailure("ORA-01849: hour must be between 1 and 12");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23)
        throw ConversionFailure("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        throw ConversionFailure("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        throw ConversionFailure("ORA-01852: seconds must be between 0 and 59");
    return encodeDays(year, month, day, hour, minute, second);
}

} // namespace lirva::suite
