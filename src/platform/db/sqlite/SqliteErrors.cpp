/*
 * Turns SQLite failures into Oracle-style error texts. oracleErrorText passes through a message
 * that already carries an Oracle code. For a generic error it tries the unknown-column rule, then
 * the table of message starts, then a few phrases. Failing those, it maps the primary result code,
 * and as a last resort it reports an internal error with the numeric code. Every mapped text ends
 * with SQLite's own message in parentheses. The sqlite3* overload and checkBind feed it from a
 * connection's last error or from a bind result.
 */
#include "platform/db/sqlite/SqliteErrors.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/NameMatch.h"

#include <sqlite3.h>

#include <cctype>

namespace lirva::db::sqlite {

namespace {

// Each occurrence of each prefix is checked, and the search resumes just past it. "ORA-00942: ..."
// qualifies, while "ORA-1234" does not.
bool carriesOracleCode(const std::string& message)
{
    for (const char* prefix : {"ORA-", "PLS-"})
        for (auto at = message.find(prefix); at != std::string::npos;
             at = message.find(prefix, at + 4)) {
            std::size_t digits = 0;
            while (at + 4 + digits < message.size() &&
                   std::isdigit(static_cast<unsigned char>(message[at + 4 + digits])))
                ++digits;
            // Exactly five digits are needed, so a run of six, as in "ORA-123456", does not count.
            if (digits == 5)
                return true;
        }
    return false;
}

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind starting at position 0 can only match at the start, which makes this a prefix test.
    return text.rfind(prefix, 0) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// SQLite's texts of SQLITE_ERROR, by their start, and Oracle's for them.
struct TextRule
{
    const char* start;
    const char* oracle;
};
// Rules are tried in order and the first matching start wins. The comparison is case-sensitive
// against the start of SQLite's message.
constexpr TextRule kTextRules[] = {
    {"no such table", "ORA-00942: table or view does not exist"},
    {"no such view", "ORA-00942: table or view does not exist"},
    {"no such function", "ORA-00904: invalid identifier"},
    {"unrecognized token", "ORA-00911: invalid character"},
    {"ambiguous column name", "ORA-00918: column ambiguously defined"},
    {"wrong number of arguments", "ORA-00909: invalid number of arguments"},
    {"misuse of aggregate", "ORA-00934: group function is not allowed here"},
    {"misuse of window function", "ORA-30483: window functions are not allowed here"},
    {"no such index", "ORA-01418: specified index does not exist"},
    {"no such savepoint", "ORA-01086: savepoint never established in this session or is invalid"},
    {"SELECTs to the left and right of",
     "ORA-01789: query block has incorrect number of result columns"},
    {"sub-select returns", "ORA-00913: too many values"},
    {"parser stack overflow", "ORA-00935: statement is nested too deeply for the embedded server"},
    {"Expression tree is too large",
     "ORA-00935: statement is nested too deeply for the embedded server"},
    {"integer overflow", "ORA-01426: numeric overflow"},
    {"too many SQL variables", "ORA-01745: invalid host/bind variable name"},
    {"incomplete input", "ORA-00900: invalid SQL statement"},
};

// By SQLite's primary result code.
const char* byCode(int code)
{
    // Masking with 0xff reduces an extended code to its primary code, so every IOERR variant, for
    // example, takes the IOERR case.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "ORA-01578: ORACLE data block corrupted";
    case SQLITE_READONLY:
        return "ORA-16000: database open for read-only access";
    case SQLITE_FULL:
        return "ORA-01653: unable to extend table";
    case SQLITE_NOMEM:
        return "ORA-04030: out of process memory";
    case SQLITE_IOERR:
        return "ORA-01114: IO error writing block to file";
    case SQLITE_CANTOPEN:
        return "ORA-01157: cannot identify/lock data file";
    case SQLITE_INTERRUPT:
        return kCancelledText;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "ORA-01031: insufficient privileges";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    case SQLITE_TOOBIG:
        return "ORA-01489: result of string concatenation is too long";
    case SQLITE_MISMATCH:
        return "ORA-00932: inconsistent datatypes";
    case SQLITE_RANGE:
        return "ORA-01036: illegal variable name/number";
    case SQLITE_SCHEMA:
        return "ORA-04068: existing state of packages has been discarded";
    case SQLITE_CONSTRAINT:
        // The inner switch uses the full extended code. A bare SQLITE_CONSTRAINT, or any kind not
        // listed, is reported as a check constraint violation.
        switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return "ORA-00001: unique constraint violated";
        case SQLITE_CONSTRAINT_NOTNULL:
            return "ORA-01400: cannot insert NULL";
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return "ORA-02291: integrity constraint violated - parent key not found";
        default:
            return "ORA-02290: check constraint violated";
        }
    default:
        return nullptr;
    }
}

} // namespace

std::string oracleErrorText(int code, const std::string& message)
{
    if (carriesOracleCode(message))
        return message;
    const std::string after = " (" + message + ")";
    // Extended codes whose primary part is SQLITE_ERROR also take these text rules.
    if ((code & 0xff) == SQLITE_ERROR || code == SQLITE_OK) {
        // An unknown column is named as Oracle names it: "CODIGO": invalid identifier.
        if (startsWith(message, "no such column: "))
            return "ORA-00904: \"" + upperName(message.substr(16)) + "\": invalid identifier" +
                   after;
        for (const TextRule& rule : kTextRules)
            if (startsWith(message, rule.start))
                return rule.oracle + after;
        if (contains(message, "already exists") || startsWith(message, "there is already"))
            return "ORA-00955: name is already used by an existing object" + after;
        if (contains(message, "syntax error"))
            return "ORA-00900: invalid SQL statement" + after;
        if (startsWith(message, "cannot modify") && contains(message, "because it is a view"))
            return "ORA-01732: data manipulation operation not legal on this view" + after;
    }
    // A generic SQLITE_ERROR text that matched no rule falls through to this point. byCode has no
    // case for it, so it ends as the internal error with code 1.
    if (const char* oracle = byCode(code))
        return oracle + after;
    // Any other failure of the engine itself.
    return "ORA-00600: internal error code, arguments: [sqlite " + std::to_string(code) + "]" +
           after;
}

std::string oracleErrorText(sqlite3* db)
{
    // A null handle has no error state to read and is reported as out of memory.
    if (!db)
        return "ORA-04030: out of process memory";
    // The extended code lets byCode tell unique, not-null and foreign-key violations apart.
    return oracleErrorText(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

void checkBind(int resultCode)
{
    // The bind message matches none of the text rules, so the code alone decides. SQLITE_RANGE
    // gives ORA-01036, SQLITE_TOOBIG gives ORA-01489 and SQLITE_NOMEM gives ORA-04030.
    if (resultCode != SQLITE_OK)
        throw DatabaseError(oracleErrorText(resultCode, std::string("cannot bind a parameter: ") +
                                                            sqlite3_errstr(resultCode)));
}

} // namespace lirva::db::sqlite
