/*
 * Runs the system's translated statements through ODBC and converts values in both directions.
 * OdbcStatementHandle owns one statement handle and offers small helpers for the connection's own
 * queries. OdbcStatement keeps bound values by name until execute(). execute() binds them by
 * position for each text in run() and executes inside the connection's guard; for a query it keeps
 * the handle open in m_rows. describe() then fixes each column's type from the server's type and
 * the translation's hints, and next() fetches rows through readColumn(). Every parameter must be
 * bound before execute(), and execute() must come before next().
 */
#include "platform/db/odbc/OdbcStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/odbc/OdbcDialect.h"
#include "platform/db/odbc/OdbcSession.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace lirva::db::odbc {

namespace {

bool ok(SQLRETURN rc)
{
    // SQL_SUCCESS_WITH_INFO counts as success, while SQL_NO_DATA does not, so callers that accept
    // it test for it themselves.
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Reads a value of a fixed size (a number, a timestamp); false when it is
// null. `fail` raises the driver's error.
template <typename T, typename Fail>
bool readFixed(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, T& value, Fail&& fail)
{
    // The driver ignores the buffer length for fixed-size C types; it is given only for
    // completeness.
    SQLLEN indicator = 0;
    if (!ok(SQLGetData(stmt, column, cType, &value, sizeof value, &indicator)))
        fail();
    return indicator != SQL_NULL_DATA;
}

// Reads a long value (bytes or text) piece by piece, each piece at most N
// units less `reserved` (the terminator of a text); false when it is null.
// `fail` raises the driver's error.
template <std::size_t N, typename Unit, typename Fail>
bool readInPieces(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, std::size_t reserved,
                  std::basic_string<Unit>& out, Fail&& fail)
{
    // Repeated SQLGetData calls on one column return successive pieces. SQL_SUCCESS_WITH_INFO
    // means more remains, SQL_SUCCESS marks the last piece, and SQL_NO_DATA means nothing is left.
    Unit chunk[N];
    const std::size_t room = N - reserved;
    SQLLEN indicator = 0;
    for (;;) {
        const SQLRETURN rc = SQLGetData(stmt, column, cType, chunk, sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!ok(rc))
            fail();
        if (indicator == SQL_NULL_DATA)
            return false;
        // The indicator holds the bytes still remaining, so a piece is full whenever more than
        // `room` units remain. For example, 5000 units of text with N 2048 and reserved 1 (room
        // 2047) are appended as 2047, 2047 and then 906 units.
        const std::size_t got =
            (indicator == SQL_NO_TOTAL || std::size_t(indicator) / sizeof(Unit) > room)
                ? room
                : std::size_t(indicator) / sizeof(Unit);
        out.append(chunk, got);
        if (rc == SQL_SUCCESS)
            break;
    }
    return true;
}

FieldType typeOfSql(SQLSMALLINT t)
{
    switch (t) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return FieldType::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        return FieldType::Float;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldType::Blob;
    // Character types and any type not listed here are read as text.
    default:
        return FieldType::String;
    }
}

DateTime fromTimestamp(const SQL_TIMESTAMP_STRUCT& ts)
{
    DateTimeParts p;
    p.year = ts.year;
    p.month = ts.month;
    p.day = ts.day;
    p.hour = ts.hour;
    p.minute = ts.minute;
    p.second = ts.second;
    // ODBC's fraction is in nanoseconds, so 123456789 becomes 123 ms.
    p.millisecond = int(ts.fraction / 1000000);
    const std::optional<DateTime> v = encodeDateTime(p);
    // encodeDateTime gives nothing for parts it cannot encode; that case is raised as the system's
    // one failure type, worded as Oracle words it.
    if (!v)
        throw DatabaseError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return *v;
}

SQL_TIMESTAMP_STRUCT toTimestamp(DateTime value)
{
    const DateTimeParts p = decodeDateTime(value);
    SQL_TIMESTAMP_STRUCT ts{};
    ts.year = SQLSMALLINT(p.year);
    ts.month = SQLUSMALLINT(p.month);
    ts.day = SQLUSMALLINT(p.day);
    ts.hour = SQLUSMALLINT(p.hour);
    ts.minute = SQLUSMALLINT(p.minute);
    ts.second = SQLUSMALLINT(p.second);
    // Milliseconds go back to nanoseconds, so the round trip with fromTimestamp keeps millisecond
    // precision.
    ts.fraction = SQLUINTEGER(p.millisecond) * 1000000u;
    return ts;
}

} // namespace

// ---- handle --------------------------------------------------------------

