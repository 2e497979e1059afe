#include "suite/DemoData.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lirva::suite {

using db::DatabaseError;
using db::DateTime;

namespace {

// --- deterministic random numbers -------------------------------------------

// splitmix64: small, fast and the same on every platform.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Inclusive.
    int range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[std::size_t(next() % items.size())];
    }

private:
    std::uint64_t m_state;
};

double money(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// An amount as the users type it into a text field: decimal comma.
std::string amountText(double value)
{
    const long long cents = std::llround(value * 100.0);
    std::string text = std::to_string(cents / 100) + ",";
    const long long rest = std::llabs(cents % 100);
    if (rest < 10)
        text += "0";
    return text + std::to_string(rest);
}

// The same seed for a scale on every platform (FNV-1a of its name).
std::uint64_t seedOf(const char* name)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char* p = name; *p; ++p)
        h = (h ^ std::uint64_t(static_cast<unsigned char>(*p))) * 0x100000001b3ull;
    return h;
}

// --- scales ---------------------------------------------------------------

struct ScaleSpec
{
    const char* name;
    int companies; // visible to the demo user; one more is kept from it
    int firstYear;
    int months;
    int materials;
    int suppliers;
    int customers;
    double salesPerDay;     // outbound invoices per company and business day
    double purchasesPerDay; // inbound invoices per company and business day
    double expenseTitlesPerMonth;
    double bankMovementsPerMonth;
    // The rare cases (returns, write-offs, instructions, credits) come this
    // many times as often, so that a small data set still holds each of them.
    double rare;
};

constexpr std::array<ScaleSpec, 4> kScales = {{
    {"small", 2, 2024, 3, 40, 12, 40, 4, 1, 8, 10, 6},
    {"medium", 1, 2024, 12, 1200, 150, 2500, 70, 9, 40, 40, 1},
    {"large", 5, 2023, 24, 2000, 400, 9000, 26, 6, 40, 40, 1},
    // Ten times large's movements: four times the companies, two and a half
    // times the months.
    {"xlarge", 20, 2020, 60, 2000, 600, 20000, 26, 6, 40, 40, 1},
}};

// The company kept from the demo user does a fraction of the others' business.
constexpr double kHiddenActivity = 0.15;

// A whole number drawn evenly between two bounds, both included.
struct WholeSpread
{
    int low, high;
    int draw(Rng& rng) const { return rng.range(low, high); }
    constexpr double mean() const { return (low + high) / 2.0; }
};

// A factor drawn evenly between two bounds.
struct Spread
{
    double low, high;
    double draw(Rng& rng) const { return rng.between(low, high); }
    constexpr double mean() const { return (low + high) / 2.0; }
};

// The shape of the business, from which its size follows (sizeTheBusiness):
// lines of a sale and units of a line, the sale price over the cost (a gross
// margin near a fifth of the sales once taxes on purchases and returns are
// counted), the most lines a purchase takes, and the stock kept.
constexpr WholeSpread kSaleItems{1, 6};
constexpr WholeSpread kSaleVolumes{1, 40};
constexpr Spread kMarkup{1.25, 1.5};
constexpr int kLinesPerPurchase = 60;
constexpr int kFirstMaterial = 10001;
constexpr double kBusinessDaysPerMonth = 21.7;
constexpr double kMonthsOfStock = 1.5;

// The month's expenses as shares of its sales: payroll of each of three
// departments, rent, energy, expense titles, supplier advances and sundry
// bank movements; about 18% in all, below the gross margin.
constexpr Spread kPayrollShare{0.03, 0.045};
constexpr double kRentShare = 0.012;
constexpr Spread kEnergyShare{0.004, 0.008};
constexpr double kExpenseTitlesShare = 0.035;
constexpr double kAdvancesShare = 0.004;
constexpr double kSundryShare = 0.02;
// What an average sundry bank movement below takes from the result, before
// sizing (tariffs, bills and payroll less income; transfers do not count).
constexpr double kSundryMean = 3500;

// --- names ------------------------------------------------------------------

struct FamilyDef
{
    int code;
    const char* name;
    std::vector<const char*> groups;
    std::vector<const char*> products;
};

const std::vector<FamilyDef>& families()
{
    static const std::vector<FamilyDef> list = {
        {1,
         "Bebidas",
         {"Refrigerantes", "Cervejas", "Águas Minerais", "Sucos e Néctares", "Energéticos"},
         {"Refrigerante Guaraná", "Refrigerante Cola", "Cerveja Pilsen", "Água Mineral sem Gás",
          "Suco de Maracujá", "Néctar de Pêssego", "Energético Tropical", "Água Tônica"}},
        {2,
         "Mercearia",
         {"Arroz e Feijão", "Massas", "Óleos e Azeites", "Açúcar e Café", "Enlatados"},
         {"Arroz Agulhinha", "Feijão Carioca", "Macarrão Parafuso", "Óleo de Soja",
          "Azeite Extravirgem", "Açúcar Cristal", "Café Torrado e Moído",
          "Milho Verde em Conserva"}},
        {3,
         "Limpeza",
         {"Detergentes", "Desinfetantes", "Sabão em Pó", "Esponjas e Panos"},
         {"Detergente Neutro", "Desinfetante Lavanda", "Sabão em Pó Multiação",
          "Esponja Dupla Face", "Água Sanitária", "Limpador Multiuso"}},
        {4,
         "Higiene",
         {"Sabonetes", "Xampus", "Creme Dental", "Papel Higiênico"},
         {"Sabonete Glicerinado", "Xampu Anticaspa", "Creme Dental Menta",
          "Papel Higiênico Folha Dupla", "Condicionador Hidratação"}},
        {5,
         "Laticínios",
         {"Leites", "Queijos", "Iogurtes", "Manteigas"},
         {"Leite Longa Vida Integral", "Queijo Muçarela", "Iogurte de Morango", "Manteiga com Sal",
          "Requeijão Cremoso"}},
        {6,
         "Congelados",
         {"Carnes", "Pratos Prontos", "Sorvetes"},
         {"Peito de Frango Congelado", "Lasanha à Bolonhesa", "Sorvete de Flocos",
          "Pão de Queijo Congelado"}},
        {7,
         "Bazar",
         {"Descartáveis", "Utilidades"},
         {"Copo Descartável", "Guardanapo de Papel", "Pano de Prato", "Vela Aromática"}},
        {8,
         "Pet",
         {"Rações", "Petiscos"},
         {"Ração para Cães Adultos", "Ração para Gatos", "Petisco Bifinho"}},
    };
    return list;
}

const std::vector<const char*> kBrands = {"Sabor do Sul", "Bom Gosto", "Estrela",     "Serra Azul",
                                          "Vale Verde",   "Tropical",  "Nossa Terra", "Campo Belo",
                                          "Primavera",    "São Jorge"};
const std::vector<const char*> kSizes = {"200 g",  "500 g", "1 kg", "5 kg", "350 ml",
                                         "600 ml", "1 L",   "2 L",  "12 un"};
const std::vector<const char*> kCities = {"São Paulo",
                                          "Ribeirão Preto",
                                          "Curitiba",
                                          "Florianópolis",
                                          "Goiânia",
                                          "Belém",
                                          "Maceió",
                                          "Cuiabá",
                                          "Uberlândia",
                                          "Londrina",
                                          "Niterói",
                                          "Jundiaí",
                                          "São José dos Campos",
                                          "Vitória",
                                          "Porto Alegre",
                                          "Maringá",
                                          "Feira de Santana",
                                          "Petrópolis",
                                          "Itajaí",
                                          "Juazeiro do Norte"};
const std::vector<const char*> kUf = {"SP", "SP", "PR", "SC", "GO", "PA", "AL", "MT", "MG", "PR",
                                      "RJ", "SP", "SP", "ES", "RS", "PR", "BA", "RJ", "SC", "CE"};
const std::vector<const char*> kSurnames = {
    "Araújo",   "Conceição", "Gonçalves", "Magalhães", "Simões",  "Brandão",   "Nogueira",
    "Assunção", "Guimarães", "Louredo",   "Falcão",    "Peçanha", "Sebastião", "Estevão",
    "Camargo",  "Ribeiro",   "Damião",    "Figueiró",  "Queirós", "Barbosa"};
const std::vector<const char*> kShops = {"Mercearia",  "Supermercado", "Padaria", "Restaurante",
                                         "Lanchonete", "Mercado",      "Empório", "Açougue",
                                         "Hotel",      "Bar e Lanches"};
const std::vector<const char*> kIndustries = {
    "Indústria de Bebidas",     "Cooperativa Agroindustrial", "Laticínios",  "Alimentos",
    "Distribuidora de Higiene", "Química Industrial",         "Frigorífico", "Moinho"};

