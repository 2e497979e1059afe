#include "suite/postgresql/PostgresDemo.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/EngineSession.h"
#include "suite/postgresql/PgConnection.h"
#include "suite/postgresql/PostgresSuite.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace lirva::suite::postgres {

namespace {

// A table's rows wait in COPY's text format until this much has gathered,
// then go to the server in one COPY: the generator writes many tables in
// turn, and a connection copies into one table at a time.
constexpr std::size_t kCopyBatch = 2u << 20;

// One table's COPY and the rows it has not sent yet.
struct PendingCopy
{
    std::string statement;
    std::vector<bool> isDate; // by column: a timestamp, which takes a date as ISO text
    std::string lines;
};

void sendCopy(const PgConnection& pg, PendingCopy& copy)
{
    if (copy.lines.empty())
        return;
    PGresult* start = PQexec(pg.handle(), copy.statement.c_str());
    const bool ready = PQresultStatus(start) == PGRES_COPY_IN;
    PQclear(start);
    if (!ready)
        pg.raise(copy.statement);
    if (PQputCopyData(pg.handle(), copy.lines.data(), int(copy.lines.size())) != 1 ||
        PQputCopyEnd(pg.handle(), nullptr) != 1)
        pg.raise(copy.statement);
    PGresult* end = PQgetResult(pg.handle());
    const bool done = PQresultStatus(end) == PGRES_COMMAND_OK;
    PQclear(end);
    while (PGresult* more = PQgetResult(pg.handle()))
        PQclear(more);
    if (!done)
        pg.raise(copy.statement);
    copy.lines.clear();
}

// One row after another of a table, as COPY's text format writes values.
// A number is written as the embedded server keeps it: a whole one as an
// integer, so that both servers hold the same values.
class CopyRows : public DemoRows
{
public:
    CopyRows(const PgConnection& pg, PendingCopy& copy) : m_pg(pg), m_copy(copy) {}

    void null() override { next() += "\\N"; }
    void integer(long long value) override
    {
        const bool date = isDate();
        std::string& out = next();
        if (date)
            out += db::formatIsoDateTime(double(value));
        else
            out += std::to_string(value);
    }
    void real(double value) override
    {
        const bool date = isDate();
        std::string& out = next();
        if (date) {
            out += db::formatIsoDateTime(value);
        } else if (std::trunc(value) == value && std::fabs(value) < 9e15) {
            out += std::to_string(static_cast<long long>(value));
        } else {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17g", value);
            out += buffer;
        }
    }
    void text(std::string_view value) override
    {
        std::string& out = next();
        if (value.empty()) { // Oracle holds no empty text
            out += "\\N";
            return;
        }
        for (const char c : value) {
            switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
    }
    void bytes(std::span<const unsigned char> value) override
    {
        static const char* hex = "0123456789abcdef";
        std::string& out = next();
        out += "\\\\x";
        for (const unsigned char b : value) {
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    void endRow() override
    {
        m_copy.lines += '\n';
        m_column = 0;
        if (m_copy.lines.size() >= kCopyBatch)
            sendCopy(m_pg, m_copy);
    }

private:
    bool isDate() const { return m_column < m_copy.isDate.size() && m_copy.isDate[m_column]; }

    // The next column's place in the row.
    std::string& next()
    {
        if (m_column++)
            m_copy.lines += '\t';
        return m_copy.lines;
    }

    const PgConnection& m_pg;
    PendingCopy& m_copy;
    std::size_t m_column = 0;
};

// The demo's rows into the suite's tables of a PostgreSQL database, with COPY
// (finish() sends what is still waiting).
class CopySink : public DemoSink
{
public:
    explicit CopySink(const PgConnection& pg) : m_pg(pg) {}

    std::unique_ptr<DemoRows> rows(const std::string& table,
                                   const std::vector<std::string>& columns) override
    {
        const std::string name = lowerName(table);
        std::string statement = "COPY " + name + " (";
        for (std::size_t c = 0; c < columns.size(); ++c)
            statement += (c ? ", " : "") + lowerName(columns[c]);
        statement += ") FROM STDIN";
        auto [it, added] = m_copies.try_emplace(statement);
        PendingCopy& copy = it->second;
        if (added) {
            copy.statement = statement;
            const std::vector<std::string> dates =
                m_pg.column("SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = " +
                            m_pg.literal(name) +
                            "::regclass AND attnum > 0 AND NOT attisdropped"
                            " AND atttypid IN ('timestamp'::regtype, 'date'::regtype)");
            const std::set<std::string> dateColumns(dates.begin(), dates.end());
            for (const std::string& column : columns)
                copy.isDate.push_back(dateColumns.count(lowerName(column)) > 0);
        }
        return std::make_unique<CopyRows>(m_pg, copy);
    }

    void finish()
    {
        for (auto& [statement, copy] : m_copies)
            sendCopy(m_pg, copy);
    }

private:
    const PgConnection& m_pg;
    // By statement: a table written in several places goes on in one.
    std::map<std::string, PendingCopy> m_copies;
};

} // namespace

ServerLogin parseAddress(const std::string& address, const std::string& user,
                         const std::string& password)
{
    const db::ParamList params = serverParams(address, user, password);
    const std::string server = db::paramValue(params, "SERVER NAME");
    static const std::regex parts(R"(Server=([^;]*);Port=([0-9]+);Database=([A-Za-z0-9_]+);)");
    std::smatch m;
    if (db::paramValue(params, "DIALECT") != "postgresql" || !std::regex_search(server, m, parts))
        throw db::DatabaseError("The demo data goes to a PostgreSQL server "
                                "(postgresql://HOST[:PORT]/DATABASE)");
    return {m[1].str(), m[2].str(), m[3].str(), user, password};
}

DemoSummary loadDemo(const ServerLogin& login, const std::string& scale,
                     const std::function<void(const std::string&)>& progress)
{
    checkDemoScale(scale);
    PgConnection pg(login);
    pg.exec("BEGIN");
    if (pg.column("SELECT (SELECT count(*) FROM lirva_mat.material) + "
                  "(SELECT count(*) FROM lirva_fis.empresa)")
            .front() != "0")
        throw db::DatabaseError("The database " + login.database +
                                " already holds data; demo data goes into a new one");
    CopySink sink(pg);
    DemoSummary summary = generateDemo(sink, scale, progress);
    sink.finish();
    // The demo user sees every company but the last.
    const std::string user = pg.literal(demoUserName());
    for (int code = 1; code <= summary.companies; ++code)
        pg.exec("INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES (" + user +
                ", " + std::to_string(code) + ")");
    summary.rows += summary.companies;
    pg.exec("ANALYZE");
    pg.exec("COMMIT");
    if (progress)
        progress("copied to the server");
    return summary;
}

} // namespace lirva::suite::postgres
