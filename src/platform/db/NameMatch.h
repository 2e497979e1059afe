#pragma once
// Names of databases, parameters, fields and connection settings compare
// without regard to case, as the server's identifiers do. Only the ASCII
// letters fold: the names are identifiers, never user text.

#include <string>
#include <string_view>

namespace lirva::db {

inline char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

inline std::string upperName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

inline bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

} // namespace lirva::db
