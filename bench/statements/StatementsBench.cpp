// The income statement's chain of statements, run as the window runs it, on
// the demo data sets "medium" (a year of one distributor), "large" (five
// companies, two years) and, when asked for, "xlarge" (twenty companies,
// five years): the selection lists filled with the window's own
// statements, then Qr_Relatorio, Qr_DespesaContabil (with the cost-object
// breakdown), Qr_LucroBrutoAtualizado and Qr_LucroLiquido, each fed with the
// results of the ones before, over the whole span of the data.
// BM_ChainTwoConnections runs the same chain with Qr_DespesaContabil on a
// second connection of the same user, at the same time as Qr_Relatorio (the
// two statements of the chain that need nothing from the others); each
// connection has its own selection lists, filled alike.
//
// Reported per statement: the time, the rows it returned and the movement
// rows of the data set (counter "data_rows"); "cpu_us_per_krow" is the
// processor time of the chain per thousand movement rows, which stays flat
// when the work grows linearly with the data. Times ending in _cpu_ms are
// processor time (a statement's: of the thread that ran it; the chain's: of
// the process), the others wall-clock time; "peak_rss_mb" the process's
// peak resident memory.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace lirva;

namespace {

const char* const kUser = "BENCH";
const char* const kPassword = "bench-dre";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string statementText(const std::string& name)
{
    return readFile(std::string(LIRVA_SOURCE_DIR) + "/src/reports/" + name + ".sql");
}

struct DataSet
{
    std::string folder;
    suite::DemoSummary summary;
    std::unique_ptr<db::Database> database;
    // The two-connection run's second connection, opened on its first use.
    std::unique_ptr<db::Database> second;
};

// A connection as the window's data module sets it up: role and national
// settings.
std::unique_ptr<db::Database> openConnection(const std::string& name, const std::string& folder)
{
    auto database = std::make_unique<db::Database>(name);
    database->setParams(suite::connectionParams(folder, kUser, kPassword));
    database->open();
    db::Query role(name);
    role.setSqlText("SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(folder));
    role.execSql();
    db::Query nls(name);
    nls.setSqlText("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    nls.execSql();
    return database;
}

// The data set of a scale, generated once into the build tree. A folder
// without its summary file is an interrupted generation: made anew.
DataSet& dataSet(const std::string& scale)
{
    static std::map<std::string, DataSet> sets;
    auto it = sets.find(scale);
    if (it != sets.end())
        return it->second;

    namespace fs = std::filesystem;
    DataSet set;
    set.folder = std::string(LIRVA_BENCH_DATA_DIR) + "/" + scale;
    const std::string summaryFile = set.folder + "/demo-summary.txt";
    suite::registerEmbeddedServer();
    if (!fs::exists(summaryFile)) {
        fs::remove_all(set.folder);
        std::cerr << "statements_bench: generating the " << scale << " data set in " << set.folder
                  << '\n';
        const auto start = std::chrono::steady_clock::now();
        suite::createDatabase(set.folder, kUser, kPassword);
        set.summary = suite::fillDemo(
            set.folder, scale, [](const std::string& line) { std::cerr << "  " << line << '\n'; });
        std::ofstream out(summaryFile);
        out << set.summary.firstDay << ' ' << set.summary.lastDay << ' ' << set.summary.companies
            << ' ' << set.summary.rows << ' ' << set.summary.movementRows << '\n';
        std::cerr << "statements_bench: " << set.summary.movementRows << " movement rows ("
                  << set.summary.rows << " in all) in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                  << " s\n";
    } else {
        std::ifstream in(summaryFile);
        in >> set.summary.firstDay >> set.summary.lastDay >> set.summary.companies >>
            set.summary.rows >> set.summary.movementRows;
    }

    set.database = openConnection("Bench_" + scale, set.folder);
    return sets.emplace(scale, std::move(set)).first->second;
}

void insertSelection(const std::string& database, int key, const std::string& value)
{
    db::Query insert(database);
    insert.setSql(
        {"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ", "VALUES ( :CHAVE , :DADOS )"});
    insert.setParamInteger("CHAVE", key);
    insert.setParamString("DADOS", value);
    insert.execSql();
}

void clearSelection(const std::string& database, int key)
{
    db::Query clear(database);
    clear.setSqlText("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    clear.setParamInteger("Chave", key);
    clear.execSql();
}

// Key 1: every company the demo data shows; key 2: their warehouses from
// Q_ParamEmpresa, split at commas as the window splits them.
void fillSelections(const std::string& db, int companies)
{
    clearSelection(db, 1);
    for (int code = 1; code <= companies; ++code)
        insertSelection(db, 1, std::to_string(code));
    clearSelection(db, 2);
    db::Query param(db);
    param.setSqlText(statementText("Q_ParamEmpresa"));
    param.open();
    for (param.first(); !param.eof(); param.next()) {
        std::stringstream list(param.fieldByName("ALMOXARIFADOS").asString());
        std::string item;
        while (std::getline(list, item, ',')) {
            long long code = -1;
            try {
                code = std::stoll(item);
            } catch (const std::exception&) {
            }
            insertSelection(db, 2, std::to_string(code));
        }
    }
}

struct ChainResult
{
    double seconds[4] = {};
    double cpuSeconds[4] = {};
    int rows[4] = {};
    double chainSeconds = 0;
    double chainCpuSeconds = 0;
};

// The process's processor time: on a machine shared with other work the
// wall-clock time measures the others too.
double cpuNow(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

const char* const kChain[] = {"Qr_Relatorio", "Qr_DespesaContabil", "Qr_LucroBrutoAtualizado",
                              "Qr_LucroLiquido"};

ChainResult runChain(DataSet& set, bool twoConnections)
{
    const std::string& name = set.database->name();
    const std::string& expenses = twoConnections ? set.second->name() : name;
    const db::Variant inicio = db::Variant::fromDateTime(set.summary.firstDay);
    const db::Variant fim = db::Variant::fromDateTime(set.summary.lastDay);
    ChainResult result;
    db::Query q[4] = {db::Query(name), db::Query(expenses), db::Query(name), db::Query(name)};
    auto timed = [&](int i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuNow(CLOCK_THREAD_CPUTIME_ID);
        q[i].open();
        result.cpuSeconds[i] = cpuNow(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        result.seconds[i] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.rows[i] = q[i].recordCount();
    };
    auto number = [](db::Query& query, const char* column) {
        return db::Variant::fromDouble(query.isEmpty() ? 0.0 : query.fieldByName(column).asFloat());
    };
    for (int i = 0; i < 4; ++i)
        q[i].setSqlText(statementText(kChain[i]));

    const auto chainStart = std::chrono::steady_clock::now();
    const double chainCpuStart = cpuNow();
    q[0].setParam("DATA_INICIAL", inicio);
    q[0].setParam("DATA_FINAL", fim);
    q[1].setParam("DATA_INICIAL", inicio);
    q[1].setParam("DATA_FINAL", fim);
    q[1].setParamInteger("LISTAR_OBJETO_CUSTO", 1);
    if (twoConnections) {
        std::exception_ptr failure;
        std::thread other([&] {
            try {
                timed(1);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        try {
            timed(0);
        } catch (...) {
            other.join();
            throw;
        }
        other.join();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        timed(0);
        timed(1);
    }
    q[2].setParam("DATA_INICIAL", inicio);
    q[2].setParam("DATA_FINAL", fim);
    q[2].setParam("RECEITAS_VENDAS", number(q[0], "RECEITAS_VENDAS"));
    q[2].setParam("ESTOQUE_INICIAL", number(q[0], "ESTOQUE_INICIAL"));
    q[2].setParam("COMPRAS", number(q[0], "COMPRAS"));
    q[2].setParam("ESTOQUE_FINAL", number(q[0], "ESTOQUE_FINAL"));
    timed(2);
    q[3].setParam("LUCRO_BRUTO", number(q[2], "LUCRO_BRUTO_ATUALIZADO"));
    q[3].setParam("TOTAL_DESPESAS", number(q[1], "VALOR_TOTAL"));
    q[3].setParam("VALOR_VENDA", number(q[0], "RECEITAS_VENDAS"));
    timed(3);
    result.chainCpuSeconds = cpuNow() - chainCpuStart;
    result.chainSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - chainStart).count();
    return result;
}

// The whole run: selection lists and the four statements.
void runBenchmark(benchmark::State& state, const std::string& scale, bool twoConnections)
{
    DataSet* set = nullptr;
    try {
        set = &dataSet(scale);
        if (twoConnections && !set->second)
            set->second = openConnection("Bench_" + scale + "_2", set->folder);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    ChainResult total;
    for (auto _ : state) {
        try {
            fillSelections(set->database->name(), set->summary.companies);
            if (twoConnections)
                fillSelections(set->second->name(), set->summary.companies);
            const ChainResult r = runChain(*set, twoConnections);
            for (int i = 0; i < 4; ++i) {
                total.seconds[i] += r.seconds[i];
                total.cpuSeconds[i] += r.cpuSeconds[i];
                total.rows[i] = r.rows[i];
            }
            total.chainSeconds += r.chainSeconds;
            total.chainCpuSeconds += r.chainCpuSeconds;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    const double n = double(state.iterations());
    const double dataRows = double(set->summary.movementRows);
    state.counters["data_rows"] = dataRows;
    for (int i = 0; i < 4; ++i) {
        const std::string name = kChain[i];
        state.counters[name + "_ms"] = 1000.0 * total.seconds[i] / n;
        state.counters[name + "_cpu_ms"] = 1000.0 * total.cpuSeconds[i] / n;
        state.counters[name + "_rows"] = total.rows[i];
    }
    const double chainSeconds = total.chainSeconds / n;
    const double chainCpu = total.chainCpuSeconds / n;
    state.counters["chain_ms"] = 1000.0 * chainSeconds;
    state.counters["chain_cpu_ms"] = 1000.0 * chainCpu;
    state.counters["cpu_us_per_krow"] = 1e6 * chainCpu / (dataRows / 1000.0);
    // The process's peak so far: a data set generated in this run counts too.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_Chain(benchmark::State& state, const std::string& scale)
{
    runBenchmark(state, scale, false);
}

void BM_ChainTwoConnections(benchmark::State& state, const std::string& scale)
{
    runBenchmark(state, scale, true);
}

} // namespace

BENCHMARK_CAPTURE(BM_Chain, medium, std::string("medium"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Chain, large, std::string("large"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ChainTwoConnections, medium, std::string("medium"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ChainTwoConnections, large, std::string("large"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// xlarge (twenty companies, five years: ten times large's movements, about a
// minute to generate and 1.2 GB) only when asked for with
// LIRVA_BENCH_XLARGE=1.
int main(int argc, char** argv)
{
    if (const char* xlarge = std::getenv("LIRVA_BENCH_XLARGE");
        xlarge && std::string(xlarge) == "1") {
        benchmark::RegisterBenchmark("BM_Chain/xlarge",
                                     [](benchmark::State& state) { BM_Chain(state, "xlarge"); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(
            "BM_ChainTwoConnections/xlarge",
            [](benchmark::State& state) { BM_ChainTwoConnections(state, "xlarge"); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