OdbcStatementHandle::OdbcStatementHandle(OdbcSession& connection) : m_connection(connection)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // No statement handle exists yet, so the error is read from the connection's handle.
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, connection.dbc(), &stmt)))
        m_connection.raise(SQL_HANDLE_DBC, connection.dbc());
    m_stmt = stmt;
}

OdbcStatementHandle::~OdbcStatementHandle()
{
    // Freeing the handle also drops any result still open on it.
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

void OdbcStatementHandle::execDirect(const std::string& sql)
{
    std::u16string wide = toUtf16(sql);
    const SQLRETURN rc =
        SQLExecDirectW(m_stmt, reinterpret_cast<SQLWCHAR*>(wide.data()), SQLINTEGER(wide.size()));
    // SQL_NO_DATA is accepted because ODBC returns it for an update or delete that touches no row.
    if (!ok(rc) && rc != SQL_NO_DATA)
        raise();
}

bool OdbcStatementHandle::firstIntegerIsOne()
{
    // A missing row gives false rather than an error.
    if (!ok(SQLFetch(m_stmt)))
        return false;
    SQLBIGINT v = 0;
    SQLLEN indicator = 0;
    if (!ok(SQLGetData(m_stmt, 1, SQL_C_SBIGINT, &v, 0, &indicator)))
        raise();
    // A null first value reads as false.
    return indicator != SQL_NULL_DATA && v == 1;
}

std::string OdbcStatementHandle::firstText()
{
    if (!ok(SQLFetch(m_stmt)))
        return {};
    std::u16string text;
    SQLWCHAR chunk[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(m_stmt, 1, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
        // A null value ends the loop, like the end of the data, so firstText() returns empty for
        // it.
        if (rc == SQL_NO_DATA || indicator == SQL_NULL_DATA)
            break;
        if (!ok(rc))
            raise();
        // A chunk holds at most its size less the terminating null.
        const std::size_t room = sizeof chunk / sizeof chunk[0] - 1;
        // 512 units less the terminator leaves 511 units per piece; the indicator counts bytes, so
        // it is divided by the width of SQLWCHAR.
        const std::size_t n = indicator == SQL_NO_TOTAL
                                  ? room
                                  : std::min(room, std::size_t(indicator) / sizeof(SQLWCHAR));
        text.append(reinterpret_cast<const char16_t*>(chunk), n);
        if (rc == SQL_SUCCESS)
            break;
    }
    return toUtf8(text);
}

void OdbcStatementHandle::raise() const
{
    m_connection.raise(SQL_HANDLE_STMT, m_stmt);
}

// ---- statement -----------------------------------------------------------

struct OdbcStatement::Bound
{
    // Storage for one marker's value. SQLBindParameter keeps pointers into it until execution, so
    // the `buffers` vector in run() is sized once and never grows, and its elements never move.
    SQLLEN indicator = 0;
    SQLBIGINT integer = 0;
    double number = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    std::u16string text;
    std::string bytes;
};

OdbcStatement::OdbcStatement(OdbcSession& connection,
                             std::shared_ptr<const Translation> translation)
    : m_connection(connection), m_translation(std::move(translation)),
      m_values(m_translation->parameterNames.size()),
      m_bound(m_translation->parameterNames.size(), false)
{
    // Each text is converted to positional form once, here, and reused on every execute().
    for (const std::string& text : m_translation->statements)
        m_texts.push_back(toPositional(text));
}

OdbcStatement::~OdbcStatement() = default;

const std::vector<std::string>& OdbcStatement::parameterNames() const
{
    return m_translation->parameterNames;
}

void OdbcStatement::bind(const std::string& name, const Variant& value)
{
    const std::size_t i = parameterIndex(m_translation->parameterNames, name);
    // Binding a name again replaces its value.
    m_values[i] = value;
    m_bound[i] = true;
}

void OdbcStatement::run(OdbcStatementHandle& handle, const PositionalText& text)
{
    const auto& names = m_translation->parameterNames;
    std::vector<Bound> buffers(text.markers.size());
    // Each ? gets its own buffer, so a name that appears twice is bound at both positions from the
    // same value.
    for (std::size_t m = 0; m < text.markers.size(); ++m) {
        std::size_t i = 0;
        while (i < names.size() && !sameName(names[i], text.markers[m]))
            ++i;
        if (i == names.size() || !m_bound[i])
            throw DatabaseError("ORA-01008: not all variables bound (:" + text.markers[m] + ")");
        const Variant& v = m_values[i];
        Bound& b = buffers[m];
        const SQLUSMALLINT position = SQLUSMALLINT(m + 1);
        SQLRETURN rc = SQL_SUCCESS;
        const bool emptyText = v.isText() && v.kind() != VariantKind::Blob && v.text().empty();
        // An empty text (but not empty bytes) is bound as a null, with no buffer.
        if (v.isEmptyOrNull() || emptyText) {
            // Oracle holds no empty text: '' is null.
            b.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                  SQL_WVARCHAR, 1, 0, nullptr, 0, &b.indicator);
        } else if (v.kind() == VariantKind::Blob) {
            b.bytes = v.text();
            b.indicator = SQLLEN(b.bytes.size());
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_BINARY,
                                  SQL_LONGVARBINARY, b.bytes.size(), 0, b.bytes.data(),
                                  SQLLEN(b.bytes.size()), &b.indicator);
        } else if (v.kind() == VariantKind::DateTime) {
            b.timestamp = toTimestamp(v.doubleValue());
            // Column size 23 with 3 decimal digits fits "yyyy-mm-dd hh:mm:ss.fff", that is,
            // millisecond precision.
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                  SQL_TYPE_TIMESTAMP, 23, 3, &b.timestamp, 0, nullptr);
        } else if (v.isIntegral()) {
            b.integer = v.intValue();
            // A value that fits in 32 bits is sent as SQL_INTEGER unless its kind is explicitly
            // Int64; for example, 7 of kind Int is SQL_INTEGER, but 7 of kind Int64 is SQL_BIGINT.
            const bool small =
                b.integer >= INT32_MIN && b.integer <= INT32_MAX && v.kind() != VariantKind::Int64;
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                  small ? SQL_INTEGER : SQL_BIGINT, 0, 0, &b.integer, 0, nullptr);
        } else if (v.isFloating()) {
            b.number = v.doubleValue();
            // Infinities and NaN are refused before binding, with Oracle's overflow error.
            if (!std::isfinite(b.number))
                throw DatabaseError("ORA-01426: numeric overflow");
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE,
                                  15, 0, &b.number, 0, nullptr);
        } else if (v.isText()) {
            b.text = toUtf16(v.text());
            // The column size counts UTF-16 units, with a floor of 1, while the indicator counts
            // bytes.
            b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
            rc = SQLBindParameter(handle.get(), position, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                  SQL_WVARCHAR, std::max<std::size_t>(1, b.text.size()), 0,
                                  b.text.data(), b.indicator, &b.indicator);
        } else {
            throw DatabaseError("ORA-01036: illegal variable name/number (:" + names[i] +
                                " of a kind no server column holds)");
        }
        if (!ok(rc))
            handle.raise();
    }
    m_connection.execCancellable(handle, text.text);
    SQLLEN count = 0;
    // Only positive counts are added, since a driver reports -1 when the count is unknown. The sum
    // covers every text of the statement.
    if (ok(SQLRowCount(handle.get(), &count)) && count > 0)
        m_rowsAffected += count;
}

