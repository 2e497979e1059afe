#pragma once
// What a server behind ODBC understands, and how the driver speaks to it.
// `oracle`: the suite's own Oracle server; statements pass unchanged (only
// their :name parameters become ODBC's markers) and the server keeps Oracle's
// transactions itself. `postgresql`: statements are translated by the
// Oracle-dialect parser into PostgreSQL, and the driver keeps Oracle's
// transaction model on top of PostgreSQL's.

#include "platform/db/Text.h"
#include "platform/db/odbc/PostgresEmitter.h"

#include <memory>
#include <string>
#include <vector>

namespace lirva::db::odbc {

class OdbcSession;

using oracle::Translation;

class OdbcDialect
{
public:
    virtual ~OdbcDialect() = default;
    virtual std::string name() const = 0;
    // The statements to send for one statement of the system, parameters as
    // :NAME. Throws DatabaseError for a statement the dialect refuses.
    // `schema`, when given, tells the declared types of the tables read.
    virtual std::shared_ptr<const Translation> translate(const std::string& oracleSql,
                                                         oracle::SchemaTypes* schema = nullptr) = 0;
    // True when the server's own transactions differ from Oracle's: the
    // driver then opens a transaction only at the first change, and undoes a
    // failed statement alone (a savepoint around each statement in a transaction).
    virtual bool emulatesOracleTransactions() const = 0;
    // The text of a server error as the system reads it (the error-message
    // function maps Oracle's texts); by default the server's message.
    virtual std::string errorText(const std::string& sqlState, const std::string& message) const
    {
        (void)sqlState;
        return message;
    }
    // A query whose one value is 1 when the open transaction has written
    // something, 0 when not; null when the server cannot tell.
    virtual const char* pendingWritesProbe() const { return nullptr; }
    // A query whose one value is a statement that sets the session's own
    // settings back as they are now: those Oracle keeps outside transactions
    // (the enabled role, the current company, the national settings) but the
    // server undoes with a rollback. Null when the server keeps them itself.
    virtual const char* sessionSettingsQuery() const { return nullptr; }
    // Options of the ODBC driver this dialect needs, added to the site's
    // connection string.
    virtual std::string connectionOptions() const { return {}; }
    // The server's name for a user of the system.
    virtual std::string loginName(const std::string& user) const { return user; }
    // A query listing a table's columns, the table named by the parameter
    // :T (a quoted, possibly qualified name): each row the column's name and
    // 1 for a date, 2 for a text, else 0. Null when the dialect translates
    // nothing.
    virtual const char* columnTypesQuery() const { return nullptr; }
    // Right after the login, before the first statement.
    virtual void afterConnect(OdbcSession& connection) { (void)connection; }
    // The tables whose statistics a change made by the translation leaves
    // out of date, where the server keeps none for them by itself (the
    // session's temporary tables): the connection refreshes them before its
    // next query.
    virtual std::vector<std::string> changedTables(const Translation& translation) const
    {
        (void)translation;
        return {};
    }
    // Refreshes the statistics of those tables; a failure is not the
    // statement's and goes unreported.
    virtual void refreshStatistics(OdbcSession& connection, const std::vector<std::string>& tables)
    {
        (void)connection;
        (void)tables;
    }
    // SET ROLE <role> IDENTIFIED BY <password>, where the dialect translates
    // it; the server checks the password.
    virtual void setRole(OdbcSession& connection, const std::string& role,
                         const std::string& password);
};

// The suite's Oracle server: nothing translated.
class OraclePassThrough : public OdbcDialect
{
public:
    std::string name() const override { return "oracle"; }
    std::shared_ptr<const Translation> translate(const std::string& oracleSql,
                                                 oracle::SchemaTypes* schema = nullptr) override;
    bool emulatesOracleTransactions() const override { return false; }
};

// A PostgreSQL server carrying the suite's objects (suite/postgresql).
class PostgresDialect : public OdbcDialect
{
public:
    explicit PostgresDialect(std::vector<oracle::ServerObject> catalog = {});
    std::string name() const override { return "postgresql"; }
    std::shared_ptr<const Translation> translate(const std::string& oracleSql,
                                                 oracle::SchemaTypes* schema = nullptr) override;
    bool emulatesOracleTransactions() const override { return true; }
    // Values reach the server as typed literals of the driver, so that a
    // parameter takes its type from its value as Oracle's do (a number in a
    // select list stays a number) and a null fits any type.
    std::string connectionOptions() const override { return "UseServerSidePrepare=0;"; }
    void afterConnect(OdbcSession& connection) override;
    const char* columnTypesQuery() const override
    {
        return "SELECT a.attname, CASE WHEN a.atttypid IN ('date'::regtype, "
               "'timestamp'::regtype, 'timestamptz'::regtype) THEN 1 "
               "WHEN a.atttypid IN ('text'::regtype, 'varchar'::regtype, 'bpchar'::regtype) "
               "THEN 2 ELSE 0 END "
               "FROM pg_catalog.pg_attribute a WHERE a.attrelid = pg_catalog.to_regclass(:T) "
               "AND a.attnum > 0 AND NOT a.attisdropped";
    }
    // Oracle's user names ignore case; the suite's roles are PostgreSQL's
    // lower-case names.
    std::string loginName(const std::string& user) const override
    {
        return lirva::text::lowerAscii(user);
    }
    std::string errorText(const std::string& sqlState, const std::string& message) const override;
    void setRole(OdbcSession& connection, const std::string& role,
                 const std::string& password) override;
    const char* pendingWritesProbe() const override
    {
        return "SELECT CASE WHEN txid_current_if_assigned() IS NULL THEN 0 ELSE 1 END";
    }
    // The session's tables (pg_temp) a change writes: autovacuum never
    // analyzes temporary tables, and a selection list the planner takes for
    // empty makes it choose nested loops over the report's largest tables.
    std::vector<std::string> changedTables(const Translation& translation) const override;
    void refreshStatistics(OdbcSession& connection,
                           const std::vector<std::string>& tables) override;
    // The role, the national settings and the current company of
    // suite/postgresql are settings of the session, which PostgreSQL undoes
    // when the transaction that made them rolls back.
    const char* sessionSettingsQuery() const override
    {
        return "SELECT 'SELECT ' || string_agg(format('set_config(%L, %L, false)', n, v), ', ' "
               "ORDER BY o) FROM (SELECT n, o, current_setting(n, true) AS v FROM unnest("
               "ARRAY['role', 'DateStyle', 'lirva.nls_date_format', "
               "'lirva.nls_decimal', "
               "'lirva.nls_group', 'lirva.empresa']) WITH ORDINALITY AS s(n, o)) settings "
               "WHERE v IS NOT NULL";
    }

private:
    PostgresTranslator m_translator;
};

// The dialect named by a connection's "DIALECT" entry ("oracle" when empty);
// throws DatabaseError for an unknown name.
std::unique_ptr<OdbcDialect> makeDialect(const std::string& name,
                                         const std::vector<oracle::ServerObject>& catalog);

} // namespace lirva::db::odbc
