#pragma once
// A libpq connection of the suite's administrative steps (bulk copy, shard
// set-up), which ODBC does not offer.

#include "suite/postgresql/PostgresDemo.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace lirva::suite::postgres {

// A name as PostgreSQL folds an unquoted one: ASCII letters in lower case.
std::string lowerName(std::string name);

class PgConnection
{
public:
    // Logs in as `login` (the role name in lower case); throws DatabaseError.
    explicit PgConnection(const ServerLogin& login);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* handle() const { return m_conn; }
    [[noreturn]] void raise(const std::string& what) const;
    // A failure names `shown` (the statement itself when empty: a statement
    // holding a secret passes a description).
    void exec(const std::string& sql, const std::string& shown = {}) const;
    // The first column of each row.
    std::vector<std::string> column(const std::string& sql) const;
    std::string literal(const std::string& text) const;
    std::string identifier(const std::string& text) const;

private:
    PGconn* m_conn = nullptr;
};

} // namespace lirva::suite::postgres
