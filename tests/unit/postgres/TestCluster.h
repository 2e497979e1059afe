#pragma once
// The private PostgreSQL cluster of the tests (scripts/pg-test-cluster.sh):
// where it listens and its administrator's login, from the state folder of the
// build's ctest fixture (or LIRVA_PG_STATE), or from LIRVA_PG_* variables when
// the tests run under `pg-test-cluster.sh run`.

#include "platform/db/Driver.h"

#include <string>

namespace lirva::test {

struct TestCluster
{
    std::string host;
    std::string port;
    std::string user; // the cluster's administrator
    std::string password;
    std::string database;

    // Throws std::runtime_error saying how to start one when none is running.
    static const TestCluster& instance();
    // The cluster whose pg-test-cluster.sh state folder is `folder` (its
    // connection.env); port empty when there is none.
    static TestCluster fromState(const std::string& folder);

    // ODBC connection string of the PostgreSQL driver, without the login.
    std::string odbcConnectionString() const;
    // A parameter list for the engine: the server, a dialect, a login.
    db::ParamList params(const std::string& dialect, const std::string& userName,
                         const std::string& userPassword) const;
    db::ParamList adminParams(const std::string& dialect) const
    {
        return params(dialect, user, password);
    }
};

} // namespace lirva::test
