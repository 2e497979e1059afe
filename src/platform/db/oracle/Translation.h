#pragma once
// What a translation of an Oracle-dialect statement tells its driver, what
// the translator asks the database, and the server objects it knows by
// name. Shared by every dialect the front end writes (README.md).

#include "platform/db/Driver.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lirva::db::oracle {

// SessionTable: a table whose rows belong to the connection that wrote them
// (Oracle's global temporary table). Each dialect keeps it among the
// session's temporary tables under the last part of its name; the
// translator sends every use of the Oracle name there.
enum class ObjectKind { ScalarFunction, Procedure, TableFunction, SessionTable };

struct ServerObject
{
    std::string oracleName; // lower case, dotted: "lirva.pkg_lirva.get_empresa"
    ObjectKind kind = ObjectKind::ScalarFunction;
    // Table functions only: the result columns, upper case.
    std::vector<std::string> columns;
};

// Server objects by lower-case dotted Oracle name.
using CatalogIndex = std::unordered_map<std::string, ServerObject>;

// What a column's declared type tells the translator.
enum class ColumnKind {
    Other, // a number, or anything else the translator does not tell apart
    Date,  // DATE, TIMESTAMP
    Text,  // VARCHAR2, CHAR, CLOB and their kin
};

// A table's columns by lower-case name.
using TableColumns = std::map<std::string, ColumnKind>;

// The kind of a declared type by SQLite's rule for affinities (a name with
// CHAR, CLOB or TEXT is text), a name with DATE or TIME a date.
ColumnKind columnKindOf(std::string_view declaredType);

// What the translator asks the database about the tables a statement reads,
// so that a DATE column is known as a date (to_char without a format, max(),
// a text compared with it, the type of the result column) and a text column
// in arithmetic is read as a number in the session's settings.
class SchemaTypes
{
public:
    virtual ~SchemaTypes() = default;
    // `schema` is empty for an unqualified name; names in lower case unless
    // quoted. Nothing when there is no such table.
    virtual std::optional<TableColumns> tableColumns(const std::string& schema,
                                                     const std::string& table) = 0;
};

// A table the translation consulted and what it found, so that a cached
// translation is reused only while the tables still read the same.
struct ConsultedTable
{
    std::string schema;
    std::string table;
    std::optional<TableColumns> columns;
    bool operator==(const ConsultedTable&) const = default;
};

struct Translation
{
    enum class Kind {
        Query, // one SELECT returning rows: statements.back()
        Dml,   // INSERT/UPDATE/DELETE: one statement
        Block, // BEGIN ... END: statements run in order
        Commit,
        Rollback,
        SetRole, // SET ROLE <role> IDENTIFIED BY <password>
    };
    Kind kind = Kind::Query;
    std::vector<std::string> statements;     // SQLite text; parameters as :NAME (upper case)
    std::vector<std::string> parameterNames; // distinct, upper case, first-appearance order
    // Query only: result column names as Oracle reports them (upper case unless quoted).
    // A star over a sub-query takes the sub-query's names; over a table the list
    // is empty and the expanded columns are named by the server (each item of
    // the SQLite text also carries its Oracle name as an alias).
    std::vector<std::string> columnNames;
    // Query only, alongside columnNames: DateTime for a column the text makes
    // a date (sysdate, to_date(...), a date plus days), Unknown for the rest,
    // whose type the server's declared types and values tell.
    std::vector<FieldType> columnTypes;
    // SetRole only.
    std::string role;
    std::string rolePassword;
    // Query only, alongside columnNames: the index in parameterNames of a
    // column that is a bare parameter (it reads back with the bound value's
    // type, a date as a date), -1 for the others.
    std::vector<int> columnParameters;
    // The tables whose declared types the translation used.
    std::vector<ConsultedTable> consultedTables;
    // Alongside parameterNames: true for a parameter written only as an
    // operand of arithmetic, where Oracle reads a text as a number in the
    // session's settings; the embedded server reads a text bound to it so.
    std::vector<bool> numericParameters;
};

} // namespace lirva::db::oracle
