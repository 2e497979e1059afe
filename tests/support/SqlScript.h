#pragma once
// Plain-text SQL scripts of the embedded server's tests, one case per record,
// records separated by blank lines:
//
//   # a comment
//   native                          SQLite text run as it stands (fixtures)
//   CREATE TABLE lirva.t (a INTEGER);
//
//   statement ok                    an Oracle statement that must run
//   param chave int 1               parameters: int, float, text, date, null
//   DELETE lirva.t WHERE a = :chave
//
//   statement error ORA-01476       one that must fail with this in its text
//   SELECT 1/0 FROM dual
//
//   query                           one whose rows must be these
//   columns A|B                     (optional) the reported column names
//   SELECT a, b FROM lirva.t ORDER BY a
//   ----
//   1|x
//   2|NULL
//
//   set <dateformat|decimal|group|user> <value>   the session's settings
//   set sysdate 2024-03-03 10:00:00               fixes the server clock
//
// Cells are separated by "|"; null is NULL; whole numbers print without
// decimals, others with up to 12 significant digits; date columns print as
// YYYY-MM-DD[ HH:MM:SS].

#include "platform/db/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace lirva::db::test {

struct ScriptParam
{
    std::string name;
    Variant value;
};

struct ScriptRecord
{
    enum class Kind { Native, StatementOk, StatementError, Query, Set };
    Kind kind = Kind::StatementOk;
    int line = 0; // of the record's first line, for messages
    std::string sql;
    std::string errorFragment; // StatementError
    std::vector<ScriptParam> params;
    bool checkColumns = false;
    std::vector<std::string> columns;      // Query, when checkColumns
    std::vector<std::string> expectedRows; // Query
    std::string setting;                   // Set
    std::string settingValue;
    // "embedded" or "postgresql" for a record about one server's own limits,
    // which the other server's run leaves out; empty for both.
    std::string server;
};

// Throws std::runtime_error naming the line of a malformed record.
std::vector<ScriptRecord> parseScript(const std::string& text);

// The text of a value as the scripts write it.
std::string cellText(const Variant& value);

} // namespace lirva::db::test
