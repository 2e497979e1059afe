// What the engine costs: translating the system's statements, and reading a
// hundred thousand rows through Query::open over a translated Oracle
// statement (nvl, decode, an outer join with (+)) against the same statement
// written for SQLite by hand and read through SQLite's C interface.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/OracleTranslator.h"
#include "platform/db/sqlite/SchemaNames.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "suite/SuiteServer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

using namespace lirva::db;
namespace fs = std::filesystem;

namespace {

// Compares the engine's statement translation and row reading with SQLite's bare C interface.
// Translation benchmarks run translateUncached on each report file found under src/reports and on
// three short statements, all through one translator built from the suite's objects. For the row
// benchmarks, main first builds a fresh SQLite file of titles and customers. It then registers the
// SQLite driver with an extension whose hooks do nothing and opens the database named "bench" that
// EngineQueryOpen's query uses; HandWrittenSqlite opens the same file directly. The database is
// closed and the folder removed after every benchmark has run. kRows is also the row count each
// row benchmark expects back.
constexpr int kRows = 100000;

// ---------------------------------------------------------------------------
// Translation

std::string readFile(const fs::path& path)
{
    // Reads the whole file as bytes. A missing file yields empty text, so callers check existence
    // first.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

sqlite::OracleTranslator& suiteTranslator()
{
    // Built once and shared by every translation benchmark.
    static sqlite::OracleTranslator translator(lirva::suite::SuiteServer().objects());
    return translator;
}

void translate(benchmark::State& state, const std::string& sql)
{
    auto& translator = suiteTranslator();
    try {
        // One untimed translation runs first, so a statement the translator rejects skips its
        // benchmark with the error text instead of throwing inside the timed loop.
        translator.translateUncached(sql);
    } catch (const DatabaseError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translateUncached(sql));
    // Statement length in characters, so the time can be related to the text's size.
    state.counters["chars"] = double(sql.size());
}

void registerTranslationBenchmarks()
{
    const fs::path reports = fs::path(LIRVA_SOURCE_DIR) / "src" / "reports";
    for (const char* name : {"Q_Empresa", "Q_ParamEmpresa", "Qr_LucroLiquido", "Qr_DespesaContabil",
                             "Qr_Relatorio", "Qr_LucroBrutoAtualizado"}) {
        const fs::path file = reports / (std::string(name) + ".sql");
        // An absent report file registers no benchmark.
        if (!fs::exists(file))
            continue;
        benchmark::RegisterBenchmark((std::string("Translate/") + name).c_str(), translate,
                                     readFile(file));
    }
    // Three short statements: a select with a bind, an insert with to_number, and an anonymous
    // block.
    const std::pair<const char*, const char*> small[] = {
        {"NomeEmpresa",
         "select RAZAO_SOCIAL NOME from LIRVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa\n"},
        {"InsereClausulaIn",
         "insert into lirva.clausula_in (chave, numero) values (:chave, to_number(:dados))\n"},
        {"SessionBlock", "BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;\n"},
    };
    for (const auto& [name, sql] : small)
        benchmark::RegisterBenchmark((std::string("Translate/") + name).c_str(), translate,
                                     std::string(sql));
}

// ---------------------------------------------------------------------------
// A hundred thousand rows

class BenchServer : public sqlite::ServerExtension
{
public:
    // The one schema the bench tables live in; every other hook is left empty.
    std::vector<std::string> schemas() const override { return {"lirva_fin"}; }
    std::vector<oracle::ServerObject> objects() const override { return {}; }
    void install(sqlite3*, sqlite::ConnectionState*) override {}
    void authenticate(sqlite3*, const std::string&, const std::string&) override {}
    void setRole(sqlite3*, sqlite::ConnectionState*, const std::string&,
                 const std::string&) override
    {
    }
};

fs::path benchFolder()
{
    // Fixed for the run and tied to the process id, so two runs at once use different folders.
    static const fs::path folder =
        fs::temp_directory_path() / ("lirva-db-bench-" + std::to_string(::getpid()));
    return folder;
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    // Throws with SQLite's message, or "?" when it gives none, so a failed setup stops main.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Receivables with their customers: one in ten has no customer row (the
// outer join keeps it), one in four has no discount (nvl), four situations (decode).
void createBenchDatabase()
{
    const fs::path folder = benchFolder();
    // Starts from an empty folder on each run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    sqlite3* db = nullptr;
    // One file: the schema's tables are "lirva_fin.<name>" (SchemaNames.h).
    sqlite3_open((folder / "main.db").c_str(), &db);
    // Every insert below runs inside the transaction this string opens and the later commit
    // closes.
    exec(db, "create table usuario (nome text);"
             "create table \"lirva_fin.cliente\" (codigo NUMBER(10) primary key, "
             "nome VARCHAR2(60));"
             "create table \"lirva_fin.titulo\" (sequencial NUMBER(10) primary key, "
             "codigo_cliente NUMBER(10), valor NUMBER(15,2), desconto NUMBER(15,2), "
             "data_vencimento DATE, situacao VARCHAR2(1));"
             "begin;");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into \"lirva_fin.cliente\" values (?1, ?2)", -1, &st, nullptr);
    // Customer codes run from 1 to 20000 with every tenth left out, giving 18000 rows.
    for (int c = 1; c <= kRows / 5; ++c) {
        if (c % 10 == 0)
            continue;
        const std::string nome = "Cliente " + std::to_string(c) + " Comércio Ltda";
        sqlite3_bind_int(st, 1, c);
        sqlite3_bind_text(st, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "insert into \"lirva_fin.titulo\" values (?1, ?2, ?3, ?4, ?5, ?6)", -1,
                       &st, nullptr);
    static const char* situacoes[] = {"A", "P", "C", "A"};
    for (int t = 1; t <= kRows; ++t) {
        sqlite3_bind_int(st, 1, t);
        // Title t goes to customer (t mod 20000) + 1. That lands on a left-out multiple of ten
        // exactly when t ends in 9, so one title in ten has no customer row; for example, t = 19
        // gives customer 20.
        sqlite3_bind_int(st, 2, t % (kRows / 5) + 1);
        // Always between 100 and 1345, so every title passes the filter against zero.
        sqlite3_bind_double(st, 3, 100.0 + (t % 997) * 1.25);
        if (t % 4 == 0)
            sqlite3_bind_null(st, 4);
        else
            sqlite3_bind_double(st, 4, (t % 13) * 0.5);
        // Due dates cover 730 consecutive day numbers.
        sqlite3_bind_double(st, 5, 45000.0 + t % 730);
        // Index t mod 4 picks A, P, C, A: half the titles are A, a quarter P, and a quarter C,
        // which decode sends to its default.
        sqlite3_bind_text(st, 6, situacoes[t % 4], -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "commit");
    sqlite3_close(db);
}

// c.codigo(+) marks the customer side as optional, so a title without a customer still comes back,
// with a null name.
const char* const kOracleStatement =
    "select t.sequencial,\n"
    "       t.data_vencimento,\n"
    "       c.nome,\n"
    "       nvl(t.desconto, 0) desconto,\n"
    "       t.valor - nvl(t.desconto, 0) liquido,\n"
    "       decode(t.situacao, 'A', 'Aberto', 'P', 'Pago', 'Cancelado') situacao\n"
    "  from lirva_fin.titulo t, lirva_fin.cliente c\n"
    " where c.codigo(+) = t.codigo_cliente\n"
    "   and t.valor > :minimo\n";

// The same select written by hand: coalesce replaces nvl, case replaces decode, a left join
// replaces (+), and ?1 replaces :minimo.
const char* const kSqliteStatement =
    "select t.sequencial,\n"
    "       t.data_vencimento,\n"
    "       c.nome,\n"
    "       coalesce(t.desconto, 0) desconto,\n"
    "       t.valor - coalesce(t.desconto, 0) liquido,\n"
    "       case t.situacao when 'A' then 'Aberto' when 'P' then 'Pago' else 'Cancelado' end"
    " situacao\n"
    "  from lirva_fin.titulo t left join lirva_fin.cliente c on c.codigo = t.codigo_cliente\n"
    " where t.valor > ?1\n";

void EngineQueryOpen(benchmark::State& state)
{
    // The query names the database that main opens under "bench".
    Query query("bench");
    query.setSqlText(kOracleStatement);
    // Zero keeps all 100000 rows, since every valor is above it.
    query.setParamFloat("minimo", 0);
    try {
        // One untimed open and close serves as a warm-up and as a check: a failed open skips the
        // benchmark.
        query.open();
        query.close();
    } catch (const DatabaseError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        // Open runs the statement and reads its result; recordCount is kept live through
        // DoNotOptimize.
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
        query.close();
    }
    // Counts 100000 rows per iteration.
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same rows read through SQLite's C interface into plain structs: the
// least any program reading them would do.
struct Row
{
    long long sequencial;
    double vencimento;
    std::string nome;
    double desconto;
    double liquido;
    std::string situacao;
};

void HandWrittenSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    // Opens the file directly, beside the engine's own connection.
    sqlite3_open_v2((benchFolder() / "main.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // oneFileSql rewrites the schema-qualified names for the schema lirva_fin, to match the table
    // names of the one-file database.
    const std::string statement = lirva::db::sqlite::oneFileSql(kSqliteStatement, {"lirva_fin"});
    for (auto _ : state) {
        std::vector<Row> rows;
        sqlite3_stmt* st = nullptr;
        // Preparation sits inside the timed loop, so each iteration pays for preparing the
        // statement as well as reading it.
        sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr);
        sqlite3_bind_double(st, 1, 0);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            r.sequencial = sqlite3_column_int64(st, 0);
            r.vencimento = sqlite3_column_double(st, 1);
            // Null for titles whose customer is missing; their name stays an empty string.
            if (const unsigned char* nome = sqlite3_column_text(st, 2))
                r.nome.assign(reinterpret_cast<const char*>(nome),
                              size_t(sqlite3_column_bytes(st, 2)));
            r.desconto = sqlite3_column_double(st, 3);
            r.liquido = sqlite3_column_double(st, 4);
            // Never null: every title has a situation, and the case expression always yields text.
            r.situacao.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)),
                              size_t(sqlite3_column_bytes(st, 5)));
            rows.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        // Every title has to survive the left join, so fewer rows mean the statement dropped some.
        if (rows.size() != size_t(kRows))
            state.SkipWithError("the hand-written statement lost rows");
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Registered after Initialize and before RunSpecifiedBenchmarks, so the command-line filters
    // apply to these benchmarks too.
    registerTranslationBenchmarks();

    // The database file has to exist before the driver and the connection are set up.
    createBenchDatabase();
    EngineSession::instance().registerDriver(
        std::make_shared<sqlite::SqliteDriver>(std::make_shared<BenchServer>()));
    Database database("bench");
    // The embedded: prefix followed by the folder points the connection at the file just built.
    database.setParams({{"SERVER NAME", "embedded:" + benchFolder().string()},
                        {"USER NAME", "bench"},
                        {"PASSWORD", "bench"}});
    benchmark::RegisterBenchmark("Rows100k/EngineQueryOpen_Oracle", EngineQueryOpen)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rows100k/HandWrittenSqlite_CApi", HandWrittenSqlite)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed only after every benchmark has run; the folder is removed next.
    database.close();
    fs::remove_all(benchFolder());
    return 0;
}
