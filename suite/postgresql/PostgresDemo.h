#pragma once
// The demo data on a PostgreSQL server: the embedded generator fills a
// scratch database, whose rows then go to the server in bulk with COPY.

#include "suite/DemoData.h"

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
// data) with the demo of `scale`, and adds the demo user (a role with the
// demo password setting, seeing the demo's companies).
DemoSummary loadDemo(const ServerLogin& login, const std::string& scale,
                     const std::function<void(const std::string&)>& progress = {});

} // namespace lirva::suite::postgres
