#pragma once
// The Oracle-dialect translator of the embedded server: the front end and
// emitter core of platform/db/oracle with the SQLite dialect (SqliteEmitter),
// and Oracle's built-in functions that SQLite lacks, registered on each
// connection.

#include "platform/db/oracle/CachingTranslator.h"
#include "platform/db/sqlite/ServerExtension.h"

namespace lirva::db::sqlite {

// Oracle text -> SQLite text, cached by statement text.
class OracleTranslator : public oracle::CachingTranslator
{
public:
    using CachingTranslator::CachingTranslator;

protected:
    oracle::Translation write(const oracle::ast::Statement& statement, std::string_view oracleSql,
                              const oracle::CatalogIndex& catalog,
                              oracle::SchemaTypes* schema) const override;
};

// Registers Oracle's built-in functions that SQLite lacks or has with a
// different meaning (nvl, to_number, to_char, to_date, upper/lower on all of
// Unicode, the raising division, ...) on a connection. `state` gives the
// session's national settings to the conversions. It also makes LIKE tell
// upper from lower case and a double-quoted name always a name. The server's
// clock (sysdate) is the local clock, or the fixed moment in the environment
// variable LIRVA_SYSDATE ("YYYY-MM-DD[ HH:MM[:SS]]") when that is set.
void registerOracleFunctions(sqlite3* db, ConnectionState* state);

} // namespace lirva::db::sqlite
