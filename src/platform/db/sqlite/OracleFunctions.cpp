// Oracle's built-in functions that SQLite lacks or has with another meaning,
// registered on each connection of the embedded server. The translator emits
// native SQLite wherever SQLite has Oracle's meaning; these functions carry the
// rest: conversions with Oracle's format models and errors, Unicode case
// mapping, decimal rounding, the raising division, the checks of scalar
// sub-queries, the session's user and clock.

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleFormats.h"
#include "platform/db/sqlite/OracleTranslator.h"
#include "platform/db/sqlite/SqliteErrors.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>

namespace lirva::db::sqlite {

using namespace oracle; // Oracle's formats of dates and numbers

namespace {

// Pure functions of their arguments: usable in indexes, views and triggers.
constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
// Conversions that read the session's national settings: they give the same
// result for the same arguments for as long as the settings stand, which the
// session set-up fixes before any statement runs.
constexpr int sessionPure = pure;
// Functions of the moment or of the session (sysdate, user).
constexpr int volatileFunction = SQLITE_UTF8 | SQLITE_INNOCUOUS;

ConnectionState* stateOf(sqlite3_context* ctx)
{
    return static_cast<ConnectionState*>(sqlite3_user_data(ctx));
}

char decimalSeparatorOf(sqlite3_context* ctx)
{
    const ConnectionState* state = stateOf(ctx);
    // With no session state, numbers are read and written with '.' as the decimal mark.
    return state ? state->decimalSeparator : '.';
}

char groupSeparatorOf(sqlite3_context* ctx)
{
    const ConnectionState* state = stateOf(ctx);
    return state ? state->groupSeparator : ',';
}

std::string dateFormatOf(sqlite3_context* ctx)
{
    const ConnectionState* state = stateOf(ctx);
    return state ? state->dateFormat : std::string("YYYY-MM-DD");
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

std::string textOf(sqlite3_value* v)
{
    // sqlite3_value_text converts a number to text and must come before sqlite3_value_bytes, which
    // then gives that text's byte length; a null pointer gives the empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, std::size_t(sqlite3_value_bytes(v))) : std::string();
}

// Oracle's implicit conversion of an argument to a number.
double numberOf(sqlite3_context* ctx, sqlite3_value* v)
{
    // Integers and reals pass through as they are, while any other type is parsed as text with the
    // session's decimal separator; text that doesn't parse raises ORA-01722.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const std::optional<double> parsed = parseOracleNumber(textOf(v), decimalSeparatorOf(ctx));
        if (!parsed)
            throw DatabaseError("ORA-01722: invalid number");
        return *parsed;
    }
    }
}

// Oracle's implicit conversion of an argument to text.
std::string stringOf(sqlite3_context* ctx, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v), decimalSeparatorOf(ctx));
    default:
        return textOf(v);
    }
}

// The empty text is null in Oracle.
void resultText(sqlite3_context* ctx, const std::string& text)
{
    // Every function that returns through resultText therefore gives null rather than '' for an
    // empty result.
    if (text.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Whole results that fit stay integers, as Oracle shows them without decimals.
void resultNumber(sqlite3_context* ctx, double value)
{
    // A finite value with no fraction and magnitude below 9.0e15 becomes an integer: 2.0 returns
    // 2, while 2.5 and 1e16 stay reals.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

int intOf(sqlite3_context* ctx, sqlite3_value* v)
{
    // Truncates toward zero: -2.7 becomes -2.
    return int(std::trunc(numberOf(ctx, v)));
}

// Runs a function body, turning an Oracle error into the statement's error.
template <class F> void guarded(sqlite3_context* ctx, F&& body)
{
    // sqlite3_result_error copies the message (length -1 reads up to the terminator), so the
    // exception's text can go once the catch ends, and the statement then fails with it.
    try {
        body();
    } catch (const DatabaseError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- text ---------------------------------------------------------------

void caseMapped(sqlite3_context* ctx, sqlite3_value* v, int mode)
{
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string text = stringOf(ctx, v);
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QString mapped;
    // mode 0 is upper case, 1 is lower case, and any other value is INITCAP.
    if (mode == 0) {
        mapped = s.toUpper();
    } else if (mode == 1) {
        mapped = s.toLower();
    } else {
        // INITCAP: first letter of each word upper case, the rest lower case.
        mapped = s.toLower();
        // A word starts after any character that is neither a letter nor a digit: 'hello wORLD-2x'
        // becomes 'Hello World-2x', because the '2' opens the word and the 'x' after it stays
        // lower case.
        bool startOfWord = true;
        for (qsizetype i = 0; i < mapped.size(); ++i) {
            const QChar c = mapped.at(i);
            if (c.isLetterOrNumber()) {
                if (startOfWord)
                    mapped[i] = c.toUpper();
                startOfWord = false;
            } else {
                startOfWord = true;
            }
        }
    }
    resultText(ctx, mapped.toStdString());
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { caseMapped(ctx, argv[0], 0); });
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { caseMapped(ctx, argv[0], 1); });
}
void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] { caseMapped(ctx, argv[0], 2); });
}

