#pragma once
// Masking of a secret (a password) in a text before it may be shown: error
// texts of statements that must carry a password, such as SET ROLE.

#include <string>

namespace lirva::db {

// `text` with every occurrence of `secret` replaced by asterisks, matched
// without regard to case (servers may echo a statement in upper case).
std::string scrubSecret(std::string text, const std::string& secret);

} // namespace lirva::db
