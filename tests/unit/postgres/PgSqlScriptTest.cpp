// Runs every script of tests/sql on the tests' PostgreSQL server through the
// ODBC driver's postgresql dialect, each in a database of its own holding
// the same test server objects as the embedded runs: the same statements
// must give the same rows, column names and errors on both servers. The
// fixtures ("native" records) are the embedded server's text with its
// column types spelt as PostgreSQL's.

#include "SqlScript.h"
#include "TestCluster.h"
#include "TranslatorTestServer.h"
#include "platform/db/Text.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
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

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "tests" / "sql"))
        if (entry.path().extension() == ".test")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string literal(const std::string& text)
{
    return lirva::text::quoteLiteral(text);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out.empty() ? "  (no rows)\n" : out;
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

class PgSqlScriptTest : public ::testing::TestWithParam<std::string>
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

    void run(const test::ScriptRecord& r, const std::string& where)
    {
        if (r.server == "embedded")
            return;
        using Kind = test::ScriptRecord::Kind;
        switch (r.kind) {
        case Kind::Set:
            applySetting(r, where);
            return;
        case Kind::Native:
            try {
                odbcOf(setup).execScript(fixtureForPostgres(r.sql));
                setup.connection().commit();
            } catch (const std::exception& e) {
                setup.connection().rollback();
                ADD_FAILURE() << where << ": fixture failed: " << e.what();
            }
            return;
        case Kind::StatementOk:
            try {
                execute(r, false);
            } catch (const std::exception& e) {
                ADD_FAILURE() << where << ": unexpected error: " << e.what() << "\n" << r.sql;
            }
            return;
        case Kind::StatementError:
            try {
                execute(r, false);
                ADD_FAILURE() << where << ": expected an error containing \"" << r.errorFragment
                              << "\"\n"
                              << r.sql;
            } catch (const DatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find(r.errorFragment), std::string::npos)
                    << where << ": error \"" << e.what() << "\" lacks \"" << r.errorFragment
                    << "\"";
            }
            return;
        case Kind::Query:
            try {
                Query q("Data_Base");
                execute(r, true, &q);
                if (r.checkColumns) {
                    std::vector<std::string> names;
                    for (int c = 0; c < q.fieldCount(); ++c)
                        names.push_back(q.field(c).fieldName());
                    EXPECT_EQ(names, r.columns) << where << ": column names";
                }
                std::vector<std::string> rows;
                for (int row = 0; row < q.recordCount(); ++row) {
                    std::string line;
                    for (int c = 0; c < q.fieldCount(); ++c) {
                        if (c > 0)
                            line += "|";
                        line += test::cellText(q.valueAt(row, c));
                    }
                    rows.push_back(line);
                }
                const std::vector<std::string>& expected = r.expectedRows;
                EXPECT_EQ(rows, expected) << where << ": rows differ\n"
                                          << r.sql << "expected:\n"
                                          << joined(expected) << "actual:\n"
                                          << joined(rows);
            } catch (const std::exception& e) {
                ADD_FAILURE() << where << ": unexpected error: " << e.what() << "\n" << r.sql;
            }
            return;
        }
    }

    void execute(const test::ScriptRecord& r, bool rows, Query* target = nullptr)
    {
        Query own("Data_Base");
        Query& q = target ? *target : own;
        q.setSqlText(r.sql);
        for (const test::ScriptParam& p : r.params)
            q.setParam(p.name, p.value);
        const std::string head = r.sql.substr(r.sql.find_first_not_of(" \t\n("));
        const bool isSelect = head.size() >= 6 && (head.compare(0, 6, "select") == 0 ||
                                                   head.compare(0, 6, "SELECT") == 0);
        if (rows || isSelect)
            q.open();
        else
            q.execSql();
    }

    void applySetting(const test::ScriptRecord& r, const std::string& where)
    {
        static const std::pair<const char*, const char*> settings[] = {
            {"dateformat", "lirva.nls_date_format"},
            {"decimal", "lirva.nls_decimal"},
            {"group", "lirva.nls_group"},
            {"sysdate", "lirva.sysdate"}};
        for (const auto& [name, parameter] : settings)
            if (r.setting == name) {
                odbcOf(db).exec(std::string("SELECT set_config('") + parameter + "', " +
                                literal(r.settingValue) + ", false)");
                return;
            }
        if (r.setting == "user") {
            std::string role = r.settingValue;
            std::transform(role.begin(), role.end(), role.begin(), ::tolower);
            ASSERT_EQ(role, "teste") << where << ": the test cluster has the role teste only";
            odbcOf(db).exec("SET SESSION AUTHORIZATION teste");
            return;
        }
        ADD_FAILURE() << where << ": unknown setting " << r.setting;
    }

    std::string database;
    Database setup{"pg_setup"};
    Database db{"Data_Base"};
};

TEST_P(PgSqlScriptTest, Runs)
{
    const std::filesystem::path path = sourceDir() / "tests" / "sql" / (GetParam() + ".test");
    const std::vector<test::ScriptRecord> records = test::parseScript(readFile(path));
    ASSERT_FALSE(records.empty());
    for (const test::ScriptRecord& r : records)
        run(r, path.filename().string() + ":" + std::to_string(r.line));
}

INSTANTIATE_TEST_SUITE_P(Scripts, PgSqlScriptTest, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
