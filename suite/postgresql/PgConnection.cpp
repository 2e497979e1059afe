/*
 * Opens a libpq session from a ServerLogin and wraps the statement calls that the suite's
 * administrative steps need. The constructor connects with the role name in lower case and UTF8
 * client encoding, and turns any failure into a DatabaseError whose message begins ORA-01017 or
 * ORA-12541. exec and column run statements and send every failure through raise, which appends
 * libpq's latest error message. literal and identifier quote text with the connection's escaping,
 * and the destructor closes the connection.
 */
#include "suite/postgresql/PgConnection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"

namespace lirva::suite::postgres {

std::string lowerName(std::string name)
{
    return lirva::text::lowerAscii(name);
}

PgConnection::PgConnection(const ServerLogin& login)
{
    // Held in a local so that its c_str stays valid while PQconnectdbParams reads it.
    const std::string user = lowerName(login.user);
    // libpq finds the end of both arrays at their nullptr entries; the final 0 takes dbname as a
    // plain name.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* values[] = {login.host.c_str(),
                            login.port.c_str(),
                            login.database.c_str(),
                            user.c_str(),
                            login.password.c_str(),
                            "UTF8",
                            nullptr};
    m_conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(m_conn);
        // Only a password failure maps to ORA-01017; any other failure is reported as no listener
        // at host:port/database.
        if (message.find("password authentication failed") != std::string::npos)
            throw db::DatabaseError("ORA-01017: invalid username/password; logon denied (" +
                                    message + ")");
        throw db::DatabaseError("ORA-12541: TNS:no listener (" + login.host + ":" + login.port +
                                "/" + login.database + ": " + message + ")");
    }
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::raise(const std::string& what) const
{
    throw db::DatabaseError(what + ": " + (m_conn ? PQerrorMessage(m_conn) : "no connection"));
}

void PgConnection::exec(const std::string& sql, const std::string& shown) const
{
    PGresult* r = PQexec(m_conn, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // Cleared before raise, which throws.
    PQclear(r);
    if (!ok)
        raise(shown.empty() ? sql : shown);
}

std::vector<std::string> PgConnection::column(const std::string& sql) const
{
    PGresult* r = PQexec(m_conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        raise(sql);
    }
    std::vector<std::string> out;
    for (int row = 0; row < PQntuples(r); ++row)
        out.emplace_back(PQgetvalue(r, row, 0));
    PQclear(r);
    return out;
}

std::string PgConnection::literal(const std::string& text) const
{
    char* quoted = PQescapeLiteral(m_conn, text.data(), text.size());
    if (!quoted)
        raise("a literal");
    std::string out = quoted;
    PQfreemem(quoted);
    return out;
}

std::string PgConnection::identifier(const std::string& text) const
{
    char* quoted = PQescapeIdentifier(m_conn, text.data(), text.size());
    if (!quoted)
        raise("an identifier");
    std::string out = quoted;
    PQfreemem(quoted);
    return out;
}

} // namespace lirva::suite::postgres
