// The data module: the session set-up of a connection that opens by itself,
// none for an adopted one, the protection of the connection settings and the
// toolkit translation file.

#include "tests/unit/session/FakeServer.h"

#include "session/ConnectionSettings.h"
#include "session/SharedRoutines.h"
#include "session/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using namespace lirva;
using lirva::db::Variant;
using lirva::test::FakeServer;
using lirva::test::ResultSet;

namespace {

// The role password given through the environment; the tests search error texts for it to be sure
// it never shows there.
const char* const kRolePassword = "ROLEPASSWORD0123456789ABCDEFG";

class DataModuleTest : public ::testing::Test
{
protected:
    // Starts each test with an empty fake server, connection settings from the environment, and
    // the errors the module reports collected in reported.
    DataModuleTest()
    {
        FakeServer::instance().reset();
        // The settings file named here does not exist, so no settings file on the machine is read.
        setenv("LIRVA_SETTINGS", (m_dir.path() + "/absent.conf").toUtf8().constData(), 1);
        setenv("LIRVA_SERVER_NAME", "fake:module", 1);
        setenv("LIRVA_USER_NAME", "ANA", 1);
        setenv("LIRVA_PASSWORD", "segredo", 1);
        setenv("LIRVA_ROLE_PASSWORD", kRolePassword, 1);
        session::TDataModule_Library::setErrorReporter(
            [this](const std::exception& e) { reported.push_back(e.what()); });
    }
    // Clears the variables and the error reporter, so neither carries over to the next test.
    ~DataModuleTest() override
    {
        for (const char* name : {"LIRVA_SETTINGS", "LIRVA_SERVER_NAME", "LIRVA_USER_NAME",
                                 "LIRVA_PASSWORD", "LIRVA_ROLE_PASSWORD"})
            unsetenv(name);
        session::TDataModule_Library::setErrorReporter(nullptr);
    }
    FakeServer& server() { return FakeServer::instance(); }
    // Writes the text, then sets the file's mode with chmod, so its permission bits are the ones
    // asked for.
    std::string writeFile(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = (m_dir.path() + "/").toStdString() + name;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }

