/*
 * Sets up and drives a test database for the income statement's statements. The constructor
 * registers the embedded server, creates a database folder under a temporary directory, loads a
 * fixture script over a direct SQLite connection, and opens "Data_Base" with the session role and
 * national settings applied. fillCompanies and fillWarehouses write selection rows into
 * LIRVA.CLAUSULA_IN under key 1 and key 2, which the statements then read. openStatement loads a
 * resource query and binds its parameters. runChain opens four statements in order, passing
 * figures from the earlier results into the later ones.
 */
#include "StatementRun.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "suite/EmbeddedServer.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <QFile>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>

namespace lirva::test {

namespace {

// Credentials of the user that creates the database and opens "Data_Base".
const char* const kUser = "TESTE";
const char* const kPassword = "teste-dre";

// Reads the whole file as raw bytes and throws if it cannot be opened.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data module's session set-up after a connection opens.
void setUpSession(const std::string& database, const std::string& folder)
{
    db::Query role(database);
    role.setSqlText("SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(folder));
    role.execSql();
    db::Query nls(database);
    nls.setSqlText("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    nls.execSql();
}

} // namespace

db::DateTime date(int year, int month, int day)
{
    db::DateTimeParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    return *db::encodeDateTime(parts);
}

std::string statementText(const std::string& name)
{
    // A Qt resource path, so the .sql file must be compiled into the test binary's resources.
    QFile file(QString::fromStdString(":/reports/" + name + ".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no statement resource " + name);
    return file.readAll().toStdString();
}

StatementDatabase::StatementDatabase(const std::string& fixture)
{
    suite::registerEmbeddedServer();
    // m_dir is declared before m_folder and m_db, so the temporary directory exists here and is
    // removed only after the connection has been destroyed.
    m_folder = m_dir.path().toStdString() + "/dre";
    suite::createDatabase(m_folder, kUser, kPassword);
    // m_db is still null at this point, so the commit inside execNative does nothing while the
    // fixture loads.
    execNative(readFile(std::string(LIRVA_SOURCE_DIR) + "/tests/fixtures/" + fixture + ".sql"));
    m_db = connect("Data_Base", kUser, kPassword);
}

StatementDatabase::~StatementDatabase() = default;

void StatementDatabase::commit() const
{
    if (m_db)
        m_db->connection().commit();
}

void StatementDatabase::execNative(const std::string& sql) const
{
    // Committing first releases what "Data_Base" holds, so the separate SQLite connection can
    // write.
    commit();
    sqlite3* native = nullptr;
    const std::string main = m_folder + "/main.db";
    // The flags do not include create, so main.db must already exist from createDatabase. The
    // handle is closed even on failure, because sqlite3_open_v2 may still allocate one.
    if (sqlite3_open_v2(main.c_str(), &native, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(native);
        throw std::runtime_error("cannot open " + main);
    }
    char* error = nullptr;
    // The whole script runs as one transaction. sqlite3_exec stops at the first failing statement,
    // and closing the connection then rolls back the open transaction, so a failing script leaves
    // no rows behind.
    const std::string script = suite::nativeSql("BEGIN;" + sql + ";COMMIT;");
    const int rc = sqlite3_exec(native, script.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases the buffer.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(native);
    if (rc != SQLITE_OK)
        throw std::runtime_error("fixture: " + message);
}

std::unique_ptr<db::Database> StatementDatabase::connect(const std::string& name,
                                                         const std::string& user,
                                                         const std::string& password) const
{
    auto database = std::make_unique<db::Database>(name);
    database->setParams(suite::connectionParams(m_folder, user, password));
    database->open();
    // The session set-up addresses the connection by name, so it must come after open.
    setUpSession(name, m_folder);
    return database;
}

void StatementDatabase::fillCompanies(const std::vector<double>& codes, const std::string& database)
{
    db::Query clear(database);
    clear.setSqlText("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    clear.setParamInteger("Chave", 1);
    clear.execSql();
    for (double code : codes) {
        db::Query insert(database);
        insert.setSql({"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ",
                       "VALUES ( :CHAVE , :DADOS )"});
        insert.setParamInteger("CHAVE", 1);
        std::ostringstream text;
        // The code is sent as text using default stream formatting: 1.0 becomes "1", 12.5 becomes
        // "12.5", and with the default precision of 6, 1234567.0 becomes "1.23457e+06".
        text << code;
        insert.setParamString("DADOS", text.str());
        insert.execSql();
    }
}

std::vector<long long> StatementDatabase::fillWarehouses(const std::string& database)
{
    db::Query clear(database);
    clear.setSqlText("DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    clear.setParamInteger("Chave", 2);
    clear.execSql();

    std::vector<long long> codes;
    // Q_ParamEmpresa follows the company selection, so fillCompanies must run before this.
    auto param = openStatement("Q_ParamEmpresa", {}, database);
    for (param->first(); !param->eof(); param->next()) {
        const std::string list = param->fieldByName("ALMOXARIFADOS").asString();
        if (list.empty())
            continue;
        std::size_t start = 0;
        while (true) {
            // Each item between commas becomes one code. For example, " 10, x ,,20" gives 10, -1,
            // -1, 20. Duplicates from several companies are kept.
            const std::size_t comma = list.find(',', start);
            std::string item =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto first = item.find_first_not_of(" \t");
            const auto last = item.find_last_not_of(" \t");
            item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
            long long code = -1;
            try {
                std::size_t used = 0;
                // stoll throws on empty or non-numeric text. It also accepts a numeric prefix, so
                // "12ab" parses with used = 2, and the size check turns that into -1.
                code = std::stoll(item, &used);
                if (used != item.size())
                    code = -1;
            } catch (const std::exception&) {
                code = -1;
            }
            codes.push_back(code);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    for (long long code : codes) {
        db::Query insert(database);
        insert.setSql({"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ", "NUMERO ) ",
                       "VALUES ( :CHAVE , :DADOS )"});
        insert.setParamInteger("CHAVE", 2);
        insert.setParamString("DADOS", std::to_string(code));
        insert.execSql();
    }
    return codes;
}

std::unique_ptr<db::Query> openStatement(const std::string& name, const std::vector<Param>& params,
                                         const std::string& database)
{
    auto query = std::make_unique<db::Query>(database);
    query->setSqlText(statementText(name));
    // The query opens only after every parameter has been bound.
    for (const Param& p : params)
        query->setParam(p.name, p.value);
    query->open();
    return query;
}

Chain runChain(db::DateTime inicio, db::DateTime fim, bool objetoCusto, const std::string& database)
{
    using db::Variant;
    Chain chain;
    const Param di{"DATA_INICIAL", Variant::fromDateTime(inicio)};
    const Param df{"DATA_FINAL", Variant::fromDateTime(fim)};
    chain.relatorio = openStatement("Qr_Relatorio", {di, df}, database);
    db::Query& rel = *chain.relatorio;
    // Reads the current row, which after open is the first one. An empty query yields 0, so later
    // statements still receive a value.
    auto number = [](db::Query& q, const char* column) {
        return Variant::fromDouble(q.isEmpty() ? 0.0 : q.fieldByName(column).asFloat());
    };
    chain.despesa = openStatement(
        "Qr_DespesaContabil",
        {di, df, {"listar_objeto_custo", Variant::fromInt(objetoCusto ? 1 : 0)}}, database);
    // Qr_Relatorio's totals are taken from its first row. In the fixture, every row repeats the
    // same totals.
    chain.lucroBruto = openStatement("Qr_LucroBrutoAtualizado",
                                     {di,
                                      df,
                                      {"RECEITAS_VENDAS", number(rel, "RECEITAS_VENDAS")},
                                      {"ESTOQUE_INICIAL", number(rel, "ESTOQUE_INICIAL")},
                                      {"COMPRAS", number(rel, "COMPRAS")},
                                      {"ESTOQUE_FINAL", number(rel, "ESTOQUE_FINAL")}},
                                     database);
    // Must come last, since it needs both lucroBruto and despesa. In the March run, for example,
    // this passes LUCRO_BRUTO 193.42 and TOTAL_DESPESAS -965.
    chain.lucroLiquido =
        openStatement("Qr_LucroLiquido",
                      {{"LUCRO_BRUTO", number(*chain.lucroBruto, "LUCRO_BRUTO_ATUALIZADO")},
                       {"TOTAL_DESPESAS", number(*chain.despesa, "VALOR_TOTAL")},
                       {"VALOR_VENDA", number(rel, "RECEITAS_VENDAS")}},
                      database);
    return chain;
}

} // namespace lirva::test
