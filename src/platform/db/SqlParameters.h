#pragma once
// Finds the named parameters of a statement the way the server does: a colon
// followed by a name (":empresa", ":1"), never inside a quoted text, a quoted
// identifier or a comment, and never the ":=" of a block.

#include <string>
#include <string_view>
#include <vector>

namespace lirva::db {

// A character of a parameter's name (after the colon): letters, digits,
// _ $ # and any byte of a non-ASCII letter.
bool isParameterNameChar(char c);

// Where the quoted text ('...' or "...", a doubled quote staying inside) or
// the comment (-- to the line's end, /* ... */) that starts at `at` ends:
// the index just past it, the text's end when it is not closed. `at` itself
// when none starts there.
std::size_t pastQuotedOrComment(std::string_view sql, std::size_t at);

// Distinct names, upper case, in order of first appearance.
std::vector<std::string> scanParameterNames(std::string_view sql);

// Where a statement's parameter stands in its list of names (names without
// regard to case), for binding a value by name. Throws DatabaseError
// ORA-01036 naming it when the statement has no such parameter.
std::size_t parameterIndex(const std::vector<std::string>& names, const std::string& name);

} // namespace lirva::db
