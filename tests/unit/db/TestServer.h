#pragma once
// A small embedded server for the driver's tests: one schema (lirva_t) with
// one table, a user table in main.db, one server function that fails with an
// Oracle-style text, and a role with a password.

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace lirva::db::test {

class TestExtension : public sqlite::ServerExtension
{
public:
    std::vector<std::string> schemas() const override { return {"lirva_t"}; }
    std::vector<oracle::ServerObject> objects() const override
    {
        return {{"lirva_t.falha", oracle::ObjectKind::ScalarFunction, {}}};
    }
    void install(sqlite3* db, sqlite::ConnectionState*) override
    {
        sqlite3_create_function(
            db, "lirva_t__falha", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value**) {
                sqlite3_result_error(ctx, "ORA-20001: Lançamento inconsistente (CTB_ONLINE)", -1);
            },
            nullptr, nullptr);
    }
    void authenticate(sqlite3* db, const std::string& user, const std::string& password) override
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select 1 from main.usuario where nome = ?1 and senha = ?2", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, upperName(user).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, password.c_str(), -1, SQLITE_TRANSIENT);
        const bool ok = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (!ok)
            throw DatabaseError("ORA-01017: invalid username/password; logon denied");
    }
    void setRole(sqlite3*, sqlite::ConnectionState* state, const std::string& role,
                 const std::string& password) override
    {
        if (!sameName(role, "LIRVA_USER") || password != "SEGREDO")
            throw DatabaseError("ORA-01979: missing or invalid password for role '" +
                                upperName(role) + "'");
        state->roleEnabled = true;
    }
};

// Builds the database files of the test server in `folder` (made empty first).
inline void createTestDatabase(const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto run = [](const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open((file).c_str(), &db);
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "?";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(text);
        }
        sqlite3_close(db);
    };
    run(folder / "main.db", "create table usuario (nome text primary key, senha text);"
                            "insert into usuario values ('ANA', 'certa');");
    // The schema's table is a table of main.db (platform/db/sqlite/SchemaNames.h).
    run(folder / "main.db",
        "create table \"lirva_t.t\" (codigo NUMBER(10) primary key, nome VARCHAR2(40), "
        "data DATE, valor NUMBER(15,2), quantidade INTEGER, foto BLOB);");
}

} // namespace lirva::db::test
