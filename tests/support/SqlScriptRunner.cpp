/*
 * Runs one script file against a named database through the given server. runScript reads the file
 * from the source tree, parses it, and hands each record to runRecord with a "name.test:line"
 * label. runRecord skips records meant for the other server and routes each kind to a setting, a
 * fixture, a statement or a query. Each mismatch or unexpected exception becomes a test failure,
 * and the script goes on with the next record.
 */
#include "SqlScriptRunner.h"

#include "TestFiles.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lirva::db::test {

namespace {

// Indents each row for the failure message; an empty list prints as "(no rows)".
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out.empty() ? "  (no rows)\n" : out;
}

// Uses its own query unless a target is given; runQuery passes one so that it can read the result
// after this returns.
void execute(const std::string& database, const ScriptRecord& r, bool rows, Query* target = nullptr)
{
    Query own(database);
    Query& q = target ? *target : own;
    q.setSqlText(r.sql);
    for (const ScriptParam& p : r.params)
        q.setParam(p.name, p.value);
    // Leading blanks and opening parentheses are skipped; only "select" written all in lowercase
    // or all in uppercase counts as a query.
    const std::string head = r.sql.substr(r.sql.find_first_not_of(" \t\n("));
    const bool isSelect = head.size() >= 6 &&
                          (head.compare(0, 6, "select") == 0 || head.compare(0, 6, "SELECT") == 0);
    // Opened when rows are wanted or the statement is a select; anything else is executed without
    // a result set.
    if (rows || isSelect)
        q.open();
    else
        q.execSql();
}

void runQuery(const std::string& database, const ScriptRecord& r, const std::string& where)
{
    Query q(database);
    execute(database, r, true, &q);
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
            line += cellText(q.valueAt(row, c));
        }
        rows.push_back(line);
    }
    EXPECT_EQ(rows, r.expectedRows) << where << ": rows differ\n"
                                    << r.sql << "expected:\n"
                                    << joined(r.expectedRows) << "actual:\n"
                                    << joined(rows);
}

void runRecord(ScriptServer& server, const std::string& database, const ScriptRecord& r,
               const std::string& where)
{
    // A record that names a server runs only on that server; a record with no server runs on both.
    if (!r.server.empty() && r.server != server.name())
        return;
    using Kind = ScriptRecord::Kind;
    switch (r.kind) {
    case Kind::Set:
        server.applySetting(r.setting, r.settingValue, where);
        return;
    case Kind::Native:
        // A failing fixture is reported, and the records after it still run.
        try {
            server.runFixture(r.sql);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": fixture failed: " << e.what();
        }
        return;
    case Kind::StatementOk:
        try {
            execute(database, r, false);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": unexpected error: " << e.what() << "\n" << r.sql;
        }
        return;
    case Kind::StatementError:
        try {
            // Reaching the next line means no exception was thrown. Only a DatabaseError is caught
            // and checked; any other exception leaves this function.
            execute(database, r, false);
            ADD_FAILURE() << where << ": expected an error containing \"" << r.errorFragment
                          << "\"\n"
                          << r.sql;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(r.errorFragment), std::string::npos)
                << where << ": error \"" << e.what() << "\" lacks \"" << r.errorFragment << "\"";
        }
        return;
    case Kind::Query:
        try {
            runQuery(database, r, where);
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": unexpected error: " << e.what() << "\n" << r.sql;
        }
        return;
    }
}

} // namespace

std::filesystem::path scriptFolder()
{
    return std::filesystem::path(LIRVA_SOURCE_DIR) / "tests" / "sql";
}

// Sorted, so scripts run in the same order on every machine whatever the directory order is.
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scriptFolder()))
        if (entry.path().extension() == ".test")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void runScript(ScriptServer& server, const std::string& database, const std::string& name)
{
    const std::filesystem::path path = scriptFolder() / (name + ".test");
    std::vector<ScriptRecord> records;
    try {
        records = parseScript(lirva::test::readFile(path));
    } catch (const std::exception& e) {
        // FAIL returns from this function, so a script that does not parse runs no records.
        FAIL() << path.filename().string() << ": " << e.what();
    }
    ASSERT_FALSE(records.empty()) << path << " has no records";
    // Records run in file order, so settings and fixtures apply to the records that follow them.
    for (const ScriptRecord& r : records)
        runRecord(server, database, r, path.filename().string() + ":" + std::to_string(r.line));
}

} // namespace lirva::db::test
