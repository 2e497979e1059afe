// A group's companies on three servers: the small demo made by lirva-sql on a
// coordinator with companies 1 and 2 on two shards (company 3 stays on the
// coordinator), and the same demo on one server. The batch report's JSON
// (lirva-host --json) is the same cell by cell for each company and for all
// together, with and without the cost objects. The row gate holds for the
// partitions; rows joining two companies are refused; a stopped shard gives
// ORA-12541 naming it (in lirva-sql and in lirva-host's message), and the
// other servers' companies read as before, statement by statement and in
// the whole batch report and in the rows behind each figure.

#include "TestCluster.h"
#include "TestTools.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "reports/FigurasDetalhe.h"
#include "suite/postgresql/PostgresShards.h"
#include "suite/postgresql/PostgresSuite.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace lirva;
using namespace lirva::test;

namespace {

const std::string kRolePassword = "PAPELDOSTESTES0000000000000PW"; // fixture values
const std::string kShardPassword = "Shard-senha-9'x";

db::odbc::OdbcConnection& odbcOf(db::Database& db)
{
    return dynamic_cast<db::odbc::OdbcConnection&>(db.connection());
}

std::string clusterState(int n)
{
    return std::string(LIRVA_PG_SHARD_STATE_DIR) + "/" + std::to_string(n);
}

std::string address(const TestCluster& c, const std::string& database)
{
    return "postgresql://" + c.host + ":" + c.port + "/" + database;
}

// Runs an administrator's statement on one cluster.
void adminExec(const TestCluster& c, const std::string& sql)
{
    db::Database server("pg_shard_admin");
    server.setParams(c.adminParams("postgresql"));
    odbcOf(server).exec(sql);
    server.close();
}

class PgShards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        suite::postgres::registerServerDriver();
        for (int n = 1; n <= 3; ++n) {
            clusters.push_back(TestCluster::fromState(clusterState(n)));
            ASSERT_FALSE(clusters.back().port.empty()) << "no cluster " << n;
        }
        suffix = std::to_string(::getpid());
        // Each shard: an empty database and a login for the coordinator.
        for (int n = 1; n <= 2; ++n) {
            adminExec(clusters[n], "CREATE DATABASE shard_" + suffix);
            adminExec(clusters[n],
                      "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                      "'lirva_shard') THEN CREATE ROLE lirva_shard LOGIN; END IF; END $$");
            adminExec(clusters[n], "ALTER ROLE lirva_shard PASSWORD 'Shard-senha-9''x'");
            adminExec(clusters[n], "GRANT CREATE ON DATABASE shard_" + suffix + " TO lirva_shard");
        }
        adminExec(clusters[0], "CREATE DATABASE coord_" + suffix);
        // Every statement of the coordinator's sessions in its log.
        adminExec(clusters[0], "ALTER DATABASE coord_" + suffix + " SET log_statement = 'all'");
        {
            db::Database server("pg_shard_admin");
            server.setParams(clusters[0].adminParams("postgresql"));
            db::odbc::OdbcStatementHandle h(odbcOf(server));
            h.execDirect("SELECT current_setting('data_directory')");
            serverLog = fs::path(h.firstText()).parent_path() / "server.log";
        }
        logStart = fs::exists(serverLog) ? fs::file_size(serverLog) : 0;
        adminExec(clusters[0], "CREATE DATABASE single_" + suffix);
    }

    void TearDown() override
    {
        // A shard stopped by the test comes back first.
        runTool(std::string(LIRVA_SOURCE_DIR) + "/scripts/pg-test-cluster.sh",
                {"pg_ctl", clusterState(2), "start"}, {});
        for (int n = 1; n <= 2; ++n)
            adminExec(clusters[n], "DROP DATABASE IF EXISTS shard_" + suffix);
        adminExec(clusters[0], "DROP DATABASE IF EXISTS coord_" + suffix);
        adminExec(clusters[0], "DROP DATABASE IF EXISTS single_" + suffix);
    }

    ToolRun lirvaSql(std::vector<std::string> args) const
    {
        const TestCluster& c = clusters[0];
        args.insert(args.begin(), {"--user", c.user});
        return runTool((fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-sql").string(), args,
                       {{"LIRVA_PASSWORD", c.password},
                        {"LIRVA_ROLE_PASSWORD", kRolePassword},
                        {"LIRVA_SHARD_PASSWORD", kShardPassword}});
    }

    // The batch report of `companies` on `database` of the coordinator's
    // cluster, as its administrator (who sees every company); its JSON.
    // The rows behind one figure (lirva-host --detail), as CSV.
    ToolRun detail(const std::string& database, const std::string& companies,
                   const std::string& figure, const fs::path& csv) const
    {
        const TestCluster& c = clusters[0];
        return runTool((fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-host").string(),
                       {"--server", address(c, database), "--user", c.user, "--companies",
                        companies, "--from", "01/01/2024", "--to", "31/03/2024", "--detail", figure,
                        "--csv", csv.string()},
                       {{"LIRVA_PASSWORD", c.password},
                        {"LIRVA_ROLE_PASSWORD", kRolePassword},
                        {"QT_QPA_PLATFORM", "offscreen"}});
    }

    ToolRun report(const std::string& database, const std::string& companies, bool costObjects,
                   const fs::path& json) const
    {
        const TestCluster& c = clusters[0];
        std::vector<std::string> args = {"--server",    address(c, database),
                                         "--user",      c.user,
                                         "--companies", companies,
                                         "--from",      "01/01/2024",
                                         "--to",        "31/03/2024",
                                         "--pdf",       json.string() + ".pdf",
                                         "--json",      json.string()};
        if (costObjects)
            args.push_back("--cost-objects");
        return runTool((fs::path(LIRVA_BINARY_DIR) / "bin" / "lirva-host").string(), args,
                       {{"LIRVA_PASSWORD", c.password},
                        {"LIRVA_ROLE_PASSWORD", kRolePassword},
                        {"QT_QPA_PLATFORM", "offscreen"}});
    }

    std::vector<TestCluster> clusters;
    std::string suffix;
    fs::path serverLog;
    std::uintmax_t logStart = 0;
    QTemporaryDir dir;
};

TEST(PgShardSetting, CompaniesAndAnAddress)
{
    const suite::postgres::Shard s =
        suite::postgres::parseShard("1,20=postgresql://db.example:5433/grupo", "coord", "pw");
    EXPECT_EQ(s.companies, (std::vector<long long>{1, 20}));
    EXPECT_EQ(s.login.host, "db.example");
    EXPECT_EQ(s.login.port, "5433");
    EXPECT_EQ(s.login.database, "grupo");
    EXPECT_EQ(s.login.user, "coord");
    for (const char* bad :
         {"postgresql://h/db", "=postgresql://h/db", "1,,2=postgresql://h/db",
          "1;DROP=postgresql://h/db", "-1=postgresql://h/db", "x=postgresql://h/db",
          "1=postgresql://u:secret@h/db", "1=postgresql://h/db;Uid=x", "1=odbc:DSN=x"})
        EXPECT_THROW(suite::postgres::parseShard(bad, "coord", "pw"), db::DatabaseError) << bad;
}

TEST_F(PgShards, ShardedDemoGivesTheSingleServersReportAndAStoppedShardIsNamed)
{
    const std::string shard1 = "1=" + address(clusters[1], "shard_" + suffix);
    const std::string shard2 = "2=" + address(clusters[2], "shard_" + suffix);
    ToolRun r =
        lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "--create", "--demo",
                  "small", "--shard", shard1, "--shard", shard2, "--shard-user", "lirva_shard"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find(kShardPassword), std::string::npos) << r.out;
    // The coordinator logged the creation, and not the shards' password.
    const std::string log = readFile(serverLog).substr(logStart);
    EXPECT_NE(log.find("define_senha_papel"), std::string::npos) << "nothing logged";
    EXPECT_EQ(log.find("Shard-senha"), std::string::npos);
    r = lirvaSql(
        {"--server", address(clusters[0], "single_" + suffix), "--create", "--demo", "small"});
    ASSERT_EQ(r.status, 0) << r.out;

    // Each company's movements are on its own server, and only there.
    r = lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "--csv", "-c",
                  "SELECT codigo_empresa, count(*) FROM lirva_particao.nota_saida GROUP BY "
                  "codigo_empresa;"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\n3,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n1,"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n2,"), std::string::npos) << r.out;

    const fs::path out(dir.path().toStdString());
    for (const std::string companies : {"1", "2", "3", "2,3", "1,2,3"}) {
        for (const bool costObjects : {false, true}) {
            const std::string name =
                "report-" + companies + (costObjects ? "-cost-objects" : "") + ".json";
            SCOPED_TRACE(name);
            const ToolRun single =
                report("single_" + suffix, companies, costObjects, out / ("single-" + name));
            ASSERT_EQ(single.status, 0) << single.out;
            const ToolRun sharded =
                report("coord_" + suffix, companies, costObjects, out / ("sharded-" + name));
            ASSERT_EQ(sharded.status, 0) << sharded.out;
            const QJsonDocument expected = readJson(out / ("single-" + name));
            ASSERT_GT(expected.toJson(QJsonDocument::Compact).size(), 1000);
            expectSameJson(rootOf(expected), rootOf(readJson(out / ("sharded-" + name))), "report");
        }
    }

    // The demo's user without the role password reads no row of a sharded
    // table, cannot reach a partition past its parent's row policy, and
    // does not see the shards' login.
    const TestCluster& coord = clusters[0];
    const std::vector<std::string> psqlLogin = {
        "-X",       "-A", "-t",   "-h", coord.host,       "-p",
        coord.port, "-U", "demo", "-d", "coord_" + suffix};
    struct Probe
    {
        const char* sql;
        const char* expected;
    } probes[] = {
        {"SELECT 'rows=' || count(*) FROM lirva_mat.nota_saida", "rows=0"},
        {"SET ROLE lirva_user; SELECT 'rows=' || count(*) FROM lirva_fin.titulo_receber", "rows=0"},
        {"SELECT count(*) FROM lirva_particao.nota_saida__lirva_shard_1", "permission denied"},
        {"SELECT count(*) FROM lirva_particao.titulo_pagar", "permission denied"},
        {"SELECT 'options=' || coalesce(array_to_string(umoptions, ';'), 'hidden') FROM "
         "pg_user_mappings",
         "options=hidden"},
    };
    for (const Probe& p : probes) {
        std::vector<std::string> args = psqlLogin;
        args.insert(args.end(), {"-c", p.sql});
        r = runTool("/usr/bin/psql", args, {{"PGPASSWORD", "demo"}});
        EXPECT_NE(r.out.find(p.expected), std::string::npos) << p.sql << "\n" << r.out;
        EXPECT_EQ(r.out.find("Shard-senha"), std::string::npos) << r.out;
    }

    // A row that leaves its key out gets one past every shard's keys, and
    // lands on its company's shard.
    r = lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "--csv", "-c",
                  "INSERT INTO lirva_mat.nota_saida (codigo_empresa, valor_total) VALUES (1, "
                  "-7.5);\nSELECT 'new=' || count(*) FROM lirva_mat.nota_saida n WHERE "
                  "n.valor_total = -7.5 AND n.sequencial_nota_saida > (SELECT "
                  "max(o.sequencial_nota_saida) FROM lirva_mat.nota_saida o WHERE "
                  "o.valor_total <> -7.5);\nSELECT 'shard=' || count(*) FROM "
                  "lirva_particao.nota_saida__lirva_shard_1 WHERE valor_total = -7.5;"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("new=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("shard=1"), std::string::npos) << r.out;

    // Rows that would join two companies' rows are refused: the joins by
    // key then reach only the chosen companies' servers.
    struct Refused
    {
        const char* what;
        const char* sql;
    } refused[] = {
        {"a payable of company 1 for company 2's purchase invoice",
         "INSERT INTO lirva_fin.titulo_pagar (codigo_empresa, sequencial_nota_entrada, valor) "
         "SELECT 1, max(sequencial_nota_entrada), 5 FROM lirva_mat.nota_entrada WHERE "
         "codigo_empresa = 2;"},
        {"a purchase invoice moved to another company than its payables'",
         "UPDATE lirva_mat.nota_entrada SET codigo_empresa = 2 WHERE sequencial_nota_entrada = "
         "(SELECT max(sequencial_nota_entrada) FROM lirva_fin.titulo_pagar WHERE "
         "codigo_empresa = 3);"},
        {"a receivable of company 1 linked to company 2's sales invoice",
         "INSERT INTO lirva_fin.relacionamento_titulo_receber (sequencial_titulo_receber, "
         "sequencial_nota_saida) SELECT (SELECT max(sequencial_titulo_receber) FROM "
         "lirva_fin.titulo_receber WHERE codigo_empresa = 1), (SELECT max(sequencial_nota_saida) "
         "FROM lirva_mat.nota_saida WHERE codigo_empresa = 2) FROM dual;"},
        {"a balance of company 1 in company 2's warehouse",
         "INSERT INTO lirva_mat.saldo_estoque (codigo_empresa, codigo_almoxarifado, "
         "codigo_material, data, quantidade, peso) SELECT 1, min(codigo_almoxarifado), 1, "
         "sysdate, 1, 1 FROM lirva_mat.almoxarifado WHERE codigo_empresa = 2;"},
        {"a warehouse with balances given to another company",
         "UPDATE lirva_mat.almoxarifado SET codigo_empresa = 1 WHERE codigo_almoxarifado = "
         "(SELECT min(codigo_almoxarifado) FROM lirva_mat.saldo_estoque WHERE codigo_empresa = "
         "3);"},
    };
    for (const Refused& row : refused) {
        r = lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "-c", row.sql});
        EXPECT_NE(r.status, 0) << row.what << "\n" << r.out;
        EXPECT_NE(r.out.find("ORA-20801"), std::string::npos) << row.what << "\n" << r.out;
    }

    // A statement choosing its companies from the session's list, as the
    // report's statements do: its figures with every server up.
    const auto chosen = [&](const std::string& companies) {
        std::string script = "DELETE lirva.clausula_in WHERE chave = 1;\n";
        std::stringstream list(companies);
        for (std::string code; std::getline(list, code, ',');)
            script += "INSERT INTO lirva.clausula_in (chave, numero) VALUES (1, " + code + ");\n";
        script += "SELECT 'rows=' || count(*) || ';' || sum(valor) FROM lirva_fin.titulo_receber "
                  "WHERE codigo_empresa IN (SELECT numero FROM lirva.clausula_in c WHERE "
                  "c.chave = 1);\n";
        // The stock look-up as the report calls it, its company the
        // warehouse's row: it reaches only that company's server.
        script += "SELECT 'stock=' || count(*) || ';' || sum((SELECT quantidade FROM TABLE "
                  "(lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa, "
                  "al.codigo_almoxarifado, es.codigo_material, to_date('31/03/2024', "
                  "'DD/MM/YYYY'))))) FROM lirva_mat.almoxarifado al, lirva_mat.estoque es WHERE "
                  "es.codigo_almoxarifado = al.codigo_almoxarifado AND al.codigo_empresa IN "
                  "(SELECT numero FROM lirva.clausula_in c WHERE c.chave = 1);\n";
        return lirvaSql(
            {"--server", address(clusters[0], "coord_" + suffix), "--csv", "-c", script});
    };
    const auto figures = [](const std::string& out) {
        std::vector<std::string> lines;
        for (const char* mark : {"rows=", "stock="}) {
            const auto at = out.find(mark);
            if (at != std::string::npos)
                lines.push_back(out.substr(at, out.find('\n', at) - at));
        }
        return lines;
    };
    std::map<std::string, std::vector<std::string>> upFigures;
    for (const std::string companies : {"2", "3", "2,3"}) {
        r = chosen(companies);
        ASSERT_EQ(r.status, 0) << r.out;
        upFigures[companies] = figures(r.out);
        ASSERT_EQ(upFigures[companies].size(), 2u) << r.out;
        EXPECT_EQ(upFigures[companies][1].find("stock=0;"), std::string::npos) << r.out;
    }
    // The rows behind every figure of company 2, to compare with a shard
    // stopped.
    for (const char* figure : reports::NomesFiguras) {
        r = detail("coord_" + suffix, "2", figure, out / (std::string("up-") + figure + ".csv"));
        ASSERT_EQ(r.status, 0) << figure << "\n" << r.out;
    }

    // The first shard stopped: a statement that reaches it names it.
    r = runTool(std::string(LIRVA_SOURCE_DIR) + "/scripts/pg-test-cluster.sh",
                {"pg_ctl", clusterState(2), "stop"}, {});
    ASSERT_EQ(r.status, 0) << r.out;
    r = lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "-c",
                  "SELECT count(*) FROM lirva_mat.nota_saida;"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ORA-12541"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("lirva_shard_1"), std::string::npos) << r.out;
    // A statement whose companies are known when it is planned does not
    // reach the stopped shard.
    r = lirvaSql({"--server", address(clusters[0], "coord_" + suffix), "--csv", "-c",
                  "SELECT count(*) FROM lirva_mat.nota_saida WHERE codigo_empresa IN (2, 3);"});
    EXPECT_EQ(r.status, 0) << r.out;
    // With the first shard stopped, the other servers' companies read as
    // before; a list with a company of the stopped shard names it.
    for (const std::string companies : {"2", "3", "2,3"}) {
        SCOPED_TRACE("shard 1 stopped: " + companies);
        const ToolRun down = chosen(companies);
        EXPECT_EQ(down.status, 0) << down.out;
        EXPECT_EQ(figures(down.out), upFigures.at(companies)) << down.out;
    }
    for (const std::string companies : {"1", "1,2,3"}) {
        SCOPED_TRACE("shard 1 stopped: " + companies);
        const ToolRun down = chosen(companies);
        EXPECT_NE(down.status, 0) << down.out;
        EXPECT_NE(down.out.find("ORA-12541"), std::string::npos) << down.out;
        EXPECT_NE(down.out.find("lirva_shard_1"), std::string::npos) << down.out;
    }
    // The whole report of the other servers' companies, with and without
    // the cost objects: the figures of every server up.
    for (const std::string companies : {"2", "3", "2,3"}) {
        for (const bool costObjects : {false, true}) {
            const std::string name =
                "report-" + companies + (costObjects ? "-cost-objects" : "") + ".json";
            SCOPED_TRACE("shard 1 stopped: " + name);
            const ToolRun down =
                report("coord_" + suffix, companies, costObjects, out / ("down-" + name));
            ASSERT_EQ(down.status, 0) << down.out;
            expectSameJson(rootOf(readJson(out / ("sharded-" + name))),
                           rootOf(readJson(out / ("down-" + name))), "report");
        }
    }
    for (const char* figure : reports::NomesFiguras) {
        SCOPED_TRACE(std::string("shard 1 stopped: the rows of ") + figure);
        const fs::path csv = out / (std::string("down-") + figure + ".csv");
        const ToolRun down = detail("coord_" + suffix, "2", figure, csv);
        ASSERT_EQ(down.status, 0) << down.out;
        EXPECT_EQ(readFile(csv), readFile(out / (std::string("up-") + figure + ".csv")));
    }
    // The batch report of a company of the stopped shard fails, and its
    // message (the error dialog's, on standard error) names the shard.
    const ToolRun down = report("coord_" + suffix, "1,3", false, out / "down.json");
    EXPECT_NE(down.status, 0) << down.out;
    EXPECT_NE(down.out.find("O servidor do banco de dados não responde"), std::string::npos)
        << down.out;
    EXPECT_NE(down.out.find("lirva_shard_1"), std::string::npos) << down.out;
    EXPECT_FALSE(fs::exists(out / "down.json"));
}

} // namespace
