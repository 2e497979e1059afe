/*
 * A query over a database found by name, keeping its SQL as lines, its parameters by name and its
 * whole result in memory. Changing the text closes the query and rescans the parameter names,
 * keeping the values of names still used. open prepares the text on the database's connection,
 * binds every parameter, reads all rows into fixed-size chunks and attaches the query to the
 * database; execSql runs a statement and keeps only the count of affected rows. A cursor
 * (m_current with the bof and eof flags) moves over the cached rows, and edit, post and cancel
 * change the current row only in memory, through an edit buffer.
 */
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"

namespace lirva::db {

namespace {

// A single shared null, returned by reference when an open result has no rows.
const Variant& nullValue()
{
    static const Variant value = Variant::null();
    return value;
}

} // namespace

Query::Query(std::string databaseName) : m_databaseName(std::move(databaseName)) {}

Query::~Query()
{
    close();
}

// Closed first, so an open result never belongs to a database other than the one named.
void Query::setDatabaseName(std::string name)
{
    close();
    m_databaseName = std::move(name);
}

// Every change to the text goes through statementChanged, which closes the result and rescans the
// parameters.
void Query::setSql(std::vector<std::string> lines)
{
    m_sql = std::move(lines);
    statementChanged();
}

void Query::setSqlText(const std::string& text)
{
    m_sql.assign(1, text);
    statementChanged();
}

void Query::addSql(const std::string& line)
{
    m_sql.push_back(line);
    statementChanged();
}

void Query::insertSql(std::size_t index, const std::string& line)
{
    if (index > m_sql.size())
        throw DatabaseError("List index out of bounds (" + std::to_string(index) + ")");
    m_sql.insert(m_sql.begin() + std::ptrdiff_t(index), line);
    statementChanged();
}

void Query::removeSql(std::size_t index)
{
    if (index >= m_sql.size())
        throw DatabaseError("List index out of bounds (" + std::to_string(index) + ")");
    m_sql.erase(m_sql.begin() + std::ptrdiff_t(index));
    statementChanged();
}

void Query::clearSql()
{
    m_sql.clear();
    statementChanged();
}

// Each line is followed by "\n", so {"select *", "from t"} gives "select *\nfrom t\n", and no
// lines give "".
std::string Query::sqlText() const
{
    std::string text;
    for (const std::string& line : m_sql) {
        text += line;
        text += '\n';
    }
    return text;
}

void Query::statementChanged()
{
    close();
    parseParams();
}

// Parameters follow the order the scan returns. The lookup still sees the old m_params, since the
// new list is put in place only at the end, and names match without regard to case: a bound ":ID"
// of 5 carries over to ":id". Names the new text no longer uses are dropped.
void Query::parseParams()
{
    // Values bound under a name the new text still uses are kept, so a
    // statement can be rebuilt line by line after its parameters were set.
    std::vector<Param> params;
    for (std::string& name : scanParameterNames(sqlText())) {
        Param param{std::move(name), Variant(), false};
        if (const Param* old = findParam(param.name)) {
            param.value = old->value;
            param.bound = old->bound;
        }
        params.push_back(std::move(param));
    }
    m_params = std::move(params);
}

// Returns the first parameter whose name matches without regard to case, else null; the const
// overload below does the same.
Query::Param* Query::findParam(const std::string& name)
{
    for (Param& p : m_params)
        if (sameName(p.name, name))
            return &p;
    return nullptr;
}

const Query::Param* Query::findParam(const std::string& name) const
{
    for (const Param& p : m_params)
        if (sameName(p.name, name))
            return &p;
    return nullptr;
}

std::vector<std::string> Query::paramNames() const
{
    std::vector<std::string> names;
    names.reserve(m_params.size());
    for (const Param& p : m_params)
        names.push_back(p.name);
    return names;
}

bool Query::hasParam(const std::string& name) const
{
    return findParam(name) != nullptr;
}

// Any value, null included, marks the parameter as bound, which is what prepareAndBind requires.
void Query::setParam(const std::string& name, const Variant& value)
{
    Param* p = findParam(name);
    if (!p)
        throw DatabaseError("Parameter '" + name + "' not found");
    p->value = value;
    p->bound = true;
}

Variant Query::param(const std::string& name) const
{
    const Param* p = findParam(name);
    if (!p)
        throw DatabaseError("Parameter '" + name + "' not found");
    return p->value;
}

// Looked up by name on every call, so a database registered later is found; throws when none has
// the name.
Database& Query::database()
{
    Database* db = Database::find(m_databaseName);
    if (!db)
        throw DatabaseError("Database '" + m_databaseName + "' not found");
    return *db;
}

// Binds only the names that the prepared statement reports, each found without regard to case; a
// reported name with no matching parameter is left unbound.
std::unique_ptr<NativeStatement> Query::prepareAndBind(NativeConnection& connection)
{
    // Every parameter must have a value before the server sees the
    // statement; a forgotten one is a fault of the caller, named here.
    for (const Param& p : m_params)
        if (!p.bound)
            throw DatabaseError("No value for parameter '" + p.name + "'");
    std::unique_ptr<NativeStatement> statement = connection.prepare(sqlText());
    for (const std::string& name : statement->parameterNames())
        if (const Param* p = findParam(name))
            statement->bind(name, p->value);
    return statement;
}

// Does nothing when already open, and refuses a statement with no columns. Nothing is stored on
// the query until every row has been read, so an exception while fetching leaves it closed.
void Query::open()
{
    if (active())
        return;
    Database& db = database();
    NativeConnection& connection = db.connection(); // opens by itself when closed
    std::unique_ptr<NativeStatement> statement = prepareAndBind(connection);
    statement->execute();
    const int columns = statement->columnCount();
    if (columns == 0)
        throw DatabaseError("Error creating cursor handle: the statement returns no rows");

    std::vector<std::vector<Variant>> chunks;
    int rows = 0;
    for (;;) {
        // A fresh chunk is started whenever rows is a multiple of kChunkRows, at 0 as well, with
        // room reserved for kChunkRows rows of columns values; fetchRow appends the next row to
        // the last chunk.
        if (rows % kChunkRows == 0) {
            chunks.emplace_back();
            chunks.back().reserve(std::size_t(kChunkRows) * std::size_t(columns));
        }
        if (!statement->fetchRow(chunks.back()))
            break;
        ++rows;
    }
    // A chunk started for a row that never came is dropped, so an empty result keeps no chunks.
    if (chunks.back().empty())
        chunks.pop_back();
    // Column types are final only once every row was seen (a column that is
    // null in the first rows takes its type from the first value).
    std::vector<Field> fields;
    fields.reserve(std::size_t(columns));
    for (int c = 0; c < columns; ++c)
        fields.emplace_back(this, c, statement->column(c));

    m_chunks = std::move(chunks);
    m_rowCount = rows;
    m_fields = std::move(fields);
    m_rowsAffected = 0;
    m_state = State::Browse;
    m_database = &db;
    // Attached so that the database keeps track of this open query; close detaches it.
    db.attachDataSet(this);
    m_current = 0;
    m_bof = true;
    m_eof = rows == 0;
}

// Leaves the open state, the cursor and any cached rows as they are, and records only the count of
// affected rows.
void Query::execSql()
{
    Database& db = database();
    NativeConnection& connection = db.connection();
    std::unique_ptr<NativeStatement> statement = prepareAndBind(connection);
    statement->execute();
    m_rowsAffected = statement->rowsAffected();
}

// Works on an open or a closed query, resetting everything to the empty, inactive state; the
// destructor and the setters rely on this.
void Query::close()
{
    if (m_database) {
        m_database->detachDataSet(this);
        m_database = nullptr;
    }
    m_state = State::Inactive;
    m_fields.clear();
    m_chunks.clear();
    m_editBuffer.clear();
    m_rowCount = 0;
    m_current = 0;
    m_eof = true;
    m_bof = true;
}

void Query::requireActive() const
{
    if (m_state == State::Inactive)
        throw DatabaseError("Cannot perform this operation on a closed dataset");
}

// Any cursor move posts a pending edit first, so the edited values are kept in the row.
void Query::checkBrowseMode()
{
    requireActive();
    if (m_state == State::Edit)
        post();
}

bool Query::isEmpty() const
{
    return m_rowCount == 0;
}

void Query::first()
{
    checkBrowseMode();
    m_current = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

// On the last row next only sets eof, and the position stays put; prior below does the same with
// bof on the first row.
void Query::next()
{
    checkBrowseMode();
    if (m_current + 1 < m_rowCount) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Query::prior()
{
    checkBrowseMode();
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

// eof is set even though the position is a valid row, so with 3 rows m_current is 2, recNo is 3
// and eof is true.
void Query::last()
{
    checkBrowseMode();
    m_current = m_rowCount > 0 ? m_rowCount - 1 : 0;
    m_eof = true;
    m_bof = m_rowCount == 0;
}

bool Query::eof() const
{
    return m_eof;
}

bool Query::bof() const
{
    return m_bof;
}

int Query::recordCount() const
{
    return m_rowCount;
}

// recNo counts from 1, and is 0 for an empty result.
int Query::recNo() const
{
    return m_rowCount == 0 ? 0 : m_current + 1;
}

// Clamps to the rows there are: with 3 rows, moveTo(7) goes to record 3 and moveTo(0) to record 1;
// an empty result does not move.
void Query::moveTo(int recNo)
{
    checkBrowseMode();
    if (m_rowCount == 0)
        return;
    if (recNo < 1)
        recNo = 1;
    if (recNo > m_rowCount)
        recNo = m_rowCount;
    m_current = recNo - 1;
    m_bof = m_current == 0;
    m_eof = false;
}

Field& Query::field(int index)
{
    if (index < 0 || index >= int(m_fields.size()))
        throw DatabaseError("Field index out of range (" + std::to_string(index) + ")");
    return m_fields[std::size_t(index)];
}

Field* Query::findField(const std::string& name)
{
    for (Field& f : m_fields)
        if (sameName(f.fieldName(), name))
            return &f;
    return nullptr;
}

Field& Query::fieldByName(const std::string& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError("Field '" + name + "' not found");
}

// Copies the current row into the buffer; a second edit keeps the buffer as it is, edits and all.
void Query::edit()
{
    requireActive();
    if (m_state == State::Edit)
        return;
    if (m_rowCount == 0)
        throw DatabaseError("Cannot edit an empty dataset");
    m_editBuffer.clear();
    for (int c = 0; c < fieldCount(); ++c)
        m_editBuffer.push_back(cell(m_current, c));
    m_state = State::Edit;
}

// Moves the buffer's values into the cached row, so the row keeps the edits and the buffer is
// emptied.
void Query::post()
{
    requireActive();
    if (m_state != State::Edit)
        return;
    // Cached updates: the row changes here only; nothing goes to the server.
    for (int c = 0; c < fieldCount(); ++c)
        cell(m_current, c) = std::move(m_editBuffer[std::size_t(c)]);
    m_editBuffer.clear();
    m_state = State::Browse;
}

// Drops the buffer and leaves the row unchanged.
void Query::cancel()
{
    requireActive();
    m_editBuffer.clear();
    m_state = State::Browse;
}

// While editing, reads come from the buffer, so values not yet posted are already visible.
const Variant& Query::currentValue(int column) const
{
    requireActive();
    if (column < 0 || column >= fieldCount())
        throw DatabaseError("Field index out of range (" + std::to_string(column) + ")");
    if (m_state == State::Edit)
        return m_editBuffer[std::size_t(column)];
    if (m_rowCount == 0)
        return nullValue();
    return cell(m_current, column);
}

const Variant& Query::valueAt(int row, int column) const
{
    requireActive();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= fieldCount())
        throw DatabaseError("Row or field index out of range");
    if (m_state == State::Edit && row == m_current)
        return m_editBuffer[std::size_t(column)];
    return cell(row, column);
}

// Chunk row / kChunkRows holds the row, and its values start at (row % kChunkRows) × columns; with
// 4 columns, the third row of a chunk has column 1 at offset 9. Nothing is checked here, so
// callers check the bounds.
Variant& Query::cell(int row, int column)
{
    return m_chunks[std::size_t(row / kChunkRows)]
                   [std::size_t(row % kChunkRows) * std::size_t(fieldCount()) +
                    std::size_t(column)];
}

const Variant& Query::cell(int row, int column) const
{
    return m_chunks[std::size_t(row / kChunkRows)]
                   [std::size_t(row % kChunkRows) * std::size_t(fieldCount()) +
                    std::size_t(column)];
}

// Writes only to the edit buffer; the row changes when post runs.
void Query::setCurrentValue(int column, const Variant& value)
{
    requireActive();
    if (m_state != State::Edit)
        throw DatabaseError("Dataset not in edit or insert mode");
    if (column < 0 || column >= fieldCount())
        throw DatabaseError("Field index out of range (" + std::to_string(column) + ")");
    m_editBuffer[std::size_t(column)] = value;
}

} // namespace lirva::db
