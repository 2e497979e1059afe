// The income statement's statements against the hand-made fixture
// (tests/fixtures/demonstrativo_resultado.sql), through the real engine on an
// embedded database, run as the window runs them. Every expected figure is
// worked out by hand from the fixture's rows; the comments show the sums.

#include "StatementRun.h"

#include "platform/db/DatabaseError.h"
#include "suite/EmbeddedServer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <variant>

using namespace lirva;
using lirva::test::Chain;
using lirva::test::date;
using lirva::test::StatementDatabase;

namespace {

// A cell: a number, a text, or no value.
using Cell = std::variant<std::monostate, double, std::string>;
const Cell Null{};

void expectCell(db::Query& q, const std::string& column, const Cell& expected, int row)
{
    SCOPED_TRACE("row " + std::to_string(row) + ", column " + column);
    db::Field& field = q.fieldByName(column);
    if (std::holds_alternative<std::monostate>(expected)) {
        EXPECT_TRUE(field.isNull()) << field.displayText();
    } else if (const auto* text = std::get_if<std::string>(&expected)) {
        ASSERT_FALSE(field.isNull());
        EXPECT_EQ(field.asString(), *text);
    } else {
        ASSERT_FALSE(field.isNull());
        const double want = std::get<double>(expected);
        EXPECT_NEAR(field.asFloat(), want, 1e-9 * std::max(1.0, std::fabs(want)));
    }
}

void expectColumns(db::Query& q, const std::vector<std::string>& columns)
{
    ASSERT_EQ(q.fieldCount(), int(columns.size()));
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_EQ(q.field(i).fieldName(), columns[i]);
}

// Compares every row, in order, over the given columns.
void expectRows(db::Query& q, const std::vector<std::string>& columns,
                const std::vector<std::vector<Cell>>& rows)
{
    ASSERT_EQ(q.recordCount(), int(rows.size()));
    q.first();
    for (std::size_t r = 0; r < rows.size(); ++r, q.next()) {
        ASSERT_EQ(rows[r].size(), columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            expectCell(q, columns[c], rows[r][c], int(r + 1));
    }
}

const std::vector<std::string> kRelatorioColumns = {"CODIGO_FAMILIA",
                                                    "CODIGO_GRUPO",
                                                    "NOME_GRUPO",
                                                    "QUANTIDADE_ESTOQUE_INICIAL",
                                                    "PESO_ESTOQUE_INICIAL",
                                                    "VALOR_ESTOQUE_INICIAL",
                                                    "COMPRA_QUANTIDADE",
                                                    "COMPRA_PESO",
                                                    "COMPRA_VALOR",
                                                    "VENDA_QUANTIDADE",
                                                    "VENDA_PESO",
                                                    "VENDA_VALOR",
                                                    "QUANTIDADE_ESTOQUE_FINAL",
                                                    "PESO_ESTOQUE_FINAL",
                                                    "VALOR_ESTOQUE_FINAL",
                                                    "RECEITAS_VENDAS",
                                                    "COMPRAS",
                                                    "ESTOQUE_INICIAL",
                                                    "ESTOQUE_FINAL"};

const std::vector<std::string> kDespesaColumns = {"CODIGO_EMPENHO",
                                                  "CONTA_CONTABIL",
                                                  "CODIGO_OBJETO_CUSTO",
                                                  "DESCRICAO_OBJETO_CUSTO",
                                                  "CREDITO",
                                                  "DEBITO",
                                                  "SALDO",
                                                  "VALOR_TOTAL",
                                                  "PERCENTUAL",
                                                  "LINHA_OBJETO_CUSTO",
                                                  "PERCENTUAL_OBJETO_CUSTO"};

const std::vector<std::string> kLucroBrutoColumns = {"RECEITAS_VENDAS",
                                                     "DEVOLUCAO_VENDAS",
                                                     "RECEITA_LIQUIDA",
                                                     "ESTOQUE_INICIAL",
                                                     "COMPRAS",
                                                     "DEVOLUCAO_COMPRAS",
                                                     "ESTOQUE_FINAL",
                                                     "CMV",
                                                     "LUCRO_BRUTO",
                                                     "DESCONTOS_CONCEDIDOS",
                                                     "JUROS_COBRADOS",
                                                     "ABATIMENTO_CONCEDIDO",
                                                     "ABATIMENTO_ACORDO",
                                                     "BAIXA_CANCELAMENTO",
                                                     "BAIXA_CANCELAMENTO_PAGAR",
                                                     "DESCONTOS_OBTIDOS",
                                                     "JUROS_PAGOS",
                                                     "RECEITAS_DIVERSAS",
                                                     "AJUSTES_CC",
                                                     "LUCRO_BRUTO_ATUALIZADO"};

const std::vector<std::string> kLucroLiquidoColumns = {
    "LUCRO_BRUTO", "LUCRO_LIQUIDO", "TRANSF_LUCROS_PREJUIZOS", "SALDO_APURADO_PERIODO",
    "PERC_SOBRE_FATURAMENTO"};

// Opening stock is valued on 29/02 (the day before the start), closing stock
// on 31/03. Stock value = average cost x weight, rounded to 6 decimals per
// material and warehouse.
//   100 @ 10 (company 1): opening snapshot of 29/02 q 20, w 25, cost of 10/02 2.0 -> 50;
//                         closing snapshot of 31/03 q 15, w 18, cost of 20/03 2.2 -> 39.6
//   101 @ 10: snapshot of 15/02 q 4, w 4, cost 1.234567891 -> 4.938271564 -> 4.938272 (both)
//   100 @ 20 (company 2): no opening snapshot (q none, w 0, value 0);
//                         closing q 6, w 7, company 2's cost of 01/03 3.0 -> 21
//   102 @ 20: q 5, w 5, no average cost -> value 0 (both)
//   103 (not a product), 104 (direct application), 105 (unlisted warehouses) and
//   106 (no snapshot: every sum 0) give no line.
// Purchases: invoice 1 (total 1000) is paid by titles 1 (600, all on 57) and
// 2 (400, 300 on 57): factor 600/1000 + 400/1000 x 300/400 = 0.9.
//   100: q 10 x 0.9 = 9; w 10 CX x 12 = 120 x 0.9 = 108; value (500+50+20+10+5-35) = 550 x 0.9 =
//   495 101: q 20 x 0.9 = 18; w 20 (no conversion for UN) x 0.9 = 18; value 450 x 0.9 = 405 invoice
//   5 (company 2, on 31/03, one title all on 57): 102 q 8, w 8, value 200
// Sales: titles 1 (600) and 2 (400) bill invoice 1 (total 1000): its items go whole,
//   100: volumes 10, weight 12, value 600; 102: 5, 5, 400.
//   Title 3 (no invoice, 250) and title 5 (invoice 3 without items: no value)
//   form TITULOS AVULSOS: value 250, quantity and weight without value.
const std::vector<std::vector<Cell>> kRelatorioMarco = {
    {1.0, 1.0, std::string("Refrigerantes"), 20.0, 25.0, 50.0, 9.0, 108.0, 495.0, 10.0, 12.0, 600.0,
     21.0, 25.0, 60.6, 1250.0, 1100.0, 54.938272, 65.538272},
    {1.0, 2.0, std::string("Cervejas"), 4.0, 4.0, 4.938272, 18.0, 18.0, 405.0, 0.0, 0.0, 0.0, 4.0,
     4.0, 4.938272, 1250.0, 1100.0, 54.938272, 65.538272},
    {2.0, 1.0, std::string("Detergentes"), 5.0, 5.0, 0.0, 8.0, 8.0, 200.0, 5.0, 5.0, 400.0, 5.0,
     5.0, 0.0, 1250.0, 1100.0, 54.938272, 65.538272},
    // sales 600 + 400 + 250 = 1250; purchases 495 + 405 + 200 = 1100;
    // opening 50 + 4.938272 = 54.938272; closing 60.6 + 4.938272 = 65.538272
    {Null, Null, std::string("TITULOS AVULSOS"), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, Null, Null, 250.0,
     0.0, 0.0, 0.0, 1250.0, 1100.0, 54.938272, 65.538272},
};

// Expenses of March, companies 1 and 2 (saldo = credit - debit):
//   200 Fretes:        payment 1 of title 2: 380 x 100/400 = 95 debit (object 1)
//   210 Energia:       movement 1: 100 (object 1), movement 10: 60 (object 9, unknown),
//                      payment 2 of title 10: 300 x 200/300 = 200 (object 2) -> 360 debit
//   220 Aluguéis:      movement 3: 250 (object 2); advance 20 compensated by invoice 9:
//                      300 x 500/500 = 300 (object 1) -> 550 debit
//   300 Receitas Fin.: movement 2: 40 credit
//   Total 40 - (95 + 360 + 550) = -965.
const std::string kSem = "SEM OBJETO DE CUSTO";
constexpr double kTotalDespesas = -965.0;

} // namespace

class StatementsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new StatementDatabase(); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override { selectCompanies({1, 2}); }

