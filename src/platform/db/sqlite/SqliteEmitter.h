#pragma once
// Writes the SQLite text of a parsed Oracle statement: the emitter core of
// platform/db/oracle with SQLite's spelling. Oracle's built-in functions
// become native SQLite where SQLite has the same meaning and the functions
// of OracleFunctions.cpp where it does not, package functions take their
// registered names (sqliteNameOf), a session table is the connection's temp
// table of that name.

#include "platform/db/oracle/OracleAst.h"
#include "platform/db/oracle/Translation.h"

#include <string_view>

namespace lirva::db::sqlite {

// Throws lirva::db::DatabaseError naming what it cannot translate.
// `schema` (may be null) tells the declared types of the tables read.
oracle::Translation emitSqlite(const oracle::ast::Statement& statement, std::string_view oracleSql,
                               const oracle::CatalogIndex& catalog,
                               oracle::SchemaTypes* schema = nullptr);

} // namespace lirva::db::sqlite
