#pragma once
// The host's own connection on the suite database: its login, its session
// set-up (role, national settings, current company) and the session rows it
// leaves for the plug-in. The handle is what DBSync receives.

#include "platform/db/Database.h"
#include "platform/db/SecretText.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lirva::host {

class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using db::scrubSecret;

// Runs f; an error leaving it carries no trace of the secret.
void scrubbed(const std::string& secret, const std::function<void()>& f);

class HostSession
{
public:
    // Opens and logs in. Throws HostError (login refused, no such database).
    HostSession(const std::string& folder, const std::string& user, const std::string& password);
    // The same on a database server: the connection's parameter list
    // (suite::postgres::serverParams) and the password to keep out of errors.
    HostSession(const db::ParamList& params, const std::string& password);
    // Closes the connection (the plug-in has let go of it by then).
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    db::Handle handle() const { return m_handle; }

    // Enables the role LIRVA_USER with the role password setting, sets the
    // national settings and the current company.
    void setUp(int company);

    // Writes the rows "*BDE*<name>" = value in this order (n_value 1, 2, ...)
    // into the server's session table, in this connection's session.
    void writeSessionRows(const std::vector<std::pair<std::string, std::string>>& rows);

    // The connection as the host's statements address it.
    static constexpr const char* kDatabaseName = "LIRVA_HOST";

private:
    std::string m_folder;
    db::Handle m_handle = 0;
    db::Database m_database;
};

} // namespace lirva::host
