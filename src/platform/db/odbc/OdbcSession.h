#pragma once
// What a statement and a dialect need of an ODBC connection: its handle and
// dialect, the statement guard that keeps Oracle's transactions, and plain
// text to run. OdbcConnection implements it; statements and dialects hold
// only this, so the connection that makes them and they do not include one
// another.

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"

#include <string>
#include <utility>
#include <vector>

namespace lirva::db::odbc {

class OdbcDialect;
class OdbcStatementHandle;

class OdbcSession : public NativeConnection
{
public:
    virtual void* dbc() const = 0;
    virtual OdbcDialect& dialect() const = 0;

    // Around one statement: `change` when it may write. Returns the token
    // afterStatement() and afterFailure() take.
    struct Guard
    {
        bool began = false;
        bool savepoint = false;
    };
    virtual Guard beforeStatement(bool change) = 0;
    virtual void afterStatement(const Guard& guard) = 0;
    virtual void afterFailure(const Guard& guard) noexcept = 0;
    // After a change that succeeded: the tables whose statistics it left out
    // of date (the dialect's changedTables). Before a query: refreshes them.
    virtual void noteChanged(const std::vector<std::string>& tables) = 0;
    virtual void beforeQuery() = 0;

    // Runs one of the system's statements on a handle (its parameters
    // bound): cancel() reaches it while it runs (SQLCancel, the server's
    // cancel request). One that finished as the cancel came fails all the
    // same, so that the caller's guard undoes it.
    virtual void execCancellable(OdbcStatementHandle& handle, const std::string& sql) = 0;
    // Runs text without parameters or rows; throws DatabaseError.
    virtual void exec(const std::string& sql) = 0;
    // Runs a query of the server's own text with :NAME parameters bound to
    // texts, reads all its rows, and gives the first row's first value as
    // text (empty when there is no row or it is not text).
    virtual std::string
    firstText(const std::string& sql,
              const std::vector<std::pair<std::string, std::string>>& params) = 0;
    // The last error of a handle in the dialect's words, without the
    // login's password, and as the one failure type.
    virtual std::string errorText(short handleType, void* handle) const = 0;
    [[noreturn]] void raise(short handleType, void* handle) const
    {
        throw DatabaseError(errorText(handleType, handle));
    }
};

} // namespace lirva::db::odbc
