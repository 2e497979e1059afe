#pragma once
// A query addressed to a database by name. Its statement is an ordered list
// of text entries, joined with a line break after each when sent. Named
// parameters (":name") are parsed from the text; a name used several times
// takes one value. open() fetches the rows into the query (so record count,
// first/next and local edits work on them); execSql() runs a statement
// without rows. Changing the statement closes the query.

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lirva::db {

class Database;

class Query final : public DataSet
{
public:
    enum class State { Inactive, Browse, Edit };

    explicit Query(std::string databaseName = "Data_Base");
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& databaseName() const { return m_databaseName; }
    void setDatabaseName(std::string name);

    // Statement text.
    const std::vector<std::string>& sql() const { return m_sql; }
    void setSql(std::vector<std::string> lines); // replaces the whole text
    void setSqlText(const std::string& text);    // one entry (may hold line breaks)
    void addSql(const std::string& line);
    void insertSql(std::size_t index, const std::string& line);
    void removeSql(std::size_t index);
    void clearSql();
    std::string sqlText() const; // the entries joined, each followed by "\n"

    // Parameters, parsed from the text; names without regard to case.
    std::vector<std::string> paramNames() const;
    bool hasParam(const std::string& name) const;
    // Binds a value (Empty/Null = SQL null). Unknown names raise DatabaseError.
    void setParam(const std::string& name, const Variant& value);
    void setParamString(const std::string& name, const std::string& v)
    {
        setParam(name, Variant::fromString(v));
    }
    void setParamInteger(const std::string& name, int32_t v)
    {
        setParam(name, Variant::fromInt(v));
    }
    void setParamFloat(const std::string& name, double v)
    {
        setParam(name, Variant::fromDouble(v));
    }
    void setParamDateTime(const std::string& name, DateTime v)
    {
        setParam(name, Variant::fromDateTime(v));
    }
    void setParamNull(const std::string& name) { setParam(name, Variant::null()); }
    Variant param(const std::string& name) const;

    void open();    // runs and fetches the rows
    void execSql(); // runs a statement without rows; returns nothing
    void close() override;
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    long long rowsAffected() const { return m_rowsAffected; }

    // Navigation over the fetched rows.
    bool isEmpty() const;
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    int recNo() const; // 1-based; 0 when empty
    void moveTo(int recNo);

    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index);
    Field& fieldByName(const std::string& name); // throws DatabaseError "Field 'X' not found"
    Field* findField(const std::string& name);

    // Cached updates: edit the current row locally, then post or cancel.
    void edit();
    void post();
    void cancel();

    // Row access for fields and models.
    const Variant& currentValue(int column) const override;
    const Variant& valueAt(int row, int column) const; // row 0-based
    void setCurrentValue(int column, const Variant& value) override;
    const std::vector<Field>& fields() const { return m_fields; }

private:
    struct Param
    {
        std::string name; // upper case
        Variant value;
        bool bound = false;
    };
    void statementChanged();
    void parseParams();
    std::unique_ptr<NativeStatement> prepareAndBind(NativeConnection& connection);
    Database& database();
    void requireActive() const;
    void checkBrowseMode();
    Param* findParam(const std::string& name);
    const Param* findParam(const std::string& name) const;

    std::string m_databaseName;
    Database* m_database = nullptr;
    std::vector<std::string> m_sql;
    std::vector<Param> m_params;
    State m_state = State::Inactive;
    std::vector<Field> m_fields;
    // Rows one after the other, fieldCount() values each, in chunks of
    // kChunkRows rows: no allocation per row, and no moving of the rows
    // already read while a large result grows.
    static constexpr int kChunkRows = 1024;
    Variant& cell(int row, int column);
    const Variant& cell(int row, int column) const;
    std::vector<std::vector<Variant>> m_chunks;
    int m_rowCount = 0;
    std::vector<Variant> m_editBuffer;
    int m_current = 0; // 0-based row index
    bool m_eof = true;
    bool m_bof = true;
    long long m_rowsAffected = 0;
};

} // namespace lirva::db
