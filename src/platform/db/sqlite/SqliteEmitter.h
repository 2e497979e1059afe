#pragma once
// Writes the SQLite text of a parsed Oracle statement, keeping Oracle's
// meaning: the (+) joins become a join tree of LEFT JOINs, Oracle's built-in
// functions become native SQLite where SQLite has the same meaning and the
// functions of OracleFunctions.cpp where it does not, package functions take
// their registered names, parameters become :NAME in upper case.

#include "platform/db/sqlite/OracleAst.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace lirva::db::sqlite {

// Server objects by lower-case dotted Oracle name.
using CatalogIndex = std::unordered_map<std::string, ServerObject>;

// Throws lirva::db::DatabaseError naming what it cannot translate.
// `schema` (may be null) tells the declared types of the tables read.
Translation emitSqlite(const ast::Statement& statement, std::string_view oracleSql,
                       const CatalogIndex& catalog, SchemaTypes* schema = nullptr);

} // namespace lirva::db::sqlite
