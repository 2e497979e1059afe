// Runs every script of tests/sql through the data-access engine on the
// embedded server: each Oracle statement is translated, bound by name and
// executed for real, and its rows, column names or error are compared with
// the script's.

#include "SqlScript.h"
#include "TranslatorTestServer.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lirva::db;

namespace {

std::filesystem::path scriptFolder()
{
    return std::filesystem::path(LIRVA_SOURCE_DIR) / "tests" / "sql";
}

std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scriptFolder()))
        if (entry.path().extension() == ".test")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out.empty() ? "  (no rows)\n" : out;
}

class SqlScriptTest : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite()
    {
        EngineSession::instance().registerDriver(
            std::make_shared<sqlite::SqliteDriver>(std::make_shared<test::TranslatorTestServer>()));
    }

    void SetUp() override
    {
        unsetenv("LIRVA_SYSDATE");
        folder = std::filesystem::temp_directory_path() /
                 ("lirva-sql-" + std::to_string(::getpid()) + "-" + GetParam());
        test::createTranslatorTestDatabase(folder);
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
        return dynamic_cast<sqlite::SqliteConnection&>(db.connection());
    }

    void run(const test::ScriptRecord& r, const std::string& where)
    {
        if (r.server == "postgresql")
            return;
        using Kind = test::ScriptRecord::Kind;
        switch (r.kind) {
        case Kind::Set:
            applySetting(r, where);
            return;
        case Kind::Native: {
            char* error = nullptr;
            if (sqlite3_exec(connection().db(), connection().nativeSql(r.sql).c_str(), nullptr,
                             nullptr, &error) != SQLITE_OK) {
                ADD_FAILURE() << where << ": fixture failed: " << (error ? error : "?");
                sqlite3_free(error);
            }
            return;
        }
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
                EXPECT_EQ(rows, r.expectedRows) << where << ": rows differ\n"
                                                << r.sql << "expected:\n"
                                                << joined(r.expectedRows) << "actual:\n"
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
        sqlite::ConnectionState& state = connection().state();
        if (r.setting == "dateformat")
            state.dateFormat = r.settingValue;
        else if (r.setting == "decimal" && r.settingValue.size() == 1)
            state.decimalSeparator = r.settingValue[0];
        else if (r.setting == "group" && r.settingValue.size() == 1)
            state.groupSeparator = r.settingValue[0];
        else if (r.setting == "user")
            state.user = r.settingValue;
        else if (r.setting == "sysdate")
            setenv("LIRVA_SYSDATE", r.settingValue.c_str(), 1);
        else
            ADD_FAILURE() << where << ": unknown setting " << r.setting;
    }

    std::filesystem::path folder;
    Database db{"Data_Base"};
};

TEST_P(SqlScriptTest, Runs)
{
    const std::filesystem::path path = scriptFolder() / (GetParam() + ".test");
    std::vector<test::ScriptRecord> records;
    try {
        records = test::parseScript(readFile(path));
    } catch (const std::exception& e) {
        FAIL() << path.filename().string() << ": " << e.what();
    }
    ASSERT_FALSE(records.empty()) << path << " has no records";
    for (const test::ScriptRecord& r : records)
        run(r, path.filename().string() + ":" + std::to_string(r.line));
}

INSTANTIATE_TEST_SUITE_P(Scripts, SqlScriptTest, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
