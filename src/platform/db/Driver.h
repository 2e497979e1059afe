#pragma once
// The driver interface: what the data-access engine needs from a database
// server. The embedded server (platform/db/sqlite) is one driver; a
// pass-through driver for a real Oracle server can sit behind the same
// interface. Drivers speak Oracle's dialect at this boundary: statement text
// arrives exactly as the system wrote it.

#include "platform/db/Variant.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lirva::db {

// A connection's parameter list: ordered name=value pairs ("SERVER NAME",
// "USER NAME", "PASSWORD", "LANGUAGE", ...). Names compare without regard to case.
using ParamList = std::vector<std::pair<std::string, std::string>>;

// Value of a parameter by name (case-insensitive); empty when absent.
std::string paramValue(const ParamList& params, std::string_view name);

enum class FieldType { Unknown, String, Integer, Float, DateTime, Blob };

struct ColumnInfo
{
    std::string name; // as the server reports it (upper case unless quoted)
    FieldType type = FieldType::Unknown;
};

// One prepared statement. Parameters are addressed by name without regard to
// case; a name used several times in the text takes one value.
class NativeStatement
{
public:
    virtual ~NativeStatement() = default;

    // Distinct parameter names in order of first appearance, upper case.
    virtual const std::vector<std::string>& parameterNames() const = 0;
    // Binds by name; Empty and Null bind SQL null. Unknown names are refused.
    virtual void bind(const std::string& name, const Variant& value) = 0;
    // Runs the statement. For a query, positions before the first row.
    // Throws DatabaseError if a parameter was never bound.
    virtual void execute() = 0;
    // Advances to the next row; false at the end of the rows.
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo& column(int index) const = 0;
    // Value of a column of the current row: Null, Int64, Double, DateTime,
    // String or Blob.
    virtual Variant value(int index) const = 0;
    // Rows changed by the last DML statement.
    virtual long long rowsAffected() const = 0;

    // Advances to the next row and appends its columnCount() values to
    // `out`; false at the end of the rows. Drivers may read a row faster
    // here than through next() and value().
    virtual bool fetchRow(std::vector<Variant>& out)
    {
        if (!next())
            return false;
        const int columns = columnCount();
        for (int c = 0; c < columns; ++c)
            out.push_back(value(c));
        return true;
    }
};

// The text of a statement stopped by cancel(), Oracle's.
inline constexpr const char* kCancelledText =
    "ORA-01013: user requested cancel of current operation";

// One native connection of the server. Owned by the engine session's registry.
//
// A connection is used by one thread at a time: the thread that runs a
// statement owns the connection until the statement and its rows are done.
// The one call another thread may make meanwhile is cancel().
class NativeConnection
{
public:
    virtual ~NativeConnection() = default;
    virtual std::unique_ptr<NativeStatement> prepare(const std::string& oracleSql) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual std::string userName() const = 0;

    // Cancelling from another thread. The owning thread marks the stretch of
    // work that may be cancelled (CancellableWork); cancel(), from any
    // thread, stops the statement running in that stretch and fails every
    // statement started in it afterwards with kCancelledText. Outside such a
    // stretch cancel() does nothing and returns false, so that a statement
    // run later is never hit by a cancel meant for earlier work. Stretches
    // nest; the outermost one's end forgets the cancel.
    void beginCancellable();
    void endCancellable();
    bool cancel();
    bool cancelRequested() const { return m_cancelled.load(); }
    // Drivers call it before a statement runs and between its rows.
    void throwIfCancelled() const;

protected:
    // Stops the statement running now, if any; called by cancel() from
    // another thread with cancelMutex() held.
    virtual void interrupt() {}
    // Held by cancel() while it interrupts: a driver holds it while it
    // notes or forgets the statement running now.
    std::mutex& cancelMutex() const { return m_cancelMutex; }

private:
    mutable std::mutex m_cancelMutex;
    int m_cancellable = 0;
    std::atomic<bool> m_cancelled{false};
};

// The owning thread's stretch of cancellable work on a connection, from
// construction to destruction.
class CancellableWork
{
public:
    explicit CancellableWork(NativeConnection& connection) : m_connection(connection)
    {
        m_connection.beginCancellable();
    }
    ~CancellableWork() { m_connection.endCancellable(); }
    CancellableWork(const CancellableWork&) = delete;
    CancellableWork& operator=(const CancellableWork&) = delete;

private:
    NativeConnection& m_connection;
};

class Driver
{
public:
    virtual ~Driver() = default;
    // Registry name, e.g. "sqlite".
    virtual std::string name() const = 0;
    // True when this driver serves a connection with these parameters (for
    // the embedded server: a "SERVER NAME" that designates an embedded database).
    virtual bool accepts(const ParamList& params) const = 0;
    // Opens and logs in. Throws DatabaseError with the server's text on failure.
    virtual std::unique_ptr<NativeConnection> connect(const ParamList& params) = 0;
};

} // namespace lirva::db
