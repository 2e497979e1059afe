#pragma once
// The suite on a PostgreSQL server, reached through the ODBC driver's
// postgresql dialect: the same schemas, tables and server objects as the
// embedded server, as PostgreSQL objects (oracle_functions.sql,
// server_objects.sql, the report schema, stock_functions.sql).

#include "platform/db/Driver.h"
#include "platform/db/oracle/Translation.h"

#include <string>
#include <vector>

namespace lirva::db::odbc {
class OdbcConnection;
}

namespace lirva::suite::postgres {

// A script of this folder by its name without extension.
const std::string& script(const std::string& name);

// The embedded server's table definitions (suite/sql/report_schema.sql) as
// PostgreSQL's: NUMBER is double precision (amounts are held as on the
// embedded server), DATE a timestamp, VARCHAR2 varchar, BLOB bytea; an index
// is named in its table's schema. An INTEGER PRIMARY KEY also gets a unique
// index on its value as a double precision, for the joins from NUMBER columns.
//
// With `partitionedByCompany`, the movement tables (companyPartitionedTables)
// are partitioned by CODIGO_EMPRESA, each with a default partition of the
// same name in the schema lirva_particao; shards are attached by
// createShards (PostgresShards.h).
std::string postgresDdl(const std::string& embeddedDdl, bool partitionedByCompany = false);

// The movement tables that a group's companies may keep on several servers:
// sales, purchases, stock movements, average-cost history, payables and
// receivables ("schema.TABLE").
const std::vector<std::string>& companyPartitionedTables();

// Creates the suite in the connected database; `admin` is its owner (or a
// superuser). The role's password is kept hashed on the server. Everything
// or nothing: it runs in one transaction.
void createSuite(db::odbc::OdbcConnection& admin, const std::string& rolePassword,
                 bool partitionedByCompany = false);

// A user of the suite: a role that logs in with its password, holding
// LIRVA_USER (its rights in force once a session gave the role password) and
// seeing every company, or `companies`.
// The password is hashed here and only its SCRAM verifier reaches the server.
// With `grantCompanies` false the user's companies are left as they are (a
// role that exists already keeps its password: roles belong to the whole
// server, which may hold several databases of the suite).
void createUser(db::odbc::OdbcConnection& admin, const std::string& user,
                const std::string& password, const std::vector<double>& companies = {},
                bool grantCompanies = true);

// The creator of the suite (an existing role, the database's owner) as a
// user of it: LIRVA_USER and every company.
void grantAdministrator(db::odbc::OdbcConnection& admin, const std::string& user);

// The package functions and table functions the translator must know.
std::vector<db::oracle::ServerObject> catalog();

// A connection's parameter list for a server named as
//   postgresql://HOST[:PORT]/DATABASE        (the suite on PostgreSQL), or
//   odbc:<connection string or DSN>          (Oracle's dialect, passed through)
// with `user` and `password` as the login. A password inside the address is
// refused (it would show in process lists and histories); so is anything in
// the address that could add keywords to the ODBC connection string.
// Throws DatabaseError.
db::ParamList serverParams(const std::string& server, const std::string& user,
                           const std::string& password);

// The role password of a server's suite: the setting LIRVA_ROLE_PASSWORD,
// which every desktop of the office carries (a server keeps only its hash).
// Throws DatabaseError when it is not set.
std::string rolePasswordSetting();

// Registers the ODBC driver (both dialects) with the suite's catalog in the
// process's engine session. Calling it again does nothing.
void registerServerDriver();

} // namespace lirva::suite::postgres
