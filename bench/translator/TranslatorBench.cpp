// Translation time of the report's statements, uncached (the first run of a
// statement in a process) and cached (every later run).

#include "platform/db/sqlite/OracleTranslator.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace lirva::db::oracle;
using namespace lirva::db::sqlite;

namespace {

// A missing file leaves the stream unopened and the result empty, which translateStatement reports
// as not found.
std::string statementText(const char* name)
{
    std::ifstream in(std::string(LIRVA_SOURCE_DIR) + "/src/reports/" + name + ".sql");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The server objects the report statements call, with their kinds; only the table function lists a
// column.
std::vector<ServerObject> reportCatalog()
{
    return {
        {"lirva.permissao_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva.pkg_lirva.get_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva_mat.estoque_atual_almoxarifado", ObjectKind::ScalarFunction, {}},
        {"lirva_mat.custo_medio", ObjectKind::ScalarFunction, {}},
        {"lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida",
         ObjectKind::ScalarFunction,
         {}},
        {"lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
         ObjectKind::TableFunction,
         {"QUANTIDADE"}},
    };
}

// The translator is built outside the loop, and translateUncached on every iteration times the
// first-run cost; throughput is reported as the statement's bytes times the iterations.
void translateStatement(benchmark::State& state, const char* name)
{
    const std::string sql = statementText(name);
    if (sql.empty()) {
        state.SkipWithError("statement file not found");
        return;
    }
    OracleTranslator translator(reportCatalog());
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translateUncached(sql));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sql.size()));
}

// The untimed translate before the loop fills the cache, so every timed call is a cached one.
void translateCached(benchmark::State& state)
{
    const std::string sql = statementText("Qr_LucroBrutoAtualizado");
    OracleTranslator translator(reportCatalog());
    translator.translate(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translate(sql));
}

// A one-line statement, so its time is close to the fixed cost of one uncached translation.
void translateSmall(benchmark::State& state)
{
    OracleTranslator translator(reportCatalog());
    const std::string sql = "select LIRVA.PKG_LIRVA.Get_Empresa EMPRESA from dual";
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translateUncached(sql));
}

} // namespace

// Each capture names the benchmark after the statement file it reads from src/reports.
BENCHMARK_CAPTURE(translateStatement, Q_Empresa, "Q_Empresa");
BENCHMARK_CAPTURE(translateStatement, Qr_Relatorio, "Qr_Relatorio");
BENCHMARK_CAPTURE(translateStatement, Qr_DespesaContabil, "Qr_DespesaContabil");
BENCHMARK_CAPTURE(translateStatement, Qr_LucroBrutoAtualizado, "Qr_LucroBrutoAtualizado");
BENCHMARK(translateSmall);
BENCHMARK(translateCached);

BENCHMARK_MAIN();
