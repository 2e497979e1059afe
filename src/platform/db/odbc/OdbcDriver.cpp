/*
 * Accepts only parameter lists whose SERVER NAME starts with the odbc prefix, turns the rest into
 * an ODBC connection string, and opens an OdbcConnection. Each connection gets a dialect shared
 * with every other connection that names the same dialect; dialects are built once per upper-cased
 * name, under the mutex, and kept as long as the driver.
 */
#include "platform/db/odbc/OdbcDriver.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDialect.h"

#include <cstring>

namespace lirva::db::odbc {

OdbcDriver::OdbcDriver(std::vector<oracle::ServerObject> catalog) : m_catalog(std::move(catalog)) {}

OdbcDriver::~OdbcDriver() = default;

bool OdbcDriver::accepts(const ParamList& params) const
{
    const std::string server = paramValue(params, "SERVER NAME");
    const std::size_t n = std::strlen(kOdbcPrefix);
    // The name must be longer than the prefix, so "odbc:" alone is refused.
    return server.size() > n && sameName(std::string_view(server).substr(0, n), kOdbcPrefix);
}

std::string OdbcDriver::connectionString(const ParamList& params)
{
    const std::string target = paramValue(params, "SERVER NAME").substr(std::strlen(kOdbcPrefix));
    // A target holding '=' is already a connection string and passes unchanged; "odbc:sales"
    // becomes "DSN=sales".
    if (target.find('=') != std::string::npos)
        return target;
    return "DSN=" + target;
}

std::shared_ptr<OdbcDialect> OdbcDriver::dialect(const std::string& name)
{
    // An empty name and "oracle" give one key, so both reach the same cached dialect.
    const std::string key = upperName(name.empty() ? "oracle" : name);
    std::lock_guard lock(m_mutex);
    auto it = m_dialects.find(key);
    if (it == m_dialects.end())
        it = m_dialects.emplace(key, makeDialect(name, m_catalog)).first;
    return it->second;
}

std::unique_ptr<NativeConnection> OdbcDriver::connect(const ParamList& params)
{
    if (!accepts(params))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified");
    return std::make_unique<OdbcConnection>(
        connectionString(params), dialect(paramValue(params, "DIALECT")),
        paramValue(params, "USER NAME"), paramValue(params, "PASSWORD"));
}

} // namespace lirva::db::odbc
