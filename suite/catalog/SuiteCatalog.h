#pragma once
// What the suite's server is, whichever server carries it: its schemas, the
// server objects that statements call by name, and the scripts of suite/sql
// (the tables among them). The embedded server (suite/) and the suite on
// PostgreSQL (suite/postgresql) both take them from here, so that a new
// object or schema is named once. This library links no server.

#include "platform/db/oracle/Translation.h"

#include <string>
#include <vector>

namespace lirva::suite {

// The suite's schemas, lower case.
const std::vector<std::string>& suiteSchemas();

// The server objects the translator must know, by their dotted lower-case
// Oracle names: the session tables, the packages' functions and procedures
// (national settings, current company, company permission, error messages,
// posting inconsistencies) and the stock functions. Each server serves every
// one of them: the embedded one registers them on each connection
// (SuiteServer), PostgreSQL holds them as its own objects
// (suite/postgresql/*.sql).
const std::vector<db::oracle::ServerObject>& suiteObjects();

// The text of suite/sql/<name>.sql, embedded in the library at build time.
// Throws std::out_of_range for an unknown name.
const std::string& embeddedScript(const std::string& name);

} // namespace lirva::suite
