// lirva-sql on a PostgreSQL server, as an administrator runs it: --create
// puts the suite into an existing database, statements run in the Oracle
// dialect, and the login never travels in the server's address.

#include "RunProgram.h"
#include "TestCluster.h"
#include "TestFiles.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using lirva::test::TestCluster;
using namespace lirva::db;

namespace {

using ToolRun = lirva::test::TextRun;

using lirva::test::readFile;

// Runs the built lirva-sql as a real process. The password goes only into LIRVA_PASSWORD, never
// onto the command line. Errors are kept apart from the output, so tests can compare out exactly
// and search err for messages.
ToolRun lirvaSql(const std::vector<std::string>& args, const std::string& password)
{
    lirva::test::ProgramOptions options;
    options.env = {{QStringLiteral("LIRVA_PASSWORD"), QString::fromStdString(password)}};
    options.mergeErrors = false;
    return lirva::test::runTextProgram(lirva::test::builtProgram(QStringLiteral("lirva-sql")), args,
                                       options);
}

// The server Database is expected to use the ODBC driver registered in SetUpTestSuite. A
// dynamic_cast to a reference throws std::bad_cast on any other connection type, which fails the
// test.
odbc::OdbcConnection& odbcOf(Database& db)
{
    return dynamic_cast<odbc::OdbcConnection&>(db.connection());
}

class PgTools : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The suite's role password, as every desktop sets it (a fixture value).
        setenv("LIRVA_ROLE_PASSWORD", "PAPELDOSTESTES0000000000000PW", 1);
        // The driver is registered once for the whole suite, before any SetUp opens the server
        // connection through it.
        EngineSession::instance().registerDriver(std::make_shared<odbc::OdbcDriver>());
    }
    void SetUp() override
    {
        // The process id keeps this database apart from those of other test processes on the same
        // cluster. Dropping it first removes one left behind by an earlier run with the same id
        // that died before TearDown.
        database = "lirva_tool_" + std::to_string(::getpid());
        server.setParams(TestCluster::instance().adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("CREATE DATABASE " + database);
    }
    void TearDown() override
    {
        // The drop runs through the server connection, so it has to come before close().
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        server.close();
    }
    std::string address() const
    {
        const TestCluster& c = TestCluster::instance();
        // Only host, port and database go into the address. The login goes by --user and
        // LIRVA_PASSWORD, which the refusal test below requires.
        return "postgresql://" + c.host + ":" + c.port + "/" + database;
    }
    std::string database;
    Database server{"pg_server"};
};

TEST_F(PgTools, CreateMakesTheSuiteAndStatementsRunInTheOracleDialect)
{
    const TestCluster& c = TestCluster::instance();
    // --create installs the suite into the freshly created empty database before -c runs the
    // insert. Standard error must report that the suite was created.
    const ToolRun created = lirvaSql(
        {"--server", address(), "--user", c.user, "--create", "-c",
         "insert into lirva_fis.empresa (codigo_empresa, razao_social) values (7, 'Sétima')"},
        c.password);
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_NE(created.err.find("created the suite"), std::string::npos) << created.err;

    // A second process, without --create, reads back the committed row using Oracle forms: nvl,
    // decode, and upper-case CSV headers with CRLF line ends. The administrator must see
    // permission 1 on company 7, and decode must match null with null.
    const ToolRun read =
        lirvaSql({"--server", address(), "--user", c.user, "--csv", "-c",
                  "select razao_social, nvl(lirva.permissao_empresa(codigo_empresa), 0) p, "
                  "decode(null, null, 'nulo') d from lirva_fis.empresa"},
                 c.password);
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "RAZAO_SOCIAL,P,D\r\nSétima,1,nulo\r\n");
}

TEST_F(PgTools, ALoginInTheAddressIsRefusedAndNeverShown)
{
    const TestCluster& c = TestCluster::instance();
    // Adding the pid makes the secret a string that appears nowhere else, so finding it in err can
    // only mean it was echoed.
    const std::string secret = "segredo" + std::to_string(::getpid());
    // A user:password pair inside the address makes the tool exit with status 1, point to
    // LIRVA_PASSWORD, and leave the password out of its messages.
    const ToolRun run = lirvaSql(
        {"--server",
         "postgresql://" + c.user + ":" + secret + "@" + c.host + ":" + c.port + "/" + database,
         "--user", c.user, "-c", "select 1 from dual"},
        c.password);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("LIRVA_PASSWORD"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;

    // The same secret sent as a wrong password through the environment gives the Oracle-style
    // ORA-01017 login error, still without echoing it.
    const ToolRun wrong =
        lirvaSql({"--server", address(), "--user", c.user, "-c", "select 1 from dual"}, secret);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("ORA-01017"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find(secret), std::string::npos) << wrong.err;
}

// The embedded server fills an integer key a row leaves out (the largest key
// plus one); PostgreSQL does the same through its identity: one INSERT
// script, keys given and keys left out, loads on both with the same keys.
TEST_F(PgTools, TheSameInsertScriptLoadsOnBothServers)
{
    const TestCluster& c = TestCluster::instance();
    const std::vector<std::string> script = {
        "-c",
        "insert into lirva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
        "sequencial_titulo_pagar, valor) values (5, 1, 10)",
        "-c",
        "insert into lirva_fin.custo_titulo_pagar (sequencial_titulo_pagar, valor) "
        "values (1, 20)",
        "-c",
        "insert into lirva_fin.pagamento_titulo (sequencial_titulo_pagar, valor_bruto) "
        "values (1, 30)",
        "-c",
        "insert into lirva_nfe.item_nota (id_item_nota, id_nota_fiscal) values (3, 1)",
        "-c",
        "insert into lirva_nfe.item_nota (id_nota_fiscal) values (1)",
        "--csv",
        "-c",
        "select 'c' t, id_custo_titulo_pagar k from lirva_fin.custo_titulo_pagar union all "
        "select 'p', id_pagamento_titulo from lirva_fin.pagamento_titulo union all "
        "select 'i', id_item_nota from lirva_nfe.item_nota order by 1, 2"};
    // Rows are sorted by tag, then key. custo_titulo_pagar keeps the given key 5, and the row
    // without a key gets 6. item_nota keeps 3, then gets 4. pagamento_titulo, empty before its
    // single keyless insert, gets 1.
    const std::string expected = "T,K\r\nc,5\r\nc,6\r\ni,3\r\ni,4\r\np,1\r\n";

    // On PostgreSQL, the suite is created in the fixture's database and the whole script runs in
    // one invocation.
    std::vector<std::string> onServer = {"--server", address(), "--user", c.user, "--create"};
    onServer.insert(onServer.end(), script.begin(), script.end());
    const ToolRun server = lirvaSql(onServer, c.password);
    ASSERT_EQ(server.status, 0) << server.err;
    EXPECT_EQ(server.out, expected);

    // The embedded database lives in a pid-named temporary folder. It is cleared before the run,
    // and removed again before the assertions, because a failing ASSERT would return before
    // cleanup.
    const fs::path folder =
        fs::temp_directory_path() / ("lirva-keys-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::vector<std::string> embedded = {"--db", folder.string(), "--user", "ana", "--create"};
    embedded.insert(embedded.end(), script.begin(), script.end());
    // The embedded run creates its own user ana, with this password given through LIRVA_PASSWORD
    // like the server login.
    const ToolRun local = lirvaSql(embedded, "Ana-senha-1");
    fs::remove_all(folder);
    ASSERT_EQ(local.status, 0) << local.err;
    EXPECT_EQ(local.out, expected);
}

} // namespace
