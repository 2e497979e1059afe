// The whole report in batch mode (lirva-host --json) on both servers with
// the statements' hand-made fixture: the same rows on the embedded server
// and on PostgreSQL. Then eight hosts at once on PostgreSQL while another
// session holds its selection lists written and uncommitted, as an open
// window does: every run ends well and gives the same rows.

#include "PdfCheck.h"
#include "RunProgram.h"
#include "TestCluster.h"
#include "TestTools.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "reports/FigurasDetalhe.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"
#include "suite/postgresql/PostgresDemo.h"
#include "suite/postgresql/PostgresSuite.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lirva;
using lirva::test::TestCluster;
using namespace lirva::test;

namespace {

// Runs the lirva-host program in batch mode as child processes, against an embedded database
// folder and against a PostgreSQL database created per process, both loaded with the same fixture
// script in the PgReport fixture's SetUp. Each run writes its outputs into its own folder under
// the fixture's temporary directory. The test then compares the JSON rows, and the PDF outlines,
// across the two servers. Other checks cover eight concurrent runs beside an uncommitted session,
// Ctrl+C during a run, and the demo data set, including the detail rows behind each printed figure
// and the previous-year comparison. startHost and waitFor depend on the folder, database name and
// address that SetUp prepares.
constexpr const char* kUser = "TESTE";
constexpr const char* kPassword = "teste-relatorio"; // fixture value

// The reference dynamic_cast throws std::bad_cast if the connection is not ODBC; the cast exposes
// exec and execScript for statements run outside Query.
db::odbc::OdbcConnection& odbcOf(db::Database& db)
{
    return dynamic_cast<db::odbc::OdbcConnection&>(db.connection());
}

// The defaults are the fixture's user and password and the month of March 2024 in dd/MM/yyyy form.
struct HostRun
{
    std::string user = kUser;
    std::string password = kPassword;
    std::string from = "01/03/2024";
    std::string to = "31/03/2024";
    bool comparePreviousYear = false;
};

// Starts lirva-host in batch mode for companies 1 and 2 with the cost objects.
// output: the run's outputs (by default the report as PDF and its rows as JSON).
std::unique_ptr<RunningProgram> startHost(const std::vector<std::string>& where,
                                          const fs::path& out, const HostRun& run = {},
                                          std::vector<std::string> output = {})
{
    // The server choice comes first, either --db with a folder or --server with an address, and
    // the fixed arguments follow it.
    QStringList args;
    for (const std::string& a : where)
        args << QString::fromStdString(a);
    for (const std::string& a : {std::string("--user"), run.user, std::string("--companies"),
                                 std::string("1,2"), std::string("--from"), run.from,
                                 std::string("--to"), run.to, std::string("--cost-objects")})
        args << QString::fromStdString(a);
    if (run.comparePreviousYear)
        args << QStringLiteral("--compare-previous-year");
    // Given outputs replace the default PDF and JSON; a detail run, for example, passes only
    // --detail and --csv.
    if (output.empty())
        output = {"--pdf", (out / "report.pdf").string(), "--json", (out / "report.json").string()};
    for (const std::string& a : output)
        args << QString::fromStdString(a);
    ProgramOptions options;
    // The password reaches the program through LIRVA_PASSWORD, not its arguments; the offscreen Qt
    // platform lets it run without a display.
    options.env = {{QStringLiteral("LIRVA_PASSWORD"), QString::fromStdString(run.password)},
                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // Standard error is kept apart so that waitFor can save it on its own.
    options.mergeErrors = false;
    // Eight of them at once on a shared machine take a while.
    options.timeout = std::chrono::minutes(10);
    return std::make_unique<RunningProgram>(builtProgram(QStringLiteral("lirva-host")), args,
                                            options);
}

// Waits for a run; what it wrote on standard error is kept in
// <out>/stderr.txt for the messages.
int waitFor(RunningProgram& host, const fs::path& out)
{
    const ProgramRun run = host.finish();
    // Written in binary mode so the messages are saved byte for byte, even when the run failed.
    std::ofstream(out / "stderr.txt", std::ios::binary) << run.err.toStdString();
    return run.status;
}

class PgReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One role password for both servers and the hosts (a fixture value).
        setenv("LIRVA_ROLE_PASSWORD", "PAPELDOSTESTES0000000000000PW", 1);
        ASSERT_TRUE(dir.isValid());
        const fs::path source(LIRVA_SOURCE_DIR);
        // One fixture script is read once and run on both servers, so any difference in rows comes
        // from the servers.
        const std::string fixture = readFile(source / "tests/fixtures/demonstrativo_resultado.sql");
        // The embedded database.
        suite::registerEmbeddedServer();
        folder = fs::path(dir.path().toStdString()) / "embedded";
        suite::createDatabase(folder.string(), kUser, kPassword);
        suite::executeNativeScript(folder.string(), fixture);

        // The same on PostgreSQL.
        suite::postgres::registerServerDriver();
        const TestCluster& cluster = TestCluster::instance();
        // The pid in the name keeps parallel test binaries on one cluster from sharing a database.
        database = "lirva_report_" + std::to_string(::getpid());
        db::Database server("pg_server");
        server.setParams(cluster.adminParams("postgresql"));
        // Clears a database left behind by an earlier run with the same pid before creating it
        // anew.
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("CREATE DATABASE " + database);
        // Drops the role named teste if it exists, with DROP OWNED first, since PostgreSQL refuses
        // to drop a role that still owns objects.
        odbcOf(server).exec(
            "DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'teste') THEN "
            "EXECUTE 'DROP OWNED BY teste'; DROP ROLE teste; END IF; END $$");
        server.close();
        db::Database admin("pg_admin");
        // This connection goes to the new database through address(), not to the cluster's
        // administrative database used above.
        admin.setParams(suite::postgres::serverParams(address(), cluster.user, cluster.password));
        // The suite is created first, then the user, then the support script and the fixture,
        // which run on that suite.
        suite::postgres::createSuite(odbcOf(admin), suite::postgres::rolePasswordSetting());
        suite::postgres::createUser(odbcOf(admin), kUser, kPassword);
        odbcOf(admin).execScript(readFile(source / "tests/unit/postgres/fixture_support.sql"));
        odbcOf(admin).execScript(fixture);
        admin.close();
    }

