/*
 * Recognises connection parameters whose "SERVER NAME" starts with the embedded prefix and opens a
 * SqliteConnection for them. The constructor builds one OracleTranslator from the extension's
 * server objects. connect hands that translator and the extension to each connection, with the
 * folder cut from the server name and the user, password and busy timeout taken from the
 * parameters.
 */
#include "platform/db/sqlite/SqliteDriver.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/OracleTranslator.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <charconv>
#include <cstring>

namespace lirva::db::sqlite {

SqliteDriver::SqliteDriver(std::shared_ptr<ServerExtension> extension)
    : m_extension(std::move(extension))
{
    if (!m_extension)
        throw DatabaseError("The embedded server needs its server objects");
    m_translator = std::make_shared<OracleTranslator>(m_extension->objects());
}

SqliteDriver::~SqliteDriver() = default;

bool SqliteDriver::accepts(const ParamList& params) const
{
    const std::string server = paramValue(params, "SERVER NAME");
    const std::size_t n = std::strlen(kEmbeddedPrefix);
    // The name must be longer than the prefix, so "embedded:" alone, with no folder after it, is
    // refused.
    return server.size() > n && sameName(std::string_view(server).substr(0, n), kEmbeddedPrefix);
}

namespace {

// "BUSY TIMEOUT": milliseconds a statement waits for another session's lock;
// the default when the parameter is not given.
int busyTimeoutOf(const ParamList& params)
{
    const std::string text = paramValue(params, "BUSY TIMEOUT");
    if (text.empty())
        return kDefaultBusyTimeoutMs;
    int ms = -1;
    // from_chars must consume the whole text. "250ms" stops at 'm' and is refused. "-5" parses but
    // fails ms < 0. A value too large for int sets ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec != std::errc() || end != text.data() + text.size() || ms < 0)
        throw DatabaseError("BUSY TIMEOUT is a number of milliseconds, not '" + text + "'");
    return ms;
}

} // namespace

std::unique_ptr<NativeConnection> SqliteDriver::connect(const ParamList& params)
{
    // connect repeats the accepts check, so a direct call with another server's name fails with
    // the Oracle resolve error instead of opening a folder.
    if (!accepts(params))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified");
    const std::string server = paramValue(params, "SERVER NAME");
    // For "embedded:/data/app" the folder is "/data/app", the part after the prefix's length.
    const std::string folder = server.substr(std::strlen(kEmbeddedPrefix));
    return std::make_unique<SqliteConnection>(
        folder, m_extension, m_translator, paramValue(params, "USER NAME"),
        paramValue(params, "PASSWORD"), busyTimeoutOf(params));
}

} // namespace lirva::db::sqlite
