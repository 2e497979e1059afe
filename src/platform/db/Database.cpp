/*
 * Keeps every Database in a process-wide registry so that queries find their connection by name,
 * and manages that connection's life. open builds the engine parameters and fires AfterConnect,
 * closing again if the handler throws. adoptHandle borrows a handle the engine session already
 * knows. Closing, adopting or letting go first closes every attached data set, then closes the
 * engine connection only when this object opened it.
 */
#include "platform/db/Database.h"

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"

#include <algorithm>
#include <mutex>

namespace lirva::db {

namespace {

// Every Database object of the process, so that a query finds its
// connection by name. The windows and the data module live on one thread;
// the lock only keeps the list itself sound.
struct Registry
{
    std::mutex mutex;
    std::vector<Database*> databases;
};

Registry& registry()
{
    // Never destroyed, for the same reason as the engine session.
    static Registry* const r = new Registry;
    return *r;
}

} // namespace

Database::Database(std::string name) : m_name(std::move(name))
{
    // Registration in the constructor and removal in the destructor mean find never returns a
    // destroyed object.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.databases.push_back(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the connection is gone either way.
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.databases.erase(std::remove(r.databases.begin(), r.databases.end(), this), r.databases.end());
}

Database* Database::find(const std::string& name)
{
    // An empty name matches nothing rather than the first unnamed database.
    if (name.empty())
        return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (Database* db : r.databases)
        if (sameName(db->m_name, name))
            return db;
    return nullptr;
}

void Database::setName(std::string name)
{
    if (connected())
        throw DatabaseError("Cannot rename database '" + m_name + "' while it is connected");
    m_name = std::move(name);
}

void Database::setParams(ParamList params)
{
    if (m_handle != 0)
        throw DatabaseError("Cannot change the parameters of database '" + m_name +
                            "' while it holds a connection");
    m_params = std::move(params);
}

void Database::setParamsText(const std::string& lines)
{
    ParamList params;
    std::size_t start = 0;
    // The loop runs one past the last break so the text after it is read. "A=1\r\nB" gives A=1 and
    // B with an empty value; blank lines are skipped.
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty()) {
            const auto eq = line.find('=');
            // A line without = is a name with an empty value. Only the first = splits, so "X=a=b"
            // keeps "a=b".
            if (eq == std::string::npos)
                params.emplace_back(line, std::string());
            else
                params.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
        start = end + 1;
    }
    setParams(std::move(params));
}

std::string Database::paramsText() const
{
    std::string text;
    for (const auto& [name, value] : m_params) {
        text += name;
        text += '=';
        text += value;
        text += '\n';
    }
    return text;
}

void Database::open()
{
    if (connected())
        return;
    ParamList params = m_params;
    // The driver name is added only when the list lacks one, and only to a copy, so m_params stays
    // as the caller set it.
    if (paramValue(params, "DRIVER NAME").empty() && !m_driverName.empty())
        params.emplace_back("DRIVER NAME", m_driverName);
    m_handle = EngineSession::instance().open(params);
    // Set before AfterConnect so that a failing handler's close() closes this connection rather
    // than only detaching it.
    m_owned = true;
    if (m_afterConnect) {
        try {
            m_afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::adoptHandle(Handle handle)
{
    if (handle == 0) {
        adoptNone();
        return;
    }
    // An unknown handle is refused before anything is closed, so the current connection stays as
    // it was.
    if (!EngineSession::instance().knows(handle))
        throw DatabaseError("Unknown database handle " + std::to_string(handle) +
                            ": no open connection of this process has it");
    if (m_handle == handle)
        return;
    // The old handle goes first: its data sets are closed and, when owned, so is its connection.
    close();
    m_handle = handle;
    m_owned = false;
}

void Database::adoptNone()
{
    closeDataSets();
    if (m_handle != 0 && m_owned) {
        // Our own connection: nobody else holds it, so letting go means closing it.
        const Handle handle = m_handle;
        // Cleared before the engine close, so the atomic handle that cancel() reads is already 0
        // while the connection closes.
        m_handle = 0;
        m_owned = false;
        EngineSession::instance().close(handle);
        return;
    }
    m_handle = 0;
    m_owned = false;
}

NativeConnection& Database::connection()
{
    if (!connected())
        open();
    return EngineSession::instance().connection(m_handle);
}

bool Database::cancel() const
{
    const Handle handle = m_handle;
    // The handle is read once, so another thread's close cannot change it between the test and the
    // call.
    return handle != 0 && EngineSession::instance().cancel(handle);
}

void Database::closeDataSets()
{
    // Closing a query detaches it from this list, so work on a copy.
    const std::vector<DataSet*> open = m_dataSets;
    for (DataSet* query : open)
        query->close();
    m_dataSets.clear();
}

void Database::close()
{
    adoptNone();
}

void Database::attachDataSet(DataSet* query)
{
    // Attaching twice keeps one entry, so each query is closed once.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), query) == m_dataSets.end())
        m_dataSets.push_back(query);
}

void Database::detachDataSet(DataSet* query)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), query), m_dataSets.end());
}

} // namespace lirva::db