// TRANSLATE(text, from, to): each character of text found in from becomes
// the character at the same place in to, or goes when to is shorter; the
// first occurrence in from decides. Any null argument gives null.
void fnTranslate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        // A null in any of the three arguments makes the result null before any conversion runs.
        for (int i = 0; i < 3; ++i)
            if (isNull(argv[i]))
                return sqlite3_result_null(ctx);
        const std::string text = stringOf(ctx, argv[0]);
        const std::string de = stringOf(ctx, argv[1]);
        const std::string para = stringOf(ctx, argv[2]);
        const QString origem = QString::fromUtf8(de.data(), qsizetype(de.size()));
        const QString destino = QString::fromUtf8(para.data(), qsizetype(para.size()));
        // Working on code points rather than UTF-8 bytes lets a multi-byte character map to
        // exactly one character.
        const QList<uint> deCodigos = origem.toUcs4();
        const QList<uint> paraCodigos = destino.toUcs4();
        QList<uint> saida;
        for (uint c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
            // indexOf finds the first occurrence, so with from 'aa' and to 'xy' every 'a' becomes
            // 'x'; a match past the end of to is dropped: TRANSLATE('abc', 'abc', 'X') gives 'X'.
            const qsizetype i = deCodigos.indexOf(c);
            if (i < 0)
                saida.push_back(c);
            else if (i < paraCodigos.size())
                saida.push_back(paraCodigos[i]);
        }
        // If every character was dropped, the empty result comes out null through resultText.
        resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(saida.constData()),
                                          saida.size())
                            .toStdString());
    });
}

// Code points of UTF-8 text, as byte offsets of each character's start.
std::vector<std::size_t> characterStarts(const std::string& s)
{
    std::vector<std::size_t> starts;
    // Every byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character, so 'aé'
    // (bytes 61 C3 A9) gives starts {0, 1}.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i]))
                return sqlite3_result_null(ctx);
        const std::string s = stringOf(ctx, argv[0]);
        const std::vector<std::size_t> starts = characterStarts(s);
        const long long length = (long long)starts.size();
        long long position = (long long)std::trunc(numberOf(ctx, argv[1]));
        // Position 0 counts as 1, and a negative position counts from the end: in a text of 5
        // characters, -2 becomes 5 - 2 + 1 = 4.
        if (position == 0)
            position = 1;
        if (position < 0)
            position = length + position + 1;
        // A start outside the text gives null, as does a wanted length below 1 further on.
        if (position < 1 || position > length)
            return sqlite3_result_null(ctx);
        long long count = length - position + 1;
        if (argc > 2) {
            const double wanted = std::trunc(numberOf(ctx, argv[2]));
            if (wanted < 1)
                return sqlite3_result_null(ctx);
            // Without a length the substring runs to the end; with one it is cut to what remains:
            // SUBSTR('abcde', 4, 10) takes count = min(2, 10) = 2 and gives 'de'.
            count = std::min<long long>(count, (long long)wanted);
        }
        const std::size_t from = starts[std::size_t(position - 1)];
        // When the end reaches the character count, the cut goes to the last byte, because starts
        // has no entry past the last character.
        const std::size_t to =
            position - 1 + count >= length ? s.size() : starts[std::size_t(position - 1 + count)];
        resultText(ctx, s.substr(from, to - from));
    });
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i]))
                return sqlite3_result_null(ctx);
        const std::string s = stringOf(ctx, argv[0]);
        const double wanted = std::trunc(numberOf(ctx, argv[1]));
        // wanted is a length in characters; below 1 the result is null, and it is capped at 4000.
        if (wanted < 1)
            return sqlite3_result_null(ctx);
        const std::size_t n = std::size_t(std::min(wanted, 4000.0));
        const std::string filler = argc > 2 ? stringOf(ctx, argv[2]) : std::string(" ");
        const std::vector<std::size_t> starts = characterStarts(s);
        // A text already at least n characters long is cut to its first n characters rather than
        // padded, so LPAD('abcdef', 3) gives 'abc'.
        if (starts.size() >= n)
            return resultText(ctx, s.substr(0, n < starts.size() ? starts[n] : s.size()));
        const std::vector<std::size_t> fillStarts = characterStarts(filler);
        // A filler without a single character (stray bytes of a broken
        // UTF-8 text) pads with nothing, as an empty one: null.
        if (fillStarts.empty())
            return sqlite3_result_null(ctx);
        std::string padding;
        // The filler repeats character by character: RPAD('ab', 7, 'xyz') appends five characters,
        // k % 3 picking x, y, z, x, y.
        for (std::size_t k = 0; k < n - starts.size(); ++k) {
            const std::size_t c = k % fillStarts.size();
            const std::size_t end = c + 1 < fillStarts.size() ? fillStarts[c + 1] : filler.size();
            padding += filler.substr(fillStarts[c], end - fillStarts[c]);
        }
        resultText(ctx, left ? padding + s : s + padding);
    });
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    pad(ctx, argc, argv, true);
}
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    pad(ctx, argc, argv, false);
}

