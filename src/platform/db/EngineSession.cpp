#include "platform/db/EngineSession.h"

#include "platform/db/DatabaseError.h"

namespace lirva::db {

EngineSession& EngineSession::instance()
{
    // Lives in the shared data-access library, so the host and the plug-in
    // loaded into its process see the same registry. Never destroyed: a
    // database in static storage (a tool's, a benchmark's) may close its
    // connection at exit after any other static has gone, and the session
    // must still be there to close it.
    static EngineSession* const session = new EngineSession;
    return *session;
}

void EngineSession::registerDriver(std::shared_ptr<Driver> driver)
{
    if (!driver)
        return;
    std::lock_guard lock(m_mutex);
    m_drivers[driver->name()] = std::move(driver);
}

bool EngineSession::hasDriver(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    return m_drivers.count(name) != 0;
}

Handle EngineSession::open(const ParamList& params)
{
    std::shared_ptr<Driver> chosen;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [name, driver] : m_drivers)
            if (driver->accepts(params)) {
                chosen = driver;
                break;
            }
    }
    if (!chosen) {
        const std::string server = paramValue(params, "SERVER NAME");
        throw DatabaseError("No database driver serves the server '" + server + "'");
    }
    // Connecting may take a while (and may call back into the engine), so it
    // runs outside the lock; only the registration is guarded.
    std::unique_ptr<NativeConnection> connection = chosen->connect(params);
    std::lock_guard lock(m_mutex);
    const Handle handle = m_next++;
    m_connections.emplace(handle, std::move(connection));
    return handle;
}

void EngineSession::close(Handle handle)
{
    std::unique_ptr<NativeConnection> closing;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_connections.find(handle);
        if (it == m_connections.end())
            throw DatabaseError("Unknown database handle " + std::to_string(handle) +
                                ": no open connection of this process has it");
        closing = std::move(it->second);
        m_connections.erase(it);
    }
    // The native connection closes as `closing` goes out of scope.
}

bool EngineSession::knows(Handle handle) const
{
    std::lock_guard lock(m_mutex);
    return handle != 0 && m_connections.count(handle) != 0;
}

NativeConnection& EngineSession::connection(Handle handle) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_connections.find(handle);
    if (it == m_connections.end())
        throw DatabaseError("Unknown database handle " + std::to_string(handle) +
                            ": no open connection of this process has it");
    return *it->second;
}

bool EngineSession::cancel(Handle handle)
{
    // The lock keeps the connection from being closed while it is cancelled.
    std::lock_guard lock(m_mutex);
    auto it = m_connections.find(handle);
    return it != m_connections.end() && it->second->cancel();
}

bool EngineSession::cancelAll()
{
    std::lock_guard lock(m_mutex);
    bool any = false;
    for (auto& [handle, connection] : m_connections)
        any = connection->cancel() || any;
    return any;
}

} // namespace lirva::db
