/*
 * Mangles dotted Oracle names into SQLite function names, and gives the default account-statement
 * handler, which refuses every change.
 */
#include "platform/db/sqlite/ServerExtension.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"

namespace lirva::db::sqlite {

std::string sqliteNameOf(const std::string& oracleName)
{
    std::string out;
    out.reserve(oracleName.size() + 4);
    for (char c : oracleName) {
        // Each dot becomes two underscores and other characters are lower-cased, so "Lirva.Pkg.F"
        // gives "lirva__pkg__f".
        if (c == '.')
            out += "__";
        else
            out += lirva::text::lowerAscii(c);
    }
    return out;
}

void ServerExtension::changeAccount(sqlite3*, ConnectionState*, const AccountChange&)
{
    throw DatabaseError("ORA-01031: insufficient privileges");
}

} // namespace lirva::db::sqlite
