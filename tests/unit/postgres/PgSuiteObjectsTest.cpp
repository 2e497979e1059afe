// The suite's server objects on PostgreSQL (suite/postgresql), used as the
// plug-in uses them: a user's login checked by the server, the role enabled
// with its password, the national settings, the current company, the
// permission, selection lists private to each session, the error messages
// and the posting-inconsistency package.

#include "TestCluster.h"

#include "../db/DateTableSql.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/db/odbc/ScramKeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lirva::db;
using lirva::test::TestCluster;

namespace {

constexpr const char* kRolePassword = "PAPELDETESTE000000000000000PW"; // fixture value
constexpr const char* kUserPassword = "senha-da-ana";                  // fixture value

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

odbc::OdbcConnection& odbcOf(Database& db)
{
    return dynamic_cast<odbc::OdbcConnection&>(db.connection());
}

class PgSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EngineSession::instance().registerDriver(std::make_shared<odbc::OdbcDriver>(catalog()));
    }

    static std::vector<oracle::ServerObject> catalog()
    {
        using oracle::ObjectKind;
        return {{"lirva.pkg_lirva.get_empresa", ObjectKind::ScalarFunction, {}},
                {"lirva.pkg_lirva.set_empresa", ObjectKind::Procedure, {}},
                {"lirva.set_nls_parameters", ObjectKind::Procedure, {}},
                {"lirva.permissao_empresa", ObjectKind::ScalarFunction, {}},
                {"lirva.pkg_erro.mensagem_erro", ObjectKind::ScalarFunction, {}},
                {"lirva_fis.pkg_inconsistencia_contabil.registra_inconsistencia",
                 ObjectKind::Procedure,
                 {}},
                {"lirva_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
                 ObjectKind::Procedure,
                 {}},
                {"lirva_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
                 ObjectKind::Procedure,
                 {}}};
    }

    void SetUp() override
    {
        const TestCluster& cluster = TestCluster::instance();
        database = "lirva_suite_" + std::to_string(::getpid());
        user = "ana_" + std::to_string(::getpid());
        Database server("pg_server");
        server.setParams(cluster.adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("CREATE DATABASE " + database);
        odbcOf(server).exec("ALTER DATABASE " + database +
                            " SET search_path = lirva_ora, pg_catalog, public");
        odbcOf(server).exec("DROP ROLE IF EXISTS " + user);
        odbcOf(server).exec("CREATE ROLE " + user + " LOGIN PASSWORD '" + kUserPassword + "'");
        server.close();

        Database setup("pg_setup");
        setup.setParams(params(cluster.user, cluster.password));
        const std::filesystem::path suite = std::filesystem::path(LIRVA_SOURCE_DIR) / "suite";
        odbcOf(setup).execScript(readFile(suite / "postgresql" / "oracle_functions.sql"));
        odbcOf(setup).execScript(readFile(suite / "postgresql" / "server_objects.sql"));
        odbcOf(setup).execScript(readFile(suite / "postgresql" / "role_gate.sql"));
        odbcOf(setup).exec("SELECT lirva.define_senha_papel('LIRVA_USER', '" +
                           odbc::scramVerifier(kRolePassword, odbc::kRoleIterations) + "')");
        odbcOf(setup).exec("GRANT lirva_user TO " + user);
        odbcOf(setup).exec("INSERT INTO lirva_fis.empresa VALUES (1, 'Matriz', NULL), "
                           "(2, 'Filial', NULL), (3, 'Outra', NULL)");
        odbcOf(setup).exec("INSERT INTO lirva.usuario_empresa VALUES (upper('" + user +
                           "'), 1), (upper('" + user + "'), 2)");
        setup.close();
    }

    void TearDown() override
    {
        for (Database* db : {&session, &other})
            db->close();
        Database server("pg_server");
        server.setParams(TestCluster::instance().adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("DROP ROLE IF EXISTS " + user);
        server.close();
    }

    ParamList params(const std::string& login, const std::string& password) const
    {
        const TestCluster& cluster = TestCluster::instance();
        return {{"SERVER NAME", "odbc:Driver={PostgreSQL Unicode};Server=" + cluster.host +
                                    ";Port=" + cluster.port + ";Database=" + database + ";"},
                {"DIALECT", "postgresql"},
                {"USER NAME", login},
                {"PASSWORD", password}};
    }

    // The session set-up the data module runs after opening by itself.
    void logIn(Database& db)
    {
        db.setParams(params(user, kUserPassword));
        run(db, std::string("SET ROLE LIRVA_USER IDENTIFIED BY ") + kRolePassword);
        run(db, "BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    }

    static void run(Database& db, const std::string& sql)
    {
        Query q(db.name());
        q.setSqlText(sql);
        q.execSql();
    }

    static std::string one(Database& db, const std::string& sql)
    {
        Query q(db.name());
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    }

    std::string database;
    std::string user;
    Database session{"Data_Base"};
    Database other{"pg_other"};
};

TEST_F(PgSuite, TheServerChecksTheLoginAndTheRolesPassword)
{
    session.setParams(params(user, "errada"));
    EXPECT_THROW(session.open(), DatabaseError);

    session.setParams(params(user, kUserPassword));
    // Without the role's password the user reads none of the suite's data.
    EXPECT_EQ(one(session, "select count(*) from lirva_fis.empresa"), "0");
    try {
        run(session, "SET ROLE LIRVA_USER IDENTIFIED BY ERRADA");
        FAIL() << "a wrong role password was taken";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01979"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("ERRADA"), std::string::npos) << e.what();
    }
    run(session, std::string("SET ROLE LIRVA_USER IDENTIFIED BY ") + kRolePassword);
    EXPECT_EQ(one(session, "select razao_social from lirva_fis.empresa where codigo_empresa = 1"),
              "Matriz");
    // The role reads; it does not change the companies.
    EXPECT_THROW(run(session, "delete lirva_fis.empresa"), DatabaseError);
}

TEST_F(PgSuite, SessionSettingsCompanyAndPermission)
{
    logIn(session);
    EXPECT_EQ(one(session, "select to_char(1234.5, '9G990D00') || '|' || "
                           "to_char(to_date('05/03/2024'), 'YYYY-MM-DD') from dual"),
              " 1.234,50|2024-03-05");
    run(session, "BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(7); END;");
    EXPECT_EQ(one(session, "select lirva.pkg_lirva.get_empresa from dual"), "7");
    EXPECT_EQ(one(session, "select count(*) from lirva_fis.empresa "
                           "where lirva.permissao_empresa(codigo_empresa) = 1"),
              "2");
    EXPECT_EQ(one(session, "select user from dual"), [&] {
        std::string u = user;
        for (char& c : u)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }());

    // Settings belong to the session: another one has its own.
    logIn(other);
    EXPECT_EQ(one(other, "select nvl(to_char(lirva.pkg_lirva.get_empresa), 'nenhuma') from dual"),
              "nenhuma");
}

// The reader of date formats on PostgreSQL (lirva_ora.to_date and, for a
// text written into a DATE column, lirva_ora.nls_to_date) with the table the
// client's reader and the embedded server run (DateTableSql.h), under the
// session's format DD/MM/YYYY.
TEST_F(PgSuite, DatesReadAsTheClientAndTheEmbeddedServerReadThem)
{
    logIn(session);
    lirva::test::runDateTableThroughSql("Data_Base");
}

TEST_F(PgSuite, ARollbackUndoesTheDataButNotTheSessionsSettings)
{
    session.setParams(params(user, kUserPassword));
    run(session, std::string("SET ROLE LIRVA_USER IDENTIFIED BY ") + kRolePassword);
    // The settings are made inside an open transaction, which then rolls back.
    run(session, "insert into lirva.clausula_in (chave, numero) values (5, 1)");
    run(session, "BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    run(session, "BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(2); END;");
    session.connection().rollback();

    EXPECT_EQ(one(session, "select count(*) from lirva.clausula_in where chave = 5"), "0");
    EXPECT_EQ(one(session, "select lirva.pkg_lirva.get_empresa from dual"), "2");
    EXPECT_EQ(one(session, "select to_char(1234.5, '9G990D00') || '|' || "
                           "to_char(to_date('05/03/2024'), 'YYYY-MM-DD') from dual"),
              " 1.234,50|2024-03-05");
    EXPECT_EQ(one(session, "select razao_social from lirva_fis.empresa where codigo_empresa = 2"),
              "Filial");
    // A rollback with nothing open changes nothing either.
    session.connection().rollback();
    EXPECT_EQ(one(session, "select lirva.pkg_lirva.get_empresa from dual"), "2");
}

TEST_F(PgSuite, SelectionListsArePrivateToEachSessionAndTakeNoLock)
{
    logIn(session);
    logIn(other);
    // A window holds its session open with its list written and uncommitted.
    run(session, "delete lirva.clausula_in where chave = 1");
    for (int code : {1, 2}) {
        Query ins("Data_Base");
        ins.setSqlText("insert into lirva.clausula_in (chave, numero) values (1, :codigo)");
        ins.setParamInteger("codigo", code);
        ins.execSql();
    }
    // Another session writes and reads its own list meanwhile, without waiting.
    run(other, "delete lirva.clausula_in where chave = 1");
    run(other, "insert into lirva.clausula_in (chave, numero) values (1, 3)");
    const std::string statement = "select count(*) from lirva_fis.empresa where codigo_empresa in "
                                  "(select numero from lirva.clausula_in where chave = 1)";
    EXPECT_EQ(one(other, statement), "1");
    EXPECT_EQ(one(session, statement), "2");
}

// The server never analyzes a temporary table by itself; without statistics
// the planner takes a selection list for empty and joins the report's
// largest tables in nested loops. The driver refreshes them before the first
// query after a change, as the session's role (which owns the lists).
TEST_F(PgSuite, TheNextQueryAfterAChangeRefreshesASelectionListsStatistics)
{
    logIn(session);
    auto plannedRows = [&] {
        auto t = std::make_shared<oracle::Translation>();
        t->kind = oracle::Translation::Kind::Query;
        t->statements = {"SELECT reltuples FROM pg_catalog.pg_class "
                         "WHERE oid = 'pg_temp.clausula_in'::regclass"};
        odbc::OdbcStatement q(odbcOf(session), t);
        q.execute();
        EXPECT_TRUE(q.next());
        return q.value(0).toDouble();
    };
    for (int code : {1, 2, 3}) {
        Query ins("Data_Base");
        ins.setSqlText("insert into lirva.clausula_in (chave, numero) values (1, :codigo)");
        ins.setParamInteger("codigo", code);
        ins.execSql();
    }
    EXPECT_EQ(one(session, "select count(*) from lirva.clausula_in"), "3");
    EXPECT_EQ(plannedRows(), 3.0);
    // Also inside the transaction the changes opened, and after a rollback.
    run(session, "delete lirva.clausula_in where numero = 3");
    EXPECT_EQ(plannedRows(), 2.0);
    run(session, "rollback");
    EXPECT_EQ(one(session, "select count(*) from lirva.clausula_in"), "0");
    run(session, "insert into lirva.clausula_in (chave, numero) values (2, 11)");
    EXPECT_EQ(plannedRows(), 1.0);
}

TEST_F(PgSuite, ErrorMessagesAndPostingInconsistencies)
{
    logIn(session);
    struct Case
    {
        const char* raw;
        const char* message;
    };
    const Case cases[] = {
        {"ORA-01476: divisor is equal to zero",
         "Divisão por zero: verifique os valores informados."},
        // An application error's own text, from its code to the end of its line.
        {"ORA-20100: CTB_ONLINE - lote 7\nORA-06512: at line 1", "CTB_ONLINE - lote 7"},
        {"Texto escrito para o usuário", "Texto escrito para o usuário"},
        // A shard that does not answer is named; another server is not.
        {"ORA-12541: TNS:no listener (could not connect to server \"lirva_shard_2\"\nDETAIL: "
         "connection to server at \"10.0.0.7\", port 5432 failed: Connection refused)",
         "O servidor do banco de dados não responde. Verifique se ele está no ar ou avise o "
         "administrador do sistema. Servidor: lirva_shard_2."},
        {"ORA-12541: TNS:no listener (connection to server at \"10.0.0.7\", port 5432 failed)",
         "O servidor do banco de dados não responde. Verifique se ele está no ar ou avise o "
         "administrador do sistema."},
    };
    for (const Case& c : cases) {
        Query q("Data_Base");
        q.setSqlText("select lirva.pkg_erro.mensagem_erro(:1) from dual");
        q.setParamString("1", c.raw);
        q.open();
        EXPECT_EQ(q.field(0).asString(), c.message) << c.raw;
    }

    Query reg("Data_Base");
    reg.setSqlText("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                   ":empresa, :data, 1, 'NF', '123', :erro); END;");
    reg.setParamInteger("empresa", 1);
    reg.setParamString("data", "05/03/2024");
    reg.setParamString("erro", std::string(300, 'x'));
    reg.execSql();
    run(session, "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(one(session, "select to_char(data, 'DD/MM/YYYY') || ' ' || length(descricao_erro) "
                           "from lirva_fis.inconsistencia_contabilizacao"),
              "05/03/2024 300");

    // The written inconsistencies are the session's own, as on the embedded
    // server: another session neither sees nor deletes them, and what it
    // writes there itself (also directly) stays its own.
    logIn(other);
    EXPECT_EQ(one(other, "select count(*) from lirva_fis.inconsistencia_contabilizacao"), "0");
    run(other, "insert into lirva_fis.inconsistencia_contabilizacao (codigo_empresa, chave) "
               "values (2, 9)");
    run(other, "delete lirva_fis.inconsistencia_contabilizacao where codigo_empresa = 1");
    run(other, "commit");
    EXPECT_EQ(one(other, "select count(*) from lirva_fis.inconsistencia_contabilizacao"), "1");
    EXPECT_EQ(one(session, "select count(*) from lirva_fis.inconsistencia_contabilizacao "
                           "where codigo_empresa = 1"),
              "1");
    run(session, "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
                 "DELETE LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
    EXPECT_EQ(one(session, "select count(*) from lirva_fis.inconsistencia_contabilizacao"), "0");
    EXPECT_EQ(one(other, "select count(*) from lirva_fis.inconsistencia_contabilizacao"), "1");
}

} // namespace
