/*
 * Reads the four connection settings from a "name=value" file and then lets set, non-empty
 * environment variables replace each one. filePath picks the file from LIRVA_SETTINGS, else
 * XDG_CONFIG_HOME, else HOME/.config; loadFile cuts it into lines that applyLine assigns.
 * rolePasswordFor falls back on the role password file of an embedded database folder. Database
 * errors from reading either file come out as SettingsError.
 */
#include "session/ConnectionSettings.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/RolePasswordFile.h"
#include "platform/db/SecretFile.h"
#include "platform/db/Text.h"

#include <cstdlib>
#include <string_view>

namespace lirva::session {

namespace {

// An unset variable reads as empty, the same as one set to "".
std::string envValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

using lirva::text::trimmed;

// Trimming first lets '#', ';' and '[' be seen after leading blanks. Names are put through
// db::upperName before being compared with the upper-case keys; unknown names are skipped.
// Example: "  user name = ANA " sets userName to "ANA".
void applyLine(ConnectionSettings& settings, std::string_view line)
{
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
        return;
    // The split is at the first '=', so "password=a=b" gives "a=b".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string name = db::upperName(trimmed(line.substr(0, eq)));
    const std::string value(trimmed(line.substr(eq + 1)));
    if (name == "SERVER NAME")
        settings.serverName = value;
    else if (name == "USER NAME")
        settings.userName = value;
    else if (name == "PASSWORD")
        settings.password = value;
    else if (name == "ROLE PASSWORD")
        settings.rolePassword = value;
}

} // namespace

std::string ConnectionSettings::rolePasswordFor(const std::string& serverName) const
{
    if (!rolePassword.empty())
        return rolePassword;
    constexpr std::string_view embedded = "embedded:";
    // Something must follow the prefix: "embedded:" alone gives an empty password.
    if (serverName.size() <= embedded.size() ||
        serverName.compare(0, embedded.size(), embedded) != 0)
        return {};
    try {
        // The folder is the text after "embedded:"; when no file comes back the result is empty.
        return db::readRolePasswordFile(serverName.substr(embedded.size())).value_or(std::string());
    } catch (const db::DatabaseError& e) {
        throw SettingsError(e.what());
    }
}

// Empty when none of the three variables is set, which loadFile takes as no file.
std::string ConnectionSettings::filePath()
{
    std::string path = envValue("LIRVA_SETTINGS");
    if (!path.empty())
        return path;
    std::string base = envValue("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = envValue("HOME");
        if (home.empty())
            return {};
        base = home + "/.config";
    }
    return base + "/lirva/connection.conf";
}

ConnectionSettings ConnectionSettings::loadFile(const std::string& path)
{
    ConnectionSettings settings;
    if (path.empty())
        return settings;
    std::string content;
    try {
        content = db::readSecretFile(path, "Settings file", true).value_or(std::string());
    } catch (const db::DatabaseError& e) {
        throw SettingsError(e.what());
    }
    // A last line without '\n' is still read. A name that appears again overwrites the earlier
    // value.
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        applyLine(settings, std::string_view(content).substr(start, end - start));
        start = end + 1;
    }
    return settings;
}

ConnectionSettings ConnectionSettings::load()
{
    ConnectionSettings settings = loadFile(filePath());
    // An empty variable leaves the file's value in place.
    auto override = [](std::string& field, const char* variable) {
        if (const char* value = std::getenv(variable); value && *value)
            field = value;
    };
    override(settings.serverName, "LIRVA_SERVER_NAME");
    override(settings.userName, "LIRVA_USER_NAME");
    override(settings.password, "LIRVA_PASSWORD");
    override(settings.rolePassword, "LIRVA_ROLE_PASSWORD");
    return settings;
}

} // namespace lirva::session