const std::vector<const char*> kCompanyNames = {
    "Distribuidora São João de Alimentos Ltda", "Comercial Paraná Distribuição S/A",
    "Atacadão Nordeste Comércio de Bebidas Ltda", "Distribuidora Goiás Alimentos Ltda",
    "Mercantil Minas Gerais Atacadista S/A"};
const char* const kHiddenCompanyName = "Holding Conceição Participações S/A (acesso restrito)";

// The named companies first; the branches of a scale with more after them.
std::string companyName(int code)
{
    if (std::size_t(code) <= kCompanyNames.size())
        return kCompanyNames[std::size_t(code - 1)];
    return "Distribuidora Regional " + std::to_string(code) + " Ltda";
}

// Accounts of the chart that the data uses.
constexpr int kFornecedores = 57;
constexpr int kClientes = 500;
constexpr int kResultadoApropriar = 1074;
const std::vector<int> kExpenseAccounts = {200, 201, 205, 210, 215, 220, 225, 230,
                                           240, 245, 250, 255, 260, 265, 270};
const std::vector<int> kLoanAccounts = {49, 362, 1021, 1006, 1008, 1061, 128, 1067, 1071, 1073};

// --- native inserts -----------------------------------------------------------

struct NullValue
{
};
constexpr NullValue kNull{};

