#pragma once
// The embedded server keeps every schema in one database file, so that a
// transaction over several schemas commits as one (SQLite's WAL is atomic
// per file only). A schema's table is a table of that file named
// "<schema>.<TABLE>": the SQLite text the translator and the server's own
// code write, `lirva_fis.EMPRESA`, becomes `"lirva_fis.EMPRESA"` here, just
// before SQLite prepares it. See suite/README.md.

#include <string>
#include <string_view>
#include <vector>

namespace lirva::db::sqlite {

// The SQLite text with every name qualified by one of `schemas` (lower case)
// made the one-file table of that name: `schema.name` and `"schema"."name"`
// become `"schema.name"`, and `"schema.name" AS name` where a FROM list,
// a join or an UPDATE uses the table without an alias (Oracle lets its last
// name qualify its columns); `schema.table.column` becomes `table.column`;
// `schema.sqlite_master` (and the other sqlite_
// tables) becomes `main.sqlite_master`, and the unqualified table after ON of
// `CREATE INDEX schema.index ON table` and of `CREATE TRIGGER schema.trigger
// ... ON table` takes that schema (a trigger's body names its tables
// qualified). Literals, comments and other names are left as written.
std::string oneFileSql(std::string_view sql, const std::vector<std::string>& schemas);

// The schema of a one-file table name ("lirva_fis.EMPRESA" gives
// "lirva_fis"), or empty for another name.
std::string schemaOfTable(std::string_view table, const std::vector<std::string>& schemas);

// The schemas whose tables a statement of one-file SQLite text (as
// oneFileSql gives it) writes: the table after INSERT/REPLACE INTO, UPDATE and
// DELETE FROM. Each schema once, in the order of the text.
std::vector<std::string> writtenSchemas(std::string_view nativeSql,
                                        const std::vector<std::string>& schemas);

} // namespace lirva::db::sqlite