    void TearDown() override
    {
        db::Database server("pg_server");
        server.setParams(TestCluster::instance().adminParams("postgresql"));
        // Only the server objects need dropping here; the QTemporaryDir removes its folder when
        // the fixture is destroyed.
        odbcOf(server).exec("DROP DATABASE IF EXISTS " + database);
        odbcOf(server).exec("DROP ROLE IF EXISTS teste");
        server.close();
    }

    std::string address() const
    {
        const TestCluster& c = TestCluster::instance();
        // With pid 1234 the address ends in /lirva_report_1234.
        return "postgresql://" + c.host + ":" + c.port + "/" + database;
    }

    fs::path runFolder(const std::string& name) const
    {
        const fs::path out = fs::path(dir.path().toStdString()) / name;
        // create_directories does not fail when the folder already exists.
        fs::create_directories(out);
        return out;
    }

    QTemporaryDir dir;
    fs::path folder;
    std::string database;
};

TEST_F(PgReport, BatchRunsGiveTheSameRowsOnBothServersAlsoEightAtOnce)
{
    const fs::path embedded = runFolder("embedded-run");
    // The embedded run is the reference that every PostgreSQL run is compared with.
    ASSERT_EQ(waitFor(*startHost({"--db", folder.string()}, embedded), embedded), 0)
        << readFile(embedded / "stderr.txt");
    const QJsonDocument expected = readJson(embedded / "report.json");
    ASSERT_FALSE(expected.isNull()) << readFile(embedded / "report.json");

    const fs::path single = runFolder("pg-run");
    ASSERT_EQ(waitFor(*startHost({"--server", address()}, single), single), 0)
        << readFile(single / "stderr.txt");
    // The rows themselves, not an empty report on both sides.
    ASSERT_GT(expected.toJson(QJsonDocument::Compact).size(), 1000);
    expectSameJson(rootOf(expected), rootOf(readJson(single / "report.json")), "report");
    // The same parts on the same pages of both servers' PDFs.
    const QString embeddedPdf = QString::fromStdString((embedded / "report.pdf").string());
    const QString singlePdf = QString::fromStdString((single / "report.pdf").string());
    EXPECT_TRUE(lirva::test::pdfChecks(embeddedPdf));
    EXPECT_TRUE(lirva::test::pdfChecks(singlePdf));
    const auto outlineOf = [](const QString& file) {
        QStringList parts;
        for (const auto& mark : lirva::test::readPdf(file).outline)
            parts << QStringLiteral("%1 %2 %3").arg(mark.level).arg(mark.title).arg(mark.page);
        return parts;
    };
    EXPECT_GT(outlineOf(embeddedPdf).size(), 3);
    // The outline lines, as level, title and page, must match one for one, so the same parts start
    // on the same pages.
    EXPECT_EQ(outlineOf(embeddedPdf), outlineOf(singlePdf));

    // A window's session, open with its lists written and not committed.
    db::Database window("pg_window");
    window.setParams(suite::postgres::serverParams(address(), kUser, kPassword));
    // These statements leave rows for key 1 written in LIRVA.CLAUSULA_IN and uncommitted on this
    // connection while the hosts run.
    for (const std::string& sql :
         {"SET ROLE LIRVA_USER IDENTIFIED BY " + suite::postgres::rolePasswordSetting(),
          std::string("BEGIN LIRVA.SET_NLS_PARAMETERS; END;"),
          std::string("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = 1"),
          std::string("INSERT INTO LIRVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 3)")}) {
        db::Query q("pg_window");
        q.setSqlText(sql);
        q.execSql();
    }

    std::vector<std::pair<std::unique_ptr<RunningProgram>, fs::path>> hosts;
    for (int i = 0; i < 8; ++i) {
        const fs::path out = runFolder("pg-session-" + std::to_string(i));
        // All eight are started before any is waited for, so they run at the same time.
        hosts.emplace_back(startHost({"--server", address()}, out), out);
    }
    for (const auto& [host, out] : hosts) {
        SCOPED_TRACE(out.string());
        ASSERT_EQ(waitFor(*host, out), 0) << readFile(out / "stderr.txt");
        const QJsonDocument got = readJson(out / "report.json");
        // Each concurrent run must give the rows of the single run, whatever the uncommitted
        // window session holds.
        expectSameJson(rootOf(got), rootOf(readJson(single / "report.json")), "report");
    }
    // Closed only after every host has finished, so the session stays open with its rows
    // uncommitted throughout.
    window.close();
}