// a || b || ...: null as the empty text; numbers in Oracle's text form.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        // Null arguments add nothing, so the result is null only when every argument is null or
        // empty.
        std::string out;
        for (int i = 0; i < argc; ++i)
            if (!isNull(argv[i]))
                out += stringOf(ctx, argv[i]);
        resultText(ctx, out);
    });
}

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The chosen value passes through with its own type; it needs no conversion and cannot fail.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

// ---- conversions --------------------------------------------------------

// A format with digit places is a number format; anything else is a date format.
bool isNumberFormat(const std::string& format)
{
    // Digits inside double quotes are literal text of a date format, so '"Q9" YYYY' has no digit
    // place outside quotes and is a date format.
    bool quoted = false;
    for (char c : format) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == '9' || c == '0'))
            return true;
    }
    return false;
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        // Without a format, the value takes its implicit text form.
        if (argc == 1)
            return resultText(ctx, stringOf(ctx, argv[0]));
        const std::string format = textOf(argv[1]);
        if (isNumberFormat(format))
            return resultText(ctx, formatNumber(numberOf(ctx, argv[0]), format,
                                                decimalSeparatorOf(ctx), groupSeparatorOf(ctx)));
        // A date format needs the value stored as a number; text raises ORA-01722 instead of being
        // read as a date.
        const int type = sqlite3_value_type(argv[0]);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            throw DatabaseError("ORA-01722: invalid number");
        resultText(ctx, formatDate(sqlite3_value_double(argv[0]), format));
    });
}

// TO_CHAR of an expression known to be a date: without a format, the session's.
void fnDateToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        // Unlike to_char, the value goes through numberOf, so text is read as a number; without a
        // format, the session's date format applies.
        const std::string format = argc > 1 ? textOf(argv[1]) : dateFormatOf(ctx);
        resultText(ctx, formatDate(numberOf(ctx, argv[0]), format));
    });
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const int type = sqlite3_value_type(argv[0]);
        // With one argument, a number is first written out with the session's format and then read
        // back with that same format.
        const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        if (argc == 1) {
            const std::string format = dateFormatOf(ctx);
            // A date given to TO_DATE goes through the session's format, as
            // Oracle's implicit conversion to text does.
            const std::string text =
                numeric ? formatDate(sqlite3_value_double(argv[0]), format) : textOf(argv[0]);
            if (text.empty())
                return sqlite3_result_null(ctx);
            return sqlite3_result_double(ctx, parseDate(text, format, currentDateTime()));
        }
        // With a format, the value is taken in its implicit text form, numbers included, and read
        // with that format.
        const std::string text = stringOf(ctx, argv[0]);
        if (text.empty())
            return sqlite3_result_null(ctx); // the empty text is null
        sqlite3_result_double(ctx, parseDate(text, textOf(argv[1]), currentDateTime()));
    });
}

