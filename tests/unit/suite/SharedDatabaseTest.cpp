// Several users on one embedded database at once, as processes: a window
// held open by one user (the plug-in on the host's connection, the session
// rows written and the selection lists filled, nothing committed) while four
// others run the whole report in lirva-host's batch mode and the
// administrator writes with lirva-sql.

#include "ModalCloser.h"
#include "PdfCheck.h"
#include "RunProgram.h"

#include "library/EntryPoints.h"
#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace lirva;

// The system date counts days from 30/12/1899. floor drops the time-of-day fraction, so 1.75 gives
// the day after that epoch.
QString day(double systemDate)
{
    return QDate(1899, 12, 30)
        .addDays(static_cast<qint64>(std::floor(systemDate)))
        .toString(QStringLiteral("dd/MM/yyyy"));
}

// The outcome of one started program: a label for failure messages, its exit status and its
// captured output.
struct ProcessRun
{
    QString what;
    int exitCode = -1;
    QString output;
};

// A LIRVA program started headless as `password`'s user; the runs of one
// test overlap, as several people's do.
std::unique_ptr<test::RunningProgram> start(const QString& program, const QStringList& arguments,
                                            const std::string& password)
{
    // The password goes through the environment, the settings point at a file that does not exist
    // so no local configuration is read, and Qt runs offscreen.
    test::ProgramOptions options;
    options.env = {{QStringLiteral("LIRVA_PASSWORD"), QString::fromStdString(password)},
                   {QStringLiteral("LIRVA_SETTINGS"), QStringLiteral("/nonexistent/lirva.conf")},
                   {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                   {QStringLiteral("DISPLAY"), std::nullopt}};
    // Returns once the program is started, without waiting, so several runs can overlap until each
    // is finished.
    return std::make_unique<test::RunningProgram>(test::builtProgram(program), arguments, options);
}

// Blocks until the program exits.
ProcessRun finish(test::RunningProgram& p, const QString& what)
{
    const test::ProgramRun run = p.finish();
    return {what, run.status, run.out};
}

// Binds every parameter as a float, so integer keys and companies are passed as doubles such as
// 1.0.
void exec(const std::string& database, const std::string& sql,
          const std::vector<std::pair<std::string, double>>& params = {})
{
    db::Query q(database);
    q.setSqlText(sql);
    for (const auto& [name, value] : params)
        q.setParamFloat(name, value);
    q.execSql();
}

// Reads the first field of the current row after open, so the statement must return at least one
// row, as count(*) does.
long long count(const std::string& database, const std::string& sql)
{
    db::Query q(database);
    q.setSqlText(sql);
    q.open();
    return q.fields().front().asInteger();
}

// A new database with the small demo data, its administrator ADMIN
// ("admin-pw") and the demo user.
struct DemoFolder
{
    QTemporaryDir dir;
    // Initialised after dir, because members are built in declaration order; swapping the two
    // lines would read an unconstructed QTemporaryDir. The "db" subfolder does not exist yet and
    // is made by createDatabase.
    std::string folder = dir.filePath(QStringLiteral("db")).toStdString();
    std::string user = suite::demoUserName();
    std::string password = suite::demoPasswordSetting();
    suite::DemoSummary demo;

    DemoFolder()
    {
        // For this process and its embedded server. The child programs get the same setting
        // through their own options.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        suite::registerEmbeddedServer();
        suite::createDatabase(folder, "ADMIN", "admin-pw");
        demo = suite::fillDemo(folder, "small");
    }
};

// The window runs on the host's connection. All other work happens inside the closer's callback
// while that window is up, and the results are checked after it closes.
TEST(SharedDatabase, AWindowHeldOpenStopsNoOtherUsersRunOrWrite)
{
    const DemoFolder database;
    const std::string& folder = database.folder;
    const suite::DemoSummary& demo = database.demo;
    const std::string& user = database.user;
    const std::string& password = database.password;

    // The host's connection and session, as lirva-host makes them.
    const db::Handle handle =
        db::EngineSession::instance().open(suite::connectionParams(folder, user, password));
    {
        db::Database host("SHARED_HOST");
        host.adoptHandle(handle);
        // The role is enabled first, as in the host, before the package calls below.
        exec("SHARED_HOST",
             "SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(folder));
        exec("SHARED_HOST", "BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
        exec("SHARED_HOST", "BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;", {{"empresa", 1}});
        // Gives the four session rows n_value 1 to 4, in the order listed.
        int order = 0;
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"USER NAME", user},
                 {"SERVER NAME", suite::serverNameFor(folder)},
                 {"LANGUAGE", "1"},
                 {"DEFAULT COMPANY", "1"}}) {
            db::Query q("SHARED_HOST");
            q.setSqlText("insert into lirva.lirva_session (name, c_value, n_value) "
                         "values (:name, :c_value, :n_value)");
            q.setParamString("name", "*BDE*" + name);
            q.setParamString("c_value", value);
            q.setParamInteger("n_value", ++order);
            q.execSql();
        }
        // The four rows are visible on the connection that wrote them.
        EXPECT_EQ(count("SHARED_HOST", "select count(*) from lirva.lirva_session"), 4);
        host.adoptNone();
    }

    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL keeps
    // the plug-in's symbols out of the global namespace.
    void* plugin = dlopen(LIRVA_BINARY_DIR "/bin/liblirva_dre.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    const auto dbSync = reinterpret_cast<DBSyncProc>(dlsym(plugin, "DBSync"));
    const auto open = reinterpret_cast<Ex_F_RDemonstrativoResultadoExercicioProc>(
        dlsym(plugin, "Ex_F_RDemonstrativoResultadoExercicio"));
    const auto libExit = reinterpret_cast<LibExitProc>(dlsym(plugin, "LibExit"));
    ASSERT_TRUE(dbSync && open && libExit);
    // The plug-in receives the host's handle. "Data_Base" is the name it runs its queries under,
    // on that same connection.
    dbSync(nullptr, handle, nullptr);
    // The plug-in read the host's rows on the same connection and consumed them.
    EXPECT_EQ(count("Data_Base", "select count(*) from lirva.lirva_session"), 0);

    std::vector<ProcessRun> runs;
    long long ownRows = -1;
    long long seenByOthers = -1;
    QTemporaryDir out;
    // Once runs is filled, later calls return at once, so the lists are written and the programs
    // run only the first time.
    test::ModalCloser closer([&](QWidget*) {
        if (!runs.empty())
            return;
        // The window's selection lists, as its run writes them, on the
        // plug-in's connection, never committed.
        exec("Data_Base", "DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", 1}});
        exec("Data_Base", "DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", 2}});
        for (double empresa : {1.0, 2.0})
            exec("Data_Base", "INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 1 , :D )",
                 {{"D", empresa}});
        exec("Data_Base",
             "INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , NUMERO ) SELECT 2, codigo_almoxarifado "
             "FROM lirva_mat.almoxarifado WHERE codigo_empresa IN (SELECT numero FROM "
             "lirva.clausula_in c WHERE c.chave = 1)");

        // All five programs are started before any is waited on, so they overlap with each other
        // and with the open window.
        std::vector<std::pair<QString, std::unique_ptr<test::RunningProgram>>> running;
        for (int i = 1; i <= 4; ++i)
            running.emplace_back(QStringLiteral("lirva-host %1").arg(i),
                                 start(QStringLiteral("lirva-host"),
                                       {"--db", QString::fromStdString(folder), "--user",
                                        QString::fromStdString(user), "--companies", "1,2",
                                        "--from", day(demo.firstDay), "--to", day(demo.lastDay),
                                        "--pdf", out.filePath(QStringLiteral("dre%1.pdf").arg(i))},
                                       password));
        running.emplace_back(
            QStringLiteral("lirva-sql"),
            start(QStringLiteral("lirva-sql"),
                  {"--db", QString::fromStdString(folder), "--user", "ADMIN", "-c",
                   "insert into lirva.usuario_empresa (usuario, codigo_empresa) values "
                   "('DEMO', 99)",
                   "-c",
                   "update lirva_fis.empresa set razao_social = razao_social where "
                   "codigo_empresa = 1"},
                  "admin-pw"));
        // Waited on in start order; each result keeps its label.
        for (auto& [what, process] : running)
            runs.push_back(finish(*process, what));

        // Counted on the window's own connection, which sees its uncommitted rows.
        ownRows = count("Data_Base", "select count(*) from lirva.clausula_in");
        // The same user in another process, hence another session, counts the same table.
        std::unique_ptr<test::RunningProgram> other =
            start(QStringLiteral("lirva-sql"),
                  {"--db", QString::fromStdString(folder), "--user", QString::fromStdString(user),
                   "--csv", "-c", "select count(*) n from lirva.clausula_in"},
                  password);
        const ProcessRun look = finish(*other, QStringLiteral("lirva-sql count"));
        // The --csv output is a header line and then the value, separated by CRLF, so section 1 is
        // the count. A failed run leaves seenByOthers at -1.
        if (look.exitCode == 0)
            seenByOthers = look.output.section(QStringLiteral("\r\n"), 1, 1).toLongLong();
    });
    // Shows the report window; the callback above does its work while the window is open.
    open(nullptr, true);
    // Unwinds in reverse: the plug-in exits, then the host closes the handle the plug-in used,
    // then the library is unloaded.
    libExit();
    db::EngineSession::instance().close(handle);
    dlclose(plugin);

    ASSERT_EQ(runs.size(), 5u);
    for (const ProcessRun& r : runs)
        EXPECT_EQ(r.exitCode, 0) << r.what.toStdString() << ":\n" << r.output.toStdString();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("dre%1.pdf").arg(i)))) << i;
        EXPECT_TRUE(lirva::test::pdfChecks(out.filePath(QStringLiteral("dre%1.pdf").arg(i)))) << i;
    }
    // The window's lists are its own: intact for it, invisible to another user.
    EXPECT_GT(ownRows, 2);
    EXPECT_EQ(seenByOthers, 0);
    // The administrator's write was committed.
    db::Database check("SHARED_CHECK");
    check.setParams(suite::connectionParams(folder, "ADMIN", "admin-pw"));
    check.open();
    EXPECT_EQ(count("SHARED_CHECK", "select count(*) from lirva.usuario_empresa "
                                    "where usuario = 'DEMO' and codigo_empresa = 99"),
              1);
    check.close();
}

