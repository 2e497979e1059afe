#pragma once
// One run of a script of tests/sql (SqlScript.h) on either server: the
// statements, queries and expected errors go through the engine the same
// way on both; what differs (the fixtures' text, how a session setting is
// made) is the server's, behind ScriptServer.

#include "SqlScript.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lirva::db::test {

class ScriptServer
{
public:
    virtual ~ScriptServer() = default;
    // "embedded" or "postgresql": records about the other server's own
    // limits are left out.
    virtual std::string name() const = 0;
    // A "native" record (a fixture); throws with the server's text.
    virtual void runFixture(const std::string& sql) = 0;
    // A "set" record; fails the test, naming `where`, for a setting it does
    // not know.
    virtual void applySetting(const std::string& setting, const std::string& value,
                              const std::string& where) = 0;
};

// The folder of the scripts and their names (without ".test"), sorted.
std::filesystem::path scriptFolder();
std::vector<std::string> scriptNames();

// Runs tests/sql/<name>.test on `server`, its statements through the
// engine's connection `database`; every record that does not hold fails the
// test with the script's line.
void runScript(ScriptServer& server, const std::string& database, const std::string& name);

} // namespace lirva::db::test
