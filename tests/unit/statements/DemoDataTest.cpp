// The demo data generator: every filter of the income statement's statements
// finds rows on both of its sides in the small data set, the data is the same
// on every run, and the demo user sees every company but the restricted one.

#include "StatementRun.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SecretText.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace lirva;

namespace {

// Reads the demo database directly through SQLite, read-only, so counts are taken without the
// engine's connections.
class NativeDb
{
public:
    explicit NativeDb(const std::string& folder)
    {
        // The tables counted here live in main.db inside the database folder.
        sqlite3_open_v2((folder + "/main.db").c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~NativeDb() { sqlite3_close(m_db); }

    // Gives the first column of the first row as a double. The SQL is passed through
    // suite::nativeSql before it is prepared, and a prepare error throws with SQLite's message
    // followed by the SQL.
    double number(const std::string& sql) const
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, suite::nativeSql(sql).c_str(), -1, &stmt, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db) + std::string(": ") + sql);
        // -1 is returned when no row comes back. EXPECT_GT then fails on it just as on a zero
        // count.
        double value = -1;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_double(stmt, 0);
        // The statement is finalised on both the row and no-row paths. A prepare error throws
        // before it is reached, and in that case stmt is left without a statement to finalise.
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// Pairs a description, shown when a check fails, with the count query for one side of a filter.
struct Side
{
    const char* what;
    const char* count; // a count that must not be zero
};

// Each filter of the statements, one line per side.
const Side kSides[] = {
    {"product material", "select count(*) from lirva_mat.material where tipo_material = 'P'"},
    {"material that is no product",
     "select count(*) from lirva_mat.material where tipo_material <> 'P'"},
    {"direct application", "select count(*) from lirva_mat.material where aplicacao_direta = 1"},
    {"material without sales product",
     "select count(*) from lirva_mat.material m where not exists (select 1 from lirva_ven.produto p"
     " where p.codigo_material = m.codigo_material)"},
    {"stock in a listed warehouse",
     "select count(*) from lirva_mat.estoque where codigo_almoxarifado % 10 in (1, 2)"},
    {"stock in an unlisted warehouse",
     "select count(*) from lirva_mat.estoque where codigo_almoxarifado % 10 = 9"},
    {"kept but never counted", "select count(*) from lirva_mat.estoque e where not exists (select "
                               "1 from lirva_mat.saldo_estoque s"
                               " where s.codigo_almoxarifado = e.codigo_almoxarifado and "
                               "s.codigo_material = e.codigo_material)"},
    {"purchase in situation F", "select count(*) from lirva_mat.nota_entrada where situacao = 'F' "
                                "and sequencial_categoria_entrada = 1"},
    {"purchase of another situation",
     "select count(*) from lirva_mat.nota_entrada where situacao <> 'F'"},
    {"invoice title on account 57",
     "select count(*) from lirva_fin.custo_titulo_pagar where codigo_empenho = 57"},
    {"invoice title on another account",
     "select count(*) from lirva_fin.custo_titulo_pagar c join lirva_fin.titulo_pagar t using "
     "(sequencial_titulo_pagar)"
     " where t.sequencial_nota_entrada is not null and c.codigo_empenho <> 57"},
    {"loan account", "select count(*) from lirva_fin.custo_titulo_pagar where codigo_empenho in "
                     "(49,362,1021,1006,1008,1061,128,1067,1071,1073)"},
    {"sale title with invoice",
     "select count(*) from lirva_fin.relacionamento_titulo_receber r join lirva_fin.titulo_receber "
     "t using (sequencial_titulo_receber) where t.origem = 'F'"},
    {"sale title without invoice", "select count(*) from lirva_fin.titulo_receber t where origem = "
                                   "'F' and not exists (select 1 from"
                                   " lirva_fin.relacionamento_titulo_receber r where "
                                   "r.sequencial_titulo_receber = t.sequencial_titulo_receber)"},
    {"issued invoice", "select count(*) from lirva_mat.nota_saida where situacao = 'I' and "
                       "id_nota_fiscal is not null"},
    {"cancelled invoice", "select count(*) from lirva_mat.nota_saida where situacao <> 'I' and "
                          "id_nota_fiscal is not null"},
    {"invoice without items",
     "select count(*) from lirva_nfe.nota_fiscal n where not exists (select 1 from "
     "lirva_nfe.item_nota i where i.id_nota_fiscal = n.id_nota_fiscal)"},
    {"title of origin O", "select count(*) from lirva_fin.titulo_receber where origem = 'O'"},
    {"title of origin D tied to a return",
     "select count(*) from lirva_fin.titulo_receber t join lirva_fin.relacionamento_titulo_receber "
     "r using (sequencial_titulo_receber) join lirva_mat.nota_devolucao d using "
     "(sequencial_nota_saida) where t.origem = 'D'"},
    {"title of origin D alone",
     "select count(*) from lirva_fin.titulo_receber t where origem = 'D' and not exists (select 1 "
     "from lirva_fin.relacionamento_titulo_receber r where r.sequencial_titulo_receber = "
     "t.sequencial_titulo_receber)"},
    {"title of origin T received",
     "select count(*) from lirva_fin.recebimento_titulo r join lirva_fin.titulo_receber t using "
     "(sequencial_titulo_receber) where t.origem = 'T'"},
    {"title of an unknown customer",
     "select count(*) from lirva_fin.titulo_receber t where not exists (select 1 from "
     "lirva_fin.cliente c where c.codigo_cliente = t.codigo_cliente)"},
    {"title without account",
     "select count(*) from lirva_fin.titulo_receber where codigo_empenho is null"},
    {"movement credit",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.especie_movimento e using "
     "(codigo_especie_movimento) where e.tipo = 'C' and m.origem = 'M'"},
    {"movement debit",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.especie_movimento e using "
     "(codigo_especie_movimento) where e.tipo = 'D' and m.origem = 'M'"},
    {"movement neither",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.especie_movimento e using "
     "(codigo_especie_movimento) where e.tipo not in ('C', 'D')"},
    {"movement on its own account", "select count(*) from lirva_fin.movimento_bancario where "
                                    "codigo_empenho is not null and origem = 'M'"},
    {"movement on its history's account",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.historico_bancario h on "
     "h.codigo_historico_bancario = m.codigo_historico where m.codigo_empenho is null and "
     "h.codigo_empenho is not null and m.origem = 'M'"},
    {"transfer",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.historico_bancario h on "
     "h.codigo_historico_bancario = m.codigo_historico where h.transferencia = 1"},
    {"account 1074",
     "select count(*) from lirva_fin.movimento_bancario m join lirva_fin.historico_bancario h on "
     "h.codigo_historico_bancario = m.codigo_historico where coalesce(m.codigo_empenho, "
     "h.codigo_empenho) = 1074"},
    {"profit-and-loss current account", "select count(*) from lirva_fin.movimento_bancario where "
                                        "sequencial_conta_corrente in (66, 76)"},
    {"movement of origin P",
     "select count(*) from lirva_fin.movimento_bancario where origem = 'P'"},
    {"movement of origin R",
     "select count(*) from lirva_fin.movimento_bancario where origem = 'R'"},
    {"movement with a cost object",
     "select count(*) from lirva_fin.movimento_bancario where codigo_objeto_custo between 1 and 6"},
    {"movement with an unknown cost object",
     "select count(*) from lirva_fin.movimento_bancario where codigo_objeto_custo = 99"},
    {"cost entry without cost object", "select count(*) from lirva_fin.custo_titulo_pagar where "
                                       "codigo_objeto_custo is null and codigo_empenho <> 57"},
    {"payment of an advance title",
     "select count(*) from lirva_fin.pagamento_titulo p join lirva_fin.titulo_pagar t using "
     "(sequencial_titulo_pagar) where t.origem = 'A'"},
    {"advance compensated by an invoice",
     "select count(*) from lirva_fin.adiantamento_fornecedor a join lirva_mat.vencimentos_nota v "
     "using (sequencial_titulo_pagar)"},
    {"sales return", "select count(*) from lirva_ven.boletim_ocorrencia_dev"},
    {"sales return with two occurrences",
     "select count(*) from (select 1 from lirva_ven.boletim_ocorrencia_dev group by "
     "sequencial_nota_entrada, codigo_cliente having count(*) > 1)"},
    {"purchase return issued",
     "select count(*) from lirva_mat.nota_devolucao d join lirva_mat.nota_saida n using "
     "(sequencial_nota_saida) where n.situacao = 'I'"},
    {"purchase return cancelled",
     "select count(*) from lirva_mat.nota_devolucao d join lirva_mat.nota_saida n using "
     "(sequencial_nota_saida) where n.situacao <> 'I'"},
    {"purchase return without supplier",
     "select count(*) from lirva_mat.nota_devolucao d join lirva_mat.nota_saida n using "
     "(sequencial_nota_saida) where n.codigo_fornecedor is null"},
    {"receivable write-off counted",
     "select count(*) from lirva_fin.recebimento_fatura r join lirva_fin.tipo_baixa t using "
     "(codigo_tipo_baixa) where t.tipo not in ('V', 'CD')"},
    {"receivable conversion or compensation",
     "select count(*) from lirva_fin.recebimento_fatura r join lirva_fin.tipo_baixa t using "
     "(codigo_tipo_baixa) where t.tipo in ('V', 'CD')"},
    {"payable write-off counted",
     "select count(*) from lirva_fin.pagamento_fatura p join lirva_fin.tipo_baixa t using "
     "(codigo_tipo_baixa) where t.tipo not in ('V', 'CD')"},
    {"payable conversion or compensation",
     "select count(*) from lirva_fin.pagamento_fatura p join lirva_fin.tipo_baixa t using "
     "(codigo_tipo_baixa) where t.tipo in ('V', 'CD')"},
    {"write-off abating a return", "select count(*) from lirva_mat.nota_devolucao_abatimento"},
    {"abatement instruction",
     "select count(*) from lirva_fin.instrucao_titulo where codigo_instrucao_cobranca = 10"},
    {"instruction 12",
     "select count(*) from lirva_fin.instrucao_titulo where codigo_instrucao_cobranca = 12"},
    {"instruction 36",
     "select count(*) from lirva_fin.instrucao_titulo where codigo_instrucao_cobranca = 36"},
    {"instruction changing another field",
     "select count(*) from lirva_fin.instrucao_titulo where codigo_instrucao_cobranca in (11, 20)"},
    {"receipt with discount",
     "select count(*) from lirva_fin.recebimento_titulo where desconto1 + desconto2 > 0"},
    {"receipt with surcharge",
     "select count(*) from lirva_fin.recebimento_titulo where acrescimo1 + acrescimo2 > 0"},
    {"receipt through a credit", "select count(*) from lirva_fin.credito_identificado"},
    {"undefined credit", "select count(*) from lirva_fin.credito_indefinido where tipo = 'I'"},
    {"customer advance", "select count(*) from lirva_fin.credito_indefinido where tipo = 'A'"},
    {"credit of another type",
     "select count(*) from lirva_fin.credito_indefinido where tipo not in ('A', 'I')"},
    {"credit differing from its movement",
     "select count(*) from lirva_fin.credito_indefinido c join lirva_fin.movimento_bancario m "
     "using (sequencial_movimento_bancario) where m.valor <> c.valor"},
    {"supplier payment with discount",
     "select count(*) from lirva_fin.pagamento_titulo where desconto1 + desconto2 > 0"},
    {"supplier payment with surcharge",
     "select count(*) from lirva_fin.pagamento_titulo where acrescimo1 + acrescimo2 > 0"},
    {"supplier abatement",
     "select count(*) from lirva_fin.historico_ocorrencia where id_ocorrencia_pagar = 5"},
    {"other supplier occurrence",
     "select count(*) from lirva_fin.historico_ocorrencia where id_ocorrencia_pagar <> 5"},
};

} // namespace

// One database is created and filled at the "small" scale for the whole suite. Its folder and fill
// summary are kept in static members that every test reads.
class DemoDataTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        suite::registerEmbeddedServer();
        // The directory is heap-allocated so it lasts for the whole suite. Deleting it in
        // TearDownTestSuite removes the folder.
        s_dir = new QTemporaryDir();
        s_folder = s_dir->path().toStdString() + "/demo";
        suite::createDatabase(s_folder, "TESTE", "teste-dre");
        // The summary of this fill is the baseline that the repeat test compares against.
        s_summary = suite::fillDemo(s_folder, "small");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QTemporaryDir* s_dir;
    static std::string s_folder;
    static suite::DemoSummary s_summary;
};

