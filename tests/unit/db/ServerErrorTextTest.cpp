// Failures of either server in Oracle's words: each case gives the server's
// failure and the Oracle code it must carry, with the server's text after it.

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteErrors.h"
#if defined(LIRVA_WITH_ODBC)
#include "platform/db/odbc/OdbcDialect.h"
#endif

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

using lirva::db::sqlite::oracleErrorText;

TEST(ServerErrorText, SqliteFailuresCarryOracleCodes)
{
    // code is a SQLite result code, extended ones included, text is the server's message, and
    // oracle is the prefix the result must start with.
    struct Case
    {
        int code;
        const char* text;
        const char* oracle;
    };
    // Some cases give the whole Oracle text, others only the code, so only that prefix is checked.
    const Case cases[] = {
        {SQLITE_ERROR, "no such table: lirva.x", "ORA-00942: table or view does not exist"},
        {SQLITE_ERROR, "no such column: t.codigo", "ORA-00904: \"T.CODIGO\": invalid identifier"},
        {SQLITE_ERROR, "no such function: foo", "ORA-00904"},
        {SQLITE_ERROR, "unrecognized token: \"#\"", "ORA-00911: invalid character"},
        {SQLITE_ERROR, "near \"from\": syntax error", "ORA-00900"},
        {SQLITE_ERROR, "ambiguous column name: id", "ORA-00918"},
        {SQLITE_ERROR, "table t already exists", "ORA-00955"},
        {SQLITE_ERROR, "Expression tree is too large (maximum depth 1000)", "ORA-00935"},
        {SQLITE_CORRUPT, "database disk image is malformed", "ORA-01578"},
        {SQLITE_NOTADB, "file is not a database", "ORA-01578"},
        {SQLITE_READONLY, "attempt to write a readonly database", "ORA-16000"},
        {SQLITE_READONLY_DBMOVED, "attempt to write a readonly database", "ORA-16000"},
        {SQLITE_FULL, "database or disk is full", "ORA-01653"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "ORA-01114"},
        {SQLITE_CANTOPEN, "unable to open database file", "ORA-01157"},
        {SQLITE_INTERRUPT, "interrupted", "ORA-01013"},
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: t.id", "ORA-00001"},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: t.x", "ORA-01400"},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "ORA-02291"},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: x > 0", "ORA-02290"},
        {SQLITE_TOOBIG, "string or blob too big", "ORA-01489"},
        // A failure SQLite has no better word for is still an Oracle error.
        {SQLITE_ERROR, "something new", "ORA-00600"},
        {SQLITE_PROTOCOL, "locking protocol", "ORA-00600"},
        // The server's own functions raise Oracle's texts: kept as they are.
        {SQLITE_ERROR, "ORA-01476: divisor is equal to zero",
         "ORA-01476: divisor is equal to zero"},
        {SQLITE_CONSTRAINT_TRIGGER, "ORA-20001: bloqueado", "ORA-20001: bloqueado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = oracleErrorText(c.code, c.text);
        // rfind with position 0 matches only at the start, so this tests that the text begins with
        // the expected code.
        EXPECT_EQ(text.rfind(c.oracle, 0), 0u) << text;
        // The server's own message must survive somewhere in the result.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // Every result begins with "ORA-", unmapped failures and texts already in Oracle's words
        // included.
        EXPECT_EQ(text.find("ORA-"), 0u) << text;
    }
}

// A refused bind stops the statement instead of leaving its parameter null.
TEST(ServerErrorText, ARefusedBindIsAnOracleError)
{
    // SQLITE_OK passes silently. SQLITE_RANGE, a parameter index outside the statement, must
    // become ORA-01036.
    EXPECT_NO_THROW(lirva::db::sqlite::checkBind(SQLITE_OK));
    try {
        lirva::db::sqlite::checkBind(SQLITE_RANGE);
        ADD_FAILURE() << "accepted";
    } catch (const lirva::db::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ORA-01036", 0), 0u) << e.what();
    }
    // Other refusals, such as a value too big, throw as well.
    EXPECT_THROW(lirva::db::sqlite::checkBind(SQLITE_TOOBIG), lirva::db::DatabaseError);
}

#if defined(LIRVA_WITH_ODBC)
// PostgreSQL failures arrive as five-character SQLSTATE strings. 42P10 has no entry of its own yet
// still gets ORA-00900, the code 42601 gets, while F0000 gets ORA-00600.
TEST(ServerErrorText, PostgresStatesCarryOracleCodes)
{
    struct Case
    {
        const char* state;
        const char* text;
        const char* oracle;
    };
    const Case cases[] = {
        {"42P01", "relation \"lirva.x\" does not exist", "ORA-00942"},
        {"42703", "column \"codigo\" does not exist", "ORA-00904: \"CODIGO\": invalid identifier"},
        {"25006", "cannot execute INSERT in a read-only transaction", "ORA-16000"},
        {"53100", "could not extend file: No space left on device", "ORA-01653"},
        {"XX001", "invalid page in block 0 of relation base/1/2", "ORA-01578"},
        {"42601", "syntax error at or near \"#\"", "ORA-00900"},
        {"42702", "column reference \"id\" is ambiguous", "ORA-00918"},
        {"57014", "canceling statement due to user request", "ORA-01013"},
        {"08006", "server closed the connection unexpectedly", "ORA-03113"},
        {"42P10", "a state without an entry of its own", "ORA-00900"},
        {"F0000", "config_file_error", "ORA-00600"},
    };
    const lirva::db::odbc::PostgresDialect dialect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Unlike the SQLite cases, only the prefix and the kept server text are checked here.
        const std::string text = dialect.errorText(c.state, c.text);
        EXPECT_EQ(text.rfind(c.oracle, 0), 0u) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}
#endif
