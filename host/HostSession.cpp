/*
 * Opens the host's connection through the engine session, binds it to the named database
 * LIRVA_HOST that the host's queries address, and runs the session set-up and session-row inserts
 * on it. Any step that carries a password runs inside scrubbed, which rethrows a std::exception as
 * HostError with the secret removed from its text. The destructor detaches the handle from the
 * named database before closing it.
 */
#include "host/HostSession.h"

#include "platform/db/Query.h"
#include "suite/EmbeddedServer.h"
#include "suite/postgresql/PostgresSuite.h"

namespace lirva::host {

// Only errors derived from std::exception are rewritten; anything else passes through unchanged.
void scrubbed(const std::string& secret, const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        throw HostError(scrubSecret(error.what(), secret));
    }
}

HostSession::HostSession(const std::string& folder, const std::string& user,
                         const std::string& password)
    : m_folder(folder), m_database(kDatabaseName)
{
    scrubbed(password, [&] {
        m_handle =
            db::EngineSession::instance().open(suite::connectionParams(folder, user, password));
    });
    // Reached only when open succeeded; if it throws, the constructor fails and the destructor
    // never runs.
    m_database.adoptHandle(m_handle);
}

HostSession::HostSession(const db::ParamList& params, const std::string& password)
    : m_database(kDatabaseName)
{
    scrubbed(password, [&] { m_handle = db::EngineSession::instance().open(params); });
    m_database.adoptHandle(m_handle);
}

HostSession::~HostSession()
{
    m_database.adoptNone();
    // A zero handle is skipped, and so is one the engine no longer knows.
    if (m_handle && db::EngineSession::instance().knows(m_handle))
        db::EngineSession::instance().close(m_handle);
}

void HostSession::setUp(int company)
{
    db::Query query(kDatabaseName);
    // Only the server constructor leaves m_folder empty, so an empty folder means the PostgreSQL
    // role password setting.
    const std::string rolePassword = m_folder.empty() ? suite::postgres::rolePasswordSetting()
                                                      : suite::rolePasswordSetting(m_folder);
    // Only the role statement is scrubbed: it is the one whose text carries the password.
    scrubbed(rolePassword, [&] {
        query.setSqlText(db::setRoleStatement("LIRVA_USER", rolePassword));
        query.execSql();
    });
    query.setSqlText("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    query.execSql();
    query.setSqlText("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;");
    query.setParamFloat("empresa", company);
    query.execSql();
}

void HostSession::writeSessionRows(const std::vector<std::pair<std::string, std::string>>& rows)
{
    db::Query query(kDatabaseName);
    query.setSqlText("insert into lirva.lirva_session (name, c_value, n_value) "
                     "values (:name, :c_value, :n_value)");
    // The counter follows the vector's order from 1, so four rows get n_value 1 to 4.
    int order = 0;
    for (const auto& [name, value] : rows) {
        query.setParamString("name", "*BDE*" + name);
        query.setParamString("c_value", value);
        query.setParamInteger("n_value", ++order);
        query.execSql();
    }
}

} // namespace lirva::host
