// Fuzz target: any text through the Oracle-dialect translator (lexer, parser,
// emitter) and, when it translates, through SQLite on a small fixture
// database with the server's functions. Refusals are expected; a crash, a
// sanitizer report or a hang is a finding.

#include "TranslatorTestServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace lirva::db;
using namespace lirva::db::sqlite;

namespace {

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "fixture: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// The declared types of the fixture's tables, as the server's connection
// reports them.
class FixtureTypes : public SchemaTypes
{
public:
    explicit FixtureTypes(sqlite3* db) : m_db(db) {}
    std::optional<TableColumns> tableColumns(const std::string& schema,
                                             const std::string& table) override
    {
        // A double quote would end the quoted identifier built below early, so such names report
        // no columns instead of building other SQL.
        if (schema.find('"') != std::string::npos || table.find('"') != std::string::npos)
            return std::nullopt;
        // The statement is only prepared, never stepped, to read the declared column types. For
        // schema "lirva" and table "t" the text is SELECT * FROM "lirva"."t".
        std::string sql = "SELECT * FROM ";
        if (!schema.empty())
            sql += "\"" + schema + "\".";
        sql += "\"" + table + "\"";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
        TableColumns columns;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // The declared type is null for columns that are expressions; those count as Other.
            const char* declared = sqlite3_column_decltype(stmt, c);
            columns[sqlite3_column_name(stmt, c)] =
                declared ? columnKindOf(declared) : ColumnKind::Other;
        }
        sqlite3_finalize(stmt);
        return columns;
    }

private:
    sqlite3* m_db;
};

// Holds one in-memory SQLite database, shared by every fuzz input. Each schema the test server
// names is attached to it, the server's functions and the fixture tables are added, and a progress
// handler bounds how long any statement can run; run() then translates and executes one input at a
// time.
struct Fixture
{
    test::TranslatorTestServer server;
    ConnectionState state;
    sqlite3* db = nullptr;
    // Declared after `server`, so it is built after it and can take the server's objects.
    OracleTranslator translator{server.objects()};

    Fixture()
    {
        // Set before the functions are registered and the server is installed below, so every
        // input sees the same value.
        setenv("LIRVA_SYSDATE", "2024-03-03 10:00:00", 1);
        state.user = "TESTE";
        // Each schema the server names becomes its own attached in-memory database under that
        // name, so schema-qualified names such as lirva.t resolve.
        check(sqlite3_open(":memory:", &db), db);
        for (const std::string& schema : server.schemas())
            check(sqlite3_exec(db, ("ATTACH ':memory:' AS \"" + schema + "\"").c_str(), nullptr,
                               nullptr, nullptr),
                  db);
        registerOracleFunctions(db, &state);
        server.install(db, &state);
        // The inserts go to schemas attached above, so this fails (and aborts) unless the server
        // lists lirva and lirva_fis among its schemas.
        check(sqlite3_exec(db,
                           "CREATE TABLE lirva.t (a INTEGER, b TEXT, d DATE, n REAL);"
                           "INSERT INTO lirva.t VALUES (1, 'um', 45354, 1.5), (2, NULL, NULL, -2),"
                           " (3, 'três', 45380.5, NULL);"
                           "CREATE TABLE lirva_fis.empresa (codigo_empresa INTEGER, nome TEXT);"
                           "INSERT INTO lirva_fis.empresa VALUES (1, 'Matriz'), (99, 'Outra');",
                           nullptr, nullptr, nullptr),
              db);
        // A statement may not run for ever (a cross join of itself, a
        // recursive view of nothing): it is stopped after a bounded amount
        // of work.
        sqlite3_progress_handler(
            db, 1000, [](void* steps) { return ++*static_cast<int*>(steps) > 20 ? 1 : 0; },
            &m_steps);
    }

    void run(const std::string& sql)
    {
        FixtureTypes types(db);
        Translation t;
        try {
            // The uncached call makes each input translate from scratch. A DatabaseError is a
            // refusal, which is expected, so the input ends there.
            t = translator.translateUncached(sql, &types);
        } catch (const DatabaseError&) {
            return;
        }
        // These kinds are not executed, so the savepoint below stays the only transaction control
        // applied to the fixture.
        if (t.kind == Translation::Kind::SetRole || t.kind == Translation::Kind::Commit ||
            t.kind == Translation::Kind::Rollback)
            return;
        // Everything the statements change is undone at the end, so the next input sees the
        // fixture tables exactly as they were built.
        sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
        for (const std::string& statement : t.statements) {
            // Reset per statement: the handler runs every 1000 virtual-machine steps and
            // interrupts on its 21st call, so each statement gets about 21000 steps.
            m_steps = 0;
            sqlite3_stmt* stmt = nullptr;
            // The first statement that fails to prepare ends the input; the remaining statements
            // are not run.
            if (sqlite3_prepare_v2(db, statement.c_str(), int(statement.size()), &stmt, nullptr) !=
                SQLITE_OK) {
                sqlite3_finalize(stmt);
                break;
            }
            // At most 20 rows are read, and every column is converted to text so that the values
            // the functions produced are actually materialised.
            for (int rows = 0; rows < 20 && sqlite3_step(stmt) == SQLITE_ROW; ++rows)
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    sqlite3_column_text(stmt, c);
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    }

    // Read and written by the progress handler through the pointer passed in the constructor.
    int m_steps = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Built once, on the first input, and reused by all later ones.
    static Fixture fixture;
    fixture.run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