void OdbcStatement::execute()
{
    // Results of any earlier execution are dropped first, so a failure below leaves no stale rows.
    m_rows.reset();
    m_columns.clear();
    m_sqlTypes.clear();
    m_row.clear();
    m_rowsAffected = 0;
    const auto& names = m_translation->parameterNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!m_bound[i])
            throw DatabaseError("ORA-01008: not all variables bound (:" + names[i] + ")");

    using Kind = Translation::Kind;
    // Commit, rollback and setting a role go straight to the connection, outside any statement
    // guard.
    switch (m_translation->kind) {
    case Kind::Commit:
        m_connection.commit();
        return;
    case Kind::Rollback:
        m_connection.rollback();
        return;
    case Kind::SetRole:
        m_connection.dialect().setRole(m_connection, m_translation->role,
                                       m_translation->rolePassword);
        return;
    default:
        break;
    }
    const bool query = m_translation->kind == Kind::Query;
    if (query)
        m_connection.beforeQuery();
    // `change` is true for everything except a query, so only a statement that may write is
    // guarded as a change.
    const OdbcSession::Guard guard = m_connection.beforeStatement(!query);
    try {
        if (query) {
            auto handle = std::make_unique<OdbcStatementHandle>(m_connection);
            // A query runs only its last text, and its handle is kept as the open result.
            run(*handle, m_texts.back());
            m_rows = std::move(handle);
            describe();
        } else {
            for (const PositionalText& text : m_texts) {
                // Each text of a change gets a fresh handle, which is freed at the end of its loop
                // step.
                OdbcStatementHandle handle(m_connection);
                run(handle, text);
            }
        }
        m_connection.afterStatement(guard);
        // Statistics are marked stale only after the guard succeeds, and only for a block or a
        // change that touched rows.
        if (!query && (m_translation->kind == Kind::Block || m_rowsAffected > 0))
            m_connection.noteChanged(m_connection.dialect().changedTables(*m_translation));
    } catch (...) {
        // On any failure the result is dropped and the guard undone before the error is rethrown.
        m_rows.reset();
        m_connection.afterFailure(guard);
        throw;
    }
}

