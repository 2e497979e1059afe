#pragma once
// What a statement of the embedded server needs of its connection: the
// SQLite handle, the session's state and server objects, Oracle's implicit
// transaction, and the connection's errors in Oracle's terms. The connection
// (SqliteConnection) implements it; the statements hold only this, so the
// connection that makes them and the statements that use it do not include
// one another.

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lirva::db::sqlite {

class SqliteSession : public NativeConnection
{
public:
    virtual sqlite3* db() const = 0;
    virtual ConnectionState& state() = 0;
    virtual ServerExtension& extension() = 0;

    // Opens the implicit transaction unless one is already open.
    virtual void beginTransaction() = 0;
    virtual bool inTransaction() const = 0;
    // True when the open transaction has changed the database file; changes
    // of the session's own tables (temp) alone hold no lock anybody else
    // could meet.
    virtual bool changesSharedFiles() const = 0;
    // Runs SQLite text without parameters or rows; throws DatabaseError.
    virtual void exec(const char* sql) = 0;
    // SQLite text with the schemas' names as the one database file has them.
    virtual std::string nativeSql(std::string_view sql) const = 0;
    // The connection's last error in Oracle's terms where SQLite's own text
    // would mislead: a refused right is ORA-01031, the write lock still held
    // by another session when the busy timeout ends is ORA-00054 naming the
    // schemas the waiting statement was to change, a snapshot another
    // session's commit made stale is ORA-08177. Other texts pass unchanged.
    // `failed` is the statement whose step failed, when there is one.
    virtual std::string lastErrorText(sqlite3_stmt* failed = nullptr) const = 0;
    // The connection's last error as the one failure type.
    [[noreturn]] void raiseLastError(sqlite3_stmt* failed = nullptr) const
    {
        throw DatabaseError(lastErrorText(failed));
    }
};

} // namespace lirva::db::sqlite
