// The suite's server objects on a raw SQLite connection, called by their
// SQLite names as the translator calls them.

#include "SuiteTestSupport.h"

#include "suite/ErrorMessages.h"
#include "suite/ServerRegistry.h"
#include "suite/ServerSession.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace lirva::suite::test {
namespace {

namespace fs = std::filesystem;

// One database made once for the whole fixture and shared by its tests. Tests that write to it
// roll back or delete what they added, while users created here remain for later tests.
class SuiteServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new SuiteDatabase; }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    static const std::string& folder() { return s_db->folder; }
    static SuiteDatabase* s_db;
};
SuiteDatabase* SuiteServerTest::s_db = nullptr;

// Returns what() of any std::exception thrown by f. If nothing is thrown, it records a failure and
// returns an empty string, so a caller's find check fails as well. Exceptions not derived from
// std::exception propagate.
std::string expectThrows(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error raised";
    return {};
}

// --- creating a database --------------------------------------------------------

// One file holds the catalog and every schema, in WAL mode.
TEST_F(SuiteServerTest, CreateDatabaseKeepsEverySchemaInOneFile)
{
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder()) / "main.db"));
    RawConnection c(folder(), kUser, kPassword);
    // WAL mode is what lets the readers in the shared-database tests go on while a write is open.
    EXPECT_EQ(c.value("PRAGMA journal_mode"), "wal");
    for (const char* schema :
         {"lirva", "lirva_fis", "lirva_fin", "lirva_mat", "lirva_ger", "lirva_ven", "lirva_nfe"}) {
        // No per-schema file exists; each schema's tables live in main under names such as
        // "lirva_fis.X". In LIKE, '_' matches any one character, which is harmless here.
        EXPECT_FALSE(fs::exists(fs::path(folder()) / (std::string(schema) + ".db"))) << schema;
        EXPECT_NE(c.value("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND "
                          "name LIKE ?1",
                          {std::string(schema) + ".%"}),
                  "0")
            << schema;
    }
}

TEST_F(SuiteServerTest, CreateDatabaseRefusesAnExistingDatabaseAndLeavesItIntact)
{
    // The refused creation must not touch the existing file at all.
    const auto before = fs::file_size(fs::path(folder()) / "main.db");
    const std::string error = expectThrows([&] { createDatabase(folder(), "OUTRO", "x"); });
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(fs::path(folder()) / "main.db"), before);
    // Constructing the connection throws on a failed login, so reaching the next line shows the
    // original login still works.
    RawConnection c(folder(), kUser, kPassword); // the original login still works
}

TEST(CreateDatabase, RefusesBadUserNamesAndEmptyPasswordsWithoutLeavingFiles)
{
    QTemporaryDir dir;
    // Not created beforehand; each refused case must leave the folder absent.
    const std::string folder = dir.path().toStdString() + "/novo";
    struct Case
    {
        const char* user;
        const char* password;
        // A bad user name gives ORA-00987 and an empty password gives ORA-00988.
        const char* error;
    } cases[] = {
        {"", "x", "ORA-00987"},
        {"1ABC", "x", "ORA-00987"},     // must start with a letter
        {"ABC;DROP", "x", "ORA-00987"}, // no punctuation beyond _ $ #
        {"ABC", "", "ORA-00988"},
    };
    for (const Case& c : cases) {
        const std::string error = expectThrows([&] { createDatabase(folder, c.user, c.password); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.user << ": " << error;
        EXPECT_FALSE(fs::exists(folder)) << c.user;
    }
}

TEST(CreateDatabase, AFailingInstallerRemovesWhatWasCreated)
{
    // Static so that the capture-less installer lambda can read it. The installer stays registered
    // for the rest of the process, so fail is reset right after each call.
    static bool fail = false;
    registerSchemaInstaller({"zz_test_failing", 1000, [](sqlite3*) {
                                 if (fail)
                                     throw std::runtime_error("no disk");
                             }});
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/novo";
    fail = true;
    const std::string error = expectThrows([&] { createDatabase(folder, "ADMIN", "x"); });
    fail = false;
    // The error is prefixed with the failing installer's name.
    EXPECT_NE(error.find("zz_test_failing: no disk"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder));

    // An empty folder that already exists is taken, and kept on failure.
    fs::create_directory(folder);
    // An empty folder that already exists is used, and on failure it is emptied but not removed.
    fail = true;
    expectThrows([&] { createDatabase(folder, "ADMIN", "x"); });
    fail = false;
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    createDatabase(folder, "ADMIN", "x");
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "main.db"));
}