// Ctrl+C as the statements begin, on either server: the run stops, says so,
// exits with 130 and leaves no file. The run may end before the signal
// reaches it; then it is tried again.
TEST_F(PgReport, CtrlCStopsABatchRunOnBothServers)
{
    const std::vector<std::vector<std::string>> servers = {{"--db", folder.string()},
                                                           {"--server", address()}};
    for (const auto& where : servers) {
        SCOPED_TRACE(where.front());
        bool interrompido = false;
        // Up to five tries; a try counts only if the signal reached a still-running process.
        for (int tentativa = 0; tentativa < 5 && !interrompido; ++tentativa) {
            // A fresh temporary folder each try, so the check for leftover files sees only this
            // try's output.
            QTemporaryDir saida;
            QStringList args;
            for (const std::string& a : where)
                args << QString::fromStdString(a);
            args << "--user" << kUser << "--companies"
                 << "1,2"
                 << "--from"
                 << "01/01/2024"
                 << "--to"
                 << "31/03/2024"
                 << "--compare-previous-year"
                 << "--progress"
                 << "--pdf" << saida.filePath("report.pdf") << "--json"
                 << saida.filePath("report.json");
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LIRVA_PASSWORD"), QString::fromLatin1(kPassword));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.start(builtProgram(QStringLiteral("lirva-host")), args);
            ASSERT_TRUE(p.waitForStarted());
            QByteArray erros;
            // Polls standard error every 5 ms until the text appears or the process ends.
            while (p.state() == QProcess::Running && !erros.contains("Executando consultas")) {
                p.waitForReadyRead(5);
                erros += p.readAllStandardError();
            }
            // The run may have finished between the last read and now; then no signal is sent and
            // the try is repeated.
            if (p.state() == QProcess::Running) {
                ::kill(pid_t(p.processId()), SIGINT);
                interrompido = true;
            }
            ASSERT_TRUE(p.waitForFinished(60000));
            erros += p.readAllStandardError();
            if (interrompido) {
                EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erros.toStdString();
                EXPECT_EQ(p.exitCode(), 130) << erros.toStdString();
                EXPECT_TRUE(erros.contains("interrupted: the run was stopped and no file was "
                                           "written"))
                    << erros.toStdString();
                // Hidden entries are listed too, so no leftover file, hidden or not, escapes the
                // check.
                EXPECT_EQ(QDir(saida.path())
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList());
            } else {
                // A run that ended before the signal must have succeeded.
                EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
            }
        }
        EXPECT_TRUE(interrompido);
    }
}

