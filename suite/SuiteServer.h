#pragma once
// The suite's server objects on the embedded server: its schemas, the role
// LIRVA_USER, the logins, the national settings, the current company, the
// company permission, the error messages and the posting-inconsistency
// package, plus whatever other parts registered (ServerRegistry.h). The
// schemas and the objects' names are the catalogue's (catalog/SuiteCatalog.h);
// the schemas' tables are in main.db (SchemaNames.h).

#include "platform/db/sqlite/ServerExtension.h"

namespace lirva::suite {

class SuiteServer : public db::sqlite::ServerExtension
{
public:
    std::vector<std::string> schemas() const override;
    std::vector<db::oracle::ServerObject> objects() const override;
    void install(sqlite3* db, db::sqlite::ConnectionState* state) override;
    void authenticate(sqlite3* db, const std::string& user, const std::string& password) override;
    void setRole(sqlite3* db, db::sqlite::ConnectionState* state, const std::string& role,
                 const std::string& password) override;
    void changeAccount(sqlite3* db, db::sqlite::ConnectionState* state,
                       const db::sqlite::AccountChange& change) override;
};

} // namespace lirva::suite
