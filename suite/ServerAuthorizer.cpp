#include "suite/ServerSession.h"

#include <cstring>

namespace lirva::suite::server {

namespace {

// --- the server's catalog ----------------------------------------------------
// The users' and roles' hashes in main.db are the server's own: no statement
// of a session may read or change them, as Oracle's users cannot read its
// dictionary of passwords.

bool isCatalogTable(const char* database, const char* table)
{
    if (!database || !table || std::strcmp(database, "main") != 0)
        return false;
    return sqlite3_strnicmp(table, "SUITE_", 6) == 0;
}

bool isTemp(const char* database)
{
    return database && std::strcmp(database, "temp") == 0;
}

} // namespace

// Rights on every statement, checked as SQLite prepares it. The catalog is
// the server's alone. The session's own tables (temp: selection lists,
// session rows, the posting's inconsistencies) are its user's. The
// administrator changes everything else; a holder of LIRVA_USER reads it.
int authorize(void* p, int action, const char* a1, const char* a2, const char* database,
              const char*)
{
    const auto* session = static_cast<const Session*>(p);
    if (session->catalogAccess)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return isTemp(database) || session->serverAccess > 0 || session->administrator ||
                       session->userRights()
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return isTemp(database) || session->serverAccess > 0 || session->administrator
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_DROP_TABLE:
        if (isCatalogTable(database, a1))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
        if (isCatalogTable(database, a2))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ALTER_TABLE:
        if (isCatalogTable(a1, a2))
            return SQLITE_DENY;
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return session->administrator ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        // The file set is the server's: a session attaches nothing, also not
        // main.db a second time under another name.
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

} // namespace lirva::suite::server
