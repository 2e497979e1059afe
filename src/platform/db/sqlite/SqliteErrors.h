#pragma once
// SQLite's own failures in Oracle's words: the code and text Oracle gives
// for the same failure, SQLite's text after it in parentheses, so that the
// error dialog and the server's error-message function find the message by
// its code. A text that already carries an Oracle code (the server's own
// functions raise them) stays as it is.

#include <string>

struct sqlite3;

namespace lirva::db::sqlite {

// `code` is SQLite's extended result code, `message` its text.
std::string oracleErrorText(int code, const std::string& message);
// The connection's last failure.
std::string oracleErrorText(sqlite3* db);

// A value bound to a statement's parameter: a refused bind (a parameter the
// statement lacks, a value too big, no memory) throws DatabaseError rather
// than letting the statement run with the parameter null.
void checkBind(int resultCode);

} // namespace lirva::db::sqlite
