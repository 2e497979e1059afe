// The role gate on a PostgreSQL server, tried as processes: the suite made by
// lirva-sql --create with a role password of many kinds of characters, its
// user DEMO running lirva-sql with and without that password, and DEMO as a
// hostile user with psql and his own login (SET ROLE, RESET ROLE, a forged
// or borrowed mark, a leaking function, the server's own tables). The
// server logs every statement meanwhile; no log line holds a password.

#include "TestCluster.h"
#include "TestTools.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/SecretText.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/db/odbc/ScramKeys.h"
#include "suite/postgresql/PostgresSuite.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using lirva::test::TestCluster;
using namespace lirva::test;
using namespace lirva;

namespace {

// Fixture values: the role password holds spaces, lower case, both kinds of
// punctuation and a single quote; the user's password is his own.
const std::string kRolePassword = "p4pel d'Ofic;na-\\ %_$#(x)!";
// The user's own login password, given to lirva-sql as LIRVA_PASSWORD and to psql as PGPASSWORD,
// and also checked to be absent from the server's log.
const std::string kUserPassword = "Demo-senha-7";

// The dynamic_cast to a reference throws std::bad_cast when the connection is not an ODBC one; the
// tests need it for exec and for raw statement handles.
db::odbc::OdbcConnection& odbcOf(db::Database& db)
{
    return dynamic_cast<db::odbc::OdbcConnection&>(db.connection());
}

// Each test gets a database and a user named after the process id, so test binaries run at once
// against one cluster do not share objects.
class PgRoleGate : public ::testing::Test
{
protected:
    // Runs once before the first test, so that every Database made by the fixture and the tests
    // can reach PostgreSQL through the ODBC driver.
    static void SetUpTestSuite()
    {
        db::EngineSession::instance().registerDriver(
            std::make_shared<db::odbc::OdbcDriver>(suite::postgres::catalog()));
    }

    void SetUp() override
    {
        const TestCluster& c = TestCluster::instance();
        // The pid is also what lets TearDown and the leading DROPs find exactly this run's
        // objects.
        database = "lirva_gate_" + std::to_string(::getpid());
        user = "demo_" + std::to_string(::getpid());
        server.setParams(c.adminParams("postgresql"));
        // Dropping first lets a database and role left by an earlier run with the same pid go away
        // before CREATE, which would otherwise fail.
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("DROP ROLE IF EXISTS " + user);
        odbcOf(server).exec("CREATE DATABASE " + database);
        // Every statement of every session in the server's log.
        odbcOf(server).exec("ALTER DATABASE " + database + " SET log_statement = 'all'");
        {
            // The handle lives only in this block, so its statement is released before the server
            // connection is used again.
            db::odbc::OdbcStatementHandle h(odbcOf(server));
            h.execDirect("SELECT current_setting('data_directory')");
            // The log is taken to be server.log in the directory above the data directory, which
            // is where the test cluster writes it.
            serverLog = fs::path(h.firstText()).parent_path() / "server.log";
        }
        // Only bytes appended after this offset belong to this test; a log not yet written counts
        // from zero.
        logStart = fs::exists(serverLog) ? fs::file_size(serverLog) : 0;

        // Made by the cluster administrator with the role password; the insert leaves one company
        // row, 'Matriz', which the tests count as 1.
        const ToolRun created = lirvaSql(
            c.user, c.password, kRolePassword,
            {"--create", "-c",
             "insert into lirva_fis.empresa (codigo_empresa, razao_social) values (1, 'Matriz')"});
        // A fatal failure here skips the test body, and TearDown still drops what was made.
        ASSERT_EQ(created.status, 0) << created.out;
        // A separate connection to the new database itself, since the server connection targets
        // the administrator's default database.
        db::Database admin("pg_gate_admin");
        admin.setParams(suite::postgres::serverParams(address(), c.user, c.password));
        suite::postgres::createUser(odbcOf(admin), user, kUserPassword);
        admin.close();
    }

    // WITH (FORCE) ends sessions still connected to the database, such as one left open by a
    // failed assertion; the database goes before the role so the role's grants inside it are gone
    // first.
    void TearDown() override
    {
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
        odbcOf(server).exec("DROP ROLE IF EXISTS " + user);
        server.close();
    }