    static void selectCompanies(const std::vector<double>& codes)
    {
        s_db->fillCompanies(codes);
        s_db->fillWarehouses();
    }

    static StatementDatabase* s_db;
};

StatementDatabase* StatementsTest::s_db = nullptr;

TEST_F(StatementsTest, QEmpresaListsTheCompaniesTheUserMaySee)
{
    // The creating user sees every company; the code in two digits after
    // Oracle's blank for the sign.
    auto all = test::openStatement("Q_Empresa", {});
    expectColumns(*all, {"CODIGO_EMPRESA", "DESCRICAO", "RAZAO_SOCIAL"});
    expectRows(*all, {"CODIGO_EMPRESA", "DESCRICAO", "RAZAO_SOCIAL"},
               {{1.0, std::string("Distribuidora Ação Ltda"),
                 std::string("( 01) Distribuidora Ação Ltda")},
                {2.0, std::string("Comércio de Bebidas Beta S/A"),
                 std::string("( 02) Comércio de Bebidas Beta S/A")},
                {3.0, std::string("Atacado Três Irmãos Ltda"),
                 std::string("( 03) Atacado Três Irmãos Ltda")}});

    // A user granted companies 1 and 2 does not see company 3.
    s_db->commit();
    suite::createUser(s_db->folder(), "RESTRITO", "restrito-dre");
    s_db->execNative("INSERT INTO lirva.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES"
                     " ('RESTRITO', 1), ('RESTRITO', 2)");
    auto restrito = s_db->connect("Restrito", "RESTRITO", "restrito-dre");
    auto seen = test::openStatement("Q_Empresa", {}, "Restrito");
    expectRows(*seen, {"CODIGO_EMPRESA"}, {{1.0}, {2.0}});
}