TEST_F(SuiteServerTest, TablesAndColumnsAreUpperCaseAndOnlyTheNamedColumnsAreNeeded)
{
    RawConnection c(folder(), kUser, kPassword);
    sqlite3_stmt* stmt = nullptr;
    // The statement is translated to SQLite's form first; the column names are the stored
    // upper-case ones.
    ASSERT_EQ(sqlite3_prepare_v2(c.db(), nativeSql("SELECT * FROM lirva_fis.empresa").c_str(), -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        names.push_back(sqlite3_column_name(stmt, i));
    sqlite3_finalize(stmt);
    EXPECT_EQ(names, (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"}));

    // These inserts name only some columns, which shows the other columns accept being left out.
    // Everything is rolled back because the fixture is shared.
    c.exec("BEGIN");
    c.exec("INSERT INTO temp.inconsistencia_contabilizacao (codigo_empresa) VALUES (1)");
    c.exec("INSERT INTO temp.lirva_session (name, c_value) VALUES ('*BDE*X', 'y')");
    c.exec("INSERT INTO temp.clausula_in (chave, caracter) VALUES (9, 'abc')");
    // The report's tables whose other columns no statement names.
    c.exec("INSERT INTO lirva_mat.familia (codigo_familia) VALUES (1)");
    c.exec("INSERT INTO lirva_mat.vencimentos_nota (sequencial_nota_entrada, valor_pago) "
           "VALUES (1, 10), (1, 20)");
    c.exec("ROLLBACK");
    // dual holds exactly one row, "X".
    EXPECT_EQ(c.rows("SELECT * FROM lirva.dual"), (std::vector<std::vector<std::string>>{{"X"}}));
}

TEST_F(SuiteServerTest, NativeScriptsRunWholeOrNotAtAll)
{
    executeNativeScript(
        folder(), "INSERT INTO lirva_fis.empresa (codigo_empresa, razao_social) VALUES (901, 'A');"
                  "INSERT INTO lirva_mat.familia (codigo_familia) VALUES (901)");
    // 902 is inserted, then 901 collides with the first script's row; the whole script is undone,
    // including 902.
    const std::string error = expectThrows([&] {
        executeNativeScript(folder(),
                            "INSERT INTO lirva_fis.empresa (codigo_empresa) VALUES (902);"
                            "INSERT INTO lirva_fis.empresa (codigo_empresa) VALUES (901)");
    });
    EXPECT_NE(error.find("UNIQUE constraint failed"), std::string::npos) << error;
    RawConnection c(folder(), kUser, kPassword);
    EXPECT_EQ(c.value("SELECT group_concat(codigo_empresa) FROM lirva_fis.empresa WHERE "
                      "codigo_empresa > 900"),
              "901");
    // Removes the first script's rows so later tests on the shared fixture start clean.
    c.exec("DELETE FROM lirva_fis.empresa WHERE codigo_empresa > 900; DELETE FROM "
           "lirva_mat.familia WHERE codigo_familia = 901");
    // A folder with no database gives ORA-12154.
    EXPECT_NE(expectThrows([&] {
                  executeNativeScript(folder() + "/nao-existe", "SELECT 1");
              }).find("ORA-12154"),
              std::string::npos);
}

// --- logins and the role --------------------------------------------------------

TEST_F(SuiteServerTest, LoginChecksUserAndPassword)
{
    {
        // A lower-case user name logs in and is stored upper-case. The role starts disabled at
        // every login.
        RawConnection c(folder(), "gerente", kPassword); // user names ignore case, as Oracle's
        EXPECT_EQ(c.state().user, "GERENTE");
        EXPECT_FALSE(c.state().roleEnabled);
    }
    struct Case
    {
        const char* user;
        const char* password;
    } refused[] = {
        {kUser, "s3nha-do-gerente!"}, // passwords are case-sensitive
        {kUser, ""},
        {"NINGUEM", kPassword},
        {"", ""},
    };
    // Every refusal, including an unknown user, gives the same message, so it does not reveal
    // which part was wrong.
    for (const Case& r : refused) {
        const std::string error =
            expectThrows([&] { RawConnection c(folder(), r.user, r.password); });
        EXPECT_EQ(error, "ORA-01017: invalid username/password; logon denied")
            << r.user << "/" << r.password;
    }
}

TEST_F(SuiteServerTest, SetRoleChecksTheRolePassword)
{
    RawConnection c(folder(), kUser, kPassword);
    const std::string wrong =
        expectThrows([&] { c.server().setRole(c.db(), &c.state(), "LIRVA_USER", "ERRADA"); });
    EXPECT_EQ(wrong, "ORA-01979: missing or invalid password for role 'LIRVA_USER'");
    EXPECT_FALSE(c.state().roleEnabled);

    const std::string unknown =
        expectThrows([&] { c.server().setRole(c.db(), &c.state(), "DBA", "x"); });
    EXPECT_EQ(unknown, "ORA-01919: role 'DBA' does not exist");

    // The role name is matched regardless of case.
    c.server().setRole(c.db(), &c.state(), "lirva_user", rolePasswordSetting(folder()));
    EXPECT_TRUE(c.state().roleEnabled);

    // An ordinary user holding the role has its rights only once his
    // session enabled it; a failed attempt enables nothing.
    createUser(folder(), "REVISOR", "r3visor");
    RawConnection contador(folder(), "REVISOR", "r3visor");
    const std::string read = "SELECT count(*) FROM lirva.mensagem_erro";
    // Without the role, the table cannot be read.
    EXPECT_NE(errorOf(contador, read).find("not authorized"), std::string::npos);
    expectThrows(
        [&] { contador.server().setRole(contador.db(), &contador.state(), "LIRVA_USER", "x"); });
    EXPECT_NE(errorOf(contador, read).find("not authorized"), std::string::npos);
    contador.server().setRole(contador.db(), &contador.state(), "LIRVA_USER",
                              rolePasswordSetting(folder()));
    // With the role enabled, the message table is readable and not empty.
    EXPECT_NE(contador.value(read), "0");
}

TEST_F(SuiteServerTest, SessionsCannotReachTheServersCatalog)
{
    RawConnection c(folder(), kUser, kPassword);
    // Reading, writing, schema changes and triggers on the catalog are all refused, whether or not
    // the main schema is named.
    for (const char* sql : {
             "SELECT HASH FROM main.SUITE_USUARIO",
             "SELECT USUARIO, SALT FROM suite_usuario",
             "UPDATE main.SUITE_USUARIO SET HASH = NULL",
             "DELETE FROM main.SUITE_PAPEL_USUARIO",
             "INSERT INTO main.SUITE_PAPEL_USUARIO (PAPEL, USUARIO) VALUES ('X', 'Y')",
             "DROP TABLE main.SUITE_PAPEL",
             "CREATE TRIGGER main.t AFTER INSERT ON SUITE_USUARIO BEGIN SELECT 1; END",
             "ALTER TABLE main.SUITE_USUARIO ADD COLUMN SENHA TEXT",
         }) {
        const std::string error = errorOf(c, sql);
        EXPECT_TRUE(error.find("not authorized") != std::string::npos ||
                    error.find("is prohibited") != std::string::npos)
            << sql << ": " << error;
    }
    // Attaching the same file under another name is refused too.
    EXPECT_NE(
        errorOf(c, "ATTACH DATABASE '" + folder() + "/main.db' AS copia").find("not authorized"),
        std::string::npos);
    // The server itself still reads it: logins and SET ROLE go on working.
    c.server().setRole(c.db(), &c.state(), "LIRVA_USER", rolePasswordSetting(folder()));
    // A fresh login still works after all the refused statements.
    RawConnection other(folder(), kUser, kPassword);
    EXPECT_EQ(other.value("SELECT count(*) FROM lirva.mensagem_erro") != "0", true);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv
{
public:
    // Keeps the old value, if any, and unsets the variable when value is null. m_name is stored as
    // a pointer, so the name must outlive the object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* previous = std::getenv(name);
        if (previous)
            m_saved = previous;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the saved value, or unsets the variable if it was unset before.
    ~ScopedEnv()
    {
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

TEST(RolePassword, ComesFromTheSettingAtCreation)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/db";
    {
        // Set only for the creation; it is restored when this block ends.
        ScopedEnv role("LIRVA_ROLE_PASSWORD", "K7U1I8R9QF8R1M8I7T4Q7V3V4M6J8");
        createDatabase(folder, "ADMIN", "senha");
        createUser(folder, "OPERADOR", "outra");
        EXPECT_EQ(rolePasswordSetting(folder), "K7U1I8R9QF8R1M8I7T4Q7V3V4M6J8");
    }
    // The setting was given: the database keeps no copy of it.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "role_password"));
    // Once the variable is gone and no file was written, reading the role password fails and names
    // the variable to set.
    EXPECT_NE(expectThrows([&] { rolePasswordSetting(folder); }).find("LIRVA_ROLE_PASSWORD"),
              std::string::npos);

    // Only the password that was set at creation enables the role.
    RawConnection c(folder, "OPERADOR", "outra");
    EXPECT_NE(expectThrows([&] {
                  c.server().setRole(c.db(), &c.state(), "LIRVA_USER",
                                     "LIRVADEMO2024ROLE0000000000PW");
              }).find("ORA-01979"),
              std::string::npos);
    c.server().setRole(c.db(), &c.state(), "LIRVA_USER", "K7U1I8R9QF8R1M8I7T4Q7V3V4M6J8");
    EXPECT_TRUE(c.state().roleEnabled);

    // User names ignore case, so "operador" collides with OPERADOR (ORA-01920).
    EXPECT_NE(expectThrows([&] { createUser(folder, "operador", "x"); }).find("ORA-01920"),
              std::string::npos);

    // A role that was not granted to the user cannot be enabled, whatever the password.
    executeNativeScript(folder, "DELETE FROM main.SUITE_PAPEL_USUARIO WHERE USUARIO = 'OPERADOR'");
    // Removing the grant makes even the right password fail, on a session opened before the
    // removal.
    EXPECT_EQ(expectThrows([&] {
                  c.server().setRole(c.db(), &c.state(), "LIRVA_USER",
                                     "K7U1I8R9QF8R1M8I7T4Q7V3V4M6J8");
              }),
              "ORA-01924: role 'LIRVA_USER' not granted or does not exist");
}

TEST(RolePassword, WithoutTheSettingEachDatabaseGetsARandomOneForItsOwner)
{
    // Unset for the whole test, so creation has to generate the role password.
    ScopedEnv role("LIRVA_ROLE_PASSWORD", nullptr);
    QTemporaryDir dir;
    std::vector<std::string> passwords;
    for (const char* name : {"/a", "/b"}) {
        const std::string folder = dir.path().toStdString() + name;
        createDatabase(folder, "ADMIN", "senha");
        const fs::path file = fs::path(folder) / "role_password";
        // Written as a file readable and writable by its owner only.
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        const std::string password = rolePasswordSetting(folder);
        // 29 characters, upper-case letters and digits only.
        EXPECT_EQ(password.size(), 29u);
        EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
                  std::string::npos)
            << password;
        RawConnection c(folder, "ADMIN", "senha");
        // A password with one extra character is refused.
        EXPECT_NE(expectThrows([&] {
                      c.server().setRole(c.db(), &c.state(), "LIRVA_USER", password + "X");
                  }).find("ORA-01979"),
                  std::string::npos);
        c.server().setRole(c.db(), &c.state(), "LIRVA_USER", password);
        EXPECT_TRUE(c.state().roleEnabled);
        passwords.push_back(password);
    }
    // The two databases get different passwords.
    EXPECT_NE(passwords[0], passwords[1]);
}

TEST(CreateDatabase, FolderAndFilesBelongToTheirOwnerAlone)
{
    // Under umask 022, files would come out readable by everyone; the checks below show creation
    // makes them private anyway.
    const mode_t previous = ::umask(022); // the usual umask, which leaves files readable by all
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/novo";
    createDatabase(folder, "ADMIN", "senha");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    // While a session writes, the log and its shared-memory index exist:
    // they are as private as the database.
    RawConnection c(folder, "ADMIN", "senha");
    c.exec("BEGIN; INSERT INTO lirva_fis.empresa (codigo_empresa) VALUES (1)");
    ::umask(previous);
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "main.db-wal"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "main.db-shm"));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
        ++files;
    }
    // The exact count also shows that creation leaves no other file in the folder.
    EXPECT_EQ(files, 4); // main.db, main.db-wal, main.db-shm, role_password
    c.exec("ROLLBACK");
}

// A database opened to a group (suite/README.md): whoever makes the log and
// its index gives them main.db's mode, whatever his umask.
TEST(CreateDatabase, TheLogOfASharedDatabaseIsSharedLikeIt)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/grupo";
    createDatabase(folder, "ADMIN", "senha");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write;
    // Folder 0770 and main.db 0660, as a group-shared database is set up.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
    fs::permissions(fs::path(folder) / "main.db", shared, fs::perm_options::replace);
    // Umask 077 would normally give 0600, yet the log and index must take main.db's 0660.
    const mode_t previous = ::umask(077);
    RawConnection c(folder, "ADMIN", "senha");
    c.exec("BEGIN; INSERT INTO lirva_fis.empresa (codigo_empresa) VALUES (1)");
    ::umask(previous);
    for (const char* file : {"main.db-wal", "main.db-shm"})
        EXPECT_EQ(fs::status(fs::path(folder) / file).permissions(), shared) << file;
    c.exec("ROLLBACK");
}

TEST(Passwords, AreNeverStoredInTheClear)
{
    // Saved and restored by hand: only the creation and createUser run with the setting.
    const char* previous = std::getenv("LIRVA_ROLE_PASSWORD");
    const std::string saved = previous ? previous : "";
    const std::string rolePassword = "ROLEPASSWORDINTHECLEAR0000001";
    const std::string userPassword = "user-password-in-the-clear";
    const std::string secondPassword = "second-user-password-clear";
    setenv("LIRVA_ROLE_PASSWORD", rolePassword.c_str(), 1);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/db";
    createDatabase(folder, "ADMIN", userPassword);
    createUser(folder, "SEGUNDO", secondPassword);
    if (previous)
        setenv("LIRVA_ROLE_PASSWORD", saved.c_str(), 1);
    else
        unsetenv("LIRVA_ROLE_PASSWORD");
    {
        // A session that logs in and enables the role writes nothing either.
        RawConnection c(folder, "ADMIN", userPassword);
        // The session is closed at the end of this block, before the folder is scanned.
        c.server().setRole(c.db(), &c.state(), "LIRVA_USER", rolePassword);
    }

    int scanned = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Reads every file in full and searches its raw bytes for each password.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ++scanned;
        for (const std::string& secret : {rolePassword, userPassword, secondPassword})
            EXPECT_EQ(bytes.find(secret), std::string::npos)
                << secret << " found in " << entry.path();
        // The user names are there, so the scan does read the catalog.
        if (entry.path().filename() == "main.db") {
            // Finding the user name shows that the scan reads the catalog's pages.
            EXPECT_NE(bytes.find("SEGUNDO"), std::string::npos);
        }
    }
    // No role_password file is written when the setting is given, and closing the last session
    // folded the log into main.db.
    EXPECT_EQ(scanned, 1); // main.db: the last session to close folds the log into it
}

