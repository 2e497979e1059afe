#include "platform/db/SqlParameters.h"

#include "platform/db/NameMatch.h"

#include <algorithm>

namespace lirva::db {

namespace {

bool isNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '#' || u >= 0x80;
}

} // namespace

std::vector<std::string> scanParameterNames(std::string_view sql)
{
    std::vector<std::string> names;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside stays inside: 'it''s' is one text.
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            std::size_t start = ++i;
            while (i < n && isNameChar(sql[i]))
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

} // namespace lirva::db