// A value written into a DATE column: a text is read as the server's implicit
// conversion reads it (TO_DATE under the session's format, taking a time
// after a date whose format has none, as selection lists send it); a number
// (a date) or null passes unchanged. It runs before the column's affinity,
// which would take a text of digits alone ("03032024") for a number.
void fnWrittenDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only text is converted; integers, reals, blobs and null return unchanged without entering
    // guarded.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    guarded(ctx, [&] {
        const std::string text = textOf(argv[0]);
        if (text.empty())
            return sqlite3_result_null(ctx); // the empty text is null
        sqlite3_result_double(ctx, readWrittenDate(text, dateFormatOf(ctx)));
    });
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        const int type = sqlite3_value_type(argv[0]);
        // A number argument returns as it is, even when a format is given; only text is parsed.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_result_value(ctx, argv[0]);
        // Text with a format is read by parseNumberWithFormat with the session's separators, and
        // text without one by the implicit conversion; both go through resultNumber, so whole
        // values come out as integers.
        if (argc > 1)
            return resultNumber(ctx, parseNumberWithFormat(textOf(argv[0]), textOf(argv[1]),
                                                           decimalSeparatorOf(ctx),
                                                           groupSeparatorOf(ctx)));
        resultNumber(ctx, numberOf(ctx, argv[0]));
    });
}

// ---- numbers ------------------------------------------------------------

// ROUND or TRUNC of a number to its places (none given: 0); an integer, or
// a number taken to no decimals, comes out a whole number.
void resultToPlaces(sqlite3_context* ctx, int argc, sqlite3_value** argv,
                    double (*toPlaces)(double value, int places))
{
    const double value = numberOf(ctx, argv[0]);
    const int places = argc > 1 ? intOf(ctx, argv[1]) : 0;
    const double result = toPlaces(value, places);
    // An integer argument, or places of zero or less, takes resultNumber's whole-number form, so
    // ROUND(x) of a real can return an integer, while ROUND(x, 2) always returns a real.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || places <= 0)
        resultNumber(ctx, result);
    else
        sqlite3_result_double(ctx, result);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        // A text second argument is a date format, so the value is a date. Only a format whose
        // truncation equals the day itself is supported; any other raises ORA-03001.
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
            const double days = numberOf(ctx, argv[0]);
            if (truncDate(days, textOf(argv[1])) != double(serialDay(days)))
                throw DatabaseError("ORA-03001: unimplemented feature: ROUND of a date to " +
                                    textOf(argv[1]));
            long long day = 0;
            long long ms = 0;
            splitSerial(days, day, ms);
            // Rounds to the nearest day: splitSerial gives the day and the milliseconds into it,
            // and at least kMsPerDay / 2 of them move the result to the next day.
            return sqlite3_result_double(ctx, double(day + (ms >= kMsPerDay / 2 ? 1 : 0)));
        }
        resultToPlaces(ctx, argc, argv, roundDecimal);
    });
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
            return sqlite3_result_null(ctx);
        // With a text format, truncDate truncates a date; otherwise the value is a number
        // truncated to places.
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
            return sqlite3_result_double(ctx, truncDate(numberOf(ctx, argv[0]), textOf(argv[1])));
        resultToPlaces(ctx, argc, argv, truncDecimal);
    });
}

[[noreturn]] void zeroDivisor()
{
    throw DatabaseError("ORA-01476: divisor is equal to zero");
}

void fnZeroDivisor(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [] { zeroDivisor(); });
}

void fnDivide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const double divisor = numberOf(ctx, argv[1]);
        // Only an exact zero divisor raises ORA-01476; a null operand has already given null.
        if (divisor == 0.0)
            zeroDivisor();
        // The quotient is always a real, even for 6 / 3, because it bypasses resultNumber.
        sqlite3_result_double(ctx, numberOf(ctx, argv[0]) / divisor);
    });
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const double a = numberOf(ctx, argv[0]);
        const double b = numberOf(ctx, argv[1]);
        // The remainder takes the sign of a, from truncated division: MOD(-7, 3) = -7 - 3 *
        // trunc(-2.33) = -7 + 6 = -1. MOD(a, 0) returns a.
        resultNumber(ctx, b == 0.0 ? a : a - b * std::trunc(a / b));
    });
}

// F is fixed at compile time, so each instantiation is its own function pointer for the table
// below; an exception from F, such as ORA-01428, becomes the statement's error.
template <double (*F)(double)> void unaryMath(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        resultNumber(ctx, F(numberOf(ctx, argv[0])));
    });
}

double signOf(double v)
{
    return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
}

double checkedSqrt(double v)
{
    // A negative argument raises ORA-01428, quoting the value in text form, instead of letting
    // std::sqrt return NaN.
    if (v < 0)
        throw DatabaseError("ORA-01428: argument '" + oracleNumberText(v, '.') +
                            "' is out of range");
    return std::sqrt(v);
}

