#pragma once
// Secrets in statements: the one text of SET ROLE ... IDENTIFIED BY, and the
// masking of a secret (a password) in a text before it may be shown.

#include <string>

namespace lirva::db {

// `text` with every occurrence of `secret` replaced by asterisks, matched
// without regard to case (servers may echo a statement in upper case).
std::string scrubSecret(std::string text, const std::string& secret);

// `password` when a SET ROLE can carry it: not empty, no double quote (Oracle's
// quoted passwords cannot hold one) and no control character. Otherwise throws
// DatabaseError, whose text names no character of it.
const std::string& checkedRolePassword(const std::string& password);

// SET ROLE <role> IDENTIFIED BY "<password>": the password quoted as Oracle
// quotes one, so that lower case, spaces and punctuation keep their meaning on
// every server. Checks the password first (checkedRolePassword).
std::string setRoleStatement(const std::string& role, const std::string& password);

} // namespace lirva::db
