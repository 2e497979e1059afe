#include "platform/db/sqlite/SqliteStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/oracle/OracleFormats.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <sqlite3.h>

namespace lirva::db::sqlite {

using namespace oracle; // Oracle's formats of dates and numbers

namespace {

bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// The system's type of a column from the type it was declared with.
FieldType typeOfDeclaration(const char* declared)
{
    if (!declared || !*declared)
        return FieldType::Unknown;
    const std::string d = upperName(declared);
    if (contains(d, "DATE") || contains(d, "TIME"))
        return FieldType::DateTime;
    if (contains(d, "INT"))
        return FieldType::Integer;
    if (contains(d, "CHAR") || contains(d, "CLOB") || contains(d, "TEXT"))
        return FieldType::String;
    if (contains(d, "BLOB") || contains(d, "RAW") || contains(d, "BINARY"))
        return FieldType::Blob;
    if (contains(d, "NUM") || contains(d, "REAL") || contains(d, "FLOA") || contains(d, "DOUB") ||
        contains(d, "DEC") || contains(d, "MONEY"))
        return FieldType::Float;
    return FieldType::Unknown;
}

// The type of a column nobody declared, from its first value. Every number
// of Oracle is a NUMBER, which reaches the system as a floating-point field.
FieldType typeOfValue(int sqliteType)
{
    switch (sqliteType) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return FieldType::Float;
    case SQLITE_TEXT:
        return FieldType::String;
    case SQLITE_BLOB:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

// The translator's type of a result column, when it gives one: it knows
// that sysdate, to_date(...) or a date plus days is a date, which no
// declared type says. Read when Translation carries `columnTypes`.
template <class T> FieldType hintedType(const T& translation, std::size_t column, std::size_t count)
{
    if constexpr (requires { translation.columnTypes[column]; }) {
        if (translation.columnTypes.size() == count)
            return FieldType(translation.columnTypes[column]);
    }
    return FieldType::Unknown;
}

// Oracle's transaction begins with the first change; SQLite's must begin
// before the statement runs. When the statement that began it changes
// nothing after all (a block of session calls, an update of no rows), changes
// only the session's own tables (a selection list, the session rows) or
// fails, the transaction holds nothing another session could need and ends
// here, so no lock is kept for nothing: the session's rows stay, as they do
// past a commit.
class ImplicitTransaction
{
public:
    explicit ImplicitTransaction(SqliteSession& connection)
        : m_connection(connection), m_began(!connection.inTransaction())
    {
        m_connection.beginTransaction();
        m_before = sqlite3_total_changes64(m_connection.db());
    }
    // Left without succeeded() or failed() (an exception of another kind):
    // the statement failed; what it began is undone as well as it can be.
    ~ImplicitTransaction()
    {
        if (m_open && m_began && m_connection.inTransaction())
            sqlite3_exec(m_connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ImplicitTransaction(const ImplicitTransaction&) = delete;
    ImplicitTransaction& operator=(const ImplicitTransaction&) = delete;

    // The statement ran. A COMMIT that fails (the disk, a lock) fails the
    // statement: its changes are rolled back and the server's error raised.
    void succeeded()
    {
        m_open = false;
        if (!m_began || !m_connection.inTransaction())
            return;
        if (changes() != 0 && m_connection.changesSharedFiles())
            return;
        if (sqlite3_exec(m_connection.db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string text = m_connection.lastErrorText();
            rollBack(text);
            throw DatabaseError(text);
        }
    }
    // The statement failed with `error`: undoes what it began. A rollback
    // that fails too is said with the statement's error, never left unsaid.
    void failed(const std::string& error)
    {
        m_open = false;
        if (m_began && m_connection.inTransaction())
            rollBack(error);
    }

    long long changes() const { return sqlite3_total_changes64(m_connection.db()) - m_before; }

private:
    void rollBack(const std::string& error)
    {
        if (sqlite3_exec(m_connection.db(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(error + "\n" + m_connection.lastErrorText() +
                                " (the rollback failed: the transaction is still open)");
    }

    SqliteSession& m_connection;
    bool m_began;
    bool m_open = true;
    sqlite3_int64 m_before = 0;
};

struct Finalizer
{
    sqlite3_stmt* stmt;
    ~Finalizer() { sqlite3_finalize(stmt); }
};

} // namespace

SqliteStatement::SqliteStatement(SqliteSession& connection,
                                 std::shared_ptr<const Translation> translation)
    : m_connection(connection), m_translation(std::move(translation)),
      m_values(m_translation->parameterNames.size()),
      m_bound(m_translation->parameterNames.size(), false)
{
}

SqliteStatement::~SqliteStatement()
{
    finish();
}

const std::vector<std::string>& SqliteStatement::parameterNames() const
{
    return m_translation->parameterNames;
}

void SqliteStatement::bind(const std::string& name, const Variant& value)
{
    const std::size_t i = parameterIndex(m_translation->parameterNames, name);
    m_values[i] = value;
    m_bound[i] = true;
}

void SqliteStatement::finish()
{
    if (m_rows) {
        sqlite3_finalize(m_rows);
        m_rows = nullptr;
    }
    m_pendingRow = false;
}

sqlite3_stmt* SqliteStatement::prepareOne(const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const std::string native = m_connection.nativeSql(sql);
    if (sqlite3_prepare_v3(m_connection.db(), native.c_str(), int(native.size()), 0, &stmt,
                           nullptr) != SQLITE_OK) {
        // SQLite's parser holds about 30 levels of calls or parentheses
        // nested in one another; the translation writes no more than the
        // statement has, so the statement itself is too deep for it.
        if (std::strcmp(sqlite3_errmsg(m_connection.db()), "parser stack overflow") == 0)
            throw DatabaseError("ORA-00935: statement is nested too deeply for the embedded "
                                "server (SQLite's parser stack overflowed; about 30 nested calls "
                                "or parentheses fit)");
        m_connection.raiseLastError();
    }
    if (!stmt)
        throw DatabaseError("ORA-00900: invalid SQL statement");
    return stmt;
}

// A text bound to a parameter that is only an operand of arithmetic: Oracle
// reads it as a number in the session's settings, and refuses it when it is
// not one (here when the statement runs, even if no row needs it).
int SqliteStatement::bindNumber(sqlite3_stmt* stmt, int index, const std::string& text,
                                std::string_view name)
{
    const std::optional<double> number =
        parseOracleNumber(text, m_connection.state().decimalSeparator);
    if (!number)
        throw DatabaseError("ORA-01722: invalid number (:" + upperName(name) + ")");
    if (*number == std::trunc(*number) && std::fabs(*number) < 9.0e15)
        return sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(*number));
    return sqlite3_bind_double(stmt, index, *number);
}

void SqliteStatement::bindAll(sqlite3_stmt* stmt)
{
    const auto& names = m_translation->parameterNames;
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int p = 1; p <= count; ++p) {
        const char* raw = sqlite3_bind_parameter_name(stmt, p);
        std::string_view name = raw ? raw : "";
        if (!name.empty() && (name.front() == ':' || name.front() == '@' || name.front() == '$'))
            name.remove_prefix(1);
        std::size_t i = 0;
        while (i < names.size() && !sameName(names[i], name))
            ++i;
        if (i == names.size() || !m_bound[i])
            throw DatabaseError("ORA-01008: not all variables bound (:" + upperName(name) + ")");
        const Variant& v = m_values[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case VariantKind::Empty:
        case VariantKind::Null:
            rc = sqlite3_bind_null(stmt, p);
            break;
        case VariantKind::Blob:
            rc = sqlite3_bind_blob64(stmt, p, v.text().data(), v.text().size(), SQLITE_TRANSIENT);
            break;
        default:
            if (v.isIntegral()) {
                rc = sqlite3_bind_int64(stmt, p, v.intValue());
            } else if (v.isFloating()) {
                rc = sqlite3_bind_double(stmt, p, v.doubleValue());
            } else if (v.isText()) {
                // Oracle holds no empty text: '' is null.
                if (v.text().empty())
                    rc = sqlite3_bind_null(stmt, p);
                else if (i < m_translation->numericParameters.size() &&
                         m_translation->numericParameters[i])
                    rc = bindNumber(stmt, p, v.text(), name);
                else
                    rc = sqlite3_bind_text64(stmt, p, v.text().data(), v.text().size(),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                throw DatabaseError("ORA-01036: illegal variable name/number (:" + upperName(name) +
                                    " has a type the server cannot take)");
            }
        }
        if (rc != SQLITE_OK)
            m_connection.raiseLastError();
    }
}

void SqliteStatement::runToEnd(sqlite3_stmt* stmt)
{
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        m_connection.raiseLastError(stmt);
}

void SqliteStatement::execute()
{
    finish();
    m_rowsAffected = 0;
    m_connection.throwIfCancelled();
    // Refuse before anything runs, so a forgotten value changes nothing.
    for (std::size_t i = 0; i < m_bound.size(); ++i)
        if (!m_bound[i])
            throw DatabaseError(
                "ORA-01008: not all variables bound (:" + m_translation->parameterNames[i] + ")");

    switch (m_translation->kind) {
    case Translation::Kind::Query:
        startQuery();
        break;
    case Translation::Kind::Dml: {
        ImplicitTransaction transaction(m_connection);
        try {
            runAll(m_translation->statements);
        } catch (const std::exception& error) {
            transaction.failed(error.what());
            throw;
        }
        m_rowsAffected = transaction.changes();
        transaction.succeeded();
        break;
    }
    case Translation::Kind::Block:
        runBlock();
        break;
    case Translation::Kind::Commit:
        m_connection.commit();
        break;
    case Translation::Kind::Rollback:
        m_connection.rollback();
        break;
    case Translation::Kind::SetRole:
        m_connection.extension().setRole(m_connection.db(), &m_connection.state(),
                                         m_translation->role, m_translation->rolePassword);
        break;
    }
}

void SqliteStatement::runAll(const std::vector<std::string>& statements)
{
    for (const std::string& sql : statements) {
        sqlite3_stmt* stmt = prepareOne(sql);
        Finalizer guard{stmt};
        bindAll(stmt);
        runToEnd(stmt);
    }
}

void SqliteStatement::runBlock()
{
    // A block is one statement to Oracle: all of it happens or none of it.
    ImplicitTransaction transaction(m_connection);
    try {
        m_connection.exec("SAVEPOINT lirva_block");
    } catch (const std::exception& error) {
        transaction.failed(error.what());
        throw;
    }
    try {
        runAll(m_translation->statements);
        m_connection.exec("RELEASE lirva_block");
    } catch (const std::exception& error) {
        // Some failures (a full disk) end the whole transaction, and with it
        // the savepoint; then there is nothing left to undo here. When the
        // block's changes cannot be undone alone, the whole transaction is
        // undone rather than kept with half a block in it.
        if (m_connection.inTransaction() &&
            sqlite3_exec(m_connection.db(), "ROLLBACK TO lirva_block; RELEASE lirva_block", nullptr,
                         nullptr, nullptr) != SQLITE_OK) {
            const std::string text = m_connection.lastErrorText();
            if (sqlite3_exec(m_connection.db(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DatabaseError(std::string(error.what()) + "\n" + text +
                                    " (the block could not be undone; the transaction is still "
                                    "open)");
            throw DatabaseError(std::string(error.what()) + "\n" + text +
                                " (the block could not be undone alone: the whole transaction "
                                "was rolled back)");
        }
        transaction.failed(error.what());
        throw;
    }
    m_rowsAffected = transaction.changes();
    transaction.succeeded();
}

void SqliteStatement::startQuery()
{
    const auto& statements = m_translation->statements;
    if (statements.empty())
        throw DatabaseError("ORA-00900: invalid SQL statement");
    for (std::size_t i = 0; i + 1 < statements.size(); ++i) {
        sqlite3_stmt* stmt = prepareOne(statements[i]);
        Finalizer guard{stmt};
        bindAll(stmt);
        runToEnd(stmt);
    }
    m_rows = prepareOne(statements.back());
    try {
        bindAll(m_rows);
    } catch (...) {
        finish();
        throw;
    }

    const int count = sqlite3_column_count(m_rows);
    const auto& names = m_translation->columnNames;
    m_columns.assign(std::size_t(count), ColumnInfo{});
    for (int c = 0; c < count; ++c) {
        ColumnInfo& info = m_columns[std::size_t(c)];
        if (names.size() == std::size_t(count)) {
            info.name = names[std::size_t(c)];
        } else {
            // Names the translator gave (its aliases, also through a star
            // over a sub-query) are Oracle's already; a table's own column
            // reached through a star keeps the case SQLite declared it with,
            // where Oracle reports it in upper case.
            const char* name = sqlite3_column_name(m_rows, c);
            const char* origin = sqlite3_column_origin_name(m_rows, c);
            info.name = name ? name : "";
            if (origin && sameName(info.name, origin))
                info.name = upperName(info.name);
        }
        info.type = hintedType(*m_translation, std::size_t(c), std::size_t(count));
        // A bare parameter reads back as what was bound: a date as a date.
        const auto& parameters = m_translation->columnParameters;
        if (info.type == FieldType::Unknown && parameters.size() == std::size_t(count) &&
            parameters[std::size_t(c)] >= 0 &&
            m_values[std::size_t(parameters[std::size_t(c)])].kind() == VariantKind::DateTime)
            info.type = FieldType::DateTime;
        if (info.type == FieldType::Unknown)
            info.type = typeOfDeclaration(sqlite3_column_decltype(m_rows, c));
    }

    // Step to the first row now, so an error of the statement surfaces
    // from execute() as the server's does.
    const int rc = sqlite3_step(m_rows);
    if (rc == SQLITE_ROW) {
        m_pendingRow = true;
        noteRowTypes();
    } else if (rc == SQLITE_DONE) {
        sqlite3_reset(m_rows);
        m_pendingRow = false;
    } else {
        const std::string text = m_connection.lastErrorText(m_rows);
        finish();
        throw DatabaseError(text);
    }
}

void SqliteStatement::noteRowTypes()
{
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].type != FieldType::Unknown)
            continue;
        m_columns[c].type = typeOfValue(sqlite3_column_type(m_rows, int(c)));
    }
}

bool SqliteStatement::next()
{
    if (!m_rows)
        return false;
    if (m_pendingRow) {
        m_pendingRow = false;
        return true;
    }
    const int rc = sqlite3_step(m_rows);
    if (rc == SQLITE_ROW) {
        noteRowTypes();
        return true;
    }
    if (rc == SQLITE_DONE) {
        // Done with the rows: let go of the read so a COMMIT is not kept waiting.
        finish();
        return false;
    }
    const std::string text = m_connection.lastErrorText(m_rows);
    finish();
    throw DatabaseError(text);
}

const ColumnInfo& SqliteStatement::column(int index) const
{
    if (index < 0 || index >= int(m_columns.size()))
        throw DatabaseError("Column index out of range (" + std::to_string(index) + ")");
    return m_columns[std::size_t(index)];
}

Variant SqliteStatement::value(int index) const
{
    if (!m_rows || index < 0 || index >= int(m_columns.size()))
        throw DatabaseError("No current row");
    return read(index);
}

bool SqliteStatement::fetchRow(std::vector<Variant>& out)
{
    if (!next())
        return false;
    const int columns = int(m_columns.size());
    for (int c = 0; c < columns; ++c)
        out.push_back(read(c));
    return true;
}

inline Variant SqliteStatement::read(int index) const
{
    const FieldType type = m_columns[std::size_t(index)].type;
    switch (sqlite3_column_type(m_rows, index)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(m_rows, index);
        switch (type) {
        case FieldType::DateTime:
            return Variant::fromDateTime(double(v));
        case FieldType::Float:
            return Variant::fromDouble(double(v));
        case FieldType::String:
            return Variant::fromString(std::to_string(v));
        default:
            return Variant::fromInt64(v);
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(m_rows, index);
        if (type == FieldType::DateTime)
            return Variant::fromDateTime(v);
        if (type == FieldType::String)
            return Variant::fromString(
                reinterpret_cast<const char*>(sqlite3_column_text(m_rows, index)));
        return Variant::fromDouble(v);
    }
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_rows, index));
        const int size = sqlite3_column_bytes(m_rows, index);
        if (size == 0)
            return Variant::null(); // Oracle's empty text is null
        std::string_view view(text, std::size_t(size));
        if (type == FieldType::DateTime)
            if (auto d = parseIsoDateTime(view))
                return Variant::fromDateTime(*d);
        return Variant::fromString(std::string(view));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_rows, index);
        const int size = sqlite3_column_bytes(m_rows, index);
        return Variant::fromBlob(std::string(static_cast<const char*>(data), std::size_t(size)));
    }
    default:
        return Variant::null();
    }
}

} // namespace lirva::db::sqlite
