#pragma once
// A named database connection, as the windows address it ("Data_Base",
// matched without regard to case). It either opens by itself from its
// parameter list (firing AfterConnect) or adopts a handle somebody else
// opened; an adopted handle is only ever detached, never closed.

#include "platform/db/EngineSession.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace lirva::db {

class DataSet;

class Database
{
public:
    explicit Database(std::string name = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The database of that name in this process, or nullptr.
    static Database* find(const std::string& name);

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& driverName() const { return m_driverName; }
    void setDriverName(std::string driver) { m_driverName = std::move(driver); }

    // Parameter list; refused (DatabaseError) while a handle is held.
    const ParamList& params() const { return m_params; }
    void setParams(ParamList params);
    // The list as "NAME=value" lines separated by line breaks (CR LF or LF).
    void setParamsText(const std::string& lines);
    std::string paramsText() const;

    // Opens by itself from the parameter list, then fires AfterConnect. If
    // AfterConnect throws, the connection is closed again and the error propagates.
    void open();
    void setAfterConnect(std::function<void(Database&)> handler)
    {
        m_afterConnect = std::move(handler);
    }

    // Takes over a handle opened elsewhere (no AfterConnect). Unknown handles are refused.
    void adoptHandle(Handle handle);
    // Lets go of the handle without closing it (an adopted one stays the owner's).
    void adoptNone();

    bool connected() const { return m_handle != 0; }
    Handle handle() const { return m_handle; }
    bool ownsHandle() const { return m_owned; }

    // The native connection; opens by itself first when not connected.
    NativeConnection& connection();

    // From any thread: cancels the connection's cancellable work (see
    // NativeConnection::cancel); false when none is under way. The thread
    // that owns the work keeps the connection open until the work ends.
    bool cancel() const;

    // Closes every open query addressed to this database.
    void closeDataSets();
    // Closes the data sets, then the connection (owned) or detaches (adopted).
    void close();

    // Queries register themselves while open so closeDataSets() reaches them.
    void attachDataSet(DataSet* query);
    void detachDataSet(DataSet* query);

private:
    std::string m_name;
    std::string m_driverName = "ORACLE";
    ParamList m_params;
    std::atomic<Handle> m_handle = 0; // read by cancel() from other threads
    bool m_owned = false;
    std::function<void(Database&)> m_afterConnect;
    std::vector<DataSet*> m_dataSets;
};

} // namespace lirva::db
