#include "platform/db/Driver.h"

#include "platform/db/NameMatch.h"

namespace lirva::db {

std::string paramValue(const ParamList& params, std::string_view name)
{
    for (const auto& [key, value] : params)
        if (sameName(key, name))
            return value;
    return {};
}

} // namespace lirva::db
