/*
 * Runs one lirva-sql invocation from start to end. It reads every script first, then may create,
 * upgrade or back up a database: locally, or on a server with shards and demo data. Next it opens
 * one connection and sends each statement in order. SqlConsole::run drives all of this, while the
 * helpers above it load script text and hide the login inside a server address. A local `where`
 * string follows the run's progress, so any exception is reported against the database, the server
 * or the script line that was running. Success commits once and returns 0, and any exception
 * returns 1.
 */
#include "SqlConsole.h"

#include "platform/db/Text.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "suite/postgresql/PostgresDemo.h"
#include "suite/postgresql/PostgresShards.h"
#include "suite/postgresql/PostgresSuite.h"

#include "ResultPrinter.h"
#include "ScriptSplitter.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/SecretText.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace lirva::tools {

namespace {

// The name under which run registers its Database, and the name every Query in run is built with.
constexpr const char* kDatabaseName = "lirva_sql";

struct Script
{
    // Together with the statement's line number, this value forms the `where` prefix of an error
    // message, for example "setup.sql:12".
    std::string origin; // "-c" or the file's path, for messages
    std::string text;
};

// A byte-order mark that an editor put before the first statement.
std::string withoutByteOrderMark(std::string text)
{
    // rfind with position 0 only looks at the start of the text, so this is a starts-with test.
    // The three bytes of a UTF-8 byte-order mark are removed only at offset 0, and such bytes
    // anywhere else stay.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return text;
}

Script load(const ScriptSource& source)
{
    // Inline text from -c is used as given. A value of "-" reads all of standard input, and any
    // other value is a file path.
    if (source.kind == ScriptSource::Kind::Text)
        return {"-c", withoutByteOrderMark(source.value)};
    std::ostringstream text;
    if (source.value == "-") {
        text << std::cin.rdbuf();
        return {"<stdin>", withoutByteOrderMark(text.str())};
    }
    std::error_code ec;
    // The error_code overload keeps a missing path from throwing here, so the ifstream open below
    // is what reports it.
    if (std::filesystem::is_directory(source.value, ec))
        throw std::runtime_error("cannot read the script '" + source.value + "': it is a folder");
    // Binary mode keeps the line endings exactly as stored and leaves them to splitScript.
    std::ifstream in(source.value, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the script '" + source.value + "'");
    text << in.rdbuf();
    // bad() is checked after the copy, so a read that fails midway ends the run instead of sending
    // a cut-off script.
    if (in.bad())
        throw std::runtime_error("cannot read the script '" + source.value + "'");
    return {source.value, withoutByteOrderMark(text.str())};
}

std::string upperText(const std::string& s)
{
    return lirva::text::upperAscii(s);
}

// A server's address as messages show it: never a login written into it.
std::string shownAddress(const std::string& server)
{
    const auto scheme = server.find("://");
    const auto at = server.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme)
        return server;
    return server.substr(0, scheme + 3) + "***" + server.substr(at);
}

} // namespace