void OdbcStatement::describe()
{
    SQLSMALLINT count = 0;
    if (!ok(SQLNumResultCols(m_rows->get(), &count)))
        m_rows->raise();
    // The translation's names and type hints apply only when their count matches the server's
    // column count.
    const auto& names = m_translation->columnNames;
    const auto& hinted = m_translation->columnTypes;
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!ok(SQLDescribeColW(m_rows->get(), SQLUSMALLINT(c), name, 256, &nameLength, &type,
                                &size, &digits, &nullable)))
            m_rows->raise();
        ColumnInfo info;
        const std::size_t index = std::size_t(c - 1);
        // The translation's names are Oracle's; a server's own are read as
        // Oracle reports them, in upper case.
        info.name = names.size() == std::size_t(count)
                        ? names[index]
                        : upperName(toUtf8(std::u16string_view(
                              reinterpret_cast<const char16_t*>(name),
                              std::min<std::size_t>(255, std::size_t(nameLength)))));
        info.type = typeOfSql(type);
        // A DateTime hint wins over the server's type, and a Float hint turns an Integer column
        // into Float, so count(*) of 3 reads as 3.0.
        if (hinted.size() == std::size_t(count) && hinted[index] == FieldType::DateTime)
            info.type = FieldType::DateTime;
        // A number the statement computed is Oracle's NUMBER, whatever
        // integer type the server gave it.
        if (hinted.size() == std::size_t(count) && hinted[index] == FieldType::Float &&
            info.type == FieldType::Integer)
            info.type = FieldType::Float;
        m_columns.push_back(std::move(info));
        // The server's own type is kept separately because readColumn() chooses its C type from
        // it, not from the hinted type.
        m_sqlTypes.push_back(type);
    }
}

bool OdbcStatement::next()
{
    // Before execute(), after a change, or once the rows are exhausted, there is no result and
    // next() gives false.
    if (!m_rows)
        return false;
    const SQLRETURN rc = SQLFetch(m_rows->get());
    if (rc == SQL_NO_DATA) {
        // Dropping the handle at the end keeps later calls returning false.
        m_rows.reset();
        return false;
    }
    if (!ok(rc))
        m_rows->raise();
    m_row.clear();
    for (int c = 0; c < columnCount(); ++c)
        m_row.push_back(readColumn(c));
    return true;
}

Variant OdbcStatement::readColumn(int index)
{
    SQLHSTMT stmt = m_rows->get();
    const SQLUSMALLINT column = SQLUSMALLINT(index + 1);
    const auto fail = [this] { m_rows->raise(); };
    // The read follows the server's type; the column's type then decides how the value is given.
    switch (typeOfSql(m_sqlTypes[std::size_t(index)])) {
    case FieldType::Integer: {
        SQLBIGINT v = 0;
        if (!readFixed(stmt, column, SQL_C_SBIGINT, v, fail))
            return Variant::null();
        return m_columns[std::size_t(index)].type == FieldType::Float
                   ? Variant::fromDouble(double(v))
                   : Variant::fromInt64(v);
    }
    case FieldType::Float: {
        double v = 0;
        if (!readFixed(stmt, column, SQL_C_DOUBLE, v, fail))
            return Variant::null();
        // A double that the translation marks as a date is taken as the system's date-time value
        // directly.
        return m_columns[std::size_t(index)].type == FieldType::DateTime ? Variant::fromDateTime(v)
                                                                         : Variant::fromDouble(v);
    }
    case FieldType::DateTime: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!readFixed(stmt, column, SQL_C_TYPE_TIMESTAMP, ts, fail))
            return Variant::null();
        return Variant::fromDateTime(fromTimestamp(ts));
    }
    case FieldType::Blob: {
        std::string bytes;
        // Bytes are read in 8192-byte pieces with nothing reserved, since binary data has no
        // terminator.
        if (!readInPieces<8192>(stmt, column, SQL_C_BINARY, 0, bytes, fail))
            return Variant::null();
        return Variant::fromBlob(std::move(bytes));
    }
    default: {
        std::u16string text;
        // A piece of text ends with its terminator.
        if (!readInPieces<2048>(stmt, column, SQL_C_WCHAR, 1, text, fail))
            return Variant::null();
        // Oracle holds no empty text: what a server returns as '' reads as null.
        if (text.empty())
            return Variant::null();
        return Variant::fromString(toUtf8(text));
    }
    }
}

} // namespace lirva::db::odbc
