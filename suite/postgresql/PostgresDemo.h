#pragma once
// The demo data (suite/demo/Demo.h) on a PostgreSQL server: the generator's
// rows go to the server with COPY as they are made, the same rows as the
// embedded server's demo.

#include "suite/demo/Demo.h"

#include <functional>
#include <string>

namespace lirva::suite::postgres {

struct ServerLogin
{
    std::string host;
    std::string port;
    std::string database;
    std::string user;
    std::string password;
};

// The parts of postgresql://HOST[:PORT]/DATABASE with a login; throws
// DatabaseError as serverParams does.
ServerLogin parseAddress(const std::string& address, const std::string& user,
                         const std::string& password);

// Fills the suite in that database (made by createSuite, without report
// data) with the demo of `scale`, in one transaction, and lets the demo user
// see the demo's companies (its role is createUser's, with the demo password
// setting). Throws DatabaseError for an unknown scale and for a database
// that already holds data.
DemoSummary loadDemo(const ServerLogin& login, const std::string& scale,
                     const std::function<void(const std::string&)>& progress = {});

} // namespace lirva::suite::postgres
