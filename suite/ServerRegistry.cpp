/*
 * Keeps two lists of installers, schema and connection, in one registry built on first use and
 * guarded by one mutex. Registering adds an installer or replaces the one of the same name.
 * Readers copy a list under the lock, then sort the copy outside it. nativeSql and
 * applySchemaScript rewrite the suite's schema-qualified SQL into its one-file form before SQLite
 * prepares or runs it.
 */
#include "suite/ServerRegistry.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SchemaNames.h"
#include "platform/db/sqlite/SqliteErrors.h"

#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace lirva::suite {

namespace {

struct Registry
{
    // Guards both lists; every access to either takes it.
    std::mutex mutex;
    std::vector<SchemaInstaller> schema;
    std::vector<ConnectionInstaller> connection;
};

// Built on first use, so registrars of other files may run in any order.
Registry& registry()
{
    static Registry instance;
    return instance;
}

// Linear search by name. A replaced entry keeps its slot, so names stay unique in each list.
template <typename T> void replaceOrAdd(std::vector<T>& list, T item)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const T& e) { return e.name == item.name; });
    if (it != list.end())
        *it = std::move(item);
    else
        list.push_back(std::move(item));
}

} // namespace

std::string nativeSql(std::string_view sql)
{
    return db::sqlite::oneFileSql(sql, suiteSchemas());
}

void applySchemaScript(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, nativeSql(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Prefers sqlite3_exec's own message and falls back to the connection's message when none
        // was given.
        const std::string text = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        // The extended code, not the primary one, goes to oracleErrorText.
        throw db::DatabaseError(db::sqlite::oracleErrorText(sqlite3_extended_errcode(db), text));
    }
}

void registerSchemaInstaller(SchemaInstaller installer)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    replaceOrAdd(r.schema, std::move(installer));
}

void registerConnectionInstaller(ConnectionInstaller installer)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    replaceOrAdd(r.connection, std::move(installer));
}

std::vector<SchemaInstaller> schemaInstallers()
{
    Registry& r = registry();
    std::vector<SchemaInstaller> list;
    {
        std::lock_guard lock(r.mutex);
        // Copies under the lock so the sort and the caller's use of the list run without holding
        // the mutex.
        list = r.schema;
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const SchemaInstaller& a, const SchemaInstaller& b) {
                         // Example: {100,"b"}, {50,"z"}, {100,"a"} sort to z, a, b. Names are
                         // unique, so ties on both keys never happen.
                         return a.order != b.order ? a.order < b.order : a.name < b.name;
                     });
    return list;
}

std::vector<ConnectionInstaller> connectionInstallers()
{
    Registry& r = registry();
    std::vector<ConnectionInstaller> list;
    {
        std::lock_guard lock(r.mutex);
        list = r.connection;
    }
    std::stable_sort(
        list.begin(), list.end(),
        [](const ConnectionInstaller& a, const ConnectionInstaller& b) { return a.name < b.name; });
    return list;
}

} // namespace lirva::suite
