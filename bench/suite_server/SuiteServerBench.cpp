// The suite's server objects where a statement calls them once per row:
// the company permission over a company listing and the selection table's
// implicit conversion of values sent as text.

#include "platform/db/sqlite/ServerExtension.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

using lirva::suite::SuiteServer;

// On failure the engine's message, or "?" when it gave none, is copied before sqlite3_free
// releases it, then thrown; the statement text goes through nativeSql first, like the prepared
// statements below.
void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, lirva::suite::nativeSql(sql).c_str(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// One database for the whole run: 10 000 companies, the user BENCH allowed
// to see one in a hundred.
struct Fixture
{
    // Members are destroyed in reverse order, so the connection closed in the destructor body goes
    // before the state, the server and finally the temporary directory.
    QTemporaryDir dir;
    std::string folder;
    SuiteServer server;
    lirva::db::sqlite::ConnectionState state;
    sqlite3* db = nullptr;

    Fixture()
    {
        folder = dir.path().toStdString() + "/bench";
        lirva::suite::createDatabase(folder, "ADMIN", "admin");
        lirva::suite::createUser(folder, "BENCH", "bench");
        // Opened without SQLITE_OPEN_CREATE, so main.db must already exist from createDatabase
        // above.
        sqlite3_open_v2((folder + "/main.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // install comes before authenticate, and both before the inserts, so the data is loaded
        // through the connection the server objects are installed on.
        server.install(db, &state);
        server.authenticate(db, "BENCH", "bench");
        // One transaction around both inserts, so the 10 000 rows are committed once instead of
        // row by row.
        exec(db, "BEGIN");
        exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                 "INSERT INTO lirva_fis.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) SELECT i, 'Empresa "
                 "' || i FROM n");
        // Multiples of 100 from 1 to 10 000 give 100, 200, … 10 000: 100 companies, the count the
        // benchmark below checks.
        exec(
            db,
            "INSERT INTO lirva.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
            "SELECT 'BENCH', CODIGO_EMPRESA FROM lirva_fis.EMPRESA WHERE CODIGO_EMPRESA % 100 = 0");
        exec(db, "COMMIT");
        exec(db, "SELECT lirva__set_nls_parameters()");
    }
    ~Fixture() { sqlite3_close_v2(db); }
};

// A function-local static: built on the first benchmark that calls it, shared by all of them,
// destroyed at exit.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_PermissaoEmpresaPerRow(benchmark::State& st)
{
    Fixture& f = fixture();
    sqlite3_stmt* stmt = nullptr;
    // Prepared once outside the timed loop, so each iteration measures only the step and the
    // per-row function calls, then reset for the next.
    sqlite3_prepare_v2(f.db,
                       lirva::suite::nativeSql("SELECT count(*) FROM lirva_fis.EMPRESA WHERE "
                                               "lirva__permissao_empresa(CODIGO_EMPRESA) = 1")
                           .c_str(),
                       -1, &stmt, nullptr);
    for (auto _ : st) {
        sqlite3_step(stmt);
        if (sqlite3_column_int(stmt, 0) != 100)
            st.SkipWithError("wrong count");
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    // Each iteration reads all 10 000 companies, each through one call of the permission function.
    st.SetItemsProcessed(st.iterations() * 10000);
}
BENCHMARK(BM_PermissaoEmpresaPerRow)->Unit(benchmark::kMillisecond);

// The selection list protocol: one insert per value, sent as text.
void BM_ClausulaInTextValues(benchmark::State& st)
{
    Fixture& f = fixture();
    // Argument 0 sends a number with a decimal comma to NUMERO, argument 1 a date-time text to
    // DATA.
    const bool dates = st.range(0) == 1;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(f.db,
                       dates ? "INSERT INTO temp.CLAUSULA_IN (CHAVE, DATA) VALUES (9, ?1)"
                             : "INSERT INTO temp.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, ?1)",
                       -1, &insert, nullptr);
    const char* value = dates ? "03/03/2024 10:30:00" : "1234,5";
    // One transaction for every timed insert, rolled back at the end so the rows do not stay in
    // the table for the next run.
    exec(f.db, "BEGIN");
    for (auto _ : st) {
        // The bind sits inside the loop so each timed row includes sending its value;
        // SQLITE_STATIC fits since the value is a string literal.
        sqlite3_bind_text(insert, 1, value, -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            st.SkipWithError(sqlite3_errmsg(f.db));
        sqlite3_reset(insert);
    }
    exec(f.db, "ROLLBACK");
    sqlite3_finalize(insert);
    st.SetItemsProcessed(st.iterations());
}
// Registered twice, for the numeric and the date column.
BENCHMARK(BM_ClausulaInTextValues)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
