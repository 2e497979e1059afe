/*
 * Connects through ODBC with a connection string the dialect extends, then runs statements that
 * the dialect translates and reports errors in its wording. When the dialect emulates Oracle-style
 * transactions, reads run in autocommit until a changing statement turns it off; later statements
 * each get a savepoint, and ending the transaction turns autocommit back on. Driver diagnostics
 * are stripped of driver prefixes and scrubbed of the password before they become DatabaseError
 * texts. A statement run through execCancellable is published so interrupt can cancel it.
 */
#include "platform/db/odbc/OdbcConnection.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SecretText.h"
#include "platform/db/Text.h"
#include "platform/db/odbc/OdbcDialect.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/db/odbc/OdbcText.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace lirva::db::odbc {

namespace {

// A value with a character the connection string gives a meaning to goes
// inside braces, where only the closing brace means something (it doubles):
// a login can never add keywords to the connection string.
std::string braced(const std::string& value)
{
    // A value goes bare only when it holds none of ; { } =, is not empty and has no space at
    // either end; otherwise "pa;ss}" becomes "{pa;ss}}}".
    if (value.find_first_of(";{}=") == std::string::npos && !value.empty() &&
        value.front() != ' ' && value.back() != ' ')
        return value;
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}')
            out += '}';
    }
    return out + "}";
}

bool ok(SQLRETURN rc)
{
    // SQL_SUCCESS_WITH_INFO counts as success; every other return code is a failure.
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// "[unixODBC][PostgreSQL ODBC driver]ERROR: ..." -> "ERROR: ..."
std::string withoutPrefixes(std::string text)
{
    // Each leading bracketed tag is removed in turn; a bracket with no closing one stops the loop.
    while (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            break;
        text.erase(0, close + 1);
    }
    // rfind at 0 tests for a prefix: only an "ERROR:" at the very start is dropped, with the
    // spaces after it.
    if (text.rfind("ERROR:", 0) == 0) {
        text.erase(0, 6);
        while (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
    }
    // The PostgreSQL driver adds a line of its own after the server's.
    for (const char* tail :
         {";\nError while executing the query", "\nError while executing the query"}) {
        const auto at = text.find(tail);
        if (at != std::string::npos)
            text.erase(at);
    }
    // Line breaks, semicolons and spaces left at the end are trimmed after the driver's own line
    // is cut off.
    while (!text.empty() && (text.back() == '\n' || text.back() == ';' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

OdbcDiagnostic readDiagnostic(short handleType, void* handle)
{
    OdbcDiagnostic d;
    // Only the first diagnostic record is read; the six-unit state buffer holds the five-character
    // SQLSTATE and its terminator.
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[4096];
    SQLSMALLINT length = 0;
    if (handle && ok(SQLGetDiagRecW(handleType, handle, 1, state, &native, message,
                                    SQLSMALLINT(sizeof message / sizeof message[0]), &length))) {
        d.sqlState = toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(state), 5));
        d.nativeCode = int(native);
        // length is the message's full length, which can exceed the buffer; n caps it at the
        // buffer less its terminator, so a cut message is used as far as it was copied.
        const std::size_t n =
            std::min<std::size_t>(std::size_t(length), sizeof message / sizeof message[0] - 1);
        d.message = withoutPrefixes(
            toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(message), n)));
    }
    // A null handle or a call that finds no record still yields a message.
    if (d.message.empty())
        d.message = "The database server gave no message for the failure";
    return d;
}

// Allocates the environment and connection handles, connects without a prompt, then sets
// autocommit as the dialect requires and runs its post-connect step; the password is kept so that
// later error texts can be scrubbed of it.
OdbcConnection::OdbcConnection(const std::string& connectionString,
                               std::shared_ptr<OdbcDialect> dialect, const std::string& user,
                               const std::string& password)
    : m_dialect(std::move(dialect)), m_password(password)
{
    m_emulate = m_dialect->emulatesOracleTransactions();
    SQLHENV env = SQL_NULL_HENV;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DatabaseError("The ODBC driver manager could not start");
    m_env = env;
    // The ODBC version is set on the environment before a connection handle is allocated from it,
    // as ODBC 3 requires.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw DatabaseError("The ODBC driver manager could not start");
    }
    m_dbc = dbc;

    // The dialect's options follow the caller's string, after a ';' added when it lacks one; UID
    // and PWD come last, each braced, and are left out when empty.
    std::string full = connectionString;
    if (!full.empty() && full.back() != ';')
        full += ';';
    full += m_dialect->connectionOptions();
    if (!user.empty())
        full += "UID=" + braced(m_dialect->loginName(user)) + ";";
    if (!password.empty())
        full += "PWD=" + braced(password) + ";";
    std::u16string wide = toUtf16(full);
    // The login's text is not kept beyond the call.
    full.assign(full.size(), '\0');
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(
        dbc, nullptr, reinterpret_cast<SQLWCHAR*>(wide.data()), SQLSMALLINT(wide.size()), out,
        SQLSMALLINT(sizeof out / sizeof out[0]), &outLength, SQL_DRIVER_NOPROMPT);
    // The wide copy is zeroed right after the call, on success and failure alike.
    wide.assign(wide.size(), u'\0');
    if (!ok(rc)) {
        // The diagnostic is read before the handles are freed, since it lives on the connection
        // handle, and the password is scrubbed from the dialect's text.
        const OdbcDiagnostic d = readDiagnostic(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        m_dbc = m_env = nullptr;
        std::string text = m_dialect->errorText(d.sqlState, d.message);
        throw DatabaseError(scrubSecret(std::move(text), password));
    }
    // Oracle's sessions commit only when told; a server whose transactions
    // differ runs reads on their own until the first change.
    m_user = upperName(user);
    // If setting autocommit or the dialect's post-connect step throws, the session is closed and
    // both handles freed here, because a destructor does not run for an object whose constructor
    // threw.
    try {
        setAutocommit(m_emulate);
        m_dialect->afterConnect(*this);
    } catch (...) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_dbc = m_env = nullptr;
        throw;
    }
}

