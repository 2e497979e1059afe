/*
 * Scans statement text for colon-led parameter names, stepping over quoted text and comments
 * through pastQuotedOrComment, and finds a name's position in the scanned list for binding.
 */
#include "platform/db/SqlParameters.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"

#include <algorithm>

namespace lirva::db {

bool isParameterNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // Any byte from 0x80 up counts, so every byte of a multi-byte UTF-8 letter stays in the name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '#' || u >= 0x80;
}

std::size_t pastQuotedOrComment(std::string_view sql, std::size_t at)
{
    const std::size_t n = sql.size();
    const char c = sql[at];
    if (c == '\'' || c == '"') {
        std::size_t i = at + 1;
        while (i < n) {
            if (sql[i] == c) {
                // A doubled quote stays inside: in 'it''s' the pair is skipped and the scan stops
                // at the last quote.
                if (i + 1 < n && sql[i + 1] == c) {
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        // min keeps an unclosed quote's end at the text's end rather than one past it.
        return std::min(n, i + 1);
    }
    if (c == '-' && at + 1 < n && sql[at + 1] == '-') {
        const auto end = sql.find('\n', at);
        // A line comment ends at its line break, which is left for the caller's scan.
        return end == std::string_view::npos ? n : end;
    }
    if (c == '/' && at + 1 < n && sql[at + 1] == '*') {
        const auto end = sql.find("*/", at + 2);
        return end == std::string_view::npos ? n : end + 2;
    }
    return at;
}

std::vector<std::string> scanParameterNames(std::string_view sql)
{
    std::vector<std::string> names;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        if (const std::size_t past = pastQuotedOrComment(sql, i); past != i) {
            i = past;
        } else if (sql[i] == ':' && i + 1 < n && isParameterNameChar(sql[i + 1])) {
            std::size_t start = ++i;
            while (i < n && isParameterNameChar(sql[i]))
                ++i;
            std::string name = upperName(sql.substr(start, i - start));
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        } else {
            ++i;
        }
    }
    return names;
}

std::size_t parameterIndex(const std::vector<std::string>& names, const std::string& name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (sameName(names[i], name))
            return i;
    throw DatabaseError("ORA-01036: illegal variable name/number (:" + upperName(name) + ")");
}

} // namespace lirva::db