TEST_F(StatementsTest, QParamEmpresaGivesTheWarehousesOfTheSelectedCompanies)
{
    // Companies 1 and 2 list warehouses 10 and 20; company 3's 30 stays out.
    EXPECT_EQ(s_db->fillWarehouses(), (std::vector<long long>{10, 20}));
    auto param = test::openStatement("Q_ParamEmpresa", {});
    expectColumns(*param, {"CODIGO_EMPRESA", "ALMOXARIFADOS"});
}

TEST_F(StatementsTest, QrRelatorioByFamilyAndGroupWithTitlesWithoutInvoiceLast)
{
    auto rel = test::openStatement("Qr_Relatorio",
                                   {{"DATA_INICIAL", db::Variant::fromDateTime(date(2024, 3, 1))},
                                    {"DATA_FINAL", db::Variant::fromDateTime(date(2024, 3, 31))}});
    expectColumns(*rel, kRelatorioColumns);
    expectRows(*rel, kRelatorioColumns, kRelatorioMarco);
}

TEST_F(StatementsTest, QrDespesaContabilWithoutCostObjects)
{
    const Chain chain = test::runChain(date(2024, 3, 1), date(2024, 3, 31), false);
    db::Query& q = *chain.despesa;
    expectColumns(q, kDespesaColumns);
    // Percentual = saldo / -965 x 100, to 5 decimals:
    //   -95 -> 9.84455958 -> 9.84456; -360 -> 37.30569948 -> 37.3057;
    //   -550 -> 56.99481865 -> 56.99482; 40 -> -4.14507772 -> -4.14508 (sum 100).
    // One cost-object group: its share is 100 on every row.
    const std::vector<std::string> cols = {"CODIGO_EMPENHO",
                                           "CONTA_CONTABIL",
                                           "CODIGO_OBJETO_CUSTO",
                                           "DESCRICAO_OBJETO_CUSTO",
                                           "CREDITO",
                                           "DEBITO",
                                           "SALDO",
                                           "VALOR_TOTAL",
                                           "PERCENTUAL",
                                           "PERCENTUAL_OBJETO_CUSTO"};
    expectRows(q, cols,
               {{200.0, std::string("Despesas com Fretes"), Null, kSem, Null, 95.0, -95.0,
                 kTotalDespesas, 9.84456, 100.0},
                {210.0, std::string("Energia Elétrica"), Null, kSem, Null, 360.0, -360.0,
                 kTotalDespesas, 37.3057, 100.0},
                {220.0, std::string("Aluguéis"), Null, kSem, Null, 550.0, -550.0, kTotalDespesas,
                 56.99482, 100.0},
                {300.0, std::string("Receitas Financeiras"), Null, kSem, 40.0, Null, 40.0,
                 kTotalDespesas, -4.14508, 100.0}});
    // All rows form one cost object: numbered 1 to 4 in some order.
    std::vector<long long> lines;
    for (q.first(); !q.eof(); q.next())
        lines.push_back(q.fieldByName("LINHA_OBJETO_CUSTO").asInteger());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<long long>{1, 2, 3, 4}));
}

