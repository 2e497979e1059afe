#pragma once
// Finds the named parameters of a statement the way the server does: a colon
// followed by a name (":empresa", ":1"), never inside a quoted text, a quoted
// identifier or a comment, and never the ":=" of a block.

#include <string>
#include <string_view>
#include <vector>

namespace lirva::db {

// Distinct names, upper case, in order of first appearance.
std::vector<std::string> scanParameterNames(std::string_view sql);

} // namespace lirva::db
