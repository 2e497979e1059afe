// A million cells (100 000 rows of 10 fields: floats, integers, texts and
// dates) exported by the report window base, each against the bare work in
// the same run:
//
//   Excel2/...       exportar_excel2 (goal: at most 1.10 x BareXlsx)
//   BareXlsx/...     libxlsxwriter in constant memory, the same cells
//   Csv/...          exportar_csv_filtro_fields of the ten fields (goal: at most 1.5 x BufferedCsv)
//   BufferedCsv/...  the same bytes made in a plain loop and written through a buffered file
//
// The counter "peak_growth_MB" is how far the process's peak memory rose
// during the benchmark, above what the query's rows already took: flat
// memory keeps it at a few MB whatever the row count.

#include "TabelaFixa.h"

#include "framework/C_Print_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>

namespace {

using lirva::db::FieldType;
using lirva::db::Variant;

// Times exports of one generated 100000-row table against minimal code that writes the same cells,
// and records how far each benchmark raises the process's peak memory. registraTabela defines the
// table's ten columns and per-row values under the name BENCH followed by the row count. consulta
// registers that table and opens a query on it once, and dados keeps the query and its database
// alive for every benchmark. All four benchmarks read the same open query, rewinding it where they
// walk its cursor, and each runs three iterations. main sets up Qt, answers the exports' closing
// question and fetches the rows before any timing starts.
constexpr int kColunas = 10;

void registraTabela(int linhas)
{
    lirva::testdb::TabelaFixa t;
    t.colunas = {{"VALOR", FieldType::Float},     {"PRECO", FieldType::Float},
                 {"PESO", FieldType::Float},      {"CUSTO", FieldType::Float},
                 {"CODIGO", FieldType::Integer},  {"QUANTIDADE", FieldType::Integer},
                 {"EMPRESA", FieldType::Integer}, {"NOME", FieldType::String},
                 {"GRUPO", FieldType::String},    {"DATA", FieldType::DateTime}};
    t.total = linhas;
    // For r = 14, this gives VALOR 17.5, PRECO 14.99, PESO 0.014, a null CUSTO (14 is a multiple
    // of 7), CODIGO 14, QUANTIDADE 14, EMPRESA 3, NOME "Produto 14", GRUPO "Limpeza" and DATA
    // 45306.
    t.gera = [](int r, std::vector<Variant>& out) {
        out.push_back(Variant::fromDouble(r * 1.25));
        out.push_back(Variant::fromDouble(r % 1000 + 0.99));
        out.push_back(Variant::fromDouble(r * 0.001));
        out.push_back(r % 7 == 0 ? Variant::null() : Variant::fromDouble(r / 3.0));
        out.push_back(Variant::fromInt64(r));
        out.push_back(Variant::fromInt64(r % 50));
        out.push_back(Variant::fromInt64(1 + r % 3));
        out.push_back(Variant::fromString("Produto " + std::to_string(r)));
        out.push_back(Variant::fromString(r % 2 ? "Bebidas" : "Limpeza"));
        out.push_back(Variant::fromDateTime(45292.0 + r % 366));
    };
    // The key is the text the query later uses as its SQL, for example BENCH100000.
    lirva::testdb::tabelasFixas()["BENCH" + std::to_string(linhas)] = std::move(t);
}

struct Dados
{
    std::unique_ptr<lirva::db::Database> database;
    std::map<int, std::unique_ptr<lirva::db::Query>> consultas;
};

Dados& dados()
{
    static Dados d;
    // The database is made on first use and kept for the rest of the run.
    if (!d.database)
        d.database = lirva::testdb::tabelaDatabase();
    return d;
}

lirva::db::Query& consulta(int linhas)
{
    // operator[] inserts an empty pointer the first time a row count is asked for; the check below
    // fills it.
    auto& q = dados().consultas[linhas];
    if (!q) {
        registraTabela(linhas);
        q = std::make_unique<lirva::db::Query>();
        q->setSqlText("BENCH" + std::to_string(linhas));
        // Opened once per row count, after which all four benchmarks share this query and its
        // loaded rows.
        q->open();
    }
    return *q;
}

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // ru_maxrss is in kilobytes on Linux, so this is the high-water mark in MB. It never falls, so
    // a difference shows only growth above the earlier peak.
    return double(uso.ru_maxrss) / 1024.0;
}

void Excel2(benchmark::State& state)
{
    lirva::db::Query& q = consulta(int(state.range(0)));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("bench.xlsx"));
    const double antes = picoMb();
    for (auto _ : state) {
        // A fresh window per export, as each export dialog has.
        TF_Print_Form5 form;
        form.exportar_excel2(q, arquivo);
    }
    // Read after all iterations, so it is the largest rise across the three exports.
    state.counters["peak_growth_MB"] = picoMb() - antes;
    state.counters["cells"] = double(state.range(0)) * kColunas;
}