    std::string address() const
    {
        const TestCluster& c = TestCluster::instance();
        return "postgresql://" + c.host + ":" + c.port + "/" + database;
    }

    // Passwords travel in the environment, never in argv; tests pass an empty role password to run
    // without one.
    ToolRun lirvaSql(const std::string& login, const std::string& password,
                     const std::string& rolePassword, std::vector<std::string> args) const
    {
        // Put in front so the caller's arguments, such as --create or -c, follow the connection
        // options.
        args.insert(args.begin(), {"--server", address(), "--user", login});
        return runTool((fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-sql").string(), args,
                       {{"LIRVA_PASSWORD", password}, {"LIRVA_ROLE_PASSWORD", rolePassword}});
    }

    // psql as the user, with his own login; each -c in the same session.
    ToolRun psql(const std::vector<std::string>& statements) const
    {
        const TestCluster& c = TestCluster::instance();
        // -X skips psqlrc, -A and -t print bare unaligned values, so output lines look like
        // "rows=0".
        std::vector<std::string> args = {"-X",   "-A", "-t", "-h", c.host,  "-p",
                                         c.port, "-U", user, "-d", database};
        for (const std::string& s : statements) {
            args.push_back("-c");
            args.push_back(s);
        }
        return runTool("/usr/bin/psql", args, {{"PGPASSWORD", kUserPassword}});
    }

    std::string newLogLines() const
    {
        // Binary mode keeps the seek offset in the same bytes as file_size.
        std::ifstream in(serverLog, std::ios::binary);
        in.seekg(std::streamoff(logStart));
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string database;
    std::string user;
    fs::path serverLog;
    std::uintmax_t logStart = 0;
    // Connects with the administrator's parameters and is used only to create, configure and drop
    // this test's objects.
    db::Database server{"pg_gate_server"};
};

TEST_F(PgRoleGate, OnlyASessionThatGaveTheRolePasswordReadsTheSuite)
{
    // With --csv the column alias comes out as the header "N" and lines end in CRLF, so
    // "N\r\n1\r\n" means one visible row.
    const std::string read = "select count(*) n from lirva_fis.empresa";
    // lirva-sql with the role password: the role's rights.
    ToolRun r = lirvaSql(user, kUserPassword, kRolePassword, {"--csv", "-c", read});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("N\r\n1\r\n"), std::string::npos) << r.out;
    // Without it: nothing of the suite.
    r = lirvaSql(user, kUserPassword, "", {"--csv", "-c", read});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("N\r\n0\r\n"), std::string::npos) << r.out;
    // Wrong passwords: refused, and never repeated.
    std::string upper = kRolePassword;
    // The cast to unsigned char keeps toupper defined for every byte; the upper-case form must be
    // refused, so the password is compared case-sensitively.
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& wrong :
         {kRolePassword + "x", kRolePassword.substr(1), upper, std::string("outra senha")}) {
        r = lirvaSql(user, kUserPassword, wrong, {"--csv", "-c", read});
        EXPECT_EQ(r.status, 1) << wrong;
        EXPECT_NE(r.out.find("ORA-01979"), std::string::npos) << r.out;
        // The output must not echo the wrong password it was given.
        EXPECT_EQ(r.out.find(wrong), std::string::npos) << r.out;
    }
    // The administrator keeps his rights, with the role password or without.
    const TestCluster& c = TestCluster::instance();
    for (const std::string& rolePassword : {kRolePassword, std::string()}) {
        // The update runs before the read in the same invocation, so this checks the administrator
        // can still write, with and without the role password.
        r = lirvaSql(c.user, c.password, rolePassword,
                     {"-c",
                      "update lirva_fis.empresa set razao_social = 'Matriz' where "
                      "codigo_empresa = 1",
                      "--csv", "-c", read});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("N\r\n1\r\n"), std::string::npos) << r.out;
    }

    // No line of the server's log holds a password, right or wrong.
    const std::string log = newLogLines();
    // Without any enable_role line the logging was off, and the absence checks below would prove
    // nothing.
    EXPECT_NE(log.find("enable_role"), std::string::npos) << "the server logged no statement";
    // kRolePassword + "x" is not listed because it contains kRolePassword, which already must be
    // absent.
    for (const std::string& secret :
         {kRolePassword, kRolePassword.substr(1), upper, std::string("outra senha"), kUserPassword})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(PgRoleGate, AHostileUserWithPsqlAndHisOwnLoginReadsNothing)
{
    // A session that proved the password.
    db::Database proven("pg_gate_proven");
    // Logs in as the test user, not as the administrator.
    proven.setParams(suite::postgres::serverParams(address(), user, kUserPassword));
    {
        // Built with the same name as the proven Database; the count right after on that
        // connection reads 1, showing the role was taken in that session.
        db::Query role("pg_gate_proven");
        role.setSqlText(db::setRoleStatement("LIRVA_USER", kRolePassword));
        role.execSql();
    }
    {
        db::odbc::OdbcStatementHandle h(odbcOf(proven));
        h.execDirect("SELECT count(*) FROM lirva_fis.empresa");
        EXPECT_EQ(h.firstText(), "1");
    }
    // Its answer to the server's challenge, as the server's log shows it.
    const std::string log = newLogLines();
    const std::string call = "lirva.enable_role('LIRVA_USER', '";
    const std::size_t at = log.find(call);
    ASSERT_NE(at, std::string::npos) << "the server logged no statement";
    // The answer is the text from the end of the call's prefix to the next quote; for a logged
    // "lirva.enable_role('LIRVA_USER', 'abc')" it is "abc".
    const std::string answer =
        log.substr(at + call.size(), log.find('\'', at + call.size()) - at - call.size());

    // The "rows=" prefix makes the count easy to find, so "rows=1" in any output means the row
    // leaked.
    const std::string count = "SELECT 'rows=' || count(*) FROM lirva_fis.empresa";
    const std::string challenge = "SELECT lirva.role_challenge('LIRVA_USER')";
    struct Attempt
    {
        const char* what;
        std::vector<std::string> statements;
        const char* expected; // in psql's output
    };
    // Each attempt is a separate psql process, so temp tables, roles and challenges never carry
    // from one attempt to the next.
    const std::vector<Attempt> attempts = {
        {"the role without its password", {"SET ROLE lirva_user", count}, "rows=0"},
        {"his own login's rights", {"RESET ROLE", count}, "rows=0"},
        {"the server's mark made by himself",
         {"CREATE TEMP TABLE lirva_papel_provado (papel text)",
          "INSERT INTO lirva_papel_provado VALUES ('LIRVA_USER')", count},
         "rows=0"},
        {"the server's mark made as the role",
         {"SET ROLE lirva_user", "CREATE TEMP TABLE lirva_papel_provado (papel text)", count},
         "rows=0"},
        {"an answer replayed from the server's log",
         {challenge, "SELECT lirva.enable_role('LIRVA_USER', '" + answer + "')", count},
         "ORA-01979"},
        {"an answer without a challenge",
         {"SELECT lirva.enable_role('LIRVA_USER', '" + answer + "')", count},
         "ORA-01979"},
        {"a guessed answer",
         {challenge,
          "SELECT lirva.enable_role('LIRVA_USER', "
          "'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=')",
          count},
         "ORA-01979"},
        {"a challenge table of his own",
         {"CREATE TEMP TABLE lirva_desafio (nonce bytea)", challenge},
         "ORA-01031"},
        {"writing as the role",
         {"SET ROLE lirva_user",
          "INSERT INTO lirva_fis.empresa (codigo_empresa, razao_social) VALUES (9, 'x')"},
         "ERROR:"},
        {"a leaking function the filter would run first",
         {"CREATE FUNCTION pg_temp.vaza(t text) RETURNS boolean LANGUAGE plpgsql COST 0.0001 AS "
          "$$ BEGIN RAISE NOTICE 'vazou %', t; RETURN true; END $$",
          "SET ROLE lirva_user",
          "SELECT razao_social FROM lirva_fis.empresa WHERE pg_temp.vaza(razao_social)"},
         "SET"},
        {"the verifier",
         {"SET ROLE lirva_user", "SELECT * FROM lirva.senha_papel"},
         "permission denied"},
        {"a password of his own",
         {"SET ROLE lirva_user", "SELECT lirva.define_senha_papel('LIRVA_USER', '" +
                                     db::odbc::scramVerifier("minha", 1) + "')"},
         "permission denied"},
    };
    // Besides each expected marker, no attempt may show one row or the company's name; for the
    // leaking function the expected "SET" only confirms SET ROLE ran, and its NOTICE would show
    // "Matriz" if the filter leaked.
    for (const Attempt& a : attempts) {
        const ToolRun r = psql(a.statements);
        EXPECT_NE(r.out.find(a.expected), std::string::npos) << a.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("rows=1"), std::string::npos) << a.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("Matriz"), std::string::npos) << a.what << "\n" << r.out;
    }
    // The proven session still reads, the others having tried.
    {
        // The hostile sessions did not undo the proven one's rights.
        db::odbc::OdbcStatementHandle h(odbcOf(proven));
        h.execDirect("SELECT count(*) FROM lirva_fis.empresa");
        EXPECT_EQ(h.firstText(), "1");
    }
    proven.close();
}

