/*
 * Converts text between UTF-8 and UTF-16 for the wide ODBC calls and prepares statement text.
 * toPositional() turns :NAME parameters into ODBC's ? markers, keeping their names in order, and
 * splitPostgresScript() cuts a script into statements. The functions share no state, and each
 * scans its input once, left to right.
 */
#include "platform/db/odbc/OdbcText.h"

#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"

#include <algorithm>
#include <cctype>

namespace lirva::db::odbc {

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Any byte that does not start a well-formed sequence becomes U+FFFD, one replacement per
        // byte consumed.
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            length = 2;
        } else if ((c >> 4) == 0xE) {
            length = 3;
        } else if ((c >> 3) == 0x1E) {
            length = 4;
        }
        if (length > 1) {
            if (i + length > utf8.size()) {
                // A sequence cut short by the end of the input gives one U+FFFD and advances one
                // byte.
                length = 1;
            } else {
                // The lead byte keeps its low 7 - length bits; for "é" (C3 A9) that is 0x03, and
                // then (0x03 << 6) | 0x29 gives 0xE9.
                cp = c & (0xFF >> (length + 1));
                for (std::size_t k = 1; k < length; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
                    if ((cc >> 6) != 0x2) {
                        cp = 0xFFFD;
                        // The bad byte is not consumed; it is read again as the start of the next
                        // character.
                        length = k;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // Code points above the BMP become a surrogate pair; U+1F600 minus 0x10000 is 0xF600,
            // which gives 0xD83D then 0xDE00.
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += length;
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high surrogate followed by a low surrogate is joined into one code point.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

PositionalText toPositional(std::string_view sql)
{
    PositionalText out;
    out.text.reserve(sql.size());
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        // A quoted text or comment starting here is copied whole, so a colon inside it is never
        // taken as a marker.
        if (const std::size_t past = pastQuotedOrComment(sql, i); past != i) {
            out.text.append(sql.substr(i, past - i));
            i = past;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out.text += "::";
            i += 2;
        } else if (c == ':' && i + 1 < n && isParameterNameChar(sql[i + 1])) {
            const std::size_t start = ++i;
            while (i < n && isParameterNameChar(sql[i]))
                ++i;
            // The name is stored through upperName, so ":id" and ":ID" both leave marker "ID"
            // behind their ?.
            out.markers.push_back(upperName(sql.substr(start, i - start)));
            out.text += '?';
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

std::vector<std::string> splitPostgresScript(std::string_view script)
{
    std::vector<std::string> out;
    std::string current;
    // Leading blanks are trimmed and a blank statement is dropped; trailing blanks stay.
    auto flush = [&] {
        const auto first = current.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            out.push_back(current.substr(first));
        current.clear();
    };
    const std::size_t n = script.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = script[i];
        std::size_t stop = i + 1;
        if (c == '\'' || c == '"') {
            while (stop < n && script[stop] != c)
                ++stop;
            // An unclosed quote runs to the end of the script.
            stop = std::min(n, stop + 1); // a doubled quote reads as two texts: the same
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            // A line comment stops before its newline, which is then copied as ordinary text.
            stop = script.find('\n', i);
            stop = stop == std::string_view::npos ? n : stop;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            stop = script.find("*/", i + 2);
            stop = stop == std::string_view::npos ? n : stop + 2;
        } else if (c == '$') {
            std::size_t end = i + 1;
            while (end < n &&
                   (std::isalnum(static_cast<unsigned char>(script[end])) || script[end] == '_'))
                ++end;
            // Only "$tag$" opens a dollar-quoted body, which closes at the next identical tag or
            // at the end; any other '$' is copied alone.
            if (end < n && script[end] == '$') {
                const std::string_view tag = script.substr(i, end - i + 1);
                const std::size_t close = script.find(tag, end + 1);
                stop = close == std::string_view::npos ? n : close + tag.size();
            }
        } else if (c == ';') {
            // The semicolon itself is dropped, so "a; ;b" gives "a" and "b".
            flush();
            ++i;
            continue;
        }
        current.append(script.substr(i, stop - i));
        i = stop;
    }
    flush();
    return out;
}

} // namespace lirva::db::odbc
