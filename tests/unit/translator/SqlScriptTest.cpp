// Runs every script of tests/sql through the data-access engine on the
// embedded server: each Oracle statement is translated, bound by name and
// executed for real, and its rows, column names or error are compared with
// the script's.

#include "SqlScriptRunner.h"
#include "TranslatorTestServer.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace lirva::db;

namespace {

// Each script name becomes one test case. The fixture also serves as the script runner's server:
// it gives the server's name, runs a script's fixture SQL directly on SQLite and applies the
// settings a script asks for.
class SqlScriptTest : public ::testing::TestWithParam<std::string>, public test::ScriptServer
{
protected:
    // Runs once before any script, so the SQLite driver backed by TranslatorTestServer is
    // registered before SetUp opens the first database.
    static void SetUpTestSuite()
    {
        EngineSession::instance().registerDriver(
            std::make_shared<sqlite::SqliteDriver>(std::make_shared<test::TranslatorTestServer>()));
    }

    void SetUp() override
    {
        // A sysdate set by an earlier script through applySetting lives in the process
        // environment, so it would otherwise carry over into this script.
        unsetenv("LIRVA_SYSDATE");
        // The process id and the script name keep the folder apart from other runs and from the
        // other scripts.
        folder = std::filesystem::temp_directory_path() /
                 ("lirva-sql-" + std::to_string(::getpid()) + "-" + GetParam());
        test::createTranslatorTestDatabase(folder);
        // The user and password must pass TranslatorTestServer::authenticate: the user must match
        // TESTE by sameName and the password must equal teste exactly.
        db.setParams({{"SERVER NAME", "embedded:" + folder.string()},
                      {"USER NAME", "teste"},
                      {"PASSWORD", "teste"}});
        db.open();
    }

    void TearDown() override
    {
        unsetenv("LIRVA_SYSDATE");
        db.close();
        std::filesystem::remove_all(folder);
    }

    sqlite::SqliteConnection& connection()
    {
        // Throws std::bad_cast if the connection the driver gave is of another type.
        return dynamic_cast<sqlite::SqliteConnection&>(db.connection());
    }

    std::string name() const override { return "embedded"; }

    // Fixture SQL gets only nativeSql, not the Oracle translator. The SQLite error text is copied
    // before sqlite3_free releases it.
    void runFixture(const std::string& sql) override
    {
        char* error = nullptr;
        if (sqlite3_exec(connection().db(), connection().nativeSql(sql).c_str(), nullptr, nullptr,
                         &error) != SQLITE_OK) {
            const std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }

    // A decimal or group value longer than one character falls through to the unknown-setting
    // failure. sysdate goes into the environment rather than the connection state, which is why
    // SetUp and TearDown clear it.
    void applySetting(const std::string& setting, const std::string& value,
                      const std::string& where) override
    {
        sqlite::ConnectionState& state = connection().state();
        if (setting == "dateformat")
            state.dateFormat = value;
        else if (setting == "decimal" && value.size() == 1)
            state.decimalSeparator = value[0];
        else if (setting == "group" && value.size() == 1)
            state.groupSeparator = value[0];
        else if (setting == "user")
            state.user = value;
        else if (setting == "sysdate")
            setenv("LIRVA_SYSDATE", value.c_str(), 1);
        else
            ADD_FAILURE() << where << ": unknown setting " << setting;
    }

    std::filesystem::path folder;
    Database db{"Data_Base"};
};

TEST_P(SqlScriptTest, Runs)
{
    test::runScript(*this, "Data_Base", GetParam());
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_'; for example, a script named "datas-1.sql" runs as
// Scripts/SqlScriptTest.Runs/datas_1_sql.
INSTANTIATE_TEST_SUITE_P(Scripts, SqlScriptTest, ::testing::ValuesIn(test::scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