    QTemporaryDir m_dir;
    std::vector<std::string> reported;
};

// Rebuilds the parameter list without any DEFAULT COMPANY entry, then adds one only when value is
// not null; nullptr thus removes the entry.
void setDefaultCompany(db::Database& database, const char* value)
{
    db::ParamList params;
    for (const auto& p : database.params())
        if (p.first != "DEFAULT COMPANY")
            params.push_back(p);
    if (value)
        params.emplace_back("DEFAULT COMPANY", value);
    database.setParams(params);
}

TEST_F(DataModuleTest, OpeningByItselfSetsUpRoleNationalSettingsAndCompany)
{
    struct Case
    {
        const char* defaultCompany; // nullptr: no entry
        double company;
    };
    // The company sent is the DEFAULT COMPANY parameter read as a number: "7" gives 7, while a
    // missing or non-numeric entry falls back to 1.
    for (const Case c : {Case{"7", 7}, Case{nullptr, 1}, Case{"abc", 1}, Case{"1", 1}}) {
        server().reset();
        session::TDataModule_Library module;
        EXPECT_EQ(db::paramValue(module.Database1.params(), "USER NAME"), "ANA");
        setDefaultCompany(module.Database1, c.defaultCompany);
        // Only the statement that asks for the user, and is not the role statement, gets a row
        // back; every other statement gets an empty result.
        server().responder = [](const auto& s) {
            return test::mentions(s, "USER") && !test::mentions(s, "ROLE")
                       ? test::single("USER", Variant::fromString("ANA"))
                       : ResultSet{};
        };
        EXPECT_EQ(session::UsuarioBanco(), "ANA");
        // Asking for the user opens the connection, so the role, national settings and company
        // statements run first, then the user query: four in all.
        ASSERT_EQ(server().executed.size(), 4u);
        EXPECT_EQ(server().executed[0].sql,
                  std::string("SET ROLE LIRVA_USER IDENTIFIED BY \"") + kRolePassword + "\"\n");
        EXPECT_EQ(server().executed[1].sql, "BEGIN LIRVA.SET_NLS_PARAMETERS; END;\n");
        EXPECT_EQ(server().executed[2].sql, "BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;\n");
        EXPECT_EQ(server().executed[2].params.at("EMPRESA"), Variant::fromDouble(c.company))
            << (c.defaultCompany ? c.defaultCompany : "(missing)");
        // The module opened this connection itself, so it owns the handle.
        EXPECT_TRUE(module.Database1.ownsHandle());
    }
}

TEST_F(DataModuleTest, AdoptedHandleGetsNoSetUp)
{
    // The host's own connection, opened straight through the engine session.
    const db::Handle host = db::EngineSession::instance().open(FakeServer::params("fake:host"));
    {
        session::TDataModule_Library module;
        module.Database1.adoptHandle(host);
        server().responder = [](const auto&) {
            return test::single("USER", Variant::fromString("X"));
        };
        session::UsuarioBanco();
        // On an adopted handle only the user query runs, with no role, national settings or
        // company statement.
        ASSERT_EQ(server().executed.size(), 1u);
        EXPECT_FALSE(test::mentions(server().executed[0], "ROLE"));
    }
    // The module's end lets go of the host's connection without closing it.
    EXPECT_TRUE(db::EngineSession::instance().knows(host));
    // Closing is left to the host, which here is the test.
    db::EngineSession::instance().close(host);
}

TEST_F(DataModuleTest, FailedRoleStatementNeverShowsThePassword)
{
    session::TDataModule_Library module;
    // The error quotes the statement, password included; the module has to take the password out
    // before the error reaches the caller.
    server().responder = [](const test::ExecutedStatement& s) -> ResultSet {
        if (test::mentions(s, "SET ROLE"))
            throw db::DatabaseError("ORA-01979: missing or invalid password for role in " + s.sql);
        return {};
    };
    try {
        session::UsuarioBanco();
        FAIL() << "the role failure was swallowed";
    } catch (const db::DatabaseError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("ORA-01979"), std::string::npos);
        EXPECT_EQ(text.find(kRolePassword), std::string::npos) << text;
    }
    // The set-up stopped at the role; the connection did not stay open.
    EXPECT_EQ(server().executed.size(), 1u);
    EXPECT_FALSE(module.Database1.connected());
}

TEST_F(DataModuleTest, MissingRolePasswordIsAClearError)
{
    // Without a role password the module fails with a settings error before sending anything to
    // the server.
    unsetenv("LIRVA_ROLE_PASSWORD");
    session::TDataModule_Library module;
    try {
        session::UsuarioBanco();
        FAIL();
    } catch (const session::SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("role password"), std::string::npos);
    }
    EXPECT_TRUE(server().executed.empty());
}

TEST_F(DataModuleTest, SettingsFileMustBeTheOwnersAlone)
{
    // One [connection] section with spaces around some of the equals signs and a comment line; all
    // four settings come through.
    const std::string text = "[connection]\nserver name = fake:file\nuser name=BIA\n"
                             "password=p1\n# comment\nrole password=R1\n";
    const std::string good = writeFile("good.conf", text, 0600);
    const auto settings = session::ConnectionSettings::loadFile(good);
    EXPECT_EQ(settings.serverName, "fake:file");
    EXPECT_EQ(settings.userName, "BIA");
    EXPECT_EQ(settings.password, "p1");
    EXPECT_EQ(settings.rolePassword, "R1");

    // Each mode gives read or write to the group or to others; each is refused with a message that
    // names other users and leaves out the password.
    for (mode_t mode : {0644, 0640, 0602}) {
        const std::string open = writeFile("open.conf", text, mode);
        try {
            session::ConnectionSettings::loadFile(open);
            ADD_FAILURE() << "mode " << std::oct << mode << " accepted";
        } catch (const session::SettingsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("other users"), std::string::npos) << message;
            EXPECT_EQ(message.find("p1"), std::string::npos) << message;
        }
    }
    // A settings file that does not exist is no error: the settings simply come out empty.
    EXPECT_EQ(
        session::ConnectionSettings::loadFile(m_dir.path().toStdString() + "/none.conf").serverName,
        "");
}

