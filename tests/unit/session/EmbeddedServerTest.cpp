// The shared routines and the data module on the suite's embedded server:
// what the statements really do there (national settings, the selection
// table's columns, the session rows' order, the current company).

#include "suite/EmbeddedServer.h"
#include "platform/db/Database.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/Query.h"
#include "session/ConnectionSettings.h"
#include "session/SharedRoutines.h"
#include "session/U_Datamodule_Library.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace lirva;
using lirva::db::Variant;

namespace {

// One database per test binary: creating it is the slow part.
const std::string& databaseFolder()
{
    // The folder object is static so it lives until the test binary exits. As a local,
    // QTemporaryDir would remove the folder, and the database in it, as soon as this function
    // returned.
    static QTemporaryDir dir;
    // A function-local static is initialised once. The lambda therefore creates and seeds the
    // database on the first call only, and each later call returns the stored path.
    static const std::string folder = [] {
        const std::string f = dir.path().toStdString() + "/db";
        // The embedded server is registered before the database is created and before any
        // connection to it is opened.
        suite::registerEmbeddedServer();
        suite::createDatabase(f, "ANA", "senha-da-ana");
        // Seeding uses its own connection name. The Query below finds its connection by that name,
        // so the fixture's "Data_Base" connection is left alone.
        db::Database setup("SETUP_BASE");
        setup.setParams(suite::connectionParams(f, "ANA", "senha-da-ana"));
        db::Query q("SETUP_BASE");
        // Company 1's name is lower case with accented letters, which the company-name test
        // expects back in upper case. Company 2's logo column holds bytes that are not an image.
        for (const char* sql :
             {"insert into lirva_fis.empresa (codigo_empresa, razao_social) values (1, 'ação "
              "ltda')",
              "insert into lirva_fis.empresa (codigo_empresa, razao_social, logotipo) "
              "values (2, 'Beta', 'not a bitmap')"}) {
            q.setSqlText(sql);
            q.execSql();
        }
        // The seed rows are committed. Each test's own work is rolled back at tear-down, but these
        // rows stay visible to every later connection.
        setup.connection().commit();
        return f;
    }();
    return folder;
}

// Each test opens "Data_Base" as ANA on the shared database, sets the role and national settings,
// and rolls back afterwards, so only the committed seed rows carry over between tests.
class EmbeddedServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first test's call to databaseFolder() is what creates and seeds the database.
        m_db.setParams(suite::connectionParams(databaseFolder(), "ANA", "senha-da-ana"));
        m_db.open();
        // The host's set-up of its connection.
        run("SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(databaseFolder()));
        // The session's national settings are set here, before any statement of the test body
        // runs.
        run("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    }
    // Undoes the test's uncommitted inserts and deletes, such as the selection and session rows,
    // so the next test starts without them.
    void TearDown() override { m_db.connection().rollback(); }

    // Runs one statement on the fixture's connection, found by the name "Data_Base", and ignores
    // any rows it returns.
    void run(const std::string& sql)
    {
        db::Query q("Data_Base");
        q.setSqlText(sql);
        q.execSql();
    }

    db::Database m_db{"Data_Base"};
};

TEST_F(EmbeddedServerTest, CompanyNameUserAndClock)
{
    // 'ação ltda' comes back as "AÇÃO LTDA": the accented letters are raised too. The unknown code
    // 99 gives an empty string, not an error.
    EXPECT_EQ(session::NomeEmpresa(1), "AÇÃO LTDA");
    EXPECT_EQ(session::NomeEmpresa(99), "");
    EXPECT_EQ(session::UsuarioBanco(), "ANA");
    // No current company yet.
    EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(0));
    // The company is set through the server package on the same connection, and EmpresaAtual reads
    // it back as 2.
    run("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(2); END;");
    EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(2));
    // Bytes that are no picture give no logo, without an error.
    EXPECT_TRUE(session::LogotipoEmpresa().isNull());

    // The server time is compared with the local clock read right after it. The tolerance
    // 1.0/24/60 is 1/1440 of a DateTime unit.
    const db::DateTime server = session::DataHoraServidor();
    const QDateTime t = QDateTime::currentDateTime();
    // The local time is cut to whole seconds, and the tolerance absorbs both that cut and the gap
    // between the two readings.
    const db::DateTime local =
        *db::encodeDateTime({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                             t.time().minute(), t.time().second()});
    // The embedded server's SYSDATE is this computer's local time.
    EXPECT_NEAR(server, local, 1.0 / 24 / 60);
}

// InsereClausulaIn puts each value kind in its own column: numbers in numero, dates in data, text
// in caracter. A Boolean is refused with InvalidDataType.
TEST_F(EmbeddedServerTest, SelectionListKeepsEachKindInItsColumn)
{
    const db::DateTime march3 = *db::encodeDateTime({2024, 3, 3});
    // Clearing key 7 first means the rows read back below are only this test's.
    session::LimpaClausulaIn(7);
    session::InsereClausulaIn(7, Variant::fromInt(5));
    session::InsereClausulaIn(7, Variant::fromDouble(2.5));
    session::InsereClausulaIn(7, Variant::fromDateTime(march3));
    session::InsereClausulaIn(7, Variant::fromString("abc"));
    // The refused Boolean must add no row; the count of 4 below checks this.
    EXPECT_THROW(session::InsereClausulaIn(7, Variant::fromBool(true)), session::InvalidDataType);

    db::Query q("Data_Base");
    // The expected rows put the two numbers first (2,5 before 5), then the date, then the text. On
    // this server, rows with a null numero therefore sort after the filled ones.
    q.setSqlText("select numero, data, caracter from lirva.clausula_in where chave = 7 "
                 "order by numero, data, caracter");
    q.open();
    ASSERT_EQ(q.recordCount(), 4);
    std::vector<std::string> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back(q.field(0).displayText() + "|" + q.field(1).displayText() + "|" +
                       q.field(2).displayText());
    // Each row fills exactly one column. 2.5 is shown as "2,5" and the date as day/month/year.
    EXPECT_EQ(rows, (std::vector<std::string>{"2,5||", "5||", "|03/03/2024|", "||abc"}));

    // A second clear leaves the key empty, and other keys alone.
    session::InsereClausulaIn(8, Variant::fromInt(1));
    // Key 7 is cleared again after key 8 received a row. The grouped count then finds key 8 alone,
    // proving the clear touched no other key.
    session::LimpaClausulaIn(7);
    q.setSqlText(
        "select chave, count(*) from lirva.clausula_in where chave in (7, 8) group by chave");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), 8);
}

