// The income statement's chain of statements (selection lists, Qr_Relatorio,
// Qr_DespesaContabil with the cost-object breakdown, Qr_LucroBrutoAtualizado,
// Qr_LucroLiquido) on the "medium" demo data (LIRVA_BENCH_SCALE another
// scale), on the embedded server and on
// PostgreSQL through the ODBC driver, in the same run; the ratio of their
// times is printed at the end. The PostgreSQL server comes from LIRVA_PG_HOST,
// LIRVA_PG_PORT, LIRVA_PG_USER, LIRVA_PG_PASSWORD (an administrator), as
// scripts/pg-test-cluster.sh run sets them; the demo goes into a database of
// its own there, made anew on each run. Under scripts/pg-test-cluster.sh
// run-many N (N from 3) it also runs the chain on the same data over N - 1
// shards (the other clusters), the coordinator on the first: company c on
// shard (c - 1) mod (N - 1) + 1, none at home.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"
#include "suite/postgresql/PostgresDemo.h"
#include "suite/postgresql/PostgresShards.h"
#include "suite/postgresql/PostgresSuite.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

using namespace lirva;

namespace {

// Times the income statement's chain of statements on the same demo data held by up to three
// servers: the embedded one, a single PostgreSQL database, and a coordinator with shards.
// embedded, postgres and sharded each build their data set once, on first use inside BM_Chain, so
// a missing environment variable only skips that benchmark. chainSeconds fills the selection
// table, then opens the four report queries in the order their parameters need. BM_Chain stores
// each server's mean in g_mean, which main prints as ratios. kUser and kPassword are the login
// made on every server.
const char* const kUser = "BENCH";
const char* const kPassword = "bench-dre";

std::string env(const char* name)
{
    // Unset and empty fail alike, with a message naming the variable.
    const char* v = std::getenv(name);
    if (!v || !*v)
        throw std::runtime_error(std::string(name) +
                                 " is not set: run under scripts/pg-test-cluster.sh run");
    return v;
}

std::string scale()
{
    const char* v = std::getenv("LIRVA_BENCH_SCALE");
    // An empty variable also falls back to medium.
    return v && *v ? v : "medium";
}

// The clusters past the first (run-many).
int shardCount()
{
    int n = 0;
    // Counts LIRVA_PG_PORT_2, LIRVA_PG_PORT_3 and so on until the first one missing; with _2 and
    // _3 set and _4 absent, the count is 2.
    while (std::getenv(("LIRVA_PG_PORT_" + std::to_string(n + 2)).c_str()))
        ++n;
    return n;
}

// Companies of the demo's scales, the hidden one included, are numbered
// from 1 up to this.
const int kLargestCompany = 24;

std::string statementText(const std::string& name)
{
    // A missing file gives an empty statement.
    std::ifstream in(std::string(LIRVA_SOURCE_DIR) + "/src/reports/" + name + ".sql");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct DataSet
{
    suite::DemoSummary summary;
    std::unique_ptr<db::Database> database;
};

void sessionSetUp(const std::string& name)
{
    // Runs both statements on the connection with this name, each time a data set is opened.
    for (const std::string& sql :
         {"SET ROLE LIRVA_USER IDENTIFIED BY " + suite::postgres::rolePasswordSetting(),
          std::string("BEGIN LIRVA.SET_NLS_PARAMETERS; END;")}) {
        db::Query q(name);
        q.setSqlText(sql);
        q.execSql();
    }
}

DataSet& embedded()
{
    static DataSet set = [] {
        DataSet s;
        namespace fs = std::filesystem;
        // One folder per scale under the data directory, wiped and rebuilt on each run.
        const std::string folder = std::string(LIRVA_BENCH_DATA_DIR) + "/pg-compare-" + scale();
        suite::registerEmbeddedServer();
        fs::remove_all(folder);
        suite::createDatabase(folder, kUser, kPassword);
        s.summary = suite::fillDemo(folder, scale());
        s.database = std::make_unique<db::Database>("Bench_embedded");
        s.database->setParams(suite::connectionParams(folder, kUser, kPassword));
        s.database->open();
        sessionSetUp("Bench_embedded");
        return s;
    }();
    return set;
}

// The demo on the cluster of LIRVA_PG_*; with `shards`, its companies spread
// over the clusters of LIRVA_PG_*_2, LIRVA_PG_*_3, ... (scripts/
// pg-test-cluster.sh run-many N), none on the coordinator.
DataSet makePostgres(bool shards)
{
    DataSet s;
    suite::postgres::registerServerDriver();
    const std::string host = env("LIRVA_PG_HOST"), port = env("LIRVA_PG_PORT");
    const std::string admin = env("LIRVA_PG_USER"), password = env("LIRVA_PG_PASSWORD");
    // The process id keeps concurrent runs in separate databases on the same cluster.
    const std::string database =
        std::string(shards ? "lirva_bench_sharded_" : "lirva_bench_") + std::to_string(::getpid());
    auto createDatabase = [&](const std::string& h, const std::string& p, const std::string& u,
                              const std::string& pw, const std::string& maintenance) {
        // Connects to the maintenance database only to run CREATE DATABASE; the connection ends
        // with the lambda.
        db::Database server("Bench_server");
        server.setParams(suite::postgres::serverParams(
            "postgresql://" + h + ":" + p + "/" + maintenance, u, pw));
        auto& c = dynamic_cast<db::odbc::OdbcConnection&>(server.connection());
        c.exec("CREATE DATABASE " + database);
    };
    createDatabase(host, port, admin, password, env("LIRVA_PG_DATABASE"));
    std::vector<suite::postgres::Shard> shardList;
    if (shards) {
        const int count = shardCount();
        // A single shard is refused: at least two extra clusters are needed.
        if (count < 2)
            throw std::runtime_error("no shards: run under scripts/pg-test-cluster.sh run-many 3");
        for (int n = 2; n <= count + 1; ++n) {
            auto var = [n](const std::string& name) {
                return env((name + "_" + std::to_string(n)).c_str());
            };
            createDatabase(var("LIRVA_PG_HOST"), var("LIRVA_PG_PORT"), var("LIRVA_PG_USER"),
                           var("LIRVA_PG_PASSWORD"), var("LIRVA_PG_DATABASE"));
            std::vector<long long> companies;
            // Cluster n takes companies n - 1, n - 1 + count, and so on up to 24. With count 2,
            // cluster 2 holds 1, 3, ..., 23 and cluster 3 holds 2, 4, ..., 24.
            for (int code = n - 1; code <= kLargestCompany; code += count)
                companies.push_back(code);
            shardList.push_back({companies,
                                 {var("LIRVA_PG_HOST"), var("LIRVA_PG_PORT"), database,
                                  var("LIRVA_PG_USER"), var("LIRVA_PG_PASSWORD")}});
        }
    }
    // The coordinator's new database, where the suite is made and the data is loaded.
    const std::string address = "postgresql://" + host + ":" + port + "/" + database;
    const auto coordinator = suite::postgres::parseAddress(address, admin, password);
    db::Database creator("Bench_creator");
    creator.setParams(suite::postgres::serverParams(address, admin, password));
    auto& c = dynamic_cast<db::odbc::OdbcConnection&>(creator.connection());
    // The sharding flag is passed to createSuite, and createShards runs next, before any data is
    // loaded.
    suite::postgres::createSuite(c, suite::postgres::rolePasswordSetting(), shards);
    if (shards)
        suite::postgres::createShards(coordinator, shardList);
    s.summary = suite::postgres::loadDemo(coordinator, scale());
    // Statistics and shard rules come only after the demo rows are in place.
    if (shards) {
        suite::postgres::analyzeShards(coordinator, shardList);
        suite::postgres::createShardRules(coordinator);
    }
    // The role belongs to the cluster, which holds both data sets.
    suite::postgres::createUser(c, kUser, kPassword, {}, false);
    suite::postgres::grantAdministrator(c, kUser);
    // The administrator connection ends here; the data set then opens as kUser.
    creator.close();
    const std::string name = shards ? "Bench_sharded" : "Bench_postgresql";
    s.database = std::make_unique<db::Database>(name);
    s.database->setParams(suite::postgres::serverParams(address, kUser, kPassword));
    s.database->open();
    sessionSetUp(name);
    return s;
}

DataSet& postgres()
{
    // Built on the first call, inside BM_Chain's try block, so a setup error becomes that
    // benchmark's error.
    static DataSet set = makePostgres(false);
    return set;
}

DataSet& sharded()
{
    static DataSet set = makePostgres(true);
    return set;
}

void insertSelection(const std::string& db, int key, const std::string& value)
{
    db::Query insert(db);
    insert.setSql(
        {"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ", "VALUES ( :CHAVE , :DADOS )"});
    insert.setParamInteger("CHAVE", key);
    insert.setParamString("DADOS", value);
    insert.execSql();
}

void fillSelections(const DataSet& set)
{
    const std::string& db = set.database->name();
    // Both keys are emptied first, so repeated iterations don't pile up rows.
    for (int key : {1, 2}) {
        db::Query clear(db);
        clear.setSqlText("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave");
        clear.setParamInteger("Chave", key);
        clear.execSql();
    }
    // Key 1 gets every company code from 1 to the demo's count.
    for (int code = 1; code <= set.summary.companies; ++code)
        insertSelection(db, 1, std::to_string(code));
    db::Query param(db);
    param.setSqlText(statementText("Q_ParamEmpresa"));
    param.open();
    for (param.first(); !param.eof(); param.next()) {
        std::stringstream list(param.fieldByName("ALMOXARIFADOS").asString());
        std::string item;
        // Key 2 gets each comma-separated item of ALMOXARIFADOS, so "3,7" adds "3" and "7", and an
        // empty list adds nothing.
        while (std::getline(list, item, ','))
            insertSelection(db, 2, item);
    }
}

double chainSeconds(DataSet& set)
{
    const std::string& name = set.database->name();
    const db::Variant inicio = db::Variant::fromDateTime(set.summary.firstDay);
    const db::Variant fim = db::Variant::fromDateTime(set.summary.lastDay);
    const auto start = std::chrono::steady_clock::now();
    // Refilling the selections is part of the timed chain.
    fillSelections(set);
    auto number = [](db::Query& q, const char* column) {
        // An empty result counts as zero rather than reading a field of a row that isn't there.
        return db::Variant::fromDouble(q.isEmpty() ? 0.0 : q.fieldByName(column).asFloat());
    };
    db::Query rel(name), desp(name), bruto(name), liq(name);
    rel.setSqlText(statementText("Qr_Relatorio"));
    rel.setParam("DATA_INICIAL", inicio);
    rel.setParam("DATA_FINAL", fim);
    rel.open();
    desp.setSqlText(statementText("Qr_DespesaContabil"));
    desp.setParam("DATA_INICIAL", inicio);
    desp.setParam("DATA_FINAL", fim);
    desp.setParamInteger("LISTAR_OBJETO_CUSTO", 1);
    desp.open();
    bruto.setSqlText(statementText("Qr_LucroBrutoAtualizado"));
    bruto.setParam("DATA_INICIAL", inicio);
    bruto.setParam("DATA_FINAL", fim);
    // The gross profit statement takes Qr_Relatorio's totals, so rel has to be open before bruto.
    bruto.setParam("RECEITAS_VENDAS", number(rel, "RECEITAS_VENDAS"));
    bruto.setParam("ESTOQUE_INICIAL", number(rel, "ESTOQUE_INICIAL"));
    bruto.setParam("COMPRAS", number(rel, "COMPRAS"));
    bruto.setParam("ESTOQUE_FINAL", number(rel, "ESTOQUE_FINAL"));
    bruto.open();
    liq.setSqlText(statementText("Qr_LucroLiquido"));
    // The net profit statement takes its inputs from the three earlier queries, so it is opened
    // last.
    liq.setParam("LUCRO_BRUTO", number(bruto, "LUCRO_BRUTO_ATUALIZADO"));
    liq.setParam("TOTAL_DESPESAS", number(desp, "VALOR_TOTAL"));
    liq.setParam("VALOR_VENDA", number(rel, "RECEITAS_VENDAS"));
    liq.open();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean seconds per server: index 0 embedded, 1 single PostgreSQL, 2 sharded. A skipped benchmark
// leaves 0, which main reads as no result.
double g_mean[3] = {0, 0, 0};

void BM_Chain(benchmark::State& state, int server)
{
    DataSet* set = nullptr;
    try {
        // Server 0 is embedded, 1 is PostgreSQL, and any other value is sharded.
        set = server == 0 ? &embedded() : server == 1 ? &postgres() : &sharded();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        try {
            const double s = chainSeconds(*set);
            total += s;
            // The chain's own clock is the iteration time, as UseManualTime requires.
            state.SetIterationTime(s);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    // With Iterations(3), this is the mean of three chain runs.
    g_mean[server] = total / double(state.iterations());
    state.counters["chain_ms"] = 1000.0 * g_mean[server];
    // The data set's movement row count, as loaded.
    state.counters["data_rows"] = double(set->summary.movementRows);
}

} // namespace

BENCHMARK_CAPTURE(BM_Chain, embedded, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Chain, postgresql, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK_CAPTURE(BM_Chain, postgresql_shards, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    // Both data sets take the same role password (a benchmark value).
    setenv("LIRVA_ROLE_PASSWORD", "PAPELDOBENCHMARK00000000000PW", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when both servers ran; a ratio above 1 means PostgreSQL took longer.
    if (g_mean[0] > 0 && g_mean[1] > 0)
        std::cout << "postgresql / embedded: " << g_mean[1] / g_mean[0] << " (chain "
                  << 1000 * g_mean[1] << " ms against " << 1000 * g_mean[0] << " ms)\n";
    // shardCount reads the same variables again here, so it matches the count the sharded set was
    // built with.
    if (g_mean[1] > 0 && g_mean[2] > 0)
        std::cout << shardCount() << " shards / one server: " << g_mean[2] / g_mean[1] << " (chain "
                  << 1000 * g_mean[2] << " ms against " << 1000 * g_mean[1] << " ms)\n";
    return 0;
}
