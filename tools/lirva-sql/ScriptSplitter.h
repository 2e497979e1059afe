#pragma once
// Cuts a script into statements the way the suite's SQL console always has:
// a statement ends with ";" at the end of a line (the ";" is not sent), and
// a block (BEGIN ... END; or DECLARE ...) ends with a line holding only "/"
// (its "END;" is sent). Text that is left at the end is a last statement.

#include <string>
#include <vector>

namespace lirva::tools {

struct ScriptStatement
{
    std::string text;
    int line = 1; // where the statement starts, 1-based
};

std::vector<ScriptStatement> splitScript(const std::string& script);

// True when the statement returns rows (its first word, past comments and
// opening parentheses, is SELECT or WITH).
bool returnsRows(const std::string& statement);

} // namespace lirva::tools
