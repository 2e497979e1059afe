#pragma once
// The user message of a raw error text (lirva.pkg_erro.mensagem_erro): the
// message kept in lirva.mensagem_erro for the first known error code of the
// text; the text of an application error (ORA-20000 to ORA-20999) as it
// stands; a generic message, naming the code, for any other server error.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lirva::suite {

// The error codes ("ORA-01476") in the text, in order of appearance. SQLite's
// own texts for the errors Oracle numbers ("UNIQUE constraint failed", "no
// such table", ...) count as those codes.
std::vector<std::string> errorCodesOf(const std::string& rawText);

// Looks the codes up in lirva.mensagem_erro; throws DatabaseError when the
// table cannot be read.
std::string mensagemErro(sqlite3* db, const std::optional<std::string>& rawText);

// Shown for a server error without a message of its own.
std::string genericMessage(const std::string& code);

} // namespace lirva::suite
