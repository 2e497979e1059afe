/*
 * Supplies the SQLite writing step of the caching Oracle translator. Each parsed statement, its
 * Oracle text, the catalog and the schema types are passed straight to emitSqlite.
 */
#include "platform/db/sqlite/OracleTranslator.h"

#include "platform/db/sqlite/SqliteEmitter.h"

namespace lirva::db::sqlite {

oracle::Translation OracleTranslator::write(const oracle::ast::Statement& statement,
                                            std::string_view oracleSql,
                                            const oracle::CatalogIndex& catalog,
                                            oracle::SchemaTypes* schema) const
{
    return emitSqlite(statement, oracleSql, catalog, schema);
}

} // namespace lirva::db::sqlite