// Session rows are read in n_value order, not insert order. Rows inserted with n_value 2, 1, 3
// come back as USER NAME, LANGUAGE, X.
TEST_F(EmbeddedServerTest, SessionRowsComeInNValueOrderAndAreConsumed)
{
    run("insert into lirva.lirva_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '3', "
        "2)");
    run("insert into lirva.lirva_session (name, c_value, n_value) "
        "values ('*BDE*USER NAME', 'abc', 1)");
    // Both *BDE* marks are removed from this name, leaving "X". Its null c_value gives an empty
    // value after "=".
    run("insert into lirva.lirva_session (name, c_value, n_value) values ('*BDE*X*BDE*', null, 3)");
    // This name lacks the *BDE* prefix, so it is neither returned nor deleted.
    run("insert into lirva.lirva_session (name, c_value, n_value) values ('OTHER', 'keep', 0)");
    EXPECT_EQ(session::LeParametrosSessao(), "USER NAME=abc\r\nLANGUAGE=3\r\nX=\r\n");
    // The first call deleted the rows it read, so a second call finds nothing and returns an empty
    // string.
    EXPECT_EQ(session::LeParametrosSessao(), "");

    db::Query q("Data_Base");
    q.setSqlText("select name from lirva.lirva_session");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asString(), "OTHER");
}

// The data module opens its connection on its own, taking the server, user and passwords from the
// environment variables set below.
TEST(EmbeddedDataModuleTest, OpensByItselfWithTheSettingsAndDefaultCompany)
{
    const std::string folder = databaseFolder();
    // The settings path points nowhere, so the values come from the variables that follow.
    setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
    setenv("LIRVA_SERVER_NAME", suite::serverNameFor(folder).c_str(), 1);
    setenv("LIRVA_USER_NAME", "ANA", 1);
    setenv("LIRVA_PASSWORD", "senha-da-ana", 1);
    setenv("LIRVA_ROLE_PASSWORD", suite::rolePasswordSetting(databaseFolder()).c_str(), 1);
    {
        session::TDataModule_Library module;
        // Setting DEFAULT COMPANY to 7 through setParams makes the next EmpresaAtual report 7.
        db::ParamList params = module.Database1.params();
        for (auto& [name, value] : params)
            if (name == "DEFAULT COMPANY")
                value = "7";
        module.Database1.setParams(params);
        EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(7));
        EXPECT_TRUE(module.Database1.ownsHandle());
        // SetEmpresa switches the current company on the module's open connection, from 7 to 2.
        module.SetEmpresa(2);
        EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(2));
    }
    {
        // A wrong role password fails the opening, and the text shows no password.
        setenv("LIRVA_ROLE_PASSWORD", "WRONGROLEPASSWORD123", 1);
        // With a wrong role password, the first routine call fails. The error text must not
        // contain the password.
        session::TDataModule_Library module;
        try {
            session::UsuarioBanco();
            ADD_FAILURE() << "opened with a wrong role password";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()).find("WRONGROLEPASSWORD123"), std::string::npos)
                << error.what();
        }
        // After the failed opening, Database1 is left not connected.
        EXPECT_FALSE(module.Database1.connected());
    }
    {
        // No role-password setting: the owner's database folder holds it.
        unsetenv("LIRVA_ROLE_PASSWORD");
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(folder + "/role_password")));
        session::TDataModule_Library module;
        // Company 1 is current after opening without a DEFAULT COMPANY change.
        EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(1));
        EXPECT_TRUE(module.Database1.connected());
    }
    {
        // The file written with CR LF (edited on another system) holds the
        // same password for the suite's tools and for the session.
        const std::string password = suite::rolePasswordSetting(folder);
        {
            // The file is written in binary mode so the CR LF stays as written, with no
            // conversion. Both the suite's reader and ConnectionSettings must give the password
            // without the line ending.
            std::ofstream file(folder + "/role_password", std::ios::binary | std::ios::trunc);
            file << password << "\r\n";
        }
        EXPECT_EQ(suite::rolePasswordSetting(folder), password);
        EXPECT_EQ(session::ConnectionSettings().rolePasswordFor(suite::serverNameFor(folder)),
                  password);
        session::TDataModule_Library module;
        EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(1));
        EXPECT_TRUE(module.Database1.connected());
    }
    // The variables are cleared so that later tests in the same binary do not read them.
    for (const char* name : {"LIRVA_SETTINGS", "LIRVA_SERVER_NAME", "LIRVA_USER_NAME",
                             "LIRVA_PASSWORD", "LIRVA_ROLE_PASSWORD"})
        unsetenv(name);
}

} // namespace
