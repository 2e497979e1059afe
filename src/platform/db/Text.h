#pragma once
// The small text rules every layer shares, on bytes (UTF-8 passes through
// untouched):
// - case folding of names: only the ASCII letters fold, as identifiers,
//   settings and keywords are never user text;
// - a blank is an ASCII space, tab, line feed, carriage return, vertical tab
//   or form feed. A no-break space (U+00A0) is text, not a blank: it is part
//   of the value it stands in;
// - SQL quoting: a name between double quotes and a literal between single
//   quotes, the quote inside doubled.

#include <string>
#include <string_view>

namespace lirva::text {

constexpr char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

constexpr char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

inline std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// Equal but for the case of ASCII letters.
constexpr bool sameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text without the blanks at either end.
constexpr std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "name" with every '"' inside doubled: a SQL quoted identifier.
inline std::string quoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

// 'text' with every '\'' inside doubled: a SQL text literal.
inline std::string quoteLiteral(std::string_view text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + '\'';
}

} // namespace lirva::text
