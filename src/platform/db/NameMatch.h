#pragma once
// Names of databases, parameters, fields and connection settings compare
// without regard to case, as the server's identifiers do. Only the ASCII
// letters fold (platform/db/Text.h): the names are identifiers, never user
// text.

#include "platform/db/Text.h"

#include <string>
#include <string_view>

namespace lirva::db {

using lirva::text::upperAscii;

inline std::string upperName(std::string_view name)
{
    return lirva::text::upperAscii(name);
}

inline bool sameName(std::string_view a, std::string_view b)
{
    return lirva::text::sameAscii(a, b);
}

} // namespace lirva::db
