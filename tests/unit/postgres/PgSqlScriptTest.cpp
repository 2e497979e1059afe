// Runs every script of tests/sql on the tests' PostgreSQL server through the
// ODBC driver's postgresql dialect, each in a database of its own holding
// the same test server objects as the embedded runs: the same statements
// must give the same rows, column names and errors on both servers. The
// fixtures ("native" records) are the embedded server's text with its
// column types spelt as PostgreSQL's.

#include "SqlScriptRunner.h"
#include "TestCluster.h"
#include "TestFiles.h"
#include "TranslatorTestServer.h"
#include "platform/db/Text.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace lirva::db;
using lirva::test::TestCluster;

namespace {

std::filesystem::path sourceDir()
{
    return std::filesystem::path(LIRVA_SOURCE_DIR);
}

using lirva::test::readFile;

std::string literal(const std::string& text)
{
    return lirva::text::quoteLiteral(text);
}

// The embedded server's fixture text with PostgreSQL's types: REAL is a
// double there, DATE a day count stored as Oracle's DATE (a timestamp).
std::string fixtureForPostgres(const std::string& sql)
{
    std::string out = std::regex_replace(sql, std::regex("\\bREAL\\b"), "DOUBLE PRECISION");
    return std::regex_replace(out, std::regex("\\bDATE\\b"), "TIMESTAMP(0)");
}

odbc::OdbcConnection& odbcOf(Database& db)
{
    return dynamic_cast<odbc::OdbcConnection&>(db.connection());
}

class PgSqlScriptTest : public ::testing::TestWithParam<std::string>, public test::ScriptServer
{
protected:
    static void SetUpTestSuite()
    {
        EngineSession::instance().registerDriver(
            std::make_shared<odbc::OdbcDriver>(test::TranslatorTestServer().objects()));
    }

    void SetUp() override
    {
        const TestCluster& cluster = TestCluster::instance();
        database = "lirva_script_" + GetParam() + "_" + std::to_string(::getpid());
        Database server("pg_server");
        // Outside any transaction, as CREATE DATABASE must run: a dialect
        // that opens transactions only for changes.
        server.setParams(cluster.adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("CREATE DATABASE " + database);
        odbcOf(server).exec("ALTER DATABASE " + database +
                            " SET search_path = lirva_ora, pg_catalog, public");
        odbcOf(server).exec(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'teste') THEN "
            "CREATE ROLE teste SUPERUSER; END IF; END $$");
        server.close();

        ParamList params = cluster.adminParams("postgresql");
        params[0].second = "odbc:Driver={PostgreSQL Unicode};Server=" + cluster.host +
                           ";Port=" + cluster.port + ";Database=" + database + ";";
        ParamList passThrough = params;
        passThrough[1].second = "oracle";
        setup.setParams(passThrough);
        odbcOf(setup).execScript(
            readFile(sourceDir() / "suite" / "postgresql" / "oracle_functions.sql"));
        odbcOf(setup).execScript(
            readFile(sourceDir() / "tests" / "unit" / "postgres" / "fixture_support.sql"));
        odbcOf(setup).execScript(
            readFile(sourceDir() / "tests" / "unit" / "postgres" / "translator_test_server.sql"));
        setup.connection().commit();
        db.setParams(params);
        db.open();
    }

    void TearDown() override
    {
        db.close();
        setup.close();
        Database server("pg_server");
        server.setParams(TestCluster::instance().adminParams("postgresql"));
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        server.close();
    }

    std::string name() const override { return "postgresql"; }

    void runFixture(const std::string& sql) override
    {
        try {
            odbcOf(setup).execScript(fixtureForPostgres(sql));
            setup.connection().commit();
        } catch (...) {
            setup.connection().rollback();
            throw;
        }
    }

    void applySetting(const std::string& setting, const std::string& value,
                      const std::string& where) override
    {
        static const std::pair<const char*, const char*> settings[] = {
            {"dateformat", "lirva.nls_date_format"},
            {"decimal", "lirva.nls_decimal"},
            {"group", "lirva.nls_group"},
            {"sysdate", "lirva.sysdate"}};
        for (const auto& [name, parameter] : settings)
            if (setting == name) {
                odbcOf(db).exec(std::string("SELECT set_config('") + parameter + "', " +
                                literal(value) + ", false)");
                return;
            }
        if (setting == "user") {
            std::string role = value;
            std::transform(role.begin(), role.end(), role.begin(), ::tolower);
            ASSERT_EQ(role, "teste") << where << ": the test cluster has the role teste only";
            odbcOf(db).exec("SET SESSION AUTHORIZATION teste");
            return;
        }
        ADD_FAILURE() << where << ": unknown setting " << setting;
    }

    std::string database;
    Database setup{"pg_setup"};
    Database db{"Data_Base"};
};

TEST_P(PgSqlScriptTest, Runs)
{
    test::runScript(*this, "Data_Base", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, PgSqlScriptTest, ::testing::ValuesIn(test::scriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