// The small demo data set on both servers: the one generator's rows written
// into the embedded database, and sent to PostgreSQL with COPY.
TEST_F(PgReport, TheSmallDemoGivesTheSameRowsOnBothServers)
{
    const fs::path demoFolder = fs::path(dir.path().toStdString()) / "demo";
    suite::createDatabase(demoFolder.string(), "CRIADOR", kPassword);
    // The returned summary gives the row count and the first and last days that the later runs
    // use.
    const suite::DemoSummary demo = suite::fillDemo(demoFolder.string(), "small");

    const TestCluster& cluster = TestCluster::instance();
    const std::string demoDatabase = database + "_demo";
    db::Database server("pg_server");
    server.setParams(cluster.adminParams("postgresql"));
    odbcOf(server).exec("DROP DATABASE IF EXISTS " + demoDatabase);
    odbcOf(server).exec("CREATE DATABASE " + demoDatabase);
    const std::string demoAddress =
        "postgresql://" + cluster.host + ":" + cluster.port + "/" + demoDatabase;
    {
        db::Database admin("pg_admin");
        admin.setParams(suite::postgres::serverParams(demoAddress, cluster.user, cluster.password));
        suite::postgres::createSuite(odbcOf(admin), suite::postgres::rolePasswordSetting());
        const suite::DemoSummary copied = suite::postgres::loadDemo(
            suite::postgres::parseAddress(demoAddress, cluster.user, cluster.password), "small");
        // The copy must carry exactly as many rows as the generator wrote into the embedded
        // database.
        EXPECT_EQ(copied.rows, demo.rows);
        // A second load into the filled suite is refused and adds nothing.
        EXPECT_THROW(suite::postgres::loadDemo(
                         suite::postgres::parseAddress(demoAddress, cluster.user, cluster.password),
                         "small"),
                     db::DatabaseError);
        suite::postgres::createUser(odbcOf(admin), suite::demoUserName(),
                                    suite::demoPasswordSetting(), {}, false);
    }
    {
        // The same rows, also where the generator leaves the key to the
        // server (items, cost entries, payments): each key pairs with the
        // same row on both, so the sum of key times another column agrees.
        db::Database embeddedDemo("demo_embedded");
        // The embedded side is read as the creator user, the server side as the cluster's admin
        // user.
        embeddedDemo.setParams(suite::connectionParams(demoFolder.string(), "CRIADOR", kPassword));
        db::Database serverDemo("demo_pg");
        serverDemo.setParams(
            suite::postgres::serverParams(demoAddress, cluster.user, cluster.password));
        // A count or a plain sum would not notice two keys swapped between rows; a sum of key
        // times column would, for keys 1 and 2 with materials 10 and 20 give 1*10 + 2*20 = 50,
        // swapped 1*20 + 2*10 = 40.
        for (const char* sql :
             {"select count(*), sum(sequencial_item_entrada * codigo_material), sum(quantidade) "
              "from lirva_mat.item_entrada",
              "select count(*), sum(id_item_nota * codigo_material), sum(total_item) "
              "from lirva_nfe.item_nota",
              "select count(*), sum(id_custo_titulo_pagar * sequencial_titulo_pagar), sum(valor) "
              "from lirva_fin.custo_titulo_pagar",
              "select count(*), sum(id_recebimento_titulo * sequencial_titulo_receber), "
              "sum(valor_liquido) from lirva_fin.recebimento_titulo",
              "select count(*), sum(id_relacionamento * sequencial_titulo_receber), "
              "sum(sequencial_nota_saida) from lirva_fin.relacionamento_titulo_receber",
              "select count(*), sum(codigo_empresa), "
              "sum(to_number(to_char(data, 'YYYYMMDD'))) from lirva_mat.saldo_estoque",
              "select count(*), sum(codigo_empresa), sum(length(razao_social)) "
              "from lirva_fis.empresa",
              "select count(*), sum(codigo_empresa), sum(codigo_empresa * codigo_empresa) "
              "from lirva.usuario_empresa where usuario = 'DEMO'"}) {
            SCOPED_TRACE(sql);
            db::Query e("demo_embedded"), p("demo_pg");
            for (db::Query* q : {&e, &p}) {
                q->setSqlText(sql);
                q->open();
            }
            // The table must not be empty, or agreeing zeros would prove nothing.
            ASSERT_GT(e.field(0).asFloat(), 0);
            EXPECT_EQ(p.field(0).asFloat(), e.field(0).asFloat());
            EXPECT_EQ(p.field(1).asFloat(), e.field(1).asFloat());
            // The third sum only has to agree to a relative 1e-9, allowing for floating-point sums
            // taken in another order.
            EXPECT_NEAR(p.field(2).asFloat(), e.field(2).asFloat(),
                        1e-9 * std::fabs(e.field(2).asFloat()));
        }
    }

    HostRun run;
    run.user = suite::demoUserName();
    run.password = suite::demoPasswordSetting();
    // The first ten characters are the date alone, in the dd/MM/yyyy form used by the comparison
    // dates below.
    run.from = db::formatShortDateTime(demo.firstDay).substr(0, 10);
    run.to = db::formatShortDateTime(demo.lastDay).substr(0, 10);
    const fs::path embedded = runFolder("demo-embedded");
    const fs::path onServer = runFolder("demo-pg");
    const auto a = startHost({"--db", demoFolder.string()}, embedded, run);
    // Both runs start before either is waited for, so the two servers work side by side.
    const auto b = startHost({"--server", demoAddress}, onServer, run);
    ASSERT_EQ(waitFor(*a, embedded), 0) << readFile(embedded / "stderr.txt");
    ASSERT_EQ(waitFor(*b, onServer), 0) << readFile(onServer / "stderr.txt");
    const QJsonDocument expected = readJson(embedded / "report.json");
    ASSERT_GT(expected.toJson(QJsonDocument::Compact).size(), 1000);
    expectSameJson(rootOf(expected), rootOf(readJson(onServer / "report.json")), "report");

    // The rows behind each figure, written by the batch mode on PostgreSQL,
    // add up to the figure the report printed (to the cent).
    const QJsonObject statements = rootOf(expected).toObject();
    // Returns a statement's "rows" array from the reference run, or an empty array when the
    // statement is absent.
    auto rowsOf = [&](const char* statement) {
        return statements.value(QLatin1String(statement))
            .toObject()
            .value(QStringLiteral("rows"))
            .toArray();
    };
    auto code = [](const QJsonValue& v) {
        // A null key becomes an empty text and a number prints with up to 15 significant digits,
        // so 12 gives "12" and a group key reads like "COMPRAS|12|3".
        return v.isNull() || v.isUndefined() ? QString() : QString::number(v.toDouble(), 'g', 15);
    };
    struct Case
    {
        std::string name;
        double printed;
    };
    std::vector<Case> figures;
    // Every figure the statement prints: a column of the gross-profit
    // statement, but for the expense total and the net profit.
    for (const char* name : reports::NomesFiguras) {
        const std::string n = name;
        const char* statement = n == "TOTAL_DESPESAS"  ? "Qr_DespesaContabil"
                                : n == "LUCRO_LIQUIDO" ? "Qr_LucroLiquido"
                                                       : "Qr_LucroBrutoAtualizado";
        // TOTAL_DESPESAS is read from the expense statement's VALOR_TOTAL; every other figure is
        // read from the column named after the figure.
        const char* column = n == "TOTAL_DESPESAS" ? "VALOR_TOTAL" : name;
        const QJsonArray rows = rowsOf(statement);
        figures.push_back(
            {n, rows.isEmpty() ? 0.0
                               : rows.first().toObject().value(QLatin1String(column)).toDouble()});
    }
    // A row of the family and group list (its purchases) and a line of the
    // expense list, keyed as the preview keys them.
    {
        const QJsonArray groups = rowsOf("Qr_Relatorio");
        const auto bought = std::find_if(groups.begin(), groups.end(), [](const QJsonValue& r) {
            // Takes the first group whose purchases are at least half a cent in size, so its
            // detail has rows to add up.
            return std::abs(r.toObject().value("COMPRA_VALOR").toDouble()) >= 0.005;
        });
        ASSERT_NE(bought, groups.end());
        const QJsonObject group = bought->toObject();
        figures.push_back({("COMPRAS|" + code(group.value("CODIGO_FAMILIA")) + "|" +
                            code(group.value("CODIGO_GRUPO")))
                               .toStdString(),
                           group.value("COMPRA_VALOR").toDouble()});
        const QJsonArray expenses = rowsOf("Qr_DespesaContabil");
        ASSERT_FALSE(expenses.isEmpty());
        const QJsonObject expense = expenses.first().toObject();
        figures.push_back({("DESPESA|" + code(expense.value("CODIGO_EMPENHO")) + "|" +
                            code(expense.value("CODIGO_OBJETO_CUSTO")))
                               .toStdString(),
                           expense.value("SALDO").toDouble()});
    }
    for (const auto& f : figures) {
        SCOPED_TRACE(f.name);
        std::string folder = "detail-" + f.name;
        // The key becomes a folder name, so "COMPRAS|12|3" gives "detail-COMPRAS-12-3".
        std::replace(folder.begin(), folder.end(), '|', '-');
        const fs::path out = runFolder(folder);
        const fs::path csv = out / "rows.csv";
        // Only --detail and --csv are passed, so this run writes the figure's rows as CSV and no
        // report.
        ASSERT_EQ(waitFor(*startHost({"--server", demoAddress}, out, run,
                                     {"--detail", f.name, "--csv", csv.string()}),
                          out),
                  0)
            << readFile(out / "stderr.txt");
        std::istringstream lines(readFile(csv));
        std::string line;
        std::getline(lines, line);
        // The header names the column "Valor"; the values use the decimal comma.
        int column = -1, index = 0;
        std::istringstream header(line);
        // Finds the "Valor" column by its position in the semicolon-separated header.
        for (std::string cell; std::getline(header, cell, ';'); ++index)
            if (cell == "Valor")
                column = index;
        ASSERT_GE(column, 0) << line;
        double total = 0;
        int count = 0;
        while (std::getline(lines, line)) {
            std::istringstream cells(line);
            std::string cell;
            for (int i = 0; i <= column; ++i)
                std::getline(cells, cell, ';');
            // A cell like "1234,56" becomes "1234.56" before stod; empty cells add nothing but are
            // still counted.
            std::replace(cell.begin(), cell.end(), ',', '.');
            if (!cell.empty())
                total += std::stod(cell);
            ++count;
        }
        // The detail rows must add up to the printed figure within half a cent.
        EXPECT_NEAR(total, f.printed, 0.005) << count << " rows";
    }

    // Against the previous year: from the data's last month into the next
    // year, whose year before takes in the data's first month; the
    // comparison is the same on both servers.
    const QDate inicio = QDate::fromString(QString::fromStdString(run.from), "dd/MM/yyyy");
    const QDate fim = QDate::fromString(QString::fromStdString(run.to), "dd/MM/yyyy");
    run.from = QDate(fim.year(), fim.month(), 1).toString("dd/MM/yyyy").toStdString();
    // If the data ran from 01/01/2024 to 31/03/2024, the runs go from 01/03/2024 to 31/01/2025,
    // and the year before January 2025 is January 2024, the data's first month.
    run.to = inicio.addYears(1).addMonths(1).addDays(-1).toString("dd/MM/yyyy").toStdString();
    run.comparePreviousYear = true;
    const fs::path embeddedComparison = runFolder("demo-embedded-comparison");
    const fs::path serverComparison = runFolder("demo-pg-comparison");
    const auto c = startHost({"--db", demoFolder.string()}, embeddedComparison, run);
    const auto d = startHost({"--server", demoAddress}, serverComparison, run);
    ASSERT_EQ(waitFor(*c, embeddedComparison), 0) << readFile(embeddedComparison / "stderr.txt");
    ASSERT_EQ(waitFor(*d, serverComparison), 0) << readFile(serverComparison / "stderr.txt");
    const QJsonObject comparison = rootOf(readJson(embeddedComparison / "report.json")).toObject();
    const QJsonArray lines = comparison.value("Comparativo").toObject().value("lines").toArray();
    // The comparison must have exactly 23 lines, and its first line must hold a number for the
    // previous year, not null.
    ASSERT_EQ(lines.size(), 23);
    EXPECT_TRUE(lines.first().toObject().value("previous").isDouble());
    expectSameJson(comparison, rootOf(readJson(serverComparison / "report.json")), "comparison");
    // The demo database and the demo role are dropped here, since TearDown drops only the
    // fixture's database and the teste role.
    odbcOf(server).exec("DROP DATABASE IF EXISTS " + demoDatabase);
    odbcOf(server).exec("DROP ROLE IF EXISTS " + suite::demoUserName());
}

} // namespace
