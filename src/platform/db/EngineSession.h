#pragma once
// The engine session: the process's one registry of drivers and of open
// native connections. A handle is the host's token for a connection; the
// plug-in adopts a handle the host opened, so this registry lives in the
// shared data-access library (one per process).

#include "platform/db/Driver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lirva::db {

using Handle = std::uintptr_t; // 0 is "no handle"

class EngineSession
{
public:
    static EngineSession& instance();

    // Drivers by name; a later registration under the same name replaces the earlier one.
    void registerDriver(std::shared_ptr<Driver> driver);
    bool hasDriver(const std::string& name) const;

    // Opens a native connection from a name=value parameter list. The driver
    // is the first whose accepts() takes the list ("DRIVER NAME"/"SERVER NAME").
    Handle open(const ParamList& params);
    // Closes and forgets a handle. Unknown handles are refused.
    void close(Handle handle);
    bool knows(Handle handle) const;
    // The connection behind a handle; throws DatabaseError for an unknown handle.
    NativeConnection& connection(Handle handle) const;
    // From any thread: cancels the cancellable work of one connection (an
    // unknown handle does nothing), or of every connection of the process
    // (an interrupted batch run). True when some work was cancelled.
    bool cancel(Handle handle);
    bool cancelAll();

private:
    EngineSession() = default;
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Driver>> m_drivers;
    std::map<Handle, std::unique_ptr<NativeConnection>> m_connections;
    Handle m_next = 1;
};

} // namespace lirva::db
