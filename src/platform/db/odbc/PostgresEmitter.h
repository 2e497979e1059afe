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
#include <vector>

namespace lirva::db::odbc {

// PostgreSQL's name of a dotted Oracle name: "lirva.pkg_lirva.get_empresa"
// -> "lirva.pkg_lirva__get_empresa".
std::string postgresNameOf(const std::string& oracleName);

// A table a statement reaches by a key rather than by its company, and the
// equalities (`hops`) that lead from it to a table the statement chooses by
// company from a session's list: each hop joins `column` of the table
// reached so far to `toColumn` of `toTable`. Given only where the server
// keeps every row joined that way in one company (the shards' rules,
// suite/postgresql/shard_rules.sql): there the table is read as its rows of
// the chosen companies, the same rows the statement keeps, and a server
// partitioned by company leaves the other companies' partitions out of the
// plan. Names are lower case; tables dotted.
struct CompanyLink
{
    struct Hop
    {
        std::string column;
        std::string toTable;
        std::string toColumn;
    };
    std::string table;
    std::vector<Hop> hops;
};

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
                                 const std::set<std::string>& lookupFunctions = {},
                                 const std::vector<CompanyLink>& companyLinks = {});

// Oracle text -> PostgreSQL text, cached by statement text.
class PostgresTranslator : public oracle::CachingTranslator
{
public:
    explicit PostgresTranslator(std::vector<oracle::ServerObject> catalog = {},
                                std::set<std::string> sessionTables = {},
                                std::set<std::string> lookupFunctions = {});

    // The links the connected server keeps (none by default); set before
    // the first translation.
    void setCompanyLinks(std::vector<CompanyLink> links) { m_companyLinks = std::move(links); }

protected:
    oracle::Translation write(const oracle::ast::Statement& statement, std::string_view oracleSql,
                              const oracle::CatalogIndex& catalog,
                              oracle::SchemaTypes* schema) const override;

private:
    std::set<std::string> m_sessionTables;
    std::set<std::string> m_lookupFunctions;
    std::vector<CompanyLink> m_companyLinks;
};

} // namespace lirva::db::odbc
