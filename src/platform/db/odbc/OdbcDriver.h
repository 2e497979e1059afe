#pragma once
// The client-server driver: serves every connection whose "SERVER NAME"
// starts with "odbc:", followed by an ODBC connection string
// ("Driver={PostgreSQL Unicode};Server=db1;Port=5432;Database=lirva") or the
// name of a data source of odbc.ini. "DIALECT" says what the server speaks:
// `oracle` (the default) or `postgresql`. "USER NAME" and "PASSWORD" log in;
// the password goes to the ODBC driver only and never into a message.

#include "platform/db/Driver.h"
#include "platform/db/oracle/Translation.h"

#include <map>
#include <memory>
#include <mutex>

namespace lirva::db::odbc {

class OdbcDialect;

inline constexpr const char* kOdbcPrefix = "odbc:";

class OdbcDriver : public Driver
{
public:
    // `catalog`: the suite's package objects, which the PostgreSQL dialect
    // names by their server functions.
    explicit OdbcDriver(std::vector<oracle::ServerObject> catalog = {});
    ~OdbcDriver() override;

    std::string name() const override { return "odbc"; }
    bool accepts(const ParamList& params) const override;
    std::unique_ptr<NativeConnection> connect(const ParamList& params) override;

    // The ODBC connection string of a parameter list, without the login.
    static std::string connectionString(const ParamList& params);

private:
    std::shared_ptr<OdbcDialect> dialect(const std::string& name);

    std::vector<oracle::ServerObject> m_catalog;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<OdbcDialect>> m_dialects;
};

} // namespace lirva::db::odbc