TEST_F(StatementsTest, QrDespesaContabilByCostObjectKeepsTheTotal)
{
    const Chain chain = test::runChain(date(2024, 3, 1), date(2024, 3, 31), true);
    db::Query& q = *chain.despesa;
    // Object 1: fretes 95, energia 100 (movement 1), aluguéis 300 (advance) -> -495
    // Object 2: energia 200 (title 10), aluguéis 250 (movement 3)          -> -450
    // None (movement 10 names unknown object 9; movement 2 has none): energia 60,
    //   receitas 40 credit -> -20.                                  Total -965.
    // Object shares to 3 decimals: 495/965 = 51.2953 -> 51.295; 450/965 = 46.6321 -> 46.632;
    // 20/965 = 2.0725 -> 2.073. Line shares to 5: 100/965 = 10.362694 -> 10.36269,
    // 300/965 = 31.088083 -> 31.08808, 200/965 = 20.725389 -> 20.72539,
    // 250/965 = 25.906736 -> 25.90674, 60/965 = 6.217617 -> 6.21762.
    const std::vector<std::string> cols = {"CODIGO_OBJETO_CUSTO",
                                           "DESCRICAO_OBJETO_CUSTO",
                                           "CODIGO_EMPENHO",
                                           "CREDITO",
                                           "DEBITO",
                                           "SALDO",
                                           "VALOR_TOTAL",
                                           "PERCENTUAL",
                                           "PERCENTUAL_OBJETO_CUSTO"};
    const std::string adm = "Administrativo", com = "Comercial";
    expectRows(q, cols,
               {{1.0, adm, 200.0, Null, 95.0, -95.0, kTotalDespesas, 9.84456, 51.295},
                {1.0, adm, 210.0, Null, 100.0, -100.0, kTotalDespesas, 10.36269, 51.295},
                {1.0, adm, 220.0, Null, 300.0, -300.0, kTotalDespesas, 31.08808, 51.295},
                {2.0, com, 210.0, Null, 200.0, -200.0, kTotalDespesas, 20.72539, 46.632},
                {2.0, com, 220.0, Null, 250.0, -250.0, kTotalDespesas, 25.90674, 46.632},
                {Null, kSem, 210.0, Null, 60.0, -60.0, kTotalDespesas, 6.21762, 2.073},
                {Null, kSem, 300.0, 40.0, Null, 40.0, kTotalDespesas, -4.14508, 2.073}});
    // Lines are numbered within each cost object.
    std::map<std::string, std::vector<long long>> lines;
    for (q.first(); !q.eof(); q.next()) {
        auto& list = lines[q.fieldByName("CODIGO_OBJETO_CUSTO").asString()];
        list.push_back(q.fieldByName("LINHA_OBJETO_CUSTO").asInteger());
    }
    for (auto& [object, numbers] : lines)
        std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(lines["1"], (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(lines["2"], (std::vector<long long>{1, 2}));
    EXPECT_EQ(lines[""], (std::vector<long long>{1, 2}));
}

TEST_F(StatementsTest, QrLucroBrutoAtualizadoAndQrLucroLiquido)
{
    const Chain chain = test::runChain(date(2024, 3, 1), date(2024, 3, 31), false);
    db::Query& q = *chain.lucroBruto;
    expectColumns(q, kLucroBrutoColumns);
    expectRows(
        q, kLucroBrutoColumns,
        {{
            1250.0,    // sales, from Qr_Relatorio
            80.0,      // inbound invoice 6 with two return occurrences of one customer: once
            1170.0,    // 1250 - 80
            54.938272, // from Qr_Relatorio
            1100.0,    // from Qr_Relatorio
            150.0,     // return invoices 10 (120) and 12 (30, unknown supplier)
            65.538272, // from Qr_Relatorio
            939.4,     // 54.938272 + 1100 - 150 - 65.538272
            230.6,     // 1170 - 939.4
            5.0,       // receipts 1 (3 + 1) and 2 of origin T (1)
            16.5,      // receipts 1 (2 + 0.5) and 2 (6); receipt 3 through credit 1: 10 - 2 = 8
            19.75,     // instruction 10: 12,5 + 7,25
            34.5,      // instruction 36: 30 + 4,5
            100.0,     // write-offs 1 (77, origin O) and 7 (23, a return write-off)
            29.99,  // write-off 1 of title 13: round(10 x 100/300, 2) = 3.33 x 3; write-off 4: 20
            27.08,  // payments: 20 x 300/400 = 15, round(1 x 100/300, 2) = 0.33 x 3, 5;
                    // abatements: 8,00 x 300/400 = 6, round(0,10 x 100/300, 2) = 0.03 x 3
            9.0,    // payment 6 of title 13: (2 + 1) whole on each of its three entries
            45.0,   // title 32 of origin D (title 31 is tied to a return invoice)
            12.5,   // credits: 410 - 400 = 10, 100 - 100 = 0, 35.5 - 33 = 2.5
            193.42, // 230.6 - 5 + 16.5 - 19.75 - 34.5 - 100 + 29.99 + 27.08 - 9 + 45 + 12.5
        }});

    db::Query& l = *chain.lucroLiquido;
    expectColumns(l, kLucroLiquidoColumns);
    // 193.42 + (-965) = -771.58; -771.58 / 1250 x 100 = -61.7264
    expectRows(l, kLucroLiquidoColumns, {{193.42, -771.58, -771.58, 0.0, -61.7264}});
}

TEST_F(StatementsTest, StartAfterEndLeavesOnlyTheStock)
{
    // Every range is empty; both stocks are taken on 31/03.
    const Chain chain = test::runChain(date(2024, 4, 1), date(2024, 3, 31), true);
    expectRows(*chain.relatorio, kRelatorioColumns,
               {{1.0, 1.0, std::string("Refrigerantes"), 21.0, 25.0, 60.6, 0.0, 0.0, 0.0, 0.0, 0.0,
                 0.0, 21.0, 25.0, 60.6, 0.0, 0.0, 65.538272, 65.538272},
                {1.0, 2.0, std::string("Cervejas"), 4.0, 4.0, 4.938272, 0.0, 0.0, 0.0, 0.0, 0.0,
                 0.0, 4.0, 4.0, 4.938272, 0.0, 0.0, 65.538272, 65.538272},
                {2.0, 1.0, std::string("Detergentes"), 5.0, 5.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                 5.0, 5.0, 0.0, 0.0, 0.0, 65.538272, 65.538272}});
    EXPECT_TRUE(chain.despesa->isEmpty());
    // Sales and returns without value; every other result 0, never without value.
    expectRows(*chain.lucroBruto, kLucroBrutoColumns,
               {{0.0, Null, 0.0, 65.538272, 0.0, Null, 65.538272, 0.0, 0.0, 0.0,
                 0.0, 0.0,  0.0, 0.0,       0.0, 0.0,  0.0,       0.0, 0.0, 0.0}});
    expectRows(*chain.lucroLiquido, kLucroLiquidoColumns, {{0.0, 0.0, 0.0, 0.0, 0.0}});
}

TEST_F(StatementsTest, EmptyCompanySelectionYieldsNoRows)
{
    selectCompanies({});
    EXPECT_TRUE(test::openStatement("Q_ParamEmpresa", {})->isEmpty());
    const Chain chain = test::runChain(date(2024, 3, 1), date(2024, 3, 31), false);
    EXPECT_TRUE(chain.relatorio->isEmpty());
    EXPECT_TRUE(chain.despesa->isEmpty());
}

TEST_F(StatementsTest, ExpenseTotalOfZeroIsADivisionByZero)
{
    // May, company 2: a credit and a debit of 60 cancel out.
    selectCompanies({2});
    try {
        test::openStatement("Qr_DespesaContabil",
                            {{"DATA_INICIAL", db::Variant::fromDateTime(date(2024, 5, 1))},
                             {"DATA_FINAL", db::Variant::fromDateTime(date(2024, 5, 31))},
                             {"LISTAR_OBJETO_CUSTO", db::Variant::fromInt(0)}});
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01476"), std::string::npos) << e.what();
    }
}

TEST_F(StatementsTest, AbatementThatIsNoNumberIsAnError)
{
    s_db->execNative("INSERT INTO lirva_fin.INSTRUCAO_TITULO (ID_INSTRUCAO_TITULO,"
                     " SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA, DATA, COMPLEMENTO)"
                     " VALUES (99, 1, 10, julianday('2024-03-11') - 2415018.5, 'doze')");
    struct Restore
    {
        ~Restore()
        {
            s_db->execNative(
                "DELETE FROM lirva_fin.INSTRUCAO_TITULO WHERE ID_INSTRUCAO_TITULO = 99");
        }
    } restore;
    try {
        test::runChain(date(2024, 3, 1), date(2024, 3, 31), false);
        FAIL() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos) << e.what();
    }
}
