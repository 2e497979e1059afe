/*
 * Finds the private test PostgreSQL cluster's address and administrator login. readEnvFile parses
 * the KEY=VALUE lines of a connection.env file, and fromState reads that file from one state
 * folder. instance reads it from the folder named by LIRVA_PG_STATE or the build's default folder,
 * fills each empty value from the environment variable of the same name, and keeps the result for
 * the rest of the process. params turns the cluster into an engine parameter list: the server is
 * an ODBC connection string, and the login is given separately.
 */
#include "TestCluster.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace lirva::test {

namespace {

// Lines without '=' are skipped. The key is the text before the first '=' and the value is
// everything after it, so "A=b=c" gives A -> "b=c". A later duplicate key overwrites an earlier
// one, and a missing or unreadable file gives an empty map.
std::map<std::string, std::string> readEnvFile(const std::string& file)
{
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

} // namespace

TestCluster TestCluster::fromState(const std::string& folder)
{
    auto values = readEnvFile(folder + "/connection.env");
    // Keys absent from the file read as empty strings through operator[], so a folder with no
    // connection.env gives an empty port.
    return {values["LIRVA_PG_HOST"], values["LIRVA_PG_PORT"], values["LIRVA_PG_USER"],
            values["LIRVA_PG_PASSWORD"], values["LIRVA_PG_DATABASE"]};
}

const TestCluster& TestCluster::instance()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time. If the lambda throws, the static stays uninitialised, and the next call tries again.
    static const TestCluster cluster = [] {
        // The fixture's state folder of this build (a variable may name another).
        const char* state = std::getenv("LIRVA_PG_STATE");
        auto values =
            readEnvFile(std::string(state ? state : LIRVA_PG_STATE_DIR) + "/connection.env");
        // Values from the file win; the environment only fills keys the file left empty or did not
        // have.
        for (const char* key : {"LIRVA_PG_HOST", "LIRVA_PG_PORT", "LIRVA_PG_USER",
                                "LIRVA_PG_PASSWORD", "LIRVA_PG_DATABASE"})
            if (values[key].empty())
                if (const char* v = std::getenv(key))
                    values[key] = v;
        TestCluster c{values["LIRVA_PG_HOST"], values["LIRVA_PG_PORT"], values["LIRVA_PG_USER"],
                      values["LIRVA_PG_PASSWORD"], values["LIRVA_PG_DATABASE"]};
        // Only an empty port is taken to mean that no cluster is running; other empty fields pass
        // through.
        if (c.port.empty())
            throw std::runtime_error(
                "No test PostgreSQL cluster: run the tests through ctest (its fixture starts "
                "one) or under scripts/pg-test-cluster.sh run");
        return c;
    }();
    return cluster;
}

std::string TestCluster::odbcConnectionString() const
{
    // The string carries no user or password; the login travels in the USER NAME and PASSWORD
    // entries of params.
    return "Driver={PostgreSQL Unicode};Server=" + host + ";Port=" + port +
           ";Database=" + database + ";";
}

db::ParamList TestCluster::params(const std::string& dialect, const std::string& userName,
                                  const std::string& userPassword) const
{
    // The server name is the ODBC connection string behind an "odbc:" prefix, with the dialect
    // chosen by the caller.
    return {{"SERVER NAME", "odbc:" + odbcConnectionString()},
            {"DIALECT", dialect},
            {"USER NAME", userName},
            {"PASSWORD", userPassword}};
}

} // namespace lirva::test