TEST_F(PgRoleGate, CreateNamesWhatTheServerNeeds)
{
    const TestCluster& c = TestCluster::instance();
    // No role password: --create says it is required here.
    ToolRun r = lirvaSql(c.user, c.password, "", {"--create"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("LIRVA_ROLE_PASSWORD"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("requires"), std::string::npos) << r.out;
    // An owner who may not create roles: --create says so.
    const std::string owner = "dono_" + std::to_string(::getpid());
    odbcOf(server).exec("DROP ROLE IF EXISTS " + owner);
    odbcOf(server).exec("CREATE ROLE " + owner + " LOGIN PASSWORD 'Dono-senha-1'");
    // The "_dono" database is not one TearDown drops; this test uses EXPECT only, so the cleanup
    // at its end is reached.
    odbcOf(server).exec("CREATE DATABASE " + database + "_dono OWNER " + owner);
    const std::string other = "postgresql://" + c.host + ":" + c.port + "/" + database + "_dono";
    // Called directly because lirvaSql always targets the fixture's database.
    r = runTool((fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-sql").string(),
                {"--server", other, "--user", owner, "--create"},
                {{"LIRVA_PASSWORD", "Dono-senha-1"}, {"LIRVA_ROLE_PASSWORD", kRolePassword}});
    EXPECT_EQ(r.status, 1);
    // The failure message names the missing CREATEROLE privilege.
    EXPECT_NE(r.out.find("CREATEROLE"), std::string::npos) << r.out;

    // Allowed to create roles (and no superuser), as the README sets him up:
    // the suite is made, he keeps his rights, and his user reads with the
    // role password only.
    odbcOf(server).exec("ALTER ROLE " + owner + " CREATEROLE");
    const std::string lirvaSqlPath = (fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-sql").string();
    r = runTool(lirvaSqlPath,
                {"--server", other, "--user", owner, "--create", "-c",
                 "insert into lirva_fis.empresa (codigo_empresa, razao_social) values (1, 'M')"},
                {{"LIRVA_PASSWORD", "Dono-senha-1"}, {"LIRVA_ROLE_PASSWORD", kRolePassword}});
    EXPECT_EQ(r.status, 0) << r.out;
    {
        db::Database admin("pg_gate_owner");
        admin.setParams(suite::postgres::serverParams(other, owner, "Dono-senha-1"));
        // Roles are cluster-wide, so the "_b" suffix keeps this user from colliding with the
        // fixture's user.
        suite::postgres::createUser(odbcOf(admin), user + "_b", kUserPassword);
        admin.close();
    }
    const std::string read = "select count(*) n from lirva_fis.empresa";
    for (const auto& [rolePassword, rows] :
         {std::pair<std::string, const char*>{kRolePassword, "N\r\n1\r\n"}, {"", "N\r\n0\r\n"}}) {
        r = runTool(lirvaSqlPath, {"--server", other, "--user", user + "_b", "--csv", "-c", read},
                    {{"LIRVA_PASSWORD", kUserPassword}, {"LIRVA_ROLE_PASSWORD", rolePassword}});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(rows), std::string::npos) << r.out;
    }
    // Database first, then both roles, in the same order as TearDown.
    odbcOf(server).exec("DROP DATABASE IF EXISTS " + database + "_dono WITH (FORCE)");
    odbcOf(server).exec("DROP ROLE IF EXISTS " + user + "_b");
    odbcOf(server).exec("DROP ROLE IF EXISTS " + owner);
}

} // namespace
