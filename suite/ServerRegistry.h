#pragma once
// Extension points of the embedded suite database. Other parts of the server
// (the report's tables, the stock functions, the demo data) join it by
// registering themselves from a static registrar in their own source file,
// so the order in which files are linked does not matter:
//
//   static const lirva::suite::SchemaInstallerRegistrar reportSchema{
//       {"report_schema", 100, [](sqlite3* db) {
//            lirva::suite::applySchemaScript(db, lirva::suite::embeddedScript("report_schema"));
//        }}};
//
// Schema installers run once, when createDatabase() builds a new database,
// inside its transaction, after the server's own objects. Connection
// installers run on every connection the driver opens, after the server's
// own functions, and add their names to the translator's catalog.

#include "platform/db/sqlite/ServerExtension.h"
#include "suite/catalog/SuiteCatalog.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lirva::suite {

// Native SQLite text as the database file holds the schemas: `lirva_fis.X`
// is the table "lirva_fis.X" of main.db (platform/db/sqlite/SchemaNames.h).
// Every native statement of the server is prepared through it.
std::string nativeSql(std::string_view sql);

// Runs native SQLite text (any number of statements, schema names as
// nativeSql reads them) on a connection to main.db. Throws
// lirva::db::DatabaseError with SQLite's text.
void applySchemaScript(sqlite3* db, const std::string& sql);

struct SchemaInstaller
{
    std::string name;
    int order = 100; // lower first; the server's own objects come before every installer
    std::function<void(sqlite3*)> install;
};

struct ConnectionInstaller
{
    std::string name;
    // Objects the translator must recognise (dotted Oracle names, lower case).
    std::vector<db::oracle::ServerObject> objects;
    // Registers the functions (and virtual tables) on a fresh connection.
    std::function<void(sqlite3*, db::sqlite::ConnectionState*)> install;
};

// A later registration under the same name replaces the earlier one.
void registerSchemaInstaller(SchemaInstaller installer);
void registerConnectionInstaller(ConnectionInstaller installer);

// Sorted by order, then name.
std::vector<SchemaInstaller> schemaInstallers();
// Sorted by name.
std::vector<ConnectionInstaller> connectionInstallers();

struct SchemaInstallerRegistrar
{
    explicit SchemaInstallerRegistrar(SchemaInstaller installer)
    {
        registerSchemaInstaller(std::move(installer));
    }
};

struct ConnectionInstallerRegistrar
{
    explicit ConnectionInstallerRegistrar(ConnectionInstaller installer)
    {
        registerConnectionInstaller(std::move(installer));
    }
};

} // namespace lirva::suite
