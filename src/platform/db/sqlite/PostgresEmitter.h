#pragma once
// Writes the PostgreSQL text of a parsed Oracle statement, keeping Oracle's
// meaning by the same rules as the SQLite emitter: (+) joins become LEFT
// JOINs, the empty text is null, decode matches null with null, nulls sort
// as the greatest values, result columns are named in upper case. Oracle's
// functions that PostgreSQL lacks or has with another meaning are server
// functions of the schema `lirva_ora` (suite/postgresql); a package
// function a.b.c is the server function a.b__c.

#include "platform/db/sqlite/OracleAst.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lirva::db::sqlite {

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
Translation emitPostgres(const ast::Statement& statement, std::string_view oracleSql,
                         const std::unordered_map<std::string, ServerObject>& catalog,
                         const std::set<std::string>& sessionTables, SchemaTypes* schema = nullptr,
                         const std::set<std::string>& lookupFunctions = {});

// Oracle text -> PostgreSQL text, cached by statement text.
class PostgresTranslator
{
public:
    explicit PostgresTranslator(std::vector<ServerObject> catalog = {},
                                std::set<std::string> sessionTables = {},
                                std::set<std::string> lookupFunctions = {});
    // `schema`, when given, tells the declared types of the tables read; a
    // cached translation is reused only while they still read the same.
    std::shared_ptr<const Translation> translate(const std::string& oracleSql,
                                                 SchemaTypes* schema = nullptr);
    Translation translateUncached(const std::string& oracleSql,
                                  SchemaTypes* schema = nullptr) const;

private:
    std::unordered_map<std::string, ServerObject> m_catalog;
    std::set<std::string> m_sessionTables;
    std::set<std::string> m_lookupFunctions;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> m_cache;
};

} // namespace lirva::db::sqlite
