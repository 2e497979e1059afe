#include "session/ConnectionSettings.h"
#include "platform/db/Text.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/RolePasswordFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lirva::session {

namespace {

std::string envValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

using lirva::text::trimmed;

// Reads the whole file through one descriptor (never through a link), so
// the file checked is the file read. `what` names it in messages; an owner-
// only file must belong to the user and be closed to group and others.
// A missing file reads as empty, with `exists` false.
std::string readFile(const std::string& path, const char* what, bool ownerOnly, bool& exists)
{
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw SettingsError(std::string(what) + " " + path +
                            " cannot be read: " + std::strerror(errno));
    }
    exists = true;
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        throw SettingsError(std::string(what) + " " + path +
                            " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw SettingsError(std::string(what) + " " + path + " is not a regular file");
    if (ownerOnly && info.st_uid != ::geteuid())
        throw SettingsError(std::string(what) + " " + path +
                            " belongs to another user; it holds passwords and is refused");
    if (ownerOnly && (info.st_mode & (S_IRWXG | S_IRWXO)))
        throw SettingsError(std::string(what) + " " + path +
                            " can be read or changed by other users; it holds passwords and is "
                            "refused (allow its owner only: chmod 600)");

    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw SettingsError(std::string(what) + " " + path +
                                " cannot be read: " + std::strerror(errno));
        }
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    return content;
}

void applyLine(ConnectionSettings& settings, std::string_view line)
{
    line = trimmed(line);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
        return;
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
    if (serverName.size() <= embedded.size() ||
        serverName.compare(0, embedded.size(), embedded) != 0)
        return {};
    try {
        return db::readRolePasswordFile(serverName.substr(embedded.size())).value_or(std::string());
    } catch (const db::DatabaseError& e) {
        throw SettingsError(e.what());
    }
}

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
    bool exists = false;
    const std::string content = readFile(path, "Settings file", true, exists);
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
