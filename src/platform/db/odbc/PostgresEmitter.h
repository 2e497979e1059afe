#pragma once
// Writes the PostgreSQL text of a parsed Oracle statement: the emitter core
// of platform/db/oracle with PostgreSQL's spelling. Oracle's functions that
// PostgreSQL lacks or has with another meaning are server functions of the
// schema `lirva_ora` (suite/postgresql); a package function a.b.c is the
// server function a.b__c.

#include "platform/db/oracle/CachingTranslator.h"

#include <set>
#include <string>
#include <string_view>

namespace lirva::db::odbc {

// PostgreSQL's name of a dotted Oracle name: "lirva.pkg_lirva.get_empresa"
// -> "lirva.pkg_lirva__get_empresa".
std::string postgresNameOf(const std::string& oracleName);

// Throws lirva::db::DatabaseError naming what it cannot translate.
// `sessionTables`: lower-case dotted names of tables private to a session,
// which are the session's temporary tables of the same name.
// `lookupFunctions`: lower-case dotted names of scalar functions that are a
// look-up of one row, which the server also has as a table function of
// exactly one row (its PostgreSQL name plus "__linha", one column `valor`).
// A call inside an aggregate's argument is written as a lateral join of that
// form, so that the planner joins the looked-up table once instead of
// running the function for every row.
oracle::Translation emitPostgres(const oracle::ast::Statement& statement,
                                 std::string_view oracleSql, const oracle::CatalogIndex& catalog,
                                 const std::set<std::string>& sessionTables,
                                 oracle::SchemaTypes* schema = nullptr,
                                 const std::set<std::string>& lookupFunctions = {});

// Oracle text -> PostgreSQL text, cached by statement text.
class PostgresTranslator : public oracle::CachingTranslator
{
public:
    explicit PostgresTranslator(std::vector<oracle::ServerObject> catalog = {},
                                std::set<std::string> sessionTables = {},
                                std::set<std::string> lookupFunctions = {});

protected:
    oracle::Translation write(const oracle::ast::Statement& statement, std::string_view oracleSql,
                              const oracle::CatalogIndex& catalog,
                              oracle::SchemaTypes* schema) const override;

private:
    std::set<std::string> m_sessionTables;
    std::set<std::string> m_lookupFunctions;
};

} // namespace lirva::db::odbc