// --- national settings and the selection table ------------------------------------

TEST_F(SuiteServerTest, NationalSettingsDriveTheSelectionTablesImplicitConversions)
{
    RawConnection c(folder(), kUser, kPassword);
    c.exec("BEGIN");
    // Before the call the server's defaults apply: a decimal comma is no number.
    EXPECT_EQ(errorOf(c, "INSERT INTO temp.clausula_in (chave, numero) VALUES (101, '1,5')"),
              "ORA-01722: invalid number");
    // The failed insert left no row behind.
    EXPECT_EQ(c.value("SELECT count(*) FROM temp.clausula_in WHERE chave = 101"), "0");
    // Under the default format, a date written year-first is accepted.
    c.exec("INSERT INTO temp.clausula_in (chave, data) VALUES (101, '2024-03-03')");

    // Switches this connection to day/month/year dates and the decimal comma.
    c.exec("SELECT lirva__set_nls_parameters()");
    EXPECT_EQ(c.state().dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(c.state().decimalSeparator, ',');

    struct Case
    {
        const char* column;
        const char* text;
        // Dates are stored as day numbers from 30/12/1899 with time as a fraction; 10:30 adds 10.5
        // / 24 = 0.4375.
        const char* stored; // as SQLite prints the stored value, or the error
    } cases[] = {
        {"numero", "1,5", "1.5"},
        {"numero", "-2", "-2"},
        {"numero", " 7 ", "7"},
        {"numero", "1,5E2", "150"},
        {"numero", "abc", "ORA-01722: invalid number"},
        {"numero", "1.234,5",
         "ORA-01722: invalid number"}, // no group separators in an implicit conversion
        {"numero", "1,2,3", "ORA-01722: invalid number"},
        {"data", "03/03/2024", "45354"},
        {"data", "03/03/2024 10:30:00",
         "45354.4375"}, // the selection list sends a time when there is one
        {"data", "29/02/2024", "45351"},
        {"data", "abc",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"data", "31/02/2024", "ORA-01839: date not valid for month specified"},
        {"data", "03/13/2024", "ORA-01843: not a valid month"},
        {"data", "03/03/2024 25:00:00", "ORA-01850: hour must be between 0 and 23"},
        {"data", "03/03/2024 10:00:00 x",
         "ORA-01830: date format picture ends before converting entire input string"},
    };
    for (const Case& k : cases) {
        // Clears key 102 first so each case sees only its own row.
        c.exec("DELETE FROM temp.clausula_in WHERE chave = 102");
        const std::string error = errorOf(c, std::string("INSERT INTO temp.clausula_in (chave, ") +
                                                 k.column + ") VALUES (102, '" + k.text + "')");
        // A stored text beginning "ORA-" marks an expected error rather than a value.
        if (std::string(k.stored).rfind("ORA-", 0) == 0) {
            EXPECT_EQ(error, k.stored) << k.text;
            EXPECT_EQ(c.value("SELECT count(*) FROM temp.clausula_in WHERE chave = 102"), "0")
                << k.text;
        } else {
            ASSERT_EQ(error, "") << k.text;
            EXPECT_EQ(c.value(std::string("SELECT ") + k.column +
                              " FROM temp.clausula_in WHERE chave = 102"),
                      k.stored)
                << k.text;
        }
    }
    // Numbers and text bound as such are kept, and an update converts as an insert does.
    c.exec("INSERT INTO temp.clausula_in (chave, numero, caracter) VALUES (103, 5, '1,5')");
    // An update converts '2,25' to 2.25 as an insert would, while the text column keeps '1,5' as
    // written.
    c.exec("UPDATE temp.clausula_in SET numero = '2,25' WHERE chave = 103");
    EXPECT_EQ(c.rows("SELECT numero, caracter FROM temp.clausula_in WHERE chave = 103"),
              (std::vector<std::vector<std::string>>{{"2.25", "1,5"}}));
    // The row written before the call kept the date of the default format.
    EXPECT_EQ(c.value("SELECT data FROM temp.clausula_in WHERE chave = 101"), "45354");
    c.exec("ROLLBACK");
}

TEST_F(SuiteServerTest, NationalSettingsBelongToTheirConnection)
{
    RawConnection a(folder(), kUser, kPassword);
    RawConnection b(folder(), kUser, kPassword);
    a.exec("SELECT lirva__set_nls_parameters()");
    a.exec("BEGIN");
    a.exec("INSERT INTO temp.clausula_in (chave, numero) VALUES (201, '2,5')");
    a.exec("ROLLBACK");
    // The other connection still uses the default '.' and rejects the comma.
    EXPECT_EQ(b.state().decimalSeparator, '.');
    EXPECT_EQ(errorOf(b, "INSERT INTO temp.clausula_in (chave, numero) VALUES (201, '2,5')"),
              "ORA-01722: invalid number");
}

// --- current company and permission ---------------------------------------------

TEST_F(SuiteServerTest, CurrentCompanyIsKeptPerConnection)
{
    RawConnection a(folder(), kUser, kPassword);
    RawConnection b(folder(), kUser, kPassword);
    // NULL until set on this connection.
    EXPECT_EQ(a.value("SELECT lirva__pkg_lirva__get_empresa()"), "NULL");
    a.exec("SELECT lirva__pkg_lirva__set_empresa(7)");
    // 3.0 is accepted and read back as 3.
    b.exec("SELECT lirva__pkg_lirva__set_empresa(3.0)");
    EXPECT_EQ(a.value("SELECT lirva__pkg_lirva__get_empresa()"), "7");
    EXPECT_EQ(b.value("SELECT lirva__pkg_lirva__get_empresa()"), "3");
    a.exec("SELECT lirva__pkg_lirva__set_empresa(NULL)");
    EXPECT_EQ(a.value("SELECT lirva__pkg_lirva__get_empresa()"), "NULL");
    // Text that is not a number is refused with ORA-01722.
    EXPECT_EQ(errorOf(a, "SELECT lirva__pkg_lirva__set_empresa('sete')"),
              "ORA-01722: invalid number");
}

TEST_F(SuiteServerTest, CompanyPermissionFollowsTheUsersRows)
{
    createUser(folder(), "CONTADOR", "c0ntador");
    RawConnection admin(folder(), kUser, kPassword);
    RawConnection contador(folder(), "CONTADOR", "c0ntador");
    // Grants companies 1 and 3 only.
    admin.exec("INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES ('CONTADOR', "
               "1), ('CONTADOR', 3)");

    const std::string permission = "SELECT lirva__permissao_empresa(?1)";
    struct Case
    {
        std::optional<std::string> codigo;
        const char* admin;
        // The administrator is allowed every integer code; CONTADOR only its granted ones. 1.5 and
        // NULL give 0 to both.
        const char* contador;
    } cases[] = {
        {"1", "1", "1"},   {"3", "1", "1"},          {"2", "1", "0"},
        {"1.5", "0", "0"}, {std::nullopt, "0", "0"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(admin.value(permission, {k.codigo}), k.admin) << k.codigo.value_or("null");
        EXPECT_EQ(contador.value(permission, {k.codigo}), k.contador) << k.codigo.value_or("null");
    }

    // Only the administrator grants companies; his grants and revocations
    // count at once once committed.
    EXPECT_NE(errorOf(contador, "INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) "
                                "VALUES ('CONTADOR', 2)")
                  .find("not authorized"),
              std::string::npos);
    // The refused insert granted nothing.
    EXPECT_EQ(contador.value(permission, {"2"}), "0");
    // Each statement commits on its own, and CONTADOR's next check sees the change at once.
    admin.exec(
        "DELETE FROM lirva.usuario_empresa WHERE usuario = 'CONTADOR' AND codigo_empresa = 3");
    EXPECT_EQ(contador.value(permission, {"3"}), "0");
    admin.exec(
        "INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES ('CONTADOR', 3)");
    EXPECT_EQ(contador.value(permission, {"3"}), "1");

    // One call per row of a listing, as the statements use it (the role
    // enabled, for the listing itself).
    contador.server().setRole(contador.db(), &contador.state(), "LIRVA_USER",
                              rolePasswordSetting(folder()));
    // Twenty companies in one commit, which the filtered listing below reads.
    admin.exec("BEGIN");
    for (int i = 1; i <= 20; ++i)
        admin.exec("INSERT INTO lirva_fis.empresa (codigo_empresa, razao_social) VALUES (" +
                   std::to_string(i) + ", 'Empresa " + std::to_string(i) + "')");
    admin.exec("COMMIT");
    // The function is called once per row in WHERE; of the 20 companies, only 1 and 3 pass.
    EXPECT_EQ(contador.value("SELECT group_concat(codigo_empresa) FROM (SELECT codigo_empresa FROM "
                             "lirva_fis.empresa "
                             "WHERE lirva__permissao_empresa(codigo_empresa) = 1 ORDER BY 1)"),
              "1,3");
    // Removes the rows so the shared fixture is left as it was.
    admin.exec("DELETE FROM lirva_fis.empresa");

    // The cached look-up outlives a change of schema and is released when
    // the connection closes.
    admin.exec("CREATE TABLE lirva.TEMPORARIA_TESTE (X NUMBER); DROP TABLE lirva.TEMPORARIA_TESTE");
    // After another connection's schema change, the cached answers stay correct.
    EXPECT_EQ(contador.value(permission, {"3"}), "1");
    EXPECT_EQ(contador.value(permission, {"2"}), "0");
    // The close must return SQLITE_OK, so nothing held by the look-up keeps the connection open.
    EXPECT_EQ(contador.closeStrictly(), SQLITE_OK);
}

// --- error messages -------------------------------------------------------------

TEST_F(SuiteServerTest, ErrorMessagesComeFromTheMessageTable)
{
    RawConnection c(folder(), kUser, kPassword);
    const std::string call = "SELECT lirva__pkg_erro__mensagem_erro(?1)";
    struct Case
    {
        const char* name;
        std::optional<std::string> raw;
        // A known code is found even after other text; the first known code in a stack wins;
        // ORA-20001 keeps its own text without the stack lines; an unknown code falls back to the
        // generic message with that code; plain text passes through unchanged; NULL becomes "sem
        // código".
        std::string expected;
    } cases[] = {
        {"known code", "ORA-01476: divisor is equal to zero",
         "Divisão por zero: verifique os valores informados."},
        {"code after other text", "Erro ao abrir: ORA-01722: invalid number",
         "Número inválido: verifique os valores numéricos informados."},
        {"first known code of a stack",
         "ORA-06512: at line 3\nORA-00001: unique constraint (X) violated",
         "Registro duplicado: já existe um registro com esta mesma chave."},
        {"SQLite's own text", "UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA",
         "Registro duplicado: já existe um registro com esta mesma chave."},
        {"application error keeps its text",
         "ORA-20001: Saldo insuficiente no estoque\nORA-06512: at line 1",
         "Saldo insuficiente no estoque"},
        // The embedded server's own failures, as its driver words them.
        {"damaged file",
         "ORA-01578: ORACLE data block corrupted (database disk image is malformed)",
         "O banco de dados está danificado. Avise o administrador do sistema."},
        {"read-only database",
         "ORA-16000: database open for read-only access (attempt to write a readonly database)",
         "O banco de dados está aberto somente para leitura. Avise o administrador do sistema."},
        {"full disk", "ORA-01653: unable to extend table (database or disk is full)",
         "Não há espaço em disco para gravar no banco de dados. Avise o administrador do "
         "sistema."},
        {"unrecognized token", "ORA-00911: invalid character (unrecognized token: \"#\")",
         "Caractere inválido no comando SQL. Entre em contato com o suporte."},
        {"unknown code", "ORA-04031: unable to allocate 4096 bytes", genericMessage("ORA-04031")},
        {"not a server error", "Tipo de dado inválido!", "Tipo de dado inválido!"},
        {"null", std::nullopt, genericMessage("sem código")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.value(call, {k.raw}), k.expected) << k.name;
    // The generic message quotes the code it was given.
    EXPECT_NE(genericMessage("ORA-04031").find("ORA-04031"), std::string::npos);

    // A message added to the table is used from then on.
    c.exec("BEGIN");
    // A row added in this transaction is used at once on this connection, then rolled back.
    c.exec("INSERT INTO lirva.mensagem_erro (codigo, mensagem) VALUES ('ORA-04031', 'Memória "
           "insuficiente.')");
    EXPECT_EQ(c.value(call, {"ORA-04031: unable to allocate"}), "Memória insuficiente.");
    c.exec("ROLLBACK");
}

TEST_F(SuiteServerTest, SeededMessagesCoverTheCommonErrors)
{
    RawConnection c(folder(), kUser, kPassword);
    for (const char* code : {"ORA-00001", "ORA-00942", "ORA-01017", "ORA-01031", "ORA-01476",
                             "ORA-01722", "ORA-01400", "ORA-01979", "ORA-01858"})
        EXPECT_EQ(c.value("SELECT count(*) FROM lirva.mensagem_erro WHERE codigo = ?1", {code}),
                  "1")
            << code;
}

// --- posting inconsistencies ----------------------------------------------------

TEST_F(SuiteServerTest, InconsistencyPackageStagesWritesAndClears)
{
    RawConnection c(folder(), kUser, kPassword);
    // Makes '05/03/2024' read as day/month, giving day 45356.
    c.exec("SELECT lirva__set_nls_parameters()");
    const std::string longText(300, 'x');
    const std::string registra =
        "SELECT lirva_fis__pkg_inconsistencia_contabil__registra_inconsistencia";
    c.exec(registra +
           "(1, '05/03/2024', 77, 'NF ENTRADA', '000123', 'Conta contábil não informada')");
    // The date is given as a day number, with a 300-character description that is kept whole.
    c.exec(registra + "(1, 45350, 78, 'DUPLICATA', 'D-9', '" + longText + "')");
    // A day of 32 is refused and nothing is staged, so the count stays at 2.
    EXPECT_EQ(errorOf(c, registra + "(1, '32/01/2024', 79, 'X', 'Y', 'Z')"),
              "ORA-01847: day of month must be between 1 and last day of month");
    EXPECT_EQ(
        c.value("SELECT lirva_fis__pkg_inconsistencia_contabil__quantidade_inconsistencias()"),
        "2");

    // The posting fails; what it staged survives the failed statement.
    const std::string failure =
        errorOf(c, "SELECT lirva_fis__pkg_inconsistencia_contabil__simula_falha()");
    EXPECT_NE(failure.find("CTB_ONLINE"), std::string::npos) << failure;
    EXPECT_EQ(
        c.value("SELECT lirva_fis__pkg_inconsistencia_contabil__quantidade_inconsistencias()"),
        "2");
    // Staged rows stay in the package until grava writes them to the table.
    EXPECT_EQ(c.value("SELECT count(*) FROM temp.inconsistencia_contabilizacao"), "0");

    c.exec("SELECT lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
    // A second grava adds nothing: the table still holds exactly the two rows.
    c.exec("SELECT lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"); // written once
                                                                                     // only
    EXPECT_EQ(
        c.rows("SELECT codigo_empresa, data, chave, especie, documento, length(descricao_erro) "
               "FROM temp.inconsistencia_contabilizacao ORDER BY data, especie"),
        (std::vector<std::vector<std::string>>{
            {"1", "45350", "78", "DUPLICATA", "D-9", "300"},
            {"1", "45356", "77", "NF ENTRADA", "000123", "28"}}));

    // Another session sees neither the staged nor the written rows, and its
    // own written and cleared rows are not this one's.
    RawConnection other(folder(), kUser, kPassword);
    // Another connection's table is its own and starts empty.
    EXPECT_EQ(other.value("SELECT count(*) FROM temp.inconsistencia_contabilizacao"), "0");
    other.exec(registra + "(2, NULL, 1, 'X', 'Y', 'Z')");
    other.exec("SELECT lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
    EXPECT_EQ(other.value("SELECT count(*) FROM temp.inconsistencia_contabilizacao"), "1");
    // Deleting its own rows leaves this session's two untouched.
    other.exec("DELETE FROM temp.inconsistencia_contabilizacao");
    EXPECT_EQ(c.value("SELECT count(*) FROM temp.inconsistencia_contabilizacao"), "2");

    // zera empties the staging, the delete empties the table, and grava then has nothing to write.
    c.exec("SELECT lirva_fis__pkg_inconsistencia_contabil__zera_inconsistencia()");
    c.exec("DELETE FROM temp.inconsistencia_contabilizacao");
    c.exec("SELECT lirva_fis__pkg_inconsistencia_contabil__grava_inconsistencia()");
    EXPECT_EQ(c.value("SELECT count(*) FROM temp.inconsistencia_contabilizacao"), "0");

    const std::string own =
        errorOf(c, "SELECT lirva_fis__pkg_inconsistencia_contabil__simula_falha('Lote 12')");
    // With an argument, the failure message is the code, CTB_ONLINE and that text.
    EXPECT_EQ(own, "ORA-20100: CTB_ONLINE - Lote 12");
}

TEST_F(SuiteServerTest, ProceduresCannotRunFromTriggers)
{
    RawConnection c(folder(), kUser, kPassword);
    c.exec("BEGIN");
    c.exec("CREATE TRIGGER lirva_fis.t AFTER INSERT ON empresa BEGIN "
           "SELECT lirva__pkg_lirva__set_empresa(NEW.codigo_empresa); END");
    const std::string error =
        errorOf(c, "INSERT INTO lirva_fis.empresa (codigo_empresa) VALUES (301)");
    // "unsafe use of" is SQLite's refusal of a function flagged for direct use when it is called
    // from a trigger.
    EXPECT_NE(error.find("unsafe use of"), std::string::npos) << error;
    c.exec("ROLLBACK");
    // The failed call never set the company, and the trigger is gone with the rollback.
    EXPECT_EQ(c.value("SELECT lirva__pkg_lirva__get_empresa()"), "NULL");
}

// The catalogue that both servers share names what the embedded server
// serves: each object by its SQLite name (functions and procedures as
// functions, table functions as eponymous tables), and each function the
// server registers under an Oracle name is in the catalogue.
TEST_F(SuiteServerTest, CatalogueAndEmbeddedServerNameTheSameObjects)
{
    RawConnection c(folder(), kUser, kPassword);
    const std::vector<db::oracle::ServerObject> objects = c.server().objects();
    // The server's list and the catalogue have the same number of objects.
    ASSERT_EQ(objects.size(), suiteObjects().size());
    for (const db::oracle::ServerObject& object : objects) {
        const std::string name = db::sqlite::sqliteNameOf(object.oracleName);
        // Session tables are neither functions nor modules, so they are not looked up.
        if (object.kind == db::oracle::ObjectKind::SessionTable)
            continue;
        const std::string list = object.kind == db::oracle::ObjectKind::TableFunction
                                     ? "pragma_module_list"
                                     : "pragma_function_list";
        EXPECT_EQ(c.value("SELECT count(*) FROM " + list + " WHERE name = ?1", {name}), "1")
            << name;
    }
    std::set<std::string> named;
    for (const db::oracle::ServerObject& object : suiteObjects())
        named.insert(object.oracleName);
    // The reverse direction: functions with no Oracle name are skipped, and every named one must
    // appear in the catalogue.
    for (const server::Function& f : server::serverFunctions()) {
        if (f.oracleName) {
            EXPECT_EQ(named.count(f.oracleName), 1u) << f.oracleName;
        }
    }
}

} // namespace
} // namespace lirva::suite::test