double checkedLn(double v)
{
    // Zero is rejected as well as negative values, since the logarithm of 0 is unbounded.
    if (v <= 0)
        throw DatabaseError("ORA-01428: argument '" + oracleNumberText(v, '.') +
                            "' is out of range");
    return std::log(v);
}

double plainFloor(double v)
{
    return std::floor(v);
}
double plainCeil(double v)
{
    return std::ceil(v);
}
double plainExp(double v)
{
    return std::exp(v);
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        // The power goes through resultNumber, so POWER(2, 3) gives the integer 8.
        resultNumber(ctx, std::pow(numberOf(ctx, argv[0]), numberOf(ctx, argv[1])));
    });
}

// ---- dates --------------------------------------------------------------

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Oracle's SYSDATE has no fraction of a second.
    sqlite3_result_double(ctx, std::floor(currentDateTime() * 86400.0 + 0.5) / 86400.0);
}

void fnUser(sqlite3_context* ctx, int, sqlite3_value**)
{
    const ConnectionState* state = stateOf(ctx);
    // Without a state the user is empty, which resultText returns as null.
    resultText(ctx, state ? state->user : std::string());
}

double addMonths(double days, int months)
{
    DateTimeParts c = decodeDateTime(days);
    // The last day of a month stays the last day, so 28 February of a common year plus one month
    // gives 31 March. A day past the new month's length is cut back, so 31 January plus one month
    // gives 28 or 29 February.
    const bool lastDay = c.day == daysInMonth(c.year, c.month);
    // Months are counted as one running total so that months of any size carry into years:
    // December (month index 11) plus 3 gives year * 12 + 14, that is, the next year and month 3.
    long total = long(c.year) * 12 + (c.month - 1) + months;
    c.year = int(total / 12);
    c.month = int(total % 12) + 1;
    const int last = daysInMonth(c.year, c.month);
    if (lastDay || c.day > last)
        c.day = last;
    return serialOf(c);
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        sqlite3_result_double(ctx, addMonths(numberOf(ctx, argv[0]), intOf(ctx, argv[1])));
    });
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        DateTimeParts c = decodeDateTime(numberOf(ctx, argv[0]));
        c.day = daysInMonth(c.year, c.month);
        sqlite3_result_double(ctx, serialOf(c));
    });
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]))
            return sqlite3_result_null(ctx);
        const double d1 = numberOf(ctx, argv[0]);
        const double d2 = numberOf(ctx, argv[1]);
        const DateTimeParts a = decodeDateTime(d1);
        const DateTimeParts b = decodeDateTime(d2);
        const double months = (a.year - b.year) * 12.0 + (a.month - b.month);
        const bool bothLast =
            a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
        // The same day of the month, or both dates on the last day of their month, gives a whole
        // number of months. Otherwise the difference in days and in time of day adds a fraction of
        // a 31-day month.
        if (a.day == b.day || bothLast)
            return resultNumber(ctx, months);
        // The part after the whole days is the time of day; fabs keeps it positive for negative
        // serials.
        const double timeA = std::fabs(d1 - std::trunc(d1));
        const double timeB = std::fabs(d2 - std::trunc(d2));
        // Example: 15 March against 1 February, both at midnight, gives 1 + (15 - 1) / 31 ≈
        // 1.4516.
        sqlite3_result_double(ctx, months + ((a.day - b.day) + (timeA - timeB)) / 31.0);
    });
}

// ---- scalar sub-queries ----------------------------------------------------

struct SingleRow
{
    // sqlite3_aggregate_context zero-fills the struct when it first allocates it, so rows starts
    // at 0 and value at null.
    long long rows;
    sqlite3_value* value;
};

void singleRowStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* acc = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, sizeof(SingleRow)));
    if (!acc)
        return sqlite3_result_error_nomem(ctx);
    // A second row ends the query with ORA-01427, so value only ever holds the single row's copy.
    if (++acc->rows > 1)
        return sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row",
                                    -1);
    // The value is duplicated because argv entries only live for the duration of this call.
    acc->value = sqlite3_value_dup(argv[0]);
}

void singleRowFinal(sqlite3_context* ctx)
{
    auto* acc = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, 0));
    // No rows, and so no allocated context, gives null, as a scalar sub-query without a row does.
    if (!acc || !acc->value)
        return sqlite3_result_null(ctx);
    // sqlite3_result_value copies the value, so the stored duplicate can be freed right
    // afterwards.
    sqlite3_result_value(ctx, acc->value);
    sqlite3_value_free(acc->value);
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

