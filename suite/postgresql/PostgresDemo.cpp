#include "suite/postgresql/PostgresDemo.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/EngineSession.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "suite/EmbeddedServer.h"
#include "suite/SuiteServer.h"
#include "suite/postgresql/PgConnection.h"
#include "suite/postgresql/PostgresSuite.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

namespace lirva::suite::postgres {

namespace {

namespace fs = std::filesystem;

// The server's tables that the suite's creation fills itself, or that
// belong to one session: not copied.
const std::set<std::string> kNotCopied = {"dual", "clausula_in", "lirva_session", "mensagem_erro"};

struct TemporaryFolder
{
    fs::path path;
    ~TemporaryFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One value in COPY's text format.
void appendCopyValue(std::string& line, sqlite3_stmt* stmt, int column, bool isDate)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        line += "\\N";
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (isDate) {
            line += db::formatIsoDateTime(sqlite3_column_double(stmt, column));
        } else if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
            line += std::to_string(sqlite3_column_int64(stmt, column));
        } else {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(stmt, column));
            line += buffer;
        }
        return;
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        static const char* hex = "0123456789abcdef";
        line += "\\\\x";
        for (int i = 0; i < size; ++i) {
            line += hex[bytes[i] >> 4];
            line += hex[bytes[i] & 15];
        }
        return;
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        if (size == 0) { // Oracle holds no empty text
            line += "\\N";
            return;
        }
        for (int i = 0; i < size; ++i) {
            const char c = text[i];
            switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            default:
                line += c;
            }
        }
    }
    }
}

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
    // The embedded generator, into a scratch folder of our own.
    char pattern[] = "/tmp/lirva-demo-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made)
        throw db::DatabaseError("No scratch folder for the demo data");
    TemporaryFolder scratch{fs::path(made) / "db"};
    TemporaryFolder parent{fs::path(made)};
    createDatabase(scratch.path.string(), "LIRVA_DEMO_LOADER", "scratch-only");
    const DemoSummary summary = fillDemo(scratch.path.string(), scale, progress);

    PgConnection pg(login);
    pg.exec("BEGIN");

    // The embedded database keeps every schema in main.db, its tables named
    // "<schema>.<TABLE>".
    sqlite3* lite = nullptr;
    const fs::path file = scratch.path / "main.db";
    const int opened = sqlite3_open_v2(file.c_str(), &lite, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(lite, sqlite3_close);
    if (opened != SQLITE_OK)
        throw db::DatabaseError("The demo's data cannot be read");
    for (const std::string& schema : SuiteServer::schemaNames()) {
        const std::string prefix = schema + ".";
        sqlite3_stmt* tables = nullptr;
        if (sqlite3_prepare_v2(lite,
                               "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND substr(name, 1, ?2) = ?1 ORDER BY name",
                               -1, &tables, nullptr) != SQLITE_OK)
            throw db::DatabaseError(sqlite3_errmsg(lite));
        sqlite3_bind_text(tables, 1, prefix.c_str(), int(prefix.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(tables, 2, int(prefix.size()));
        std::vector<std::string> names;
        while (sqlite3_step(tables) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)) +
                               prefix.size());
        sqlite3_finalize(tables);
        for (const std::string& table : names) {
            if (kNotCopied.count(lowerName(table)))
                continue;
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(lite, ("SELECT * FROM \"" + prefix + table + "\"").c_str(), -1,
                                   &rows, nullptr) != SQLITE_OK)
                throw db::DatabaseError(sqlite3_errmsg(lite));
            std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rowsGuard(rows, sqlite3_finalize);
            const int columns = sqlite3_column_count(rows);
            std::string copy = "COPY " + schema + "." + lowerName(table) + " (";
            std::vector<bool> isDate;
            for (int c = 0; c < columns; ++c) {
                copy += std::string(c ? ", " : "") + lowerName(sqlite3_column_name(rows, c));
                const char* declared = sqlite3_column_decltype(rows, c);
                isDate.push_back(declared &&
                                 std::string(declared).find("DATE") != std::string::npos);
            }
            copy += ") FROM STDIN";
            PGresult* start = PQexec(pg.handle(), copy.c_str());
            const bool ready = PQresultStatus(start) == PGRES_COPY_IN;
            PQclear(start);
            if (!ready)
                pg.raise(copy);
            std::string line;
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    if (c)
                        line += '\t';
                    appendCopyValue(line, rows, c, isDate[std::size_t(c)]);
                }
                line += '\n';
                if (line.size() > (1 << 20)) {
                    if (PQputCopyData(pg.handle(), line.data(), int(line.size())) != 1)
                        pg.raise(copy);
                    line.clear();
                }
            }
            if (!line.empty() && PQputCopyData(pg.handle(), line.data(), int(line.size())) != 1)
                pg.raise(copy);
            if (PQputCopyEnd(pg.handle(), nullptr) != 1)
                pg.raise(copy);
            PGresult* end = PQgetResult(pg.handle());
            const bool done = PQresultStatus(end) == PGRES_COMMAND_OK;
            PQclear(end);
            while (PGresult* more = PQgetResult(pg.handle()))
                PQclear(more);
            if (!done)
                pg.raise(copy);
        }
    }
    // The scratch loader is no user of the server.
    pg.exec("DELETE FROM lirva.usuario_empresa WHERE usuario = 'LIRVA_DEMO_LOADER'");
    pg.exec("ANALYZE");
    pg.exec("COMMIT");
    if (progress)
        progress("copied to the server");
    return summary;
}

} // namespace lirva::suite::postgres