// One session writes the database at a time. A change left uncommitted
// makes another writer wait out the busy timeout (here the connection's
// setting, 300 ms) and fail naming the schema it was to change (not the ones
// it only reads), while readers go on.
TEST(SharedDatabase, AWriterMeetingALockWaitsThenNamesWhatWasBusy)
{
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("db")).toStdString();
    suite::registerEmbeddedServer();
    suite::createDatabase(folder, "ADMIN", "admin-pw");
    db::Database holder("BUSY_HOLDER");
    holder.setParams(suite::connectionParams(folder, "ADMIN", "admin-pw"));
    holder.open();
    exec("BUSY_HOLDER", "insert into lirva_fis.empresa (codigo_empresa) values (1)");

    // Runs one statement as the administrator with a 300 ms busy timeout and waits for it.
    const auto sql = [&](const QString& statement) {
        std::unique_ptr<test::RunningProgram> p =
            start(QStringLiteral("lirva-sql"),
                  {"--db", QString::fromStdString(folder), "--user", "ADMIN", "--busy-timeout",
                   "300", "-c", statement},
                  "admin-pw");
        return finish(*p, statement);
    };
    // Two writers meet the lock at once: a change of a schema and an account
    // statement (the catalog, no schema).
    std::unique_ptr<test::RunningProgram> account =
        start(QStringLiteral("lirva-sql"),
              {"--db", QString::fromStdString(folder), "--user", "ADMIN", "--busy-timeout", "300",
               "-c", "alter user admin identified by \"Outra-senha-1\""},
              "admin-pw");
    // Started while the account statement is still pending, so both writers wait at the same time.
    // It reads lirva_mat but writes lirva_fis, and only the schema it writes may be named.
    const ProcessRun blocked = sql(QStringLiteral("insert into lirva_fis.empresa (codigo_empresa) "
                                                  "select count(*) + 2 from lirva_mat.material"));
    // An account statement changes the catalog, which belongs to no schema, so its message names
    // the database.
    const ProcessRun accountBlocked = finish(*account, QStringLiteral("alter user"));
    EXPECT_EQ(accountBlocked.exitCode, 1);
    EXPECT_TRUE(accountBlocked.output.contains(
        QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout "
                       "expired (the database in use by another session; waited 300 ms)")))
        << accountBlocked.output.toStdString();
    // The new password given in the statement must not be echoed in the error.
    EXPECT_FALSE(accountBlocked.output.contains(QStringLiteral("Outra-senha")));
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.output.contains(QStringLiteral(
        "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired (LIRVA_FIS "
        "in use by another session; waited 300 ms)")))
        << blocked.output.toStdString();
    EXPECT_FALSE(blocked.output.contains(QStringLiteral("LIRVA_MAT")))
        << blocked.output.toStdString();
    // A reader goes on while the write lock is held.
    const ProcessRun read = sql(QStringLiteral("select count(*) from lirva_fis.empresa"));
    EXPECT_EQ(read.exitCode, 0) << read.output.toStdString();

    // Releasing the lock lets the same kind of insert through.
    holder.connection().rollback();
    const ProcessRun after =
        sql(QStringLiteral("insert into lirva_fis.empresa (codigo_empresa) values (2)"));
    EXPECT_EQ(after.exitCode, 0) << after.output.toStdString();
    holder.close();
}