int SqlConsole::run(const ConsoleOptions& options)
{
    // Each step rewrites this before it can fail, so the catch blocks name the database, the
    // server or the script line that was running.
    std::string where = options.database;
    try {
        // Every script is read before anything runs: a missing file changes nothing.
        std::vector<Script> scripts;
        // load throws at the first unreadable source, before any server is registered or any
        // database is touched.
        for (const ScriptSource& source : options.scripts)
            scripts.push_back(load(source));

        suite::registerEmbeddedServer();
        const bool onServer = !options.server.empty();
        if (onServer) {
            suite::postgres::registerServerDriver();
            where = shownAddress(options.server);
        }
        if (options.demo) {
            // An unknown scale is refused before anything is created.
            const auto scales = suite::demoScales();
            // Checked before the create branches, so a bad scale leaves no half-made database
            // behind.
            if (std::find(scales.begin(), scales.end(), *options.demo) == scales.end())
                throw db::DatabaseError("unknown demo scale '" + *options.demo +
                                        "' (small, medium, large or xlarge)");
        }
        // This branch dereferences user and password without checking them, so they must be set
        // whenever create is. The order of steps matters: shard settings are parsed, then the
        // suite is created, the shards are made, the administrator is granted, the demo is loaded,
        // and the shard rules come last.
        if (options.create && onServer) {
            db::Database admin("lirva_sql_admin");
            admin.setParams(
                suite::postgres::serverParams(options.server, *options.user, *options.password));
            // The reference cast throws std::bad_cast when the connection is not ODBC. That
            // exception is caught by the std::exception handler below, so the run ends with status
            // 1.
            auto& connection = dynamic_cast<db::odbc::OdbcConnection&>(admin.connection());
            // Every shard's address is checked before anything is made.
            std::vector<suite::postgres::Shard> shards;
            for (const std::string& setting : options.shards)
                shards.push_back(suite::postgres::parseShard(
                    setting, options.shardUser.value_or(*options.user),
                    suite::postgres::shardPasswordSetting(*options.password)));
            const suite::postgres::ServerLogin coordinator =
                suite::postgres::parseAddress(options.server, *options.user, *options.password);
            suite::postgres::createSuite(connection, suite::postgres::rolePasswordSetting(),
                                         !shards.empty());
            if (!shards.empty())
                suite::postgres::createShards(coordinator, shards);
            suite::postgres::grantAdministrator(connection, *options.user);
            m_err << "lirva-sql: created the suite in " << shownAddress(options.server) << '\n';
            for (std::size_t n = 0; n < shards.size(); ++n)
                m_err << "lirva-sql: shard lirva_shard_" << n + 1 << ": "
                      << shownAddress(options.shards[n].substr(options.shards[n].find('=') + 1))
                      << '\n';
            if (options.demo) {
                const suite::DemoSummary demo = suite::postgres::loadDemo(
                    coordinator, *options.demo, [this](const std::string& line) {
                        m_err << "lirva-sql: demo " << line << std::endl;
                    });
                suite::postgres::analyzeShards(coordinator, shards);
                // The demo's user sees the demo's companies (loadDemo granted them).
                suite::postgres::createUser(connection, suite::demoUserName(),
                                            suite::demoPasswordSetting(), {}, false);
                m_err << "lirva-sql: demo data " << demo.scale << ": " << demo.rows << " rows, "
                      << demo.movementRows << " of them movements\n";
            }
            // After the demo's rows, which they check at once.
            if (!shards.empty())
                suite::postgres::createShardRules(coordinator);
            // The admin connection closes here, before the run's own connection opens below, and
            // the scripts then run on the new suite.
            admin.close();
        } else if (options.upgrade) {
            // Upgrade and backup return before the run's connection opens, so any scripts given
            // with them are never sent.
            suite::upgradeDatabase(options.database, *options.user, *options.password);
            m_err << "lirva-sql: upgraded " << options.database << '\n';
            return 0;
        } else if (options.backup) {
            suite::backupDatabase(options.database, *options.user, *options.password,
                                  *options.backup);
            m_err << "lirva-sql: backed up " << options.database << " into " << *options.backup
                  << '\n';
            return 0;
        } else if (options.create) {
            // The local create falls through, so the scripts run on the database it has just made.
            suite::createDatabase(options.database, *options.user, *options.password);
            m_err << "lirva-sql: created the database " << options.database << '\n';
            if (options.demo) {
                const suite::DemoSummary demo = suite::fillDemo(
                    options.database, *options.demo, [this](const std::string& line) {
                        m_err << "lirva-sql: demo " << line << std::endl;
                    });
                m_err << "lirva-sql: demo data " << demo.scale << ": " << demo.rows << " rows, "
                      << demo.movementRows << " of them movements\n";
            }
        }

        db::ParamList params =
            onServer
                ? suite::postgres::serverParams(options.server, *options.user, *options.password)
                : suite::connectionParams(options.database, *options.user, *options.password);
        // BUSY TIMEOUT is added only when an option sets it, so otherwise the driver's default
        // applies.
        if (options.busyTimeoutMs)
            params.push_back({"BUSY TIMEOUT", std::to_string(*options.busyTimeoutMs)});
        db::Database database(kDatabaseName);
        database.setParams(params);
        database.open();
        // With the role password set, the run enables LIRVA_USER as the
        // plug-in's session does; no error repeats the password.
        if (const char* rolePassword = std::getenv("LIRVA_ROLE_PASSWORD");
            rolePassword && *rolePassword) {
            try {
                db::Query role(kDatabaseName);
                role.setSqlText(db::setRoleStatement("LIRVA_USER", rolePassword));
                role.execSql();
            } catch (const std::exception& e) {
                // scrubSecret takes the role password out of the server's message before the outer
                // catch prints it.
                throw db::DatabaseError(db::scrubSecret(e.what(), rolePassword));
            }
        }

        // Steps that fill a database before the scripts (a demo-data
        // generator) run here, on the open connection, inside the run's
        // one transaction.

        for (const Script& script : scripts) {
            // A script with no statements adds nothing. Statements from several scripts run in
            // order on the one connection and within the one uncommitted run.
            for (const ScriptStatement& statement : splitScript(script.text)) {
                where = script.origin + ":" + std::to_string(statement.line);
                if (returnsRows(statement.text)) {
                    // Straight from the server to the output, row by row, so
                    // that a result of any size needs no more memory.
                    std::unique_ptr<db::NativeStatement> rows =
                        database.connection().prepare(statement.text);
                    // The option names are upper-cased before the lookup in parameterNames, so a
                    // name matches whatever case it was given in. A setting the statement does not
                    // use is skipped rather than bound.
                    const std::vector<std::string>& names = rows->parameterNames();
                    for (const ParamSetting& p : options.params)
                        if (std::find(names.begin(), names.end(), upperText(p.name)) != names.end())
                            rows->bind(p.name, p.value);
                    rows->execute();
                    printRows(m_out, *rows, options.csv ? OutputFormat::Csv : OutputFormat::Table);
                } else {
                    db::Query query(kDatabaseName);
                    query.setSqlText(statement.text);
                    // As on the row path, only the parameters this statement declares are set, so
                    // one list of settings serves every statement.
                    for (const ParamSetting& p : options.params)
                        if (query.hasParam(p.name))
                            query.setParam(p.name, p.value);
                    query.execSql();
                    // In CSV mode nothing but rows goes to the output, so the changed-row count is
                    // left out.
                    if (!options.csv && query.rowsAffected() > 0)
                        m_out << query.rowsAffected()
                              << (query.rowsAffected() == 1 ? " row changed\n" : " rows changed\n");
                }
                // The flush runs after every statement, so its output is already written if a
                // later statement fails and the run ends.
                m_out.flush();
            }
        }
        where = onServer ? shownAddress(options.server) : options.database;
        // `where` is reset before the commit, so a commit failure is reported against the database
        // or server rather than the last statement.
        database.connection().commit();
        database.close();
        return 0;
    } catch (const db::DatabaseError& e) {
        // The server's text, unchanged, after the place it came from; the
        // connection closes without a commit, so nothing of the run is kept.
        m_err << "lirva-sql: " << where << ": " << e.what() << '\n';
    } catch (const std::exception& e) {
        m_err << "lirva-sql: " << where << ": " << e.what() << '\n';
    }
    // This line is reached only through one of the catch blocks.
    return 1;
}

} // namespace lirva::tools
