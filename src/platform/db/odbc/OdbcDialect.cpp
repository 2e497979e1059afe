#include "platform/db/odbc/OdbcDialect.h"

#include "platform/db/Text.h"
#include "platform/db/odbc/ScramKeys.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/odbc/OdbcSession.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace lirva::db::odbc {

namespace {

std::string lowerRole(const std::string& role)
{
    return lirva::text::lowerAscii(role);
}

// The first word of a statement, upper case, past blanks and comments.
std::string firstWord(std::string_view sql)
{
    std::size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
        } else if (sql.substr(i, 2) == "/*") {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (sql[i] == '(') {
            ++i; // a parenthesised query
        } else {
            break;
        }
    }
    std::size_t end = i;
    while (end < sql.size() &&
           (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'))
        ++end;
    return upperName(sql.substr(i, end - i));
}

} // namespace

std::shared_ptr<const Translation> OraclePassThrough::translate(const std::string& oracleSql,
                                                                oracle::SchemaTypes* schema)
{
    (void)schema;
    auto t = std::make_shared<Translation>();
    const std::string word = firstWord(oracleSql);
    if (word == "SELECT" || word == "WITH")
        t->kind = Translation::Kind::Query;
    else if (word == "COMMIT")
        t->kind = Translation::Kind::Commit;
    else if (word == "ROLLBACK")
        t->kind = Translation::Kind::Rollback;
    else if (word == "BEGIN" || word == "DECLARE")
        t->kind = Translation::Kind::Block;
    else
        t->kind = Translation::Kind::Dml; // changes, SET ROLE, ALTER SESSION: the server's
    if (t->kind != Translation::Kind::Commit && t->kind != Translation::Kind::Rollback)
        t->statements.push_back(oracleSql);
    t->parameterNames = scanParameterNames(oracleSql);
    return t;
}

// The suite's tables that hold one session's rows, and its look-up functions
// that also have a one-row table form (suite/postgresql).
PostgresDialect::PostgresDialect(std::vector<oracle::ServerObject> catalog)
    : m_translator(
          std::move(catalog),
          {"lirva.clausula_in", "lirva.lirva_session", "lirva_fis.inconsistencia_contabilizacao"},
          {"lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida"})
{
}

namespace {

// The report's joins by key to a movement table (CompanyLink): a payable by
// its purchase invoice, or by the bank account of a payment of it; a
// purchase invoice by the payable of its due dates; a sales invoice by the
// receivable linked to it.
const std::vector<CompanyLink>& suiteCompanyLinks()
{
    static const std::vector<CompanyLink> links = {
        {"lirva_fin.titulo_pagar",
         {{"sequencial_nota_entrada", "lirva_mat.nota_entrada", "sequencial_nota_entrada"}}},
        {"lirva_fin.titulo_pagar",
         {{"sequencial_titulo_pagar", "lirva_fin.pagamento_titulo", "sequencial_titulo_pagar"},
          {"sequencial_movimento_bancario", "lirva_fin.movimento_bancario",
           "sequencial_movimento_bancario"},
          {"sequencial_conta_corrente", "lirva_fin.conta_corrente", "sequencial_conta_corrente"}}},
        {"lirva_mat.nota_entrada",
         {{"sequencial_nota_entrada", "lirva_mat.vencimentos_nota", "sequencial_nota_entrada"},
          {"sequencial_titulo_pagar", "lirva_fin.titulo_pagar", "sequencial_titulo_pagar"}}},
        {"lirva_mat.nota_saida",
         {{"sequencial_nota_saida", "lirva_fin.relacionamento_titulo_receber",
           "sequencial_nota_saida"},
          {"sequencial_titulo_receber", "lirva_fin.titulo_receber", "sequencial_titulo_receber"}}},
    };
    return links;
}

} // namespace

void PostgresDialect::afterConnect(OdbcSession& connection)
{
    // The session's private tables, where the database carries the suite.
    connection.exec("DO $$ BEGIN IF to_regprocedure('lirva.open_session()') IS NOT NULL THEN "
                    "PERFORM lirva.open_session(); END IF; END $$");
    // A link is used where the server keeps it: every table of it carries
    // the rule's trigger (suite/postgresql/shard_rules.sql, made with shards).
    std::set<std::string> ruled;
    {
        const std::string tables = connection.firstText(
            "SELECT coalesce(string_agg(n.nspname || '.' || c.relname, ','), '') "
            "FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = "
            "t.tgrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE t.tgname = 'lirva_regra_empresa'",
            {});
        for (std::size_t from = 0; from < tables.size();) {
            const std::size_t comma = std::min(tables.find(',', from), tables.size());
            ruled.insert(tables.substr(from, comma - from));
            from = comma + 1;
        }
    }
    std::vector<CompanyLink> kept;
    for (const CompanyLink& link : suiteCompanyLinks()) {
        bool all = ruled.count(link.table) > 0;
        for (const CompanyLink::Hop& hop : link.hops)
            all = all && ruled.count(hop.toTable) > 0;
        if (all)
            kept.push_back(link);
    }
    m_translator.setCompanyLinks(std::move(kept));
}

std::shared_ptr<const Translation> PostgresDialect::translate(const std::string& oracleSql,
                                                              oracle::SchemaTypes* schema)
{
    return m_translator.translate(oracleSql, schema);
}

std::string PostgresDialect::errorText(const std::string& sqlState,
                                       const std::string& message) const
{
    // The suite's functions raise Oracle's texts themselves; PostgreSQL's own
    // errors for the cases the system's messages know take Oracle's code and
    // text, the server's message following.
    if (message.rfind("ORA-", 0) == 0 || message.rfind("PLS-", 0) == 0)
        return message;
    struct Known
    {
        const char* state;
        const char* oracle;
    };
    static const Known known[] = {
        {"22012", "ORA-01476: divisor is equal to zero"},
        {"22P02", "ORA-01722: invalid number"},
        {"23505", "ORA-00001: unique constraint violated"},
        {"23502", "ORA-01400: cannot insert NULL"},
        {"23503", "ORA-02291: integrity constraint violated - parent key not found"},
        {"21000", "ORA-01427: single-row subquery returns more than one row"},
        {"42P01", "ORA-00942: table or view does not exist"},
        {"42703", "ORA-00904: invalid identifier"},
        {"42883", "ORA-00904: invalid identifier"},
        {"42501", "ORA-01031: insufficient privileges"},
        {"28P01", "ORA-01017: invalid username/password; logon denied"},
        {"28000", "ORA-01017: invalid username/password; logon denied"},
        {"42601", "ORA-00900: invalid SQL statement"},
        {"22008", "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"22003", "ORA-01426: numeric overflow"},
        {"40P01", "ORA-00060: deadlock detected while waiting for resource"},
        {"55P03", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {"25006", "ORA-16000: database open for read-only access"},
        {"53100", "ORA-01653: unable to extend table"},
        {"53200", "ORA-04030: out of process memory"},
        {"XX001", "ORA-01578: ORACLE data block corrupted"},
        {"XX002", "ORA-01578: ORACLE data block corrupted"},
        {"42P07", "ORA-00955: name is already used by an existing object"},
        {"42702", "ORA-00918: column ambiguously defined"},
        {"42803", "ORA-00979: not a GROUP BY expression"},
        {"42804", "ORA-00932: inconsistent datatypes"},
        {"42846", "ORA-00932: inconsistent datatypes"},
        {"23514", "ORA-02290: check constraint violated"},
        {"57014", kCancelledText},
        {"22001", "ORA-12899: value too large for column"},
        {"54001", "ORA-00935: statement is nested too deeply for the server"},
        {"0A000", "ORA-03001: unimplemented feature"},
        {"22007", "ORA-01861: literal does not match format string"},
        {"08001", "ORA-12541: TNS:no listener"},
    };
    // Classes of states without an entry of their own.
    static const Known classes[] = {
        {"08", "ORA-03113: end-of-file on communication channel"},
        {"53", "ORA-04030: out of process memory"},
        {"57", "ORA-01089: immediate shutdown or close in progress"},
        {"58", "ORA-01114: IO error writing block to file"},
        {"42", "ORA-00900: invalid SQL statement"},
        {"22", "ORA-01722: invalid number"},
        {"23", "ORA-02290: check constraint violated"},
    };
    // A refused login reaches the driver as a failed connection.
    if (message.find("password authentication failed") != std::string::npos)
        return "ORA-01017: invalid username/password; logon denied (" + message + ")";
    // An unknown column is named as Oracle names it: "CODIGO": invalid identifier.
    if (sqlState == "42703") {
        const auto open = message.find('"');
        const auto close = open == std::string::npos ? open : message.find('"', open + 1);
        if (close != std::string::npos) {
            std::string name = message.substr(open + 1, close - open - 1);
            if (name == lowerRole(name))
                name = upperName(name);
            return "ORA-00904: \"" + name + "\": invalid identifier (" + message + ")";
        }
    }
    for (const Known& k : known)
        if (sqlState == k.state)
            return std::string(k.oracle) + " (" + message + ")";
    for (const Known& k : classes)
        if (sqlState.rfind(k.state, 0) == 0)
            return std::string(k.oracle) + " (" + message + ")";
    // Any other failure of the server itself.
    return "ORA-00600: internal error code, arguments: [" + sqlState + "] (" + message + ")";
}

std::vector<std::string> PostgresDialect::changedTables(const Translation& translation) const
{
    using Kind = Translation::Kind;
    std::vector<std::string> tables;
    if (translation.kind != Kind::Dml && translation.kind != Kind::Block)
        return tables;
    // The translator names the session's tables pg_temp.<name>, in lower case.
    static const std::string prefix = "pg_temp.";
    for (const std::string& text : translation.statements) {
        for (auto at = text.find(prefix); at != std::string::npos;
             at = text.find(prefix, at + prefix.size())) {
            std::size_t end = at + prefix.size();
            while (end < text.size() &&
                   ((text[end] >= 'a' && text[end] <= 'z') ||
                    (text[end] >= '0' && text[end] <= '9') || text[end] == '_'))
                ++end;
            std::string table = text.substr(at, end - at);
            if (end > at + prefix.size() &&
                std::find(tables.begin(), tables.end(), table) == tables.end())
                tables.push_back(std::move(table));
        }
    }
    return tables;
}

void PostgresDialect::refreshStatistics(OdbcSession& connection,
                                        const std::vector<std::string>& tables)
{
    if (tables.empty())
        return;
    // In a block of its own that catches its failure, so that it can never
    // undo the session's open transaction; a table the role does not own is
    // skipped with a warning.
    std::string list;
    for (const std::string& table : tables)
        list += (list.empty() ? "" : ", ") + table;
    try {
        connection.exec("DO $$ BEGIN ANALYZE " + list +
                        "; EXCEPTION WHEN OTHERS THEN NULL; END $$");
    } catch (const DatabaseError&) {
        // Statistics are a hint to the planner: the query runs without them.
    }
}

void OdbcDialect::setRole(OdbcSession&, const std::string&, const std::string&)
{
    throw DatabaseError("ORA-03001: unimplemented feature: SET ROLE");
}

// PostgreSQL has no role passwords. The password never goes to the server
// (values reach it as literals in the statement's text, which its log may
// keep): the server challenges the session, the client answers with a
// SCRAM proof (suite/postgresql, server_objects.sql), and the server marks
// the session as proven, which the row policies of the suite's tables
// require. The users hold the role's grants by membership; PostgreSQL's own
// SET ROLE adds nothing (and would hide the session's own backend from the
// check).
void PostgresDialect::setRole(OdbcSession& connection, const std::string& role,
                              const std::string& password)
{
    const std::string challenge =
        connection.firstText("SELECT lirva.role_challenge(:ROLE_NAME)", {{"ROLE_NAME", role}});
    connection.firstText("SELECT lirva.enable_role(:ROLE_NAME, :ROLE_PROOF)",
                         {{"ROLE_NAME", role}, {"ROLE_PROOF", scramProof(password, challenge)}});
}

std::unique_ptr<OdbcDialect> makeDialect(const std::string& name,
                                         const std::vector<oracle::ServerObject>& catalog)
{
    if (name.empty() || sameName(name, "oracle"))
        return std::make_unique<OraclePassThrough>();
    if (sameName(name, "postgresql") || sameName(name, "postgres"))
        return std::make_unique<PostgresDialect>(catalog);
    throw DatabaseError("Unknown SQL dialect '" + name + "' (oracle or postgresql)");
}

} // namespace lirva::db::odbc