// While one user holds a long write transaction (the administrator's large
// change, past what SQLite keeps in memory) and another has staged a failed
// posting's inconsistencies, everybody else logs in, runs the report and
// reads without waiting; the staged rows are their session's alone.
TEST(SharedDatabase, ALongWriterAndAStagedPostingStopNoReader)
{
    const DemoFolder database;
    const std::string& folder = database.folder;
    const suite::DemoSummary& demo = database.demo;
    const std::string& user = database.user;
    const std::string& password = database.password;

    // The administrator's large change, uncommitted: some 20 MB of pages.
    sqlite3* writer = nullptr;
    // A raw SQLite connection to the file, outside the server's login. Tables are stored as quoted
    // "schema.TABLE" names in the one file.
    ASSERT_EQ(
        sqlite3_open_v2((folder + "/main.db").c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    sqlite3_stmt* counted = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(writer, "SELECT count(*) FROM \"lirva_fis.EMPRESA\"", -1, &counted,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(counted), SQLITE_ROW);
    // Taken before the change, so that the administrator's concurrent count can be compared with
    // it.
    const int companies = sqlite3_column_int(counted, 0);
    sqlite3_finalize(counted);
    ASSERT_EQ(sqlite3_exec(writer,
                           "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 10000) INSERT INTO \"lirva_fis.EMPRESA\" (CODIGO_EMPRESA, "
                           "RAZAO_SOCIAL, LOGOTIPO) SELECT 100000 + i, 'Grande', zeroblob(2000) "
                           "FROM n; UPDATE \"lirva_mat.MATERIAL\" SET DESCRICAO = DESCRICAO",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer);

    // DEMO's posting: 3,000 inconsistencies staged and written, the session open.
    db::Database posting("POSTING");
    posting.setParams(suite::connectionParams(folder, user, password));
    posting.open();
    exec("POSTING", "SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(folder));
    // Each call stages one inconsistency with key i; grava then writes all 3000 into the session's
    // table.
    for (int i = 0; i < 3000; ++i)
        exec("POSTING",
             "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(1, NULL, :chave, "
             "'NF', 'D', 'sem conta'); END;",
             {{"chave", double(i)}});
    exec("POSTING", "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");

    QTemporaryDir out;
    std::vector<std::pair<QString, std::unique_ptr<test::RunningProgram>>> running;
    // Every program is started before any is waited on, so all of them run while the write
    // transaction and the posting session are open.
    for (int i = 1; i <= 2; ++i)
        running.emplace_back(
            QStringLiteral("lirva-host %1").arg(i),
            start(QStringLiteral("lirva-host"),
                  {"--db", QString::fromStdString(folder), "--user", QString::fromStdString(user),
                   "--companies", "1,2", "--from", day(demo.firstDay), "--to", day(demo.lastDay),
                   "--pdf", out.filePath(QStringLiteral("dre%1.pdf").arg(i))},
                  password));
    running.emplace_back(QStringLiteral("administrator"),
                         start(QStringLiteral("lirva-sql"),
                               {"--db", QString::fromStdString(folder), "--user", "ADMIN", "--csv",
                                "-c", "select count(*) n from lirva_fis.empresa"},
                               "admin-pw"));
    // Another session of DEMO neither sees nor deletes the staged rows.
    running.emplace_back(
        QStringLiteral("other session"),
        start(QStringLiteral("lirva-sql"),
              {"--db", QString::fromStdString(folder), "--user", QString::fromStdString(user),
               "--csv", "-c", "delete lirva_fis.inconsistencia_contabilizacao", "-c",
               "select count(*) n from lirva_fis.inconsistencia_contabilizacao"},
              password));
    std::vector<ProcessRun> runs;
    for (auto& [what, process] : running)
        runs.push_back(finish(*process, what));
    // Rolled back only after every run has finished, so none of them ran after the lock was gone.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(writer);

    for (const ProcessRun& r : runs)
        EXPECT_EQ(r.exitCode, 0) << r.what.toStdString() << ":\n" << r.output.toStdString();
    for (int i = 1; i <= 2; ++i)
        EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("dre%1.pdf").arg(i)))) << i;
    // The administrator's change is not seen before its commit.
    EXPECT_EQ(runs[2].output.section(QStringLiteral("\r\n"), 1, 1).toInt(), companies)
        << runs[2].output.toStdString();
    // DEMO's other session counted 0 after its delete; the check below shows the delete did not
    // reach the posting session's rows.
    EXPECT_EQ(runs[3].output.section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("0"))
        << runs[3].output.toStdString();
    // The posting session still has all of its rows.
    EXPECT_EQ(count("POSTING", "select count(*) from lirva_fis.inconsistencia_contabilizacao"),
              3000);
    posting.close();
}

} // namespace