QTemporaryDir* DemoDataTest::s_dir = nullptr;
std::string DemoDataTest::s_folder;
suite::DemoSummary DemoDataTest::s_summary;

// Each count query must find at least one row. The summary must report two companies and more than
// 1000 movement rows.
TEST_F(DemoDataTest, EveryFilterHasRowsOnBothSides)
{
    NativeDb db(s_folder);
    for (const Side& side : kSides)
        EXPECT_GT(db.number(side.count), 0) << side.what;
    EXPECT_EQ(s_summary.companies, 2);
    EXPECT_GT(s_summary.movementRows, 1000);
}

// A second database filled at the same scale must match the first in row counts and in the sums
// below.
TEST_F(DemoDataTest, SameScaleGivesTheSameData)
{
    QTemporaryDir other;
    const std::string folder = other.path().toStdString() + "/again";
    suite::createDatabase(folder, "TESTE", "teste-dre");
    const suite::DemoSummary again = suite::fillDemo(folder, "small");
    EXPECT_EQ(again.rows, s_summary.rows);
    // The weighted sums, such as valor times the row's sequence number, differ when the same
    // values land on different rows, even if plain totals match. SQLite's total() gives 0.0 for an
    // empty table rather than null.
    const char* const checks[] = {
        "select total(valor) from lirva_fin.titulo_receber",
        "select total(valor * sequencial_movimento_bancario) from lirva_fin.movimento_bancario",
        "select total(quantidade * codigo_material) from lirva_mat.saldo_estoque",
        "select total(length(complemento)) from lirva_fin.instrucao_titulo",
    };
    for (const char* sql : checks)
        EXPECT_EQ(NativeDb(folder).number(sql), NativeDb(s_folder).number(sql)) << sql;
}