OdbcConnection::~OdbcConnection()
{
    if (m_dbc) {
        // Oracle rolls back what a session left uncommitted when it ends.
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

namespace {

// The declared types of a table as the server's catalog tells them, for the
// translator to know a DATE column as a date and a text column as text.
class ServerColumnTypes : public oracle::SchemaTypes
{
public:
    ServerColumnTypes(OdbcConnection& connection, const char* query)
        : m_connection(connection), m_query(query)
    {
    }

    // Runs the dialect's catalog query with its one parameter T bound to the quoted,
    // schema-qualified name: schema s and table Emp give "s"."Emp", an empty schema just "Emp".
    std::optional<oracle::TableColumns> tableColumns(const std::string& schema,
                                                     const std::string& table) override
    {
        auto quoted = [](const std::string& name) { return lirva::text::quoteIdentifier(name); };
        auto translation = std::make_shared<Translation>();
        translation->kind = Translation::Kind::Query;
        translation->statements = {m_query};
        translation->parameterNames = {"T"};
        OdbcStatement statement(m_connection, std::move(translation));
        statement.bind(
            "T", Variant::fromString((schema.empty() ? "" : quoted(schema) + ".") + quoted(table)));
        statement.execute();
        oracle::TableColumns columns;
        while (statement.next()) {
            const Variant name = statement.value(0);
            if (!name.isText())
                continue;
            // Columns are keyed by their lower-case name; rows whose name is not text are skipped.
            const std::string lowered = lirva::text::lowerAscii(name.text());
            const Variant kind = statement.value(1);
            // The kind may come as text or as a number: 1 is a date column, 2 a text column, any
            // other value, an unparsable text included (atoi gives 0), is Other.
            const int code = kind.isText() ? std::atoi(kind.text().c_str()) : int(kind.toDouble());
            columns[lowered] = code == 1   ? oracle::ColumnKind::Date
                               : code == 2 ? oracle::ColumnKind::Text
                                           : oracle::ColumnKind::Other;
        }
        if (columns.empty()) // no such table
            return std::nullopt;
        return columns;
    }

private:
    OdbcConnection& m_connection;
    std::string m_query;
};

} // namespace

std::unique_ptr<NativeStatement> OdbcConnection::prepare(const std::string& oracleSql)
{
    if (const char* query = m_dialect->columnTypesQuery()) {
        // types lives only for the translate call, which can run the catalog query on this same
        // connection through it.
        ServerColumnTypes types(*this, query);
        return std::make_unique<OdbcStatement>(*this, m_dialect->translate(oracleSql, &types));
    }
    return std::make_unique<OdbcStatement>(*this, m_dialect->translate(oracleSql));
}

void OdbcConnection::setAutocommit(bool on)
{
    const SQLRETURN rc = SQLSetConnectAttrW(m_dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                                on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                            SQL_IS_UINTEGER);
    // raise is given the connection handle, from which the failure's diagnostic is read.
    if (!ok(rc))
        raise(SQL_HANDLE_DBC, m_dbc);
}

void OdbcConnection::endTransaction(bool commit)
{
    // The transaction ends first; in emulation autocommit is then turned back on even when ending
    // failed, and only after that is the failure raised.
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    if (m_emulate && m_inTransaction) {
        m_inTransaction = false;
        setAutocommit(true);
    }
    if (!ok(rc))
        raise(SQL_HANDLE_DBC, m_dbc);
}

void OdbcConnection::commit()
{
    // In emulation with no transaction open, autocommit has already committed everything, so there
    // is nothing to commit.
    if (!m_emulate || m_inTransaction)
        endTransaction(true);
}

void OdbcConnection::rollback()
{
    if (m_emulate && !m_inTransaction)
        return;
    // Oracle's rollback undoes the data, never the session's settings: read
    // them before, put them back after.
    std::string restore;
    // Only in emulation with a settings query from the dialect: its first text is kept and run
    // after the rollback to restore the settings.
    if (const char* query = m_emulate ? m_dialect->sessionSettingsQuery() : nullptr) {
        OdbcStatementHandle h(*this);
        h.execDirect(query);
        restore = h.firstText();
    }
    endTransaction(false);
    if (!restore.empty())
        exec(restore);
}

OdbcConnection::Guard OdbcConnection::beforeStatement(bool change)
{
    Guard g;
    // Outside emulation the server's own transaction rules apply and the guard stays empty. Inside
    // an open transaction each statement gets a savepoint, so a failure undoes that statement
    // alone; with none open, only a changing statement opens one by turning autocommit off.
    if (!m_emulate)
        return g;
    if (m_inTransaction) {
        exec("SAVEPOINT lirva_statement");
        g.savepoint = true;
    } else if (change) {
        setAutocommit(false);
        m_inTransaction = true;
        g.began = true;
    }
    return g;
}

void OdbcConnection::afterStatement(const Guard& guard)
{
    // On success the statement's savepoint is released, keeping its work in the transaction.
    if (guard.savepoint) {
        exec("RELEASE SAVEPOINT lirva_statement");
    } else if (guard.began) {
        // A change that wrote nothing (a block of session calls, an update
        // of no rows) leaves no transaction open: no lock held for nothing.
        const char* probe = m_dialect->pendingWritesProbe();
        // Without a probe the transaction stays open; when the probe's first value is not 1, the
        // transaction is committed at once and autocommit turned back on.
        if (probe) {
            OdbcStatementHandle h(*this);
            h.execDirect(probe);
            if (!h.firstIntegerIsOne())
                endTransaction(true);
        }
    }
}

void OdbcConnection::afterFailure(const Guard& guard) noexcept
{
    try {
        // A savepoint-guarded failure undoes only that statement; a failure of the statement that
        // began the transaction rolls all of it back and turns autocommit back on.
        if (guard.savepoint)
            exec("ROLLBACK TO SAVEPOINT lirva_statement");
        else if (guard.began)
            endTransaction(false);
    } catch (...) {
        // The original failure is the one to report.
    }
}

void OdbcConnection::noteChanged(const std::vector<std::string>& tables)
{
    // Tables gather without duplicates until the next query refreshes their statistics.
    for (const std::string& table : tables)
        if (std::find(m_staleTables.begin(), m_staleTables.end(), table) == m_staleTables.end())
            m_staleTables.push_back(table);
}

void OdbcConnection::beforeQuery()
{
    if (m_staleTables.empty())
        return;
    std::vector<std::string> tables;
    // The list is swapped out before the dialect refreshes, so these tables are not handed over
    // again even when the refresh throws.
    tables.swap(m_staleTables);
    m_dialect->refreshStatistics(*this, tables);
}

void OdbcConnection::execCancellable(OdbcStatementHandle& handle, const std::string& sql)
{
    {
        // Under the cancel mutex a pending cancellation is raised before the statement starts, and
        // the handle is published for interrupt.
        std::lock_guard lock(cancelMutex());
        throwIfCancelled();
        m_running = handle.get();
    }
    // Forget clears the published handle under the mutex when execDirect returns or throws.
    struct Forget
    {
        OdbcConnection& connection;
        ~Forget()
        {
            std::lock_guard lock(connection.cancelMutex());
            connection.m_running = nullptr;
        }
    };
    {
        Forget forget{*this};
        handle.execDirect(sql);
    }
    // Checked again after the statement, so a cancellation that came while it ran is raised even
    // when the driver returned normally.
    throwIfCancelled();
}

void OdbcConnection::interrupt()
{
    // The driver sends the server's cancel request for the statement
    // running on the handle; the statement fails with SQLSTATE 57014.
    if (m_running)
        SQLCancel(m_running);
}

void OdbcConnection::exec(const std::string& sql)
{
    // Runs the text as given on a fresh statement handle, with no translation, savepoint or
    // cancellation.
    OdbcStatementHandle h(*this);
    h.execDirect(sql);
}

std::string
OdbcConnection::firstText(const std::string& sql,
                          const std::vector<std::pair<std::string, std::string>>& params)
{
    std::vector<std::string> names;
    for (const auto& param : params)
        names.push_back(param.first);
    // A one-statement query translation built by hand, so the text runs untranslated, each pair
    // bound by name as a string.
    OdbcStatement statement(
        *this, std::make_shared<Translation>(Translation{
                   Translation::Kind::Query, {sql}, names, {}, {}, {}, {}, {}, {}, {}}));
    for (const auto& [name, value] : params)
        statement.bind(name, Variant::fromString(value));
    statement.execute();
    Variant first;
    if (statement.next())
        first = statement.value(0);
    // The remaining rows are read to the end before the first value is returned.
    while (statement.next()) {
    }
    // The first column of the first row, when it is text; an empty string otherwise, no rows
    // included.
    return first.isText() ? first.text() : std::string();
}

void OdbcConnection::execScript(const std::string& script)
{
    // Each piece splitPostgresScript cuts from the script runs through exec, in order.
    for (const std::string& statement : splitPostgresScript(script))
        exec(statement);
}

std::string OdbcConnection::errorText(short handleType, void* handle) const
{
    // Same diagnostic path as a failed connect, scrubbed of the password kept since connecting.
    const OdbcDiagnostic d = readDiagnostic(handleType, handle);
    return scrubSecret(m_dialect->errorText(d.sqlState, d.message), m_password);
}

} // namespace lirva::db::odbc
