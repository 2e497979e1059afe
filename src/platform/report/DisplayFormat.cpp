/*
 * Turns field values into the text that report items print, under number and date-time pictures.
 * formatValue chooses the path from the value's kind and from whether the picture holds '#' or
 * '0'. For numbers, parsedPicture splits a picture into sections and reads each into a
 * NumberPicture once per thread. roundedDigits then turns the value into rounded decimal digit
 * strings, and applyDigits pads, groups and signs them. formatDateTime walks a date picture one
 * run of a letter at a time, with separators taken from the FormatLocale passed in.
 */
#include "platform/report/DisplayFormat.h"

#include "platform/db/DateQt.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lirva::report {

// Only the two number separators come from the engine's settings; the date and time separators
// keep the struct's defaults, '/' and ':'.
FormatLocale FormatLocale::current()
{
    const auto& settings = db::formatSettings();
    FormatLocale locale;
    locale.decimalSeparator = QChar::fromLatin1(settings.decimalSeparator);
    locale.thousandSeparator = QChar::fromLatin1(settings.thousandSeparator);
    return locale;
}

namespace {

// One section of a number picture, read once.
struct NumberPicture
{
    // Literal text printed before the first digit and after the last one.
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits at each ';' outside quotes and keeps the quote characters in the section, so readPicture
// still sees what is quoted. A picture without ';' yields one section, "#;;0" yields three with an
// empty middle one, and an unclosed quote runs to the end, hiding any later ';'.
std::vector<QString> splitSections(const QString& picture)
{
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            sections.back() += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            sections.back() += c;
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Reads one section left to right. Literal text before the first placeholder or point becomes the
// prefix, and literal text after the last placeholder becomes the suffix. An integer '#' counts as
// a minimum digit only once a '0' has been seen, so "##,#0.0#" gives one minimum integer digit,
// grouping, one minimum decimal and two maximum decimals.
NumberPicture readPicture(const QString& section)
{
    NumberPicture p;
    bool afterPoint = false;
    bool seenZero = false;
    QString literal;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'#' || c == u'0';
        if (placeholder) {
            if (!p.hasDigits) {
                p.prefix = literal;
                p.hasDigits = true;
            }
            literal.clear();
            if (afterPoint) {
                ++p.maxDecimals;
                // A '0' after the point makes every decimal up to it obligatory, so ".#0" gives
                // two minimum decimals.
                if (c == u'0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == u'0' || seenZero) {
                seenZero = true;
                ++p.minIntegerDigits;
            }
            continue;
        }
        // A point with no placeholder before it still makes the section numeric, so ".00" prints
        // 0.5 with no integer digit; a second point is literal text.
        if (c == u'.' && !afterPoint) {
            if (!p.hasDigits) {
                p.prefix = literal;
                p.hasDigits = true;
                literal.clear();
            }
            afterPoint = true;
            continue;
        }
        // A comma among the decimals is not grouping; it falls through to literal text.
        if (c == u',' && !afterPoint) {
            p.grouping = true;
            continue;
        }
        literal += c;
    }
    // A section without placeholders is all prefix, printed as it stands whatever the value.
    if (p.hasDigits)
        p.suffix = literal;
    else
        p.prefix = literal;
    return p;
}

// count copies of c followed by text (written out so that the compiler's
// overlap check does not misread a prepend).
std::string prefixed(const std::string& text, std::size_t count, char c)
{
    std::string out;
    out.reserve(count + text.size());
    out.append(count, c);
    out.append(text);
    return out;
}

// The value's 15 significant digits as integer and fraction digit strings,
// rounded half away from zero to `decimals` places.
void roundedDigits(double value, int decimals, std::string& integer, std::string& fraction)
{
    // "d.dddddddddddddde+XX", correctly rounded, as printf's "%.14e" writes it.
    char buffer[64];
    // With precision 14 the scientific form holds one digit before the point and 14 after, the 15
    // significant digits; fabs drops the sign, which the callers handle.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    *written.ptr = '\0';
    std::string digits;
    digits.reserve(32);
    digits += buffer[0];
    // Skips the leading digit and the point, then collects the other mantissa digits up to 'e'.
    const char* p = buffer + 2;
    while (*p && *p != 'e')
        digits += *p++;
    // p now points at 'e', so atoi reads the signed exponent after it.
    const int exponent = std::atoi(p + 1);
    // A non-negative exponent moves the point right: 1234.5 gives digits 123450000000000 and
    // exponent 3, so integer 1234 and fraction 50000000000. Exponents of 15 or more pad the
    // integer with zeros and leave no fraction.
    if (exponent >= 0) {
        if (int(digits.size()) < exponent + 1)
            digits.append(std::size_t(exponent + 1) - digits.size(), '0');
        integer = digits.substr(0, std::size_t(exponent + 1));
        fraction = digits.substr(std::size_t(exponent + 1));
    } else {
        // Below one, the fraction gets (minus the exponent, minus one) leading zeros: 0.05 has
        // exponent -2, so one zero comes before 500000000000000.
        integer.assign(1, '0');
        fraction = prefixed(digits, std::size_t(-exponent - 1), '0');
    }
    // Only the first dropped digit decides, which is half away from zero on the magnitude. A carry
    // runs through the fraction into the integer and can add a digit: 9.995 to two places has
    // fraction 995…, so 99 becomes 00, 9 becomes 0 and a 1 is prepended, giving 10 and 00.
    if (int(fraction.size()) > decimals) {
        const bool roundUp = fraction[std::size_t(decimals)] >= '5';
        fraction.resize(std::size_t(decimals));
        if (roundUp) {
            int i = int(fraction.size()) - 1;
            for (; i >= 0; --i) {
                if (fraction[std::size_t(i)] == '9') {
                    fraction[std::size_t(i)] = '0';
                } else {
                    ++fraction[std::size_t(i)];
                    break;
                }
            }
            if (i < 0) {
                int j = int(integer.size()) - 1;
                for (; j >= 0; --j) {
                    if (integer[std::size_t(j)] == '9') {
                        integer[std::size_t(j)] = '0';
                    } else {
                        ++integer[std::size_t(j)];
                        break;
                    }
                }
                if (j < 0)
                    integer = prefixed(integer, 1, '1');
            }
        }
    }
}

bool allZero(const std::string& digits)
{
    return digits.find_first_not_of('0') == std::string::npos;
}

// Prints digits already rounded to the picture's decimals.
QString applyDigits(std::string integer, std::string fraction, const NumberPicture& p,
                    const FormatLocale& locale, bool writeMinus)
{
    // A section without placeholders prints its literal text alone and ignores the value.
    if (!p.hasDigits)
        return p.prefix;
    // Trailing zeros are trimmed down to the minimum decimals, then the fraction is padded back up
    // to it. With one minimum decimal, fraction 50 becomes 5 and an empty fraction becomes 0.
    while (int(fraction.size()) > p.minDecimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (int(fraction.size()) < p.minDecimals)
        fraction.append(std::size_t(p.minDecimals) - fraction.size(), '0');
    // Leading zeros are dropped, even the single 0 of a value below one, and come back only up to
    // the minimum integer digits, so "#.00" prints 0.25 with no digit before the separator.
    const auto firstSignificant = integer.find_first_not_of('0');
    integer =
        firstSignificant == std::string::npos ? std::string() : integer.substr(firstSignificant);
    if (int(integer.size()) < p.minIntegerDigits)
        integer = prefixed(integer, std::size_t(p.minIntegerDigits) - integer.size(), '0');

    QString text;
    text.reserve(qsizetype(integer.size() + fraction.size()) * 2 + p.prefix.size() +
                 p.suffix.size() + 2);
    // The minus precedes the prefix and is left out when every printed digit is zero.
    if (writeMinus && !(allZero(integer) && allZero(fraction)))
        text += u'-';
    text += p.prefix;
    const int n = int(integer.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits to its right.
        // 1234567 has seven digits, so it takes separators before its second and fifth digits.
        if (p.grouping && i > 0 && (n - i) % 3 == 0)
            text += locale.thousandSeparator;
        text += QChar::fromLatin1(integer[std::size_t(i)]);
    }
    if (!fraction.empty()) {
        text += locale.decimalSeparator;
        text += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    }
    text += p.suffix;
    return text;
}

QString applyPicture(double value, const NumberPicture& p, const FormatLocale& locale,
                     bool writeMinus)
{
    std::string integer;
    std::string fraction;
    roundedDigits(value, p.maxDecimals, integer, fraction);
    return applyDigits(std::move(integer), std::move(fraction), p, locale, writeMinus);
}

// A picture read once: its sections, positive, negative and zero.
struct ParsedPicture
{
    NumberPicture sections[3];
    // An empty negative or zero section stands for the first one.
    bool present[3] = {true, false, false};
};

// Returns a reference into a per-thread cache, so no lock is taken. The reference holds only until
// the next call on the same thread, which may insert or clear entries. Past 256 pictures the whole
// cache is emptied before adding, which bounds its size.
const ParsedPicture& parsedPicture(const QString& picture)
{
    // Reports print thousands of values in a handful of pictures.
    thread_local QHash<QString, ParsedPicture> cache;
    auto it = cache.constFind(picture);
    if (it != cache.constEnd())
        return *it;
    const auto sections = splitSections(picture);
    ParsedPicture parsed;
    for (std::size_t i = 0; i < std::min<std::size_t>(sections.size(), 3); ++i) {
        parsed.sections[i] = readPicture(sections[i]);
        // Only the first section is always present; an empty later section falls back to the
        // first. Sections past the third are ignored.
        parsed.present[i] = i == 0 || !sections[i].isEmpty();
    }
    if (cache.size() > 256)
        cache.clear();
    return *cache.insert(picture, parsed);
}

} // namespace

QString formatNumber(double value, const QString& picture, const FormatLocale& locale)
{
    // NaN and infinities have no digits to place, so they print as the engine's float text with
    // the locale's decimal separator.
    if (std::isnan(value) || std::isinf(value))
        return QString::fromStdString(
            db::formatFloat(value, char(locale.decimalSeparator.toLatin1())));
    const ParsedPicture& parsed = parsedPicture(picture);
    const NumberPicture& positive = parsed.sections[0];
    const bool negative = value < 0;

    // Which section prints depends on the value as the first section rounds it.
    std::string integer;
    std::string fraction;
    roundedDigits(value, positive.maxDecimals, integer, fraction);
    // The section is chosen from the first section's rounding. With "0.00;(0.00);'nil'", -0.004
    // rounds to 0.00 and prints nil, while -1.5 prints (1,50) with a comma separator.
    const bool roundsToZero = allZero(integer) && allZero(fraction);

    if (roundsToZero && parsed.present[2])
        return applyPicture(0.0, parsed.sections[2], locale, false);
    if (negative && parsed.present[1]) {
        const NumberPicture& section = parsed.sections[1];
        // Equal decimals mean the digits already rounded fit this section; otherwise the absolute
        // value is rounded again for it. No minus is written, since the negative section carries
        // its own signs.
        if (section.maxDecimals == positive.maxDecimals)
            return applyDigits(std::move(integer), std::move(fraction), section, locale, false);
        return applyPicture(std::fabs(value), section, locale, false);
    }
    // A value that rounds to zero prints without a sign.
    return applyDigits(std::move(integer), std::move(fraction), positive, locale,
                       negative && !roundsToZero);
}

// Runs are counted without case, so "DD" and "dd" both print the padded day. Day and month names
// come from the default QLocale, while locale supplies only the separators.
QString formatDateTime(db::DateTime value, const QString& picture, const FormatLocale& locale)
{
    const QDateTime when = db::toQDateTime(value);
    const QDate date = when.date();
    const QTime time = when.time();
    const QLocale names;

    QString out;
    bool lastWasHour = false;
    const qsizetype n = picture.size();
    auto run = [&](qsizetype i) {
        const QChar c = picture[i].toLower();
        qsizetype j = i;
        while (j < n && picture[j].toLower() == c)
            ++j;
        return j - i;
    };
    auto pad2 = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = picture[i];
        const QChar lower = c.toLower();
        // Quoted text is copied up to the matching quote, or to the end of the picture when none
        // follows.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = picture.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype len = run(i);
        if (lower == u'd') {
            if (len == 1)
                out += QString::number(date.day());
            else if (len == 2)
                out += pad2(date.day());
            else if (len == 3)
                out += names.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += names.dayName(date.dayOfWeek(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (lower == u'm') {
            // An m run of one or two letters right after an hour run prints minutes. Only d, m and
            // y runs clear that state, so in "hh:mm" the ':' keeps it and mm prints minutes.
            if (lastWasHour && len <= 2) {
                out += len == 1 ? QString::number(time.minute()) : pad2(time.minute());
            } else if (len == 1) {
                out += QString::number(date.month());
            } else if (len == 2) {
                out += pad2(date.month());
            } else if (len == 3) {
                out += names.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += names.monthName(date.month(), QLocale::LongFormat);
            }
            lastWasHour = false;
        } else if (lower == u'y') {
            // One or two letters print the year modulo 100; three or more print the full year
            // padded to four digits.
            out += len <= 2 ? pad2(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, u'0');
            lastWasHour = false;
        } else if (lower == u'h') {
            out += len == 1 ? QString::number(time.hour()) : pad2(time.hour());
            lastWasHour = true;
        } else if (lower == u'n') {
            out += len == 1 ? QString::number(time.minute()) : pad2(time.minute());
        } else if (lower == u's') {
            out += len == 1 ? QString::number(time.second()) : pad2(time.second());
        } else if (lower == u'z') {
            // Three or more z pad the milliseconds to three digits; fewer print them unpadded.
            out += len >= 3 ? QString::number(time.msec()).rightJustified(3, u'0')
                            : QString::number(time.msec());
        } else if (c == u'/') {
            // Each separator in the run prints once, so "//" prints two of locale's date
            // separators.
            out += QString(len, locale.dateSeparator);
        } else if (c == u':') {
            out += QString(len, locale.timeSeparator);
        } else {
            out += picture.mid(i, len);
        }
        i += len;
    }
    return out;
}

QString formatValue(const db::Variant& value, const QString& picture, const FormatLocale& locale)
{
    using db::VariantKind;
    // Null or empty values print nothing, whatever the picture.
    if (value.isEmptyOrNull())
        return {};
    // Any other non-empty picture is read as a date picture, for numbers as well as for
    // date-times.
    const bool numberPicture = picture.contains(u'#') || picture.contains(u'0');
    if (value.kind() == VariantKind::DateTime) {
        if (picture.isEmpty())
            return QString::fromStdString(db::variantText(value));
        // A date-time under a number picture prints its stored double.
        if (numberPicture)
            return formatNumber(value.doubleValue(), picture, locale);
        return formatDateTime(value.doubleValue(), picture, locale);
    }
    if (value.kind() != VariantKind::Boolean && (value.isIntegral() || value.isFloating())) {
        const double number = value.toDouble();
        // Without a picture, an integral value prints its plain digits with no grouping, and a
        // floating one prints the engine's float text with the locale's decimal separator.
        if (picture.isEmpty()) {
            if (value.isIntegral())
                return QString::number(value.intValue());
            return QString::fromStdString(
                db::formatFloat(number, char(locale.decimalSeparator.toLatin1())));
        }
        if (numberPicture)
            return formatNumber(number, picture, locale);
        return formatDateTime(number, picture, locale);
    }
    // Booleans and every other kind print as the engine's variant text, whatever the picture.
    return QString::fromStdString(db::variantText(value));
}

} // namespace lirva::report