TEST_F(DataModuleTest, EnvironmentWinsOverTheFileAndARefusedFileIsReported)
{
    // The user name is unset in the environment, so it comes from the file (BIA), while the
    // environment's password, segredo, wins over the file's p1.
    setenv("LIRVA_SETTINGS", writeFile("s.conf", "user name=BIA\npassword=p1\n", 0600).c_str(), 1);
    unsetenv("LIRVA_USER_NAME");
    auto settings = session::ConnectionSettings::load();
    EXPECT_EQ(settings.userName, "BIA");
    EXPECT_EQ(settings.password, "segredo");

    ::chmod(getenv("LIRVA_SETTINGS"), 0644);
    // With the file now readable by others and no password in the environment, building the module
    // reports the refusal through the error reporter instead of throwing, and leaves the password
    // empty.
    unsetenv("LIRVA_PASSWORD");
    session::TDataModule_Library module;
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("refused"), std::string::npos);
    EXPECT_EQ(db::paramValue(module.Database1.params(), "PASSWORD"), "");
}

TEST_F(DataModuleTest, ScrubSecretIgnoresCase)
{
    // Every match, whatever its case, becomes eight asterisks, and an empty secret leaves the text
    // as it was.
    EXPECT_EQ(session::scrubSecret("by Abc1 and ABC1.", "abc1"), "by ******** and ********.");
    EXPECT_EQ(session::scrubSecret("nothing", ""), "nothing");
}

TEST_F(DataModuleTest, ToolkitTranslationFile)
{
    session::TDataModule_Library module;
    // No file next to the program: the toolkit keeps its own texts.
    module.loadLocalizer(m_dir.path() + "/traducaodevexpress.ini");
    EXPECT_FALSE(module.cxLocalizer.active());
    EXPECT_TRUE(reported.empty());

    const char* cancel = "Cancel";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), "Cancel");

    // Each file lacks a usable catalogue at index 1 of [Languages], the entry that is loaded;
    // loading throws LocalizerError and the localizer stays off.
    const struct
    {
        const char* why;
        const char* content;
    } broken[] = {
        {"no language list", "[Other]\nx=1\n"},
        {"no language at index 1", "[Languages]\n0=qtbase_en\n"},
        {"a catalogue that is a path", "[Languages]\n0=qtbase_en\n1=../../etc/passwd\n"},
        {"a catalogue that does not exist", "[Languages]\n0=qtbase_en\n1=qtbase_xx_nowhere\n"},
    };
    for (const auto& b : broken) {
        session::TDataModule_Library other;
        writeFile("traducaodevexpress.ini", b.content, 0644);
        EXPECT_THROW(other.loadLocalizer(m_dir.path() + "/traducaodevexpress.ini"),
                     session::LocalizerError)
            << b.why;
        EXPECT_FALSE(other.cxLocalizer.active()) << b.why;
    }

    // Index 1 names the Brazilian Portuguese catalogue, which turns Qt's "Cancel" into "Cancelar".
    writeFile("traducaodevexpress.ini", "[Languages]\n0=qtbase_en\n1=qtbase_pt_BR\n2=qtbase_es\n",
              0644);
    {
        // The translation lasts as long as the module that loaded it.
        session::TDataModule_Library translated;
        translated.loadLocalizer(m_dir.path() + "/traducaodevexpress.ini");
        EXPECT_TRUE(translated.cxLocalizer.active());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), "Cancelar");
    }
    // The module's end takes its translation away again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", cancel), "Cancel");
}

} // namespace