class Inserter
{
public:
    Inserter(sqlite3* db, const std::string& sql, long long* counter) : m_db(db), m_counter(counter)
    {
        if (sqlite3_prepare_v3(db, nativeSql(sql).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db) + " (" + sql + ")");
    }
    ~Inserter() { sqlite3_finalize(m_stmt); }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    template <typename... Values> void row(const Values&... values)
    {
        int index = 1;
        (bind(index++, values), ...);
        if (sqlite3_step(m_stmt) != SQLITE_DONE) {
            const std::string message = db::sqlite::oracleErrorText(m_db);
            sqlite3_reset(m_stmt);
            throw DatabaseError(message);
        }
        sqlite3_reset(m_stmt);
        ++*m_counter;
    }

private:
    void bind(int i, int v) { db::sqlite::checkBind(sqlite3_bind_int64(m_stmt, i, v)); }
    void bind(int i, long long v) { db::sqlite::checkBind(sqlite3_bind_int64(m_stmt, i, v)); }
    void bind(int i, double v) { db::sqlite::checkBind(sqlite3_bind_double(m_stmt, i, v)); }
    void bind(int i, const char* v)
    {
        db::sqlite::checkBind(sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT));
    }
    void bind(int i, const std::string& v)
    {
        db::sqlite::checkBind(
            sqlite3_bind_text(m_stmt, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT));
    }
    void bind(int i, NullValue) { db::sqlite::checkBind(sqlite3_bind_null(m_stmt, i)); }
    void bind(int i, const std::vector<unsigned char>& v)
    {
        db::sqlite::checkBind(
            sqlite3_bind_blob(m_stmt, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    }
    template <typename T> void bind(int i, const std::optional<T>& v)
    {
        if (v)
            bind(i, *v);
        else
            db::sqlite::checkBind(sqlite3_bind_null(m_stmt, i));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    long long* m_counter;
};

std::string insertSql(const std::string& table, const std::vector<std::string>& columns)
{
    std::string sql = "INSERT INTO " + table + " (";
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        values += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    return sql + ") VALUES (" + values + ")";
}

void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, nativeSql(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

long long scalarInt(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    long long value = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

struct Connection
{
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

void openFolder(Connection& c, const std::filesystem::path& base)
{
    const std::filesystem::path main = base / "main.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(main, ec))
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified (" +
                            base.string() + ")");
    if (sqlite3_open_v2(main.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw DatabaseError(c.db ? sqlite3_errmsg(c.db) : "out of memory");
    sqlite3_busy_timeout(c.db, 10000);
}

// A small 24-bit bitmap: the company's logo, two colour bands and a frame.
std::vector<unsigned char> logoBitmap(int company)
{
    const int width = 96, height = 36;
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageSize = rowBytes * height;
    std::vector<unsigned char> bmp(54 + std::size_t(imageSize), 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[std::size_t(at + i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, std::uint32_t(imageSize));
    const unsigned char hues[][3] = {{40, 110, 200}, {30, 150, 60},  {200, 90, 30},
                                     {150, 40, 140}, {20, 130, 150}, {90, 90, 90}};
    const unsigned char* hue = hues[(company - 1) % 6];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &bmp[std::size_t(54 + y * rowBytes + x * 3)];
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const bool band = y > height / 2 && (x / 8 + company) % 3 != 0;
            unsigned char r = 255, g = 255, b = 255;
            if (frame || band) {
                r = hue[0];
                g = hue[1];
                b = hue[2];
            }
            px[0] = b;
            px[1] = g;
            px[2] = r;
        }
    }
    return bmp;
}

// --- the generator ------------------------------------------------------------

struct Material
{
    int code;
    int family;
    int group;
    bool product;  // tipo 'P' and no direct application: sellable
    double weight; // kg per unit
    double cost;   // average cost per kg at the start
    std::optional<double> boxFactor;
};

struct Company
{
    int code;
    double activity;
    std::vector<int> warehouses; // listed in the balance-sheet parameters
    int damagedWarehouse;
    std::vector<int> accounts;        // current accounts for everyday movements
    std::optional<int> resultAccount; // 66 or 76: the period's profit and loss
};

class Generator
{
public:
    Generator(sqlite3* db, const ScaleSpec& spec,
              const std::function<void(const std::string&)>& progress)
        : m_db(db), m_spec(spec), m_progress(progress), m_rng(seedOf(spec.name))
    {
        db::DateTimeParts first;
        first.year = spec.firstYear;
        first.month = 1;
        first.day = 1;
        m_firstDay = *db::encodeDateTime(first);
        db::DateTimeParts end = first;
        end.year = spec.firstYear + spec.months / 12;
        end.month = 1 + spec.months % 12;
        m_lastDay = *db::encodeDateTime(end) - 1;
    }

    DemoSummary run()
    {
        prepare();
        masters();
        companies();
        say("stock snapshots and average costs");
        stock();
        movements();
        DemoSummary summary;
        summary.scale = m_spec.name;
        summary.companies = m_spec.companies;
        summary.firstDay = m_firstDay;
        summary.lastDay = m_lastDay;
        summary.rows = m_rows + m_movementRows;
        summary.movementRows = m_movementRows;
        return summary;
    }

private:
    void say(const std::string& line)
    {
        if (m_progress)
            m_progress(line);
    }

    std::unique_ptr<Inserter> master(const std::string& table,
                                     const std::vector<std::string>& columns)
    {
        return std::make_unique<Inserter>(m_db, insertSql(table, columns), &m_rows);
    }
    std::unique_ptr<Inserter> movement(const std::string& table,
                                       const std::vector<std::string>& columns)
    {
        return std::make_unique<Inserter>(m_db, insertSql(table, columns), &m_movementRows);
    }

    void prepare()
    {
        m_saldo =
            master("lirva_mat.SALDO_ESTOQUE", {"CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO",
                                               "CODIGO_MATERIAL", "DATA", "QUANTIDADE", "PESO"});
        m_custo = master("lirva_mat.CUSTO_MEDIO_HISTORICO",
                         {"CODIGO_MATERIAL", "CODIGO_EMPRESA", "DATA", "CUSTO_MEDIO"});
        m_notaEntrada =
            movement("lirva_mat.NOTA_ENTRADA",
                     {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR",
                      "CODIGO_CLIENTE", "SEQUENCIAL_CATEGORIA_ENTRADA", "NUMERO_NOTA", "SERIE",
                      "SITUACAO", "DATA_EMISSAO", "DATA_ENTRADA", "VALOR_TOTAL"});
        m_itemEntrada =
            movement("lirva_mat.ITEM_ENTRADA",
                     {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "QUANTIDADE", "UNIDADE_ENTRADA",
                      "VALOR_UNITARIO", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_ICMS_ST",
                      "VALOR_FRETE", "DESPESAS_ACESSORIAS", "DESCONTO_NOTA"});
        m_vencimentos = movement("lirva_mat.VENCIMENTOS_NOTA",
                                 {"SEQUENCIAL_NOTA_ENTRADA", "PARCELA", "SEQUENCIAL_TITULO_PAGAR",
                                  "DATA_VENCIMENTO", "VALOR", "VALOR_PAGO"});
        m_notaSaida = movement("lirva_mat.NOTA_SAIDA",
                               {"SEQUENCIAL_NOTA_SAIDA", "CODIGO_EMPRESA", "NOTA_SAIDA", "SERIE",
                                "ID_NOTA_FISCAL", "CODIGO_CLIENTE", "CODIGO_FORNECEDOR", "SITUACAO",
                                "DATA_EMISSAO", "VALOR_TOTAL"});
        m_notaDevolucao = movement("lirva_mat.NOTA_DEVOLUCAO",
                                   {"SEQUENCIAL_NOTA_DEVOLUCAO", "SEQUENCIAL_NOTA_SAIDA",
                                    "SEQUENCIAL_NOTA_ENTRADA", "MOTIVO"});
        m_devolucaoAbatimento = movement("lirva_mat.NOTA_DEVOLUCAO_ABATIMENTO",
                                         {"SEQUENCIAL_NOTA_DEVOLUCAO", "ID_PAGAMENTO_FATURA"});
        m_boletim = movement("lirva_ven.BOLETIM_OCORRENCIA_DEV",
                             {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_CLIENTE", "OPERACAO",
                              "SEQUENCIAL_PEDIDO", "DATA", "MOTIVO"});
        m_notaFiscal =
            movement("lirva_nfe.NOTA_FISCAL", {"ID_NOTA_FISCAL", "CHAVE_ACESSO", "NUMERO", "SERIE",
                                               "DATA_EMISSAO", "VALOR_TOTAL"});
        m_itemNota = movement("lirva_nfe.ITEM_NOTA",
                              {"ID_NOTA_FISCAL", "NUMERO_ITEM", "CODIGO_MATERIAL",
                               "QUANTIDADE_VOLUMES", "QUANTIDADE", "VALOR_UNITARIO", "TOTAL_ITEM"});
        m_tituloPagar = movement("lirva_fin.TITULO_PAGAR",
                                 {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR",
                                  "SEQUENCIAL_NOTA_ENTRADA", "NUMERO_DOCUMENTO", "ORIGEM",
                                  "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR"});
        m_custoTitulo =
            movement("lirva_fin.CUSTO_TITULO_PAGAR",
                     {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO", "VALOR"});
        m_pagamentoTitulo = movement("lirva_fin.PAGAMENTO_TITULO",
                                     {"SEQUENCIAL_TITULO_PAGAR", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                                      "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO", "VALOR_LIQUIDO",
                                      "DESCONTO1", "DESCONTO2", "ACRESCIMO1", "ACRESCIMO2"});
        m_pagamentoFatura = movement("lirva_fin.PAGAMENTO_FATURA",
                                     {"ID_PAGAMENTO_FATURA", "SEQUENCIAL_TITULO_PAGAR",
                                      "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO"});
        m_adiantamento = movement("lirva_fin.ADIANTAMENTO_FORNECEDOR",
                                  {"SEQUENCIAL_TITULO_PAGAR", "DATA", "VALOR"});
        m_historicoOcorrencia =
            movement("lirva_fin.HISTORICO_OCORRENCIA",
                     {"SEQUENCIAL_TITULO_PAGAR", "ID_OCORRENCIA_PAGAR", "DATA", "COMPLEMENTO"});
        m_tituloReceber =
            movement("lirva_fin.TITULO_RECEBER",
                     {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                      "ID_ESPECIE_COBRANCA", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_EMPENHO",
                      "NUMERO_DOCUMENTO", "ORIGEM", "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR"});
        m_relacionamento = movement("lirva_fin.RELACIONAMENTO_TITULO_RECEBER",
                                    {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_NOTA_SAIDA"});
        m_recebimentoFatura =
            movement("lirva_fin.RECEBIMENTO_FATURA",
                     {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO"});
        m_recebimentoTitulo =
            movement("lirva_fin.RECEBIMENTO_TITULO",
                     {"ID_RECEBIMENTO_TITULO", "SEQUENCIAL_TITULO_RECEBER",
                      "SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO",
                      "VALOR_LIQUIDO", "DESCONTO1", "DESCONTO2", "ACRESCIMO1", "ACRESCIMO2"});
        m_instrucao = movement(
            "lirva_fin.INSTRUCAO_TITULO",
            {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_INSTRUCAO_COBRANCA", "DATA", "COMPLEMENTO"});
        m_movimento = movement("lirva_fin.MOVIMENTO_BANCARIO",
                               {"SEQUENCIAL_MOVIMENTO_BANCARIO", "SEQUENCIAL_CONTA_CORRENTE",
                                "CODIGO_ESPECIE_MOVIMENTO", "CODIGO_HISTORICO", "CODIGO_EMPENHO",
                                "CODIGO_OBJETO_CUSTO", "DATA", "ORIGEM", "DOCUMENTO", "COMPLEMENTO",
                                "VALOR"});
        m_creditoIndefinido = movement("lirva_fin.CREDITO_INDEFINIDO",
                                       {"ID_CREDITO_INDEFINIDO", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                                        "CODIGO_CLIENTE", "TIPO", "DATA", "VALOR"});
        m_creditoIdentificado =
            movement("lirva_fin.CREDITO_IDENTIFICADO",
                     {"ID_CREDITO_INDEFINIDO", "ID_RECEBIMENTO_TITULO", "VALOR"});
    }

    // Chart of accounts, cost objects, codes and kinds, families, materials,
    // suppliers and customers.
    void masters()
    {
        say("chart of accounts, materials, suppliers and customers");
        auto conta =
            master("lirva_fis.CONTA_CONTABIL", {"CONTA", "DESCRICAO", "CLASSIFICACAO", "TIPO"});
        const std::vector<std::pair<int, const char*>> accounts = {
            {kFornecedores, "Fornecedores"},
            {kClientes, "Clientes"},
            {200, "Fretes sobre Vendas"},
            {201, "Combustíveis e Lubrificantes"},
            {205, "Manutenção de Veículos"},
            {210, "Energia Elétrica"},
            {215, "Água e Esgoto"},
            {220, "Aluguéis"},
            {225, "Telefonia e Internet"},
            {230, "Material de Escritório"},
            {240, "Salários e Encargos"},
            {245, "Vale-Transporte"},
            {250, "Serviços Contábeis"},
            {255, "Publicidade e Propaganda"},
            {260, "Tarifas Bancárias"},
            {265, "Seguros"},
            {270, "Impostos e Taxas"},
            {300, "Receitas Financeiras"},
            {310, "Aluguéis Recebidos"},
            {400, "Transferências entre Contas"},
            {kResultadoApropriar, "Resultado a Apropriar"},
            {49, "Empréstimo Capital de Giro"},
            {362, "Financiamento de Veículos"},
            {1021, "Empréstimo BNDES"},
            {1006, "Conta Garantida"},
            {1008, "Desconto de Duplicatas"},
            {1061, "Leasing de Equipamentos"},
            {128, "Mútuo entre Empresas"},
            {1067, "Empréstimo Pronampe"},
            {1071, "Cédula de Crédito Bancário"},
            {1073, "Financiamento de Imóvel"}};
        for (const auto& [code, name] : accounts) {
            const char* tipo = code == kFornecedores ? "P" : code == kClientes ? "A" : "R";
            conta->row(code, name, "3." + std::to_string(code), tipo);
        }

        auto objeto = master("lirva_ger.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO"});
        const std::vector<const char*> objects = {"Administrativo",           "Comercial",
                                                  "Logística e Expedição",    "Diretoria",
                                                  "Tecnologia da Informação", "Marketing"};
        for (std::size_t i = 0; i < objects.size(); ++i)
            objeto->row(int(i + 1), objects[i]);

        master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
            ->row(1, "Compra para revenda");
        master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
            ->row(2, "Devolução de venda");
        master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
            ->row(3, "Compensação de adiantamento");

        auto especieTitulo =
            master("lirva_fin.ESPECIE_TITULO", {"SEQUENCIAL_ESPECIE_TITULO", "SIGLA", "DESCRICAO"});
        especieTitulo->row(1, "DM", "Duplicata mercantil");
        especieTitulo->row(2, "NP", "Nota promissória");
        especieTitulo->row(3, "CH", "Cheque pré-datado");
        auto especieCobranca =
            master("lirva_fin.ESPECIE_COBRANCA", {"ID_ESPECIE_COBRANCA", "DESCRICAO"});
        especieCobranca->row(1, "Carteira");
        especieCobranca->row(2, "Cobrança bancária");
        especieCobranca->row(3, "Boleto registrado");

        auto tipoBaixa = master("lirva_fin.TIPO_BAIXA", {"CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO"});
        tipoBaixa->row(1, "Liquidação normal", "N");
        tipoBaixa->row(2, "Cancelamento", "C");
        tipoBaixa->row(3, "Conversão de título", "V");
        tipoBaixa->row(4, "Compensação", "CD");
        tipoBaixa->row(5, "Devolução de mercadoria", "D");
        tipoBaixa->row(6, "Perda", "P");

        auto instrucao =
            master("lirva_fin.INSTRUCAO_COBRANCA", {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO",
                                                    "CAMPO_MODIFICACAO", "TIPO_MODIFICACAO"});
        instrucao->row(10, "Conceder abatimento", "A", "A");
        instrucao->row(11, "Cancelar abatimento", "A", "S");
        instrucao->row(12, "Abatimento de devolução", "A", "A");
        instrucao->row(20, "Prorrogar vencimento", "V", "A");
        instrucao->row(36, "Abatimento por acordo comercial", "A", "A");
        instrucao->row(40, "Protestar", "P", "N");

        auto ocorrencia = master("lirva_fin.OCORRENCIA_PAGAR",
                                 {"ID_OCORRENCIA_PAGAR", "DESCRICAO", "ATUALIZA_TITULO",
                                  "CAMPO_MODIFICACAO", "TIPO_MODIFICACAO"});
        ocorrencia->row(5, "Abatimento concedido pelo fornecedor", 1, "A", "S");
        ocorrencia->row(6, "Acréscimo cobrado pelo fornecedor", 1, "A", "A");
        ocorrencia->row(7, "Alteração de vencimento", 1, "V", "A");
        ocorrencia->row(8, "Abatimento informativo", 0, "A", "S");

        auto especieMovimento = master("lirva_fin.ESPECIE_MOVIMENTO",
                                       {"CODIGO_ESPECIE_MOVIMENTO", "DESCRICAO", "TIPO"});
        especieMovimento->row(1, "Crédito", "C");
        especieMovimento->row(2, "Débito", "D");
        especieMovimento->row(3, "Estorno", "E");

        auto historico =
            master("lirva_fin.HISTORICO_BANCARIO",
                   {"CODIGO_HISTORICO_BANCARIO", "DESCRICAO", "CODIGO_EMPENHO", "TRANSFERENCIA"});
        historico->row(1, "Recebimento de clientes", kClientes, 0);
        historico->row(2, "Pagamento a fornecedores", kFornecedores, 0);
        historico->row(3, "Tarifa bancária", 260, 0);
        historico->row(4, "Rendimento de aplicação financeira", 300, 0);
        historico->row(5, "Transferência entre contas", 400, 1);
        historico->row(6, "Lançamento avulso", kNull, 0);
        historico->row(7, "Conta de energia elétrica", 210, 0);
        historico->row(8, "Aluguel do depósito", 220, 0);
        historico->row(9, "Folha de pagamento", 240, 0);
        historico->row(10, "Aluguel recebido", 310, 0);
        historico->row(11, "Resultado a apropriar", kResultadoApropriar, 0);
        historico->row(12, "Pagamento de despesas", kNull, 0);

        // Families, groups, materials and their sales products.
        auto familia = master("lirva_mat.FAMILIA", {"CODIGO_FAMILIA", "NOME"});
        auto grupo = master("lirva_mat.GRUPO", {"CODIGO_GRUPO", "CODIGO_FAMILIA", "NOME"});
        for (const FamilyDef& f : families()) {
            familia->row(f.code, f.name);
            for (std::size_t g = 0; g < f.groups.size(); ++g)
                grupo->row(f.code * 100 + int(g + 1), f.code, f.groups[g]);
        }
        auto material = master("lirva_mat.MATERIAL",
                               {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_FAMILIA", "CODIGO_GRUPO",
                                "TIPO_MATERIAL", "APLICACAO_DIRETA", "UNIDADE", "PESO_UNITARIO"});
        auto produto = master("lirva_ven.PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO",
                                                    "DESCRICAO", "CODIGO_MATERIAL"});
        auto conversao =
            master("lirva_mat.UNIDADE_CONVERSAO", {"CODIGO_MATERIAL", "UNIDADE", "FATOR"});
        for (int i = 0; i < m_spec.materials; ++i) {
            const FamilyDef& f = m_rng.pick(families());
            Material m;
            m.code = kFirstMaterial + i;
            m.family = f.code;
            m.group = f.code * 100 + m_rng.range(1, int(f.groups.size()));
            const bool consumption = m_rng.chance(0.04);
            const bool direct = !consumption && m_rng.chance(0.03);
            m.product = !consumption && !direct;
            // A unit as the shops buy it: a bottle, a pack, a bag, a few kilograms at most.
            m.weight = std::round(m_rng.between(0.1, 6.0) * 1000.0) / 1000.0;
            m.cost = std::round(m_rng.between(2.0, 40.0) * 10000.0) / 10000.0;
            if (m_rng.chance(0.4))
                m.boxFactor = double(m_rng.pick(std::vector<int>{6, 12, 24}));
            const std::string name =
                std::string(f.products[std::size_t(m_rng.range(0, int(f.products.size()) - 1))]) +
                " " + m_rng.pick(kBrands) + " " + m_rng.pick(kSizes);
            // Stock is kept in kilograms: a unit and a box convert to their weight.
            material->row(m.code, name, m.family, m.group, consumption ? "C" : "P", direct ? 1 : 0,
                          "KG", m.weight);
            if (m_rng.chance(0.92))
                produto->row(m.code, "P" + std::to_string(m.code), name, m.code);
            conversao->row(m.code, "UN", m.weight);
            if (m.boxFactor)
                conversao->row(m.code, "CX", *m.boxFactor * m.weight);
            m_materials.push_back(m);
            if (m.product)
                m_sellable.push_back(std::size_t(i));
        }
        sizeTheBusiness();

        auto fornecedor = master("lirva_mat.FORNECEDOR",
                                 {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "CNPJ", "CIDADE", "UF"});
        for (int i = 1; i <= m_spec.suppliers; ++i) {
            const int city = m_rng.range(0, int(kCities.size()) - 1);
            fornecedor->row(
                i, std::string(m_rng.pick(kIndustries)) + " " + m_rng.pick(kSurnames) + " Ltda",
                cnpj(i, 1), kCities[std::size_t(city)], kUf[std::size_t(city)]);
        }
        auto cliente =
            master("lirva_fin.CLIENTE", {"CODIGO_CLIENTE", "NOME", "CNPJ_CPF", "CIDADE", "UF"});
        for (int i = 1; i <= m_spec.customers; ++i) {
            const int city = m_rng.range(0, int(kCities.size()) - 1);
            cliente->row(i,
                         std::string(m_rng.pick(kShops)) + " " + m_rng.pick(kSurnames) + " & " +
                             m_rng.pick(kSurnames),
                         cnpj(i, 2), kCities[std::size_t(city)], kUf[std::size_t(city)]);
        }

        // The server's messages for errors the report can meet, next to the suite's own.
        exec(m_db, "INSERT OR IGNORE INTO lirva.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES"
                   " ('ORA-01427', 'O estoque de um material foi encontrado em duplicidade para a "
                   "mesma data."
                   " Verifique os saldos de estoque.'),"
                   " ('ORA-01476', 'Divisão por zero: verifique os valores informados.'),"
                   " ('ORA-01722', 'Número inválido: verifique os valores numéricos informados.')");
    }

    // What a company of full activity sells in a month, from the averages of
    // the sales it makes: the stock, the purchases and the expenses follow
    // from it, so that the year reads as a distributor's year on every scale.
    void sizeTheBusiness()
    {
        const double sellable = double(std::max<std::size_t>(m_sellable.size(), 1));
        double unitCost = 0;
        for (std::size_t i : m_sellable)
            unitCost += m_materials[i].cost * m_materials[i].weight;
        unitCost /= sellable;
        const double unitsPerMonth =
            m_spec.salesPerDay * kBusinessDaysPerMonth * kSaleItems.mean() * kSaleVolumes.mean();
        m_unitsPerMaterialMonth = unitsPerMonth / sellable;
        m_monthlySales = unitsPerMonth * unitCost * kMarkup.mean();
    }

    static std::string cnpj(int n, int kind)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%02d.%03d.%03d/0001-%02d", 10 + kind * 11 + n % 50,
                      (n * 37) % 1000, (n * 101) % 1000, n % 97);
        return text;
    }

    void companies()
    {
        auto empresa = master("lirva_fis.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"});
        auto almox = master("lirva_mat.ALMOXARIFADO",
                            {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "DESCRICAO"});
        auto param = master("lirva_ger.PARAM_BALANCO_EMPRESA", {"CODIGO_EMPRESA", "ALMOXARIFADOS"});
        auto conta =
            master("lirva_fin.CONTA_CORRENTE", {"SEQUENCIAL_CONTA_CORRENTE", "CODIGO_EMPRESA",
                                                "BANCO", "AGENCIA", "NUMERO_CONTA", "DESCRICAO"});
        const int total = m_spec.companies + 1;
        for (int code = 1; code <= total; ++code) {
            const bool hidden = code == total;
            Company c;
            c.code = code;
            c.activity = hidden ? kHiddenActivity : 1.0;
            empresa->row(code, hidden ? std::string(kHiddenCompanyName) : companyName(code),
                         logoBitmap(code));
            c.warehouses = {code * 10 + 1, code * 10 + 2};
            c.damagedWarehouse = code * 10 + 9;
            almox->row(c.warehouses[0], code, "Depósito Central");
            almox->row(c.warehouses[1], code,
                       std::string("Depósito ") + kCities[std::size_t(code * 3) % kCities.size()]);
            almox->row(c.damagedWarehouse, code, "Avarias e Trocas");
            // Typed by hand in the parameters window: a blank after the comma now and then.
            param->row(code, std::to_string(c.warehouses[0]) + (code % 2 ? "," : ", ") +
                                 std::to_string(c.warehouses[1]));
            c.accounts = {code * 100 + 1, code * 100 + 2};
            conta->row(c.accounts[0], code, "001",
                       "3" + std::to_string(code) + "21-" + std::to_string(code),
                       "4455" + std::to_string(code) + "-0", "Banco do Brasil");
            conta->row(c.accounts[1], code, "341", "07" + std::to_string(code) + "0",
                       "1290" + std::to_string(code) + "-7", "Itaú Unibanco");
            if (code <= 2) {
                c.resultAccount = code == 1 ? 66 : 76;
                conta->row(*c.resultAccount, code, "000", "0000", "0",
                           "Lucros e Perdas do Período");
            }
            m_companies.push_back(c);
            m_pending.push_back({{}, std::vector<double>(m_materials.size(), 0.0)});
        }
    }

    // Materials kept in each warehouse, their month-end stock snapshots and
    // the average cost of each material in each company on the first of each
    // month, from the month before the data's first day.
    void stock()
    {
        auto estoque = master("lirva_mat.ESTOQUE", {"CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL"});
        std::vector<DateTime> monthEnds; // last day of each month, from the month before the first
        std::vector<DateTime>
            monthStarts; // first day of each month, from the month before the first
        for (int m = -1; m < m_spec.months; ++m) {
            monthStarts.push_back(monthStart(m));
            monthEnds.push_back(monthStart(m + 1) - 1);
        }
        for (const Company& c : m_companies) {
            for (const Material& m : m_materials) {
                if (m_rng.chance(0.97)) {
                    // Costs creep up with inflation, a little each month.
                    double cost = m.cost * m_rng.between(0.97, 1.03);
                    for (DateTime day : monthStarts) {
                        m_custo->row(m.code, c.code, day, std::round(cost * 10000.0) / 10000.0);
                        cost *= m_rng.between(0.99, 1.015);
                    }
                }
                // About six weeks of sales on hand, most of it in the main
                // warehouse; what is counted at each month's end wanders
                // around that level, as replenishment follows sales.
                struct Place
                {
                    int warehouse;
                    double chance, share;
                };
                const std::array<Place, 3> places = {{{c.warehouses[0], 0.75, 0.7},
                                                      {c.warehouses[1], 0.4, 0.25},
                                                      {c.damagedWarehouse, 0.1, 0.05}}};
                for (const Place& place : places) {
                    const double chance = place.chance * (c.activity < 1 ? 0.5 : 1.0);
                    if (!m_rng.chance(chance))
                        continue;
                    estoque->row(place.warehouse, m.code);
                    if (m_rng.chance(0.07))
                        continue; // kept there, never counted yet
                    const double level = m_unitsPerMaterialMonth * c.activity * kMonthsOfStock *
                                         place.share / chance;
                    double quantity = std::round(level * m_rng.between(0.5, 1.5));
                    for (DateTime day : monthEnds) {
                        m_saldo->row(c.code, place.warehouse, m.code, day, quantity,
                                     std::round(quantity * m.weight * 1000.0) / 1000.0);
                        quantity =
                            std::round(0.5 * quantity + 0.5 * level * m_rng.between(0.6, 1.4));
                    }
                }
            }
        }
    }

    DateTime monthStart(int offset) const
    {
        db::DateTimeParts p;
        const int index = (m_spec.firstYear * 12) + offset;
        p.year = index / 12;
        p.month = index % 12 + 1;
        p.day = 1;
        return *db::encodeDateTime(p);
    }

    static bool businessDay(DateTime day)
    {
        // 30/12/1899 was a Saturday.
        const long long weekday = static_cast<long long>(day) % 7;
        return weekday != 0 && weekday != 1;
    }

    int count(double mean)
    {
        const double n = mean * m_rng.between(0.7, 1.3);
        const int whole = int(n);
        return whole + (m_rng.chance(n - whole) ? 1 : 0);
    }

    int customer()
    {
        // Now and then a title names a customer who was removed from the register.
        return m_rng.chance(0.003 * m_spec.rare) ? 900000 + m_rng.range(1, 99)
                                                 : m_rng.range(1, m_spec.customers);
    }

    std::optional<int> costObject()
    {
        const double p = m_rng.uniform();
        if (p < 0.2)
            return std::nullopt;
        if (p < 0.2 + 0.03 * m_spec.rare)
            return 99; // an object removed from the register
        return m_rng.range(1, 6);
    }

    long long bankMovement(const Company& c, int especie, int historico, std::optional<int> empenho,
                           std::optional<int> objeto, DateTime day, const char* origem,
                           double valor, std::optional<int> account = std::nullopt)
    {
        const long long id = ++m_ids.movimento;
        const int cc = account ? *account : c.accounts[std::size_t(m_rng.range(0, 1))];
        m_movimento->row(id, cc, especie, historico, empenho, objeto, day, origem,
                         "DOC" + std::to_string(id), kNull, valor);
        return id;
    }

    void movements()
    {
        for (int month = 0; month < m_spec.months; ++month) {
            const DateTime start = monthStart(month);
            const DateTime end = monthStart(month + 1) - 1;
            const auto parts = db::decodeDateTime(start);
            char label[64];
            std::snprintf(label, sizeof label, "%04d-%02d (%d of %d months)", parts.year,
                          parts.month, month + 1, m_spec.months);
            say(std::string("movements of ") + label + ", " +
                std::to_string(m_rows + m_movementRows) + " rows so far");
            for (const Company& c : m_companies) {
                for (DateTime day = start; day <= end; day += 1) {
                    if (!businessDay(day))
                        continue;
                    for (int i = count(m_spec.salesPerDay * c.activity); i > 0; --i)
                        sale(c, day);
                    for (int i = count(m_spec.purchasesPerDay * c.activity); i > 0; --i)
                        purchase(c, day);
                }
                monthly(c, start, end);
            }
        }
    }

    // --- receivables --------------------------------------------------------

    long long receivable(const Company& c, int cliente, const char* origem, DateTime day,
                         DateTime due, double valor)
    {
        const long long id = ++m_ids.tituloReceber;
        const bool clienteAccount =
            !m_rng.chance(0.002 * m_spec.rare); // a title booked without its account now and then
        m_tituloReceber->row(id, c.code, cliente, m_rng.range(1, 3), m_rng.range(1, 3),
                             clienteAccount ? std::optional<int>(kClientes) : std::nullopt,
                             std::string(origem) + std::to_string(id), origem, day, due, valor);
        return id;
    }

    // What happens to a receivable after it is issued: a receipt (through the
    // bank, or out of an earlier credit), a write-off, instructions.
    void settleReceivable(const Company& c, long long titulo, int cliente, DateTime due,
                          double valor, bool instructions)
    {
        if (instructions && m_rng.chance(0.035 * m_spec.rare)) {
            const double p = m_rng.uniform();
            const int code = p < 0.45 ? 10 : p < 0.6 ? 12 : p < 0.8 ? 36 : p < 0.92 ? 20 : 11;
            const DateTime when = due - m_rng.range(1, 20);
            m_instrucao->row(titulo, code, when,
                             amountText(money(valor * m_rng.between(0.01, 0.08))));
        }
        const DateTime day = due + m_rng.range(-5, 12);
        if (day > m_lastDay)
            return; // still open at the end of the data
        const double p = m_rng.uniform();
        const double rare = m_spec.rare;
        if (p < 0.045 * rare) {
            // Paid out of a credit received before the title was known: a
            // customer advance ('A') or an undefined credit ('I').
            const double bank = money(valor + (m_rng.chance(0.5) ? m_rng.between(-3, 5) : 0));
            const long long mov = bankMovement(c, 1, 1, std::nullopt, std::nullopt,
                                               day - m_rng.range(0, 6), "R", bank);
            const long long credito = ++m_ids.credito;
            const double r = m_rng.uniform();
            const char* tipo = r < 0.6 ? "I" : r < 0.95 ? "A" : "X";
            m_creditoIndefinido->row(credito, mov, cliente, tipo, day, money(valor));
            const long long recebimento = ++m_ids.recebimento;
            const double acrescimo =
                m_rng.chance(0.2) ? money(valor * m_rng.between(0.002, 0.02)) : 0.0;
            const double desconto =
                m_rng.chance(0.1) ? money(valor * m_rng.between(0.002, 0.02)) : 0.0;
            m_recebimentoTitulo->row(recebimento, titulo, mov, 1, day, valor,
                                     money(valor - desconto + acrescimo), desconto, 0.0, acrescimo,
                                     0.0);
            m_creditoIdentificado->row(credito, recebimento, valor);
        } else if (p < 0.86) {
            const double desconto1 =
                m_rng.chance(0.08) ? money(valor * m_rng.between(0.005, 0.03)) : 0.0;
            const double desconto2 =
                m_rng.chance(0.02) ? money(valor * m_rng.between(0.001, 0.01)) : 0.0;
            const double late = day > due ? (day - due) : 0.0;
            const double acrescimo1 =
                late > 0 && m_rng.chance(0.7) ? money(valor * 0.00033 * late) : 0.0;
            const double acrescimo2 = late > 0 && m_rng.chance(0.3) ? money(valor * 0.02) : 0.0;
            const double liquido = money(valor - desconto1 - desconto2 + acrescimo1 + acrescimo2);
            const long long mov =
                bankMovement(c, 1, 1, std::nullopt, std::nullopt, day, "R", liquido);
            m_recebimentoTitulo->row(++m_ids.recebimento, titulo, mov, 1, day, valor, liquido,
                                     desconto1, desconto2, acrescimo1, acrescimo2);
        } else if (p < 0.86 + 0.025 * rare) {
            const double r = m_rng.uniform();
            const int tipo = r < 0.35 ? 2 : r < 0.55 ? 5 : r < 0.75 ? 3 : r < 0.9 ? 4 : 6;
            m_recebimentoFatura->row(titulo, tipo, day, valor);
        }
        // The rest stays open.
    }

    void sale(const Company& c, DateTime day)
    {
        const int cliente = customer();
        const long long nota = ++m_ids.notaSaida;
        const long long nfe = ++m_ids.notaFiscal;
        const bool withoutItems =
            m_rng.chance(0.002 * m_spec.rare); // the electronic invoice lost its items
        double total = 0;
        const int items = kSaleItems.draw(m_rng);
        struct Line
        {
            const Material* material;
            double volumes, weight, price, total;
        };
        std::vector<Line> lines;
        for (int i = 0; i < items; ++i) {
            const Material& m = m_materials[m_rng.pick(m_sellable)];
            const double volumes = double(kSaleVolumes.draw(m_rng));
            const double weight = std::round(volumes * m.weight * 1000.0) / 1000.0;
            const double price = money(m.cost * m.weight * kMarkup.draw(m_rng));
            const double lineTotal = money(volumes * price);
            lines.push_back({&m, volumes, weight, price, lineTotal});
            total += lineTotal;
        }
        total = money(total);
        const bool cancelled = m_rng.chance(0.04);
        // What left is bought again by the next purchases.
        if (!cancelled)
            for (const Line& line : lines) {
                Pending& pending = m_pending[std::size_t(c.code - 1)];
                const std::size_t index = std::size_t(line.material->code - kFirstMaterial);
                if (pending.units[index] == 0)
                    pending.materials.push_back(index);
                pending.units[index] += line.volumes;
            }
        m_notaFiscal->row(nfe, accessKey(c.code, nfe), nota, "1", day, total);
        if (!withoutItems)
            for (std::size_t i = 0; i < lines.size(); ++i)
                m_itemNota->row(nfe, int(i + 1), lines[i].material->code, lines[i].volumes,
                                lines[i].weight, lines[i].price, lines[i].total);
        m_notaSaida->row(nota, c.code, 100000 + nota, "1", nfe, cliente, kNull,
                         cancelled ? "C" : "I", day, total);

        // Instalments of 30, 60 and 90 days.
        const int instalments = m_rng.chance(0.5) ? 1 : m_rng.chance(0.6) ? 2 : 3;
        double rest = total;
        for (int i = 1; i <= instalments; ++i) {
            const double valor = i == instalments ? money(rest) : money(total / instalments);
            rest -= valor;
            const DateTime due = day + 30 * i;
            const long long titulo = receivable(c, cliente, "F", day, due, valor);
            m_relacionamento->row(titulo, nota);
            if (!cancelled)
                settleReceivable(c, titulo, cliente, due, valor, true);
        }

        // A customer sends goods back: an inbound invoice with its return occurrences.
        if (!cancelled && m_rng.chance(0.012 * m_spec.rare)) {
            const DateTime when = day + m_rng.range(3, 20);
            if (when <= m_lastDay) {
                const long long entrada = ++m_ids.notaEntrada;
                const double valor = money(total * m_rng.between(0.05, 0.6));
                m_notaEntrada->row(entrada, c.code, kNull, cliente, 2, 700000 + entrada, "1", "F",
                                   when, when, valor);
                const int occurrences =
                    m_rng.chance(0.3) ? 2 : 1; // the same customer twice: counted once
                for (int i = 0; i < occurrences; ++i)
                    m_boletim->row(entrada, cliente, i + 1, 50000 + nota, when,
                                   "Mercadoria avariada na entrega");
            }
        }
    }

    static std::string accessKey(int company, long long nfe)
    {
        char key[48];
        std::snprintf(key, sizeof key, "35%02d%012lld55001%09lld1%09lld", company,
                      11222333000144LL % 1000000000000LL, nfe, nfe);
        return std::string(key).substr(0, 44);
    }

    // --- payables -------------------------------------------------------------

    long long payable(const Company& c, int fornecedor, std::optional<long long> nota,
                      const char* origem, DateTime day, DateTime due, double valor)
    {
        const long long id = ++m_ids.tituloPagar;
        m_tituloPagar->row(id, c.code, fornecedor, nota, "NF" + std::to_string(id), origem, day,
                           due, valor);
        return id;
    }

    // A payment through the bank, a settlement without money, occurrences.
    void settlePayable(const Company& c, long long titulo, DateTime due, double valor,
                       bool supplier, std::optional<long long>* paymentInvoice = nullptr)
    {
        if (supplier && m_rng.chance(0.03 * m_spec.rare)) {
            const double r = m_rng.uniform();
            const int ocorrencia = r < 0.6 ? 5 : r < 0.8 ? 6 : 8;
            m_historicoOcorrencia->row(titulo, ocorrencia, due - m_rng.range(1, 15),
                                       amountText(money(valor * m_rng.between(0.01, 0.05))));
        }
        const DateTime day = due + m_rng.range(-3, 6);
        if (day > m_lastDay)
            return;
        const double p = m_rng.uniform();
        if (p < 1.0 - 0.08 * m_spec.rare) {
            const double desconto1 =
                m_rng.chance(0.06) ? money(valor * m_rng.between(0.005, 0.03)) : 0.0;
            const double desconto2 = m_rng.chance(0.01) ? money(valor * 0.005) : 0.0;
            const double acrescimo1 =
                day > due && m_rng.chance(0.6) ? money(valor * 0.00033 * (day - due)) : 0.0;
            const double acrescimo2 = day > due && m_rng.chance(0.2) ? money(valor * 0.02) : 0.0;
            const double liquido = money(valor - desconto1 - desconto2 + acrescimo1 + acrescimo2);
            // Now and then paid from the period's profit-and-loss account.
            std::optional<int> account;
            if (c.resultAccount && m_rng.chance(0.02))
                account = *c.resultAccount;
            const long long mov = bankMovement(c, 2, supplier ? 2 : 12, std::nullopt, std::nullopt,
                                               day, "P", liquido, account);
            m_pagamentoTitulo->row(titulo, mov, 1, day, valor, liquido, desconto1, desconto2,
                                   acrescimo1, acrescimo2);
        } else if (p < 1.0 - 0.04 * m_spec.rare) {
            const double r = m_rng.uniform();
            const int tipo = r < 0.35 ? 2 : r < 0.6 ? 5 : r < 0.8 ? 3 : 4;
            const long long id = ++m_ids.pagamentoFatura;
            m_pagamentoFatura->row(id, titulo, tipo, day, valor);
            if (paymentInvoice && tipo == 5)
                *paymentInvoice = id;
        }
    }

    void purchase(const Company& c, DateTime day)
    {
        const int fornecedor = m_rng.range(1, m_spec.suppliers);
        const long long nota = ++m_ids.notaEntrada;
        const bool cancelled = m_rng.chance(0.03);
        const DateTime emission = day - m_rng.range(0, 4);
        double total = 0;
        struct Line
        {
            const Material* material;
            double quantity;
            const char* unit;
            double unitPrice, goods, ipi, st, frete, despesas, desconto;
        };
        // The goods sold since the last purchase come back in, material by
        // material and in about the units that left (boxes where a box or
        // more is wanted); now and then material for the company's own use
        // comes along. A cancelled invoice leaves them to the next one.
        Pending& pending = m_pending[std::size_t(c.code - 1)];
        std::vector<std::pair<const Material*, double>> wanted;
        const std::size_t count =
            std::min<std::size_t>(pending.materials.size(), kLinesPerPurchase);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = pending.materials[i];
            wanted.emplace_back(&m_materials[index], pending.units[index]);
        }
        if (wanted.empty() || m_rng.chance(0.1))
            wanted.emplace_back(
                &m_materials[std::size_t(m_rng.range(0, int(m_materials.size()) - 1))],
                double(m_rng.range(1, 5)));
        if (!cancelled)
            for (std::size_t i = 0; i < count; ++i) {
                pending.units[pending.materials.front()] = 0;
                pending.materials.pop_front();
            }
        std::vector<Line> lines;
        for (const auto& [material, want] : wanted) {
            const Material& m = *material;
            const double units = std::max(1.0, std::round(want * m_rng.between(0.9, 1.1)));
            const bool boxes = m.boxFactor && units >= *m.boxFactor && m_rng.chance(0.6);
            const double quantity = boxes ? std::max(1.0, std::round(units / *m.boxFactor)) : units;
            const double unitPrice =
                money(m.cost * m.weight * (boxes ? *m.boxFactor : 1.0) * m_rng.between(0.97, 1.05));
            Line line{
                &m, quantity, boxes ? "CX" : "UN", unitPrice, money(quantity * unitPrice), 0, 0, 0,
                0,  0};
            line.ipi = m_rng.chance(0.5) ? money(line.goods * m_rng.between(0.02, 0.1)) : 0.0;
            line.st = m_rng.chance(0.3) ? money(line.goods * m_rng.between(0.01, 0.05)) : 0.0;
            line.frete = m_rng.chance(0.2) ? money(line.goods * 0.03) : 0.0;
            line.despesas = m_rng.chance(0.1) ? money(line.goods * 0.01) : 0.0;
            line.desconto = m_rng.chance(0.1) ? money(line.goods * m_rng.between(0.01, 0.05)) : 0.0;
            total += line.goods + line.ipi + line.st + line.frete + line.despesas - line.desconto;
            lines.push_back(line);
        }
        total = money(total);
        m_notaEntrada->row(nota, c.code, fornecedor, kNull, 1, 200000 + nota, "1",
                           cancelled ? "C" : "F", emission, day, total);
        for (const Line& l : lines)
            m_itemEntrada->row(nota, l.material->code, l.quantity, l.unit, l.unitPrice, l.goods,
                               l.ipi > 0 ? std::optional<double>(l.ipi) : std::nullopt, l.st,
                               l.frete, l.despesas, l.desconto);

        const int instalments = m_rng.range(1, 3);
        double rest = total;
        std::vector<long long> titles;
        for (int i = 1; i <= instalments; ++i) {
            const double valor = i == instalments ? money(rest) : money(total / instalments);
            rest -= valor;
            const DateTime due = day + 28 * i;
            const long long titulo = payable(c, fornecedor, nota, "N", emission, due, valor);
            titles.push_back(titulo);
            // Cost entries: the suppliers' account, sometimes split with the
            // freight or in two entries.
            const double r = m_rng.uniform();
            if (r < 0.9) {
                m_custoTitulo->row(titulo, kFornecedores, kNull, valor);
            } else if (r < 0.97) {
                const double freight = money(valor * m_rng.between(0.02, 0.08));
                m_custoTitulo->row(titulo, kFornecedores, kNull, money(valor - freight));
                m_custoTitulo->row(titulo, 200, costObject(), freight);
            } else {
                const double first = money(valor * 0.5);
                m_custoTitulo->row(titulo, kFornecedores, kNull, first);
                m_custoTitulo->row(titulo, kFornecedores, kNull, money(valor - first));
            }
            std::optional<long long> returnSettlement;
            if (!cancelled)
                settlePayable(c, titulo, due, valor, true, &returnSettlement);
            m_vencimentos->row(nota, i, titulo, due, valor, kNull);
            if (returnSettlement)
                m_returnSettlements.push_back(*returnSettlement);
        }

        // Goods sent back to the supplier: an outbound return invoice.
        if (!cancelled && m_rng.chance(0.01 * m_spec.rare)) {
            const DateTime when = day + m_rng.range(2, 15);
            if (when <= m_lastDay) {
                const long long saida = ++m_ids.notaSaida;
                const double valor = money(total * m_rng.between(0.05, 0.4));
                const bool issued = !m_rng.chance(0.05 * m_spec.rare);
                m_notaSaida->row(saida, c.code, 100000 + saida, "2", kNull, kNull,
                                 !m_rng.chance(0.1 * m_spec.rare) ? std::optional<int>(fornecedor)
                                                                  : std::nullopt,
                                 issued ? "I" : "C", when, valor);
                const long long devolucao = ++m_ids.notaDevolucao;
                m_notaDevolucao->row(devolucao, saida, nota, "Produto fora da especificação");
                if (!m_returnSettlements.empty() && m_rng.chance(0.5)) {
                    m_devolucaoAbatimento->row(devolucao, m_returnSettlements.back());
                    m_returnSettlements.pop_back();
                }
                if (m_rng.chance(0.4)) {
                    // The supplier owes the return: a receivable tied to the return invoice.
                    const long long titulo = receivable(c, customer(), "D", when, when + 30, valor);
                    m_relacionamento->row(titulo, saida);
                    settleReceivable(c, titulo, 0, when + 30, valor, false);
                }
            }
        }
    }

    // --- the month's other business --------------------------------------------

    DateTime dayIn(DateTime start, DateTime end)
    {
        for (int tries = 0; tries < 10; ++tries) {
            const DateTime day = start + m_rng.range(0, int(end - start));
            if (businessDay(day))
                return day;
        }
        return start;
    }

    void monthly(const Company& c, DateTime start, DateTime end)
    {
        const double sales = m_monthlySales * c.activity;
        // The sundry movements, sized so that the month's come to their share.
        const double sundry = sales * kSundryShare / (m_spec.bankMovementsPerMonth * kSundryMean);

        // Titles without invoice, other origins, sundry revenue and titles of origin T.
        const std::array<std::pair<const char*, double>, 4> others = {
            {{"F", m_spec.salesPerDay * 0.4}, {"O", 5}, {"D", 4}, {"T", 3}}};
        for (const auto& [origem, mean] : others) {
            for (int i = count(mean * c.activity); i > 0; --i) {
                const DateTime day = dayIn(start, end);
                const int cliente = customer();
                const double valor = money(m_rng.between(50, 3000));
                const long long titulo = receivable(c, cliente, origem, day, day + 30, valor);
                settleReceivable(c, titulo, cliente, day + 30, valor, true);
            }
        }

        // Expense titles, paid through the bank; loans among them.
        for (int i = count(m_spec.expenseTitlesPerMonth * c.activity); i > 0; --i) {
            const DateTime day = dayIn(start, end);
            const double valor = money(sales * kExpenseTitlesShare / m_spec.expenseTitlesPerMonth *
                                       m_rng.between(0.2, 1.8));
            const bool advance = m_rng.chance(0.05 * m_spec.rare);
            const long long titulo =
                payable(c, m_rng.range(1, m_spec.suppliers), std::nullopt, advance ? "A" : "N", day,
                        day + m_rng.range(5, 25), valor);
            const int account =
                m_rng.chance(0.08) ? m_rng.pick(kLoanAccounts) : m_rng.pick(kExpenseAccounts);
            if (m_rng.chance(0.2)) {
                const double first = money(valor * m_rng.between(0.3, 0.7));
                m_custoTitulo->row(titulo, account, costObject(), first);
                m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(),
                                   money(valor - first));
            } else {
                m_custoTitulo->row(titulo, account, costObject(), valor);
            }
            settlePayable(c, titulo, day + 15, valor, false);
        }

        // Supplier advances, compensated by a later inbound invoice.
        for (int i = count(2 * c.activity); i > 0; --i) {
            const DateTime day = dayIn(start, end);
            const double valor = money(sales * kAdvancesShare / 2 * m_rng.between(0.3, 1.7));
            const int fornecedor = m_rng.range(1, m_spec.suppliers);
            const long long titulo = payable(c, fornecedor, std::nullopt, "A", day, day, valor);
            const double first = m_rng.chance(0.3) ? money(valor * 0.6) : valor;
            m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(), first);
            if (first < valor)
                m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(),
                                   money(valor - first));
            m_adiantamento->row(titulo, day, valor);
            bankMovement(c, 2, 12, std::nullopt, std::nullopt, day, "P", valor);
            const DateTime when = day + m_rng.range(10, 40);
            if (when <= m_lastDay) {
                const long long nota = ++m_ids.notaEntrada;
                const double pago =
                    m_rng.chance(0.7) ? valor : money(valor * m_rng.between(0.4, 0.9));
                m_notaEntrada->row(nota, c.code, fornecedor, kNull, 3, 200000 + nota, "1", "F",
                                   when, when, pago);
                m_vencimentos->row(nota, 1, titulo, when, pago, pago);
            }
        }

        // The month's fixed bills: the payroll of each department, the
        // warehouse's rent and its energy.
        const DateTime payday = dayIn(start + 3, start + 8);
        for (int objeto = 1; objeto <= 3; ++objeto)
            bankMovement(c, 2, 9, std::nullopt, objeto, payday, "M",
                         money(sales * kPayrollShare.draw(m_rng)));
        bankMovement(c, 2, 8, std::nullopt, 3, dayIn(start + 5, start + 10), "M",
                     money(sales * kRentShare));
        bankMovement(c, 2, 7, std::nullopt, 3, dayIn(start + 12, start + 20), "M",
                     money(sales * kEnergyShare.draw(m_rng)));

        // Bank movements of the month: tariffs, income, bills, transfers,
        // reversals, the profit-and-loss account and the account 1074.
        for (int i = count(m_spec.bankMovementsPerMonth * c.activity); i > 0; --i) {
            const DateTime day = dayIn(start, end);
            const double r = m_rng.uniform();
            if (r < 0.2)
                bankMovement(c, 2, 3, std::nullopt, costObject(), day, "M",
                             money(sundry * m_rng.between(5, 90)));
            else if (r < 0.32)
                bankMovement(c, 1, 4, std::nullopt, std::nullopt, day, "M",
                             money(sundry * m_rng.between(50, 2500)));
            else if (r < 0.42)
                bankMovement(c, 2, 7, std::nullopt, costObject(), day, "M",
                             money(sundry * m_rng.between(800, 9000)));
            else if (r < 0.48)
                bankMovement(c, 2, 8, std::nullopt, m_rng.range(1, 3), day, "M",
                             money(sundry * m_rng.between(3000, 12000)));
            else if (r < 0.55)
                bankMovement(c, 2, 9, std::nullopt, costObject(), day, "M",
                             money(sundry * m_rng.between(10000, 60000)));
            else if (r < 0.6)
                bankMovement(c, 1, 10, std::nullopt, std::nullopt, day, "M",
                             money(sundry * m_rng.between(1000, 4000)));
            else if (r < 0.7) {
                const double valor = money(sundry * m_rng.between(1000, 50000));
                bankMovement(c, 2, 5, 400, std::nullopt, day, "M", valor, c.accounts[0]);
                bankMovement(c, 1, 5, 400, std::nullopt, day, "M", valor, c.accounts[1]);
            } else if (r < 0.75)
                bankMovement(c, 2, 11, std::nullopt, std::nullopt, day, "M",
                             money(sundry * m_rng.between(100, 5000)));
            else if (r < 0.8)
                bankMovement(c, 3, 6, m_rng.pick(kExpenseAccounts), costObject(), day, "M",
                             money(sundry * m_rng.between(10, 500)));
            else if (r < 0.85 && c.resultAccount)
                bankMovement(c, 2, 6, m_rng.pick(kExpenseAccounts), costObject(), day, "M",
                             money(sundry * m_rng.between(100, 3000)), *c.resultAccount);
            else
                bankMovement(c, m_rng.chance(0.85) ? 2 : 1, 6, m_rng.pick(kExpenseAccounts),
                             costObject(), day, "M", money(sundry * m_rng.between(30, 6000)));
        }
    }

    sqlite3* m_db;
    const ScaleSpec& m_spec;
    const std::function<void(const std::string&)>& m_progress;
    Rng m_rng;
    DateTime m_firstDay = 0;
    DateTime m_lastDay = 0;
    long long m_rows = 0;
    long long m_movementRows = 0;
    std::vector<Material> m_materials;
    std::vector<std::size_t> m_sellable;
    double m_unitsPerMaterialMonth = 0; // units of a sellable material sold in a month
    double m_monthlySales = 0;          // a company's sales in a month
    // Per company: the units of each material sold and not yet bought again,
    // and the materials that have some, in the order they were first sold.
    struct Pending
    {
        std::deque<std::size_t> materials;
        std::vector<double> units;
    };
    std::vector<Pending> m_pending;
    std::vector<Company> m_companies;
    std::vector<long long> m_returnSettlements;

    struct
    {
        long long notaSaida = 0, notaFiscal = 0, notaEntrada = 0, notaDevolucao = 0,
                  tituloReceber = 0, tituloPagar = 0, movimento = 0, credito = 0, recebimento = 0,
                  pagamentoFatura = 0;
    } m_ids;

    std::unique_ptr<Inserter> m_saldo, m_custo, m_notaEntrada, m_itemEntrada, m_vencimentos,
        m_notaSaida, m_notaDevolucao, m_devolucaoAbatimento, m_boletim, m_notaFiscal, m_itemNota,
        m_tituloPagar, m_custoTitulo, m_pagamentoTitulo, m_pagamentoFatura, m_adiantamento,
        m_historicoOcorrencia, m_tituloReceber, m_relacionamento, m_recebimentoFatura,
        m_recebimentoTitulo, m_instrucao, m_movimento, m_creditoIndefinido, m_creditoIdentificado;
};

const ScaleSpec& scaleNamed(const std::string& name)
{
    for (const ScaleSpec& s : kScales)
        if (name == s.name)
            return s;
    std::string known;
    for (const ScaleSpec& s : kScales)
        known += std::string(known.empty() ? "" : ", ") + s.name;
    throw DatabaseError("Unknown demo scale '" + name + "' (known: " + known + ")");
}

} // namespace

std::vector<std::string> demoScales()
{
    std::vector<std::string> names;
    for (const ScaleSpec& s : kScales)
        names.push_back(s.name);
    return names;
}

namespace {

// One count read with a text bound as ?1.
long long countUserRows(sqlite3* db, const char* sql, const std::string& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    db::sqlite::checkBind(
        sqlite3_bind_text(st, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT));
    const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

} // namespace

std::string demoUserName()
{
    return "DEMO";
}

std::string demoPasswordSetting()
{
    const char* value = std::getenv("LIRVA_DEMO_PASSWORD");
    return value && *value ? value : "demo";
}

DemoSummary fillDemo(const std::string& folder, const std::string& scale,
                     const std::function<void(const std::string&)>& progress)
{
    const ScaleSpec& spec = scaleNamed(scale);
    const std::filesystem::path base = std::filesystem::absolute(folder);
    DemoSummary summary;
    {
        Connection c;
        openFolder(c, base);
        if (scalarInt(c.db, "SELECT count(*) FROM lirva_mat.MATERIAL") > 0 ||
            scalarInt(c.db, "SELECT count(*) FROM lirva_fis.EMPRESA") > 0)
            throw DatabaseError("The database " + base.string() +
                                " already holds data; demo data goes into a new one");
        // A new database: its files are written without waiting for the disk
        // (a power cut may lose it; an interrupted run rolls back from the
        // journal), in one transaction.
        exec(c.db, "PRAGMA main.synchronous = OFF");
        exec(c.db, "BEGIN");
        try {
            Generator generator(c.db, spec, progress);
            summary = generator.run();
            exec(c.db, "COMMIT");
        } catch (...) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Statistics for the query planner, but none for the small code
        // tables (kinds of write-off, of title, of collection, ...): with a
        // row count of a handful SQLite takes them for the outer loops of the
        // statements' joins and reads the period's receipts once per code.
        // Without statistics it assumes them large and reaches them through
        // their keys.
        if (progress)
            progress("statistics for the query planner");
        exec(c.db, "ANALYZE");
        if (scalarInt(c.db, "SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_stat1'") >
            0)
            exec(c.db, "DELETE FROM main.sqlite_stat1 WHERE CAST(stat AS INTEGER) < 1000");
    }

    // The demo user and the companies it may see: all but the last.
    const std::string user = demoUserName();
    bool exists = false;
    {
        Connection c;
        openFolder(c, base);
        exists = countUserRows(c.db, "SELECT count(*) FROM main.SUITE_USUARIO WHERE USUARIO = ?1",
                               user) > 0;
    }
    if (!exists)
        createUser(folder, user, demoPasswordSetting());
    Connection c;
    openFolder(c, base);
    // The user's name is bound, never spliced into the text.
    sqlite3_stmt* grant = nullptr;
    if (sqlite3_prepare_v2(c.db,
                           nativeSql("INSERT OR IGNORE INTO lirva.USUARIO_EMPRESA (USUARIO, "
                                     "CODIGO_EMPRESA) VALUES (?1, ?2)")
                               .c_str(),
                           -1, &grant, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(c.db));
    for (int code = 1; code <= spec.companies; ++code) {
        db::sqlite::checkBind(
            sqlite3_bind_text(grant, 1, user.c_str(), int(user.size()), SQLITE_TRANSIENT));
        db::sqlite::checkBind(sqlite3_bind_int(grant, 2, code));
        const int rc = sqlite3_step(grant);
        sqlite3_reset(grant);
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(c.db);
            sqlite3_finalize(grant);
            throw DatabaseError(message);
        }
    }
    sqlite3_finalize(grant);
    summary.rows += spec.companies;
    return summary;
}

} // namespace lirva::suite