void define(sqlite3* db, ConnectionState* state, const char* name, int argc, int flags,
            ScalarFunction fn)
{
    // state becomes each function's user data, which stateOf reads back inside the function.
    if (sqlite3_create_function_v2(db, name, argc, flags, state, fn, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        throw DatabaseError(std::string("ORA-06550: cannot register the function ") + name + ": " +
                            sqlite3_errmsg(db));
}

} // namespace

void registerOracleFunctions(sqlite3* db, ConnectionState* state)
{
    struct Entry
    {
        const char* name;
        int minArgs;
        int maxArgs;
        int flags;
        ScalarFunction fn;
    };
    // Each row with a minimum and maximum registers one SQLite function per argument count, so
    // round exists for 1 and 2 arguments; -1 registers a single function that takes any number of
    // arguments.
    static constexpr Entry entries[] = {
        {"upper", 1, 1, pure, fnUpper},
        {"lower", 1, 1, pure, fnLower},
        {"initcap", 1, 1, pure, fnInitcap},
        {"translate", 3, 3, sessionPure, fnTranslate},
        {"ora_substr", 2, 3, sessionPure, fnSubstr},
        {"ora_lpad", 2, 3, sessionPure, fnLpad},
        {"ora_rpad", 2, 3, sessionPure, fnRpad},
        {"ora_concat", -1, -1, sessionPure, fnConcat},
        {"nvl", 2, 2, pure, fnNvl},
        {"to_char", 1, 2, sessionPure, fnToChar},
        {"ora_date_to_char", 1, 2, sessionPure, fnDateToChar},
        {"to_date", 1, 2, sessionPure, fnToDate},
        {"ora_written_date", 1, 1, sessionPure, fnWrittenDate},
        {"to_number", 1, 2, sessionPure, fnToNumber},
        {"round", 1, 2, sessionPure, fnRound},
        {"trunc", 1, 2, sessionPure, fnTrunc},
        {"ora_zero_divisor", 0, 0, pure, fnZeroDivisor},
        {"ora_divide", 2, 2, sessionPure, fnDivide},
        {"mod", 2, 2, sessionPure, fnMod},
        {"power", 2, 2, sessionPure, fnPower},
        {"sign", 1, 1, sessionPure, unaryMath<signOf>},
        {"floor", 1, 1, sessionPure, unaryMath<plainFloor>},
        {"ceil", 1, 1, sessionPure, unaryMath<plainCeil>},
        {"sqrt", 1, 1, sessionPure, unaryMath<checkedSqrt>},
        {"exp", 1, 1, sessionPure, unaryMath<plainExp>},
        {"ln", 1, 1, sessionPure, unaryMath<checkedLn>},
        {"add_months", 2, 2, sessionPure, fnAddMonths},
        {"last_day", 1, 1, sessionPure, fnLastDay},
        {"months_between", 2, 2, sessionPure, fnMonthsBetween},
        {"sysdate", 0, 0, volatileFunction, fnSysdate},
        {"ora_user", 0, 0, volatileFunction, fnUser},
    };
    for (const Entry& e : entries) {
        if (e.minArgs < 0) {
            define(db, state, e.name, -1, e.flags, e.fn);
            continue;
        }
        for (int argc = e.minArgs; argc <= e.maxArgs; ++argc)
            define(db, state, e.name, argc, e.flags, e.fn);
    }
    // The single-row aggregate is registered on its own, with step and final callbacks and no user
    // data.
    if (sqlite3_create_function_v2(db, "ora_single_row", 1, pure, nullptr, nullptr, singleRowStep,
                                   singleRowFinal, nullptr) != SQLITE_OK)
        throw DatabaseError(std::string("ORA-06550: cannot register ora_single_row: ") +
                            sqlite3_errmsg(db));

    // Oracle's LIKE tells upper from lower case.
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        // sqlite3_exec allocates the message, which must be released with sqlite3_free, so its
        // text is copied before the free.
        const std::string text = error ? error : "PRAGMA case_sensitive_like";
        sqlite3_free(error);
        throw DatabaseError(text);
    }
    // A double-quoted name is always a name, as in Oracle, never a text
    // literal that SQLite substitutes for a column it cannot find.
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK)
        throw DatabaseError(oracleErrorText(db));
}

} // namespace lirva::db::sqlite