void BareXlsx(benchmark::State& state)
{
    lirva::db::Query& q = consulta(int(state.range(0)));
    QTemporaryDir dir;
    const QByteArray arquivo = dir.filePath(QStringLiteral("bare.xlsx")).toLocal8Bit();
    const double antes = picoMb();
    for (auto _ : state) {
        lxw_workbook_options opcoes{};
        // In constant-memory mode libxlsxwriter flushes each row as it moves on, so rows have to
        // be written in order: the header first, then data rows by ascending index.
        opcoes.constant_memory = LXW_TRUE;
        lxw_workbook* livro = workbook_new_opt(arquivo.constData(), &opcoes);
        lxw_worksheet* folha = workbook_add_worksheet(livro, "Relatório");
        // A second worksheet, with the library's default name, follows the report sheet.
        workbook_add_worksheet(livro, nullptr);
        lxw_format* data = workbook_add_format(livro);
        format_set_num_format(data, "dd/mm/yyyy");
        for (int c = 0; c < kColunas; ++c)
            worksheet_write_string(folha, 0, lxw_col_t(c), q.field(c).fieldName().c_str(), nullptr);
        const int linhas = q.recordCount();
        for (int r = 0; r < linhas; ++r) {
            for (int c = 0; c < kColunas; ++c) {
                const Variant& v = q.valueAt(r, c);
                // Columns 0 to 6 are the float and integer fields and 7 and 8 the texts; column 9
                // is the date, written as its day number under the dd/mm/yyyy format.
                if (c < 7)
                    worksheet_write_number(folha, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(),
                                           nullptr);
                else if (c < 9)
                    worksheet_write_string(folha, lxw_row_t(r + 1), lxw_col_t(c), v.text().c_str(),
                                           nullptr);
                else
                    worksheet_write_number(folha, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(),
                                           data);
            }
        }
        if (workbook_close(livro) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
    state.counters["peak_growth_MB"] = picoMb() - antes;
    state.counters["cells"] = double(state.range(0)) * kColunas;
}

// Field and heading pairs for the ten columns, in the same order and with the same headings as the
// BufferedCsv header.
const char* kLista =
    R"([{"campo":"VALOR","descricao":"Valor"},{"campo":"PRECO","descricao":"Preco"},
{"campo":"PESO","descricao":"Peso"},{"campo":"CUSTO","descricao":"Custo"},
{"campo":"CODIGO","descricao":"Codigo"},{"campo":"QUANTIDADE","descricao":"Quantidade"},
{"campo":"EMPRESA","descricao":"Empresa"},{"campo":"NOME","descricao":"Nome"},
{"campo":"GRUPO","descricao":"Grupo"},{"campo":"DATA","descricao":"Data"}])";

void Csv(benchmark::State& state)
{
    lirva::db::Query& q = consulta(int(state.range(0)));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("bench.csv"));
    // One form serves every iteration here, unlike Excel2.
    TF_Print_Form5 form;
    const double antes = picoMb();
    for (auto _ : state) {
        // The query is shared across benchmarks, so each export starts again from its first row.
        q.first();
        form.exportar_csv_filtro_fields(q, arquivo, QString::fromUtf8(kLista));
    }
    state.counters["peak_growth_MB"] = picoMb() - antes;
}

void BufferedCsv(benchmark::State& state)
{
    lirva::db::Query& q = consulta(int(state.range(0)));
    QTemporaryDir dir;
    const QByteArray arquivo = dir.filePath(QStringLiteral("buffered.csv")).toLocal8Bit();
    const double antes = picoMb();
    for (auto _ : state) {
        std::FILE* f = std::fopen(arquivo.constData(), "wb");
        // The UTF-8 byte order mark, then each heading followed by a semicolon, ended by CRLF.
        std::string linha = "\xEF\xBB\xBFValor;Preco;Peso;Custo;Codigo;Quantidade;Empresa;Nome;"
                            "Grupo;Data;\r\n";
        std::fwrite(linha.data(), 1, linha.size(), f);
        for (q.first(); !q.eof(); q.next()) {
            linha.clear();
            for (int c = 0; c < kColunas; ++c) {
                // Semicolons are dropped and line breaks become spaces, so a field can never split
                // a cell or a line: "a;b\nc" is written as "ab c;".
                for (const char ch : q.field(c).asString())
                    if (ch != ';')
                        linha += ch == '\r' || ch == '\n' ? ' ' : ch;
                linha += ';';
            }
            linha += "\r\n";
            std::fwrite(linha.data(), 1, linha.size(), f);
        }
        std::fclose(f);
    }
    state.counters["peak_growth_MB"] = picoMb() - antes;
}

// Each bare variant is registered just before its export, so each pair sits side by side in the
// report.
BENCHMARK(BareXlsx)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Excel2)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BufferedCsv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Csv)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // With no display, the offscreen platform lets QApplication start; an existing QT_QPA_PLATFORM
    // setting is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, because QApplication keeps references to argc and argv for its whole life.
    static int qtArgc = 1;
    static char name[] = "export_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    // The exports' closing question is answered No.
    lirva::ui::setMessageInterceptor(
        [](const lirva::ui::MessageRequest&) { return lirva::ui::MsgButton::No; });
    consulta(100000); // the rows are fetched before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
