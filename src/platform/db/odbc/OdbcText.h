#pragma once
// Text at the ODBC boundary: statements, names and values travel as UTF-16
// (the wide calls), so that no driver's idea of the client's code page can
// change a character. Also the rewriting of :name parameters into the
// positional markers ODBC knows.

#include <string>
#include <string_view>
#include <vector>

namespace lirva::db::odbc {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

struct PositionalText
{
    std::string text;                 // every :name replaced by ?
    std::vector<std::string> markers; // the name behind each ?, upper case, in order
};

// Replaces each :name outside quotes and comments by "?", keeping which name
// each marker stands for, so a name used twice binds twice. A "::" (a
// PostgreSQL cast) and the ":=" of a block are not parameters.
PositionalText toPositional(std::string_view sql);

// The statements of a PostgreSQL script, split at the semicolons outside
// quotes, dollar-quoted bodies and comments; blank statements dropped.
std::vector<std::string> splitPostgresScript(std::string_view script);

} // namespace lirva::db::odbc