// Connects as the demo user, sets the role, and runs the Q_Empresa statement. Only companies 1 and
// 2 may come back.
TEST_F(DemoDataTest, DemoUserSeesEveryCompanyButTheRestrictedOne)
{
    db::Database demo("Demo_Data");
    demo.setParams(
        suite::connectionParams(s_folder, suite::demoUserName(), suite::demoPasswordSetting()));
    demo.open();
    {
        db::Query role("Demo_Data");
        // The role is set before the statement runs, with the password the owner's database folder
        // holds.
        role.setSqlText(db::setRoleStatement("LIRVA_USER", suite::rolePasswordSetting(s_folder)));
        role.execSql();
    }
    // Q_Empresa is opened with no parameters on the "Demo_Data" connection, and its CODIGO_EMPRESA
    // values are collected in the order they come back.
    auto empresas = test::openStatement("Q_Empresa", {}, "Demo_Data");
    std::vector<long long> codes;
    for (empresas->first(); !empresas->eof(); empresas->next())
        codes.push_back(empresas->fieldByName("CODIGO_EMPRESA").asInteger());
    EXPECT_EQ(codes, (std::vector<long long>{1, 2})); // company 3 is kept from the demo user
}

// Filling the suite's already-filled database fails, and so does a scale name that fillDemo does
// not know.
TEST_F(DemoDataTest, RefusesAFilledDatabaseAndAnUnknownScale)
{
    EXPECT_THROW(suite::fillDemo(s_folder, "small"), db::DatabaseError);
    EXPECT_THROW(suite::fillDemo(s_folder, "gigantic"), db::DatabaseError);
}
