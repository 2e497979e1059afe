#pragma once
// A tiny embedded server for the translator's scripts: the suite's schemas
// (empty: each script creates the tables it needs), a few package objects of
// each kind the translator must resolve, and the national-settings call.

#include "platform/db/sqlite/ServerExtension.h"

#include <filesystem>

namespace lirva::db::test {

class TranslatorTestServer : public sqlite::ServerExtension
{
public:
    // The role password of this test server: a fixture value, no secret.
    static constexpr const char* rolePassword = "TESTE123";

    std::vector<std::string> schemas() const override;
    std::vector<oracle::ServerObject> objects() const override;
    void install(sqlite3* db, sqlite::ConnectionState* state) override;
    void authenticate(sqlite3* db, const std::string& user, const std::string& password) override;
    void setRole(sqlite3* db, sqlite::ConnectionState* state, const std::string& role,
                 const std::string& password) override;
};

// Creates the empty database files of the test server in `folder`.
void createTranslatorTestDatabase(const std::filesystem::path& folder);

} // namespace lirva::db::test
