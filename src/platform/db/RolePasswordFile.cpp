/*
 * Reads a database folder's role password file and returns its first line without the blanks
 * around it; a missing file gives nullopt.
 */
#include "platform/db/RolePasswordFile.h"

#include "platform/db/SecretFile.h"
#include "platform/db/Text.h"

#include <string_view>

namespace lirva::db {

std::optional<std::string> readRolePasswordFile(const std::string& folder)
{
    // Trailing slashes are dropped but a lone "/" stays, so "/srv/db//" gives
    // "/srv/db/role_password".
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    path += '/';
    path += kRolePasswordFileName;
    // The folder's permissions decide who may read it.
    const std::optional<std::string> content = readSecretFile(path, "Role password file", false);
    if (!content)
        return std::nullopt;
    const std::string_view first = std::string_view(*content).substr(0, content->find('\n'));
    return std::string(text::trimmed(first));
}

} // namespace lirva::db
