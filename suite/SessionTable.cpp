/*
 * Defines an empty eponymous virtual table that serves only as a hook for the session's lifetime.
 * Connecting it marks the session's tableConnected flag. Disconnecting it, or destroying it,
 * clears the flag and finalizes the session's cached statements. The module's aux pointer is taken
 * to be the Session. Its cursors never yield a row. sessionModule builds the module once and
 * returns the same instance on every call.
 */
#include "suite/ServerSession.h"

namespace lirva::suite::server {

namespace {

// --- the session's table -------------------------------------------------------
// An empty eponymous table whose only purpose is its disconnect at close.

struct SessionTable
{
    sqlite3_vtab base;
    Session* session;
};

struct SessionCursor
{
    sqlite3_vtab_cursor base;
};

int sessionTableConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**)
{
    // Declares the schema before allocating anything, so a failure here leaves nothing to free.
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(ATIVA INTEGER)");
    if (rc != SQLITE_OK)
        return rc;
    auto* table = new SessionTable{};
    table->session = static_cast<Session*>(aux);
    table->session->tableConnected = true;
    *out = &table->base;
    return SQLITE_OK;
}

int sessionTableDisconnect(sqlite3_vtab* vtab)
{
    auto* table = reinterpret_cast<SessionTable*>(vtab);
    // Clears the flag before finalizing, so the permission statement is not cached again
    // afterwards.
    table->session->tableConnected = false;
    table->session->releaseStatements();
    delete table;
    return SQLITE_OK;
}

int sessionTableBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    // Any plan is accepted; the table never returns a row.
    info->estimatedCost = 1;
    info->estimatedRows = 0;
    return SQLITE_OK;
}

int sessionTableOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = &(new SessionCursor{})->base;
    return SQLITE_OK;
}

int sessionTableClose(sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<SessionCursor*>(cursor);
    return SQLITE_OK;
}

int sessionTableFilter(sqlite3_vtab_cursor*, int, const char*, int, sqlite3_value**)
{
    return SQLITE_OK;
}

int sessionTableNext(sqlite3_vtab_cursor*)
{
    return SQLITE_OK;
}

int sessionTableEof(sqlite3_vtab_cursor*)
{
    // Always at end, so xColumn and xRowid are never reached on a real row.
    return 1;
}

int sessionTableColumn(sqlite3_vtab_cursor*, sqlite3_context* ctx, int)
{
    sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int sessionTableRowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid)
{
    *rowid = 0;
    return SQLITE_OK;
}

sqlite3_module makeSessionModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    // With no xCreate, CREATE VIRTUAL TABLE cannot use the module; only its eponymous table
    // exists.
    m.xCreate = nullptr; // eponymous only
    m.xConnect = sessionTableConnect;
    m.xBestIndex = sessionTableBestIndex;
    m.xDisconnect = sessionTableDisconnect;
    // Destroy does the same work as disconnect, because the table has no stored state.
    m.xDestroy = sessionTableDisconnect;
    m.xOpen = sessionTableOpen;
    m.xClose = sessionTableClose;
    m.xFilter = sessionTableFilter;
    m.xNext = sessionTableNext;
    m.xEof = sessionTableEof;
    m.xColumn = sessionTableColumn;
    m.xRowid = sessionTableRowid;
    return m;
}

} // namespace

const sqlite3_module& sessionModule()
{
    // A function-local static is initialized once, even when called from several threads. SQLite
    // keeps a pointer to the module, so it must outlive every connection that uses it.
    static const sqlite3_module module = makeSessionModule();
    return module;
}

} // namespace lirva::suite::server
