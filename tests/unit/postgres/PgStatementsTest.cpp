// The income statement's statements on both servers: the hand-made fixture
// (tests/fixtures/demonstrativo_resultado.sql) loaded into an embedded
// database and into a PostgreSQL database carrying the suite
// (suite/postgresql), and the window's chain run on each as the window runs
// it. Every row and figure must be the same on both, to the cent and beyond.

#include "StatementRun.h"
#include "TestCluster.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "suite/EmbeddedServer.h"
#include "suite/postgresql/PostgresSuite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace lirva;
using lirva::test::TestCluster;

namespace {

constexpr const char* kUser = "TESTE";
constexpr const char* kPassword = "teste-dre-pg"; // fixture value

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

db::odbc::OdbcConnection& odbcOf(db::Database& db)
{
    return dynamic_cast<db::odbc::OdbcConnection&>(db.connection());
}

// Every cell of two queries, row by row: the same names, nulls, texts, and
// numbers equal but for the last bits of a double.
void expectSameRows(db::Query& embedded, db::Query& postgres, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(postgres.fieldCount(), embedded.fieldCount());
    for (int c = 0; c < embedded.fieldCount(); ++c)
        EXPECT_EQ(postgres.field(c).fieldName(), embedded.field(c).fieldName());
    ASSERT_EQ(postgres.recordCount(), embedded.recordCount());
    ASSERT_GT(embedded.recordCount(), 0) << "a comparison of nothing proves nothing";
    for (int r = 0; r < embedded.recordCount(); ++r)
        for (int c = 0; c < embedded.fieldCount(); ++c) {
            const db::Variant& e = embedded.valueAt(r, c);
            const db::Variant& p = postgres.valueAt(r, c);
            SCOPED_TRACE("row " + std::to_string(r + 1) + ", " + embedded.field(c).fieldName());
            ASSERT_EQ(p.isEmptyOrNull(), e.isEmptyOrNull());
            if (e.isEmptyOrNull())
                continue;
            if (e.isText()) {
                EXPECT_EQ(p.isText() ? p.text() : std::string("(a number)"), e.text());
            } else {
                const double want = e.toDouble();
                EXPECT_NEAR(p.toDouble(), want, 1e-9 * std::max(1.0, std::fabs(want)));
            }
        }
}

// One statement on both servers: the same rows and the same field types.
void expectSameOnBothServers(const char* sql)
{
    db::Query e("Data_Base"), p("pg_dre");
    for (db::Query* q : {&e, &p}) {
        q->setSqlText(sql);
        q->open();
    }
    expectSameRows(e, p, sql);
    for (int c = 0; c < e.fieldCount(); ++c)
        EXPECT_EQ(p.field(c).dataType(), e.field(c).dataType())
            << sql << ": " << e.field(c).fieldName();
}

class PgStatements : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One role password for both servers (a fixture value).
        setenv("LIRVA_ROLE_PASSWORD", "PAPELDOSTESTES0000000000000PW", 1);
        suite::postgres::registerServerDriver();
    }

    void SetUp() override
    {
        const TestCluster& cluster = TestCluster::instance();
        database = "lirva_dre_" + std::to_string(::getpid());
        db::Database server("pg_server");
        server.setParams(cluster.adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("CREATE DATABASE " + database);
        odbcOf(server).exec(
            "DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'teste') THEN "
            "EXECUTE 'DROP OWNED BY teste'; DROP ROLE teste; END IF; END $$");
        server.close();

        db::Database admin("pg_admin");
        admin.setParams(params(cluster.user, cluster.password));
        suite::postgres::createSuite(odbcOf(admin), suite::postgres::rolePasswordSetting());
        suite::postgres::createUser(odbcOf(admin), kUser, kPassword);
        const std::filesystem::path source(LIRVA_SOURCE_DIR);
        odbcOf(admin).execScript(readFile(source / "tests/unit/postgres/fixture_support.sql"));
        odbcOf(admin).execScript(readFile(source / "tests/fixtures/demonstrativo_resultado.sql"));
        admin.close();

        // As the data module sets up its own connection.
        pg.setParams(params(kUser, kPassword));
        for (const std::string& sql :
             {"SET ROLE LIRVA_USER IDENTIFIED BY " + suite::postgres::rolePasswordSetting(),
              std::string("BEGIN LIRVA.SET_NLS_PARAMETERS; END;")}) {
            db::Query q("pg_dre");
            q.setSqlText(sql);
            q.execSql();
        }
    }

    void TearDown() override
    {
        pg.close();
        db::Database server("pg_server");
        server.setParams(TestCluster::instance().adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("DROP ROLE IF EXISTS teste");
        server.close();
    }

    db::ParamList params(const std::string& user, const std::string& password) const
    {
        const TestCluster& cluster = TestCluster::instance();
        return {{"SERVER NAME", "odbc:Driver={PostgreSQL Unicode};Server=" + cluster.host +
                                    ";Port=" + cluster.port + ";Database=" + database + ";"},
                {"DIALECT", "postgresql"},
                {"USER NAME", user},
                {"PASSWORD", password}};
    }

    std::string database;
    test::StatementDatabase embedded; // "Data_Base"
    db::Database pg{"pg_dre"};
};

TEST_F(PgStatements, TheWindowsChainGivesTheSameFiguresOnBothServers)
{
    struct Run
    {
        const char* what;
        int fromMonth, toMonth;
        bool objetoCusto;
        std::vector<double> companies;
    };
    const Run runs[] = {
        {"March, both companies", 3, 3, false, {1, 2}},
        {"March by cost object", 3, 3, true, {1, 2}},
        {"the first quarter, company 1", 1, 3, true, {1}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        for (const char* database : {"Data_Base", "pg_dre"}) {
            embedded.fillCompanies(run.companies, database);
            embedded.fillWarehouses(database);
        }
        const db::DateTime from = test::date(2024, run.fromMonth, 1);
        const db::DateTime to = test::date(2024, run.toMonth + 1, 1) - 1;
        test::Chain e = test::runChain(from, to, run.objetoCusto, "Data_Base");
        test::Chain p = test::runChain(from, to, run.objetoCusto, "pg_dre");
        expectSameRows(*e.relatorio, *p.relatorio, "Qr_Relatorio");
        expectSameRows(*e.despesa, *p.despesa, "Qr_DespesaContabil");
        expectSameRows(*e.lucroBruto, *p.lucroBruto, "Qr_LucroBrutoAtualizado");
        expectSameRows(*e.lucroLiquido, *p.lucroLiquido, "Qr_LucroLiquido");
    }
    auto ee = test::openStatement("Q_Empresa", {}, "Data_Base");
    auto pe = test::openStatement("Q_Empresa", {}, "pg_dre");
    expectSameRows(*ee, *pe, "Q_Empresa");
}

// Oracle's numbers are one type: whatever a statement computes reads as a
// float on the embedded server, and a text in arithmetic is read as a number
// under the session's settings. PostgreSQL has integers of its own (count,
// a literal, a product of integer keys) and no text arithmetic; SQLite reads
// a text by its leading digits.
TEST_F(PgStatements, ComputedNumbersReadAlikeOnBothServers)
{
    const char* const statements[] = {
        "select count(*) n, count(*) * 2 dobro, max(codigo_material) maior from lirva_mat.material",
        "select m.codigo_material * a.codigo_almoxarifado produto, 1 um, "
        "case when m.codigo_material > 1 then 1 else 0 end caso "
        "from lirva_mat.material m, lirva_mat.almoxarifado a "
        "order by m.codigo_material, a.codigo_almoxarifado",
        "select h.complemento * 2 dobro, h.complemento + h.id_historico_ocorrencia soma, "
        "100 / h.complemento razao, h.complemento / 2 metade "
        "from lirva_fin.historico_ocorrencia h order by h.id_historico_ocorrencia",
        "select x.* from (select count(*) n from lirva_mat.material) x",
    };
    for (const char* sql : statements)
        expectSameOnBothServers(sql);
    // A decimal comma, the session's setting, on both servers.
    for (const char* database : {"Data_Base", "pg_dre"}) {
        SCOPED_TRACE(database);
        db::Query q(database);
        q.setSqlText("select h.complemento * 2, 1 - h.complemento, h.complemento / 2 "
                     "from lirva_fin.historico_ocorrencia h where h.complemento = '0,10'");
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 0.2);
        EXPECT_DOUBLE_EQ(q.field(1).asFloat(), 0.9);
        EXPECT_DOUBLE_EQ(q.field(2).asFloat(), 0.05);
    }
}

// On PostgreSQL a look-up function inside an aggregate's argument is joined
// as its one-row table form; elsewhere it stays a call. Both must give the
// function's own figures, nulls included.
TEST_F(PgStatements, LookUpsInsideAggregatesGiveTheFunctionsFigures)
{
    const char* const statements[] = {
        // Grouped, the same sum in the select list and in HAVING.
        "select i.sequencial_nota_entrada, sum(lirva_mat.pkg_conta_corrente_estoque."
        "quantidade_convertida(i.codigo_material, i.quantidade, i.unidade_entrada)) q "
        "from lirva_mat.item_entrada i group by i.sequencial_nota_entrada "
        "having sum(lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida("
        "i.codigo_material, i.quantidade, i.unidade_entrada)) > 0 order by 1",
        // Null arguments from an outer join.
        "select sum(lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida("
        "m.codigo_material, u.fator, u.unidade)) q, count(*) n "
        "from lirva_mat.material m, lirva_mat.unidade_conversao u "
        "where u.codigo_material(+) = m.codigo_material",
        // Outside an aggregate in a grouped block, and under a window.
        "select i.codigo_material, i.unidade_entrada, lirva_mat.pkg_conta_corrente_estoque."
        "quantidade_convertida(i.codigo_material, 2, i.unidade_entrada) dois, count(*) n "
        "from lirva_mat.item_entrada i group by i.codigo_material, i.unidade_entrada "
        "order by 1, 2",
        "select i.sequencial_item_entrada, sum(lirva_mat.pkg_conta_corrente_estoque."
        "quantidade_convertida(i.codigo_material, i.quantidade, i.unidade_entrada)) over () t "
        "from lirva_mat.item_entrada i order by 1",
        // In a correlated sub-query.
        "select m.codigo_material, (select sum(lirva_mat.pkg_conta_corrente_estoque."
        "quantidade_convertida(i.codigo_material, i.quantidade, i.unidade_entrada)) "
        "from lirva_mat.item_entrada i where i.codigo_material = m.codigo_material) q "
        "from lirva_mat.material m order by 1",
    };
    for (const char* sql : statements)
        expectSameOnBothServers(sql);
}

// A cancel from another thread stops the statement running on the server
// (sqlite3_interrupt, PostgreSQL's cancel request) with Oracle's ORA-01013;
// a cancelled change leaves nothing of itself in the session's tables, what
// the session wrote before stays, and the same connection runs the next
// statement. Outside cancellable work a cancel reaches nothing.
TEST_F(PgStatements, ACancelledStatementStopsAndTheConnectionGoesOn)
{
    // Eleven copies of a table of about ten rows: some 10^11 rows to count,
    // hours of work that only a cancel ends.
    std::string product = "from lirva_fis.conta_contabil c0";
    for (int i = 1; i < 11; ++i)
        product += ", lirva_fis.conta_contabil c" + std::to_string(i);
    const struct
    {
        const char* what;
        std::string sql;
        bool rows;
    } statements[] = {
        {"a query", "select count(*) n " + product, true},
        {"a change of a session table",
         "insert into lirva.clausula_in (chave, numero) select 9, 1 " + product, false},
    };
    for (const char* name : {"Data_Base", "pg_dre"}) {
        SCOPED_TRACE(name);
        db::Database& database = *db::Database::find(name);
        embedded.fillCompanies({1, 2}, name);
        EXPECT_FALSE(database.cancel()) << "no cancellable work is under way";
        for (const auto& statement : statements) {
            SCOPED_TRACE(statement.what);
            db::Query q(name);
            q.setSqlText(statement.sql);
            std::string error;
            {
                db::CancellableWork work(database.connection());
                std::atomic<bool> done{false};
                // Repeated until the statement returns: the first request may
                // reach the server before the statement does.
                std::thread canceller([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    while (!done) {
                        database.cancel();
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    }
                });
                try {
                    if (statement.rows)
                        q.open();
                    else
                        q.execSql();
                } catch (const db::DatabaseError& e) {
                    error = e.what();
                }
                done = true;
                canceller.join();
            }
            EXPECT_EQ(error.rfind("ORA-01013: user requested cancel of current operation", 0), 0u)
                << error;
            db::Query count(name);
            count.setSqlText("select chave, count(*) n from lirva.clausula_in "
                             "group by chave order by chave");
            count.open();
            ASSERT_EQ(count.recordCount(), 1) << "the cancelled change left rows";
            EXPECT_EQ(count.fieldByName("CHAVE").asInteger(), 1);
            EXPECT_EQ(count.fieldByName("N").asInteger(), 2);
        }
    }
}

} // namespace
