/*
 * Serves as the embedded SQLite server for the translator tests. It reports the schemas and
 * packaged objects the translator may call, and installs each object on a connection as an SQLite
 * function or an eponymous virtual table. The installed name joins schema, package and object with
 * double underscores. Every function gets the connection's ConnectionState as user data, so
 * set_empresa writes what get_empresa later reads and set_nls_parameters changes the formats later
 * statements see. Login and role passwords are checked against fixed values.
 * createTranslatorTestDatabase prepares the folder the connection opens.
 */
#include "TranslatorTestServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SchemaNames.h"

#include <sqlite3.h>

#include <stdexcept>
#include <vector>

namespace lirva::db::test {

using oracle::ObjectKind;
using oracle::ServerObject;
using sqlite::ConnectionState;

namespace {

// Reported by schemas() and also handed to oneFileSql in saldoFilter, which maps a table qualified
// by one of these schemas into the single file.
const std::vector<std::string> testSchemas = {"lirva",     "lirva_fis", "lirva_fin", "lirva_mat",
                                              "lirva_ger", "lirva_ven", "lirva_nfe"};

// The user data is the state pointer that define passes to sqlite3_create_function.
ConnectionState* stateOf(sqlite3_context* ctx)
{
    return static_cast<ConnectionState*>(sqlite3_user_data(ctx));
}

// Returns NULL until set_empresa has stored a company on this connection.
void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    const ConnectionState* state = stateOf(ctx);
    if (state->empresa)
        sqlite3_result_int64(ctx, *state->empresa);
    else
        sqlite3_result_null(ctx);
}

// A NULL argument clears the company. Any other value is read as a 64-bit integer, so the text '7'
// stores 7.
void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    ConnectionState* state = stateOf(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        state->empresa.reset();
    else
        state->empresa = sqlite3_value_int64(argv[0]);
    sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**)
{
    ConnectionState* state = stateOf(ctx);
    state->dateFormat = "DD/MM/YYYY";
    state->decimalSeparator = ',';
    state->groupSeparator = '.';
    sqlite3_result_null(ctx);
}

// Returns 0 only for company 99 and 1 for any other value. A NULL reads as 0 and so gives 1.
void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, sqlite3_value_int64(argv[0]) == 99 ? 0 : 1);
}

// NULL in gives NULL out. Otherwise the value is doubled as a double, so 21 gives 42.0.
void dobro(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, 2 * sqlite3_value_double(argv[0]));
}

// Every call fails with this message. A length of -1 makes SQLite read up to the terminating zero.
void falha(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_error(ctx, "ORA-20001: falha de teste", -1);
}

// ppl_saldo_estoque_atual(empresa, almoxarifado, material, data): the rows of
// lirva_mat.saldo_teste for those keys on that date, as an eponymous table.
struct SaldoTable
{
    // base must stay the first member, so the pointer SQLite hands back can be cast to SaldoTable.
    sqlite3_vtab base{};
    sqlite3* db = nullptr;
};

struct SaldoCursor
{
    // base comes first for the same cast to SaldoCursor. rows holds the quantities saldoFilter
    // fetched. args keeps copies of the four keys for the hidden columns. at is the current row
    // and also its rowid.
    sqlite3_vtab_cursor base{};
    std::vector<double> rows;
    std::vector<sqlite3_value*> args;
    std::size_t at = 0;
    // Frees the key copies left by the last filter.
    ~SaldoCursor()
    {
        for (sqlite3_value* v : args)
            sqlite3_value_free(v);
    }
};

int saldoConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**)
{
    // Column 0 is the result. The hidden columns 1 to 4 take the function's arguments in order, so
    // ppl_saldo_estoque_atual(e, a, m, d) sets empresa, almoxarifado, material and data.
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(quantidade, empresa HIDDEN, "
                                            "almoxarifado HIDDEN, material HIDDEN, data HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    auto* table = new SaldoTable;
    table->db = db;
    *out = &table->base;
    return SQLITE_OK;
}

int saldoDisconnect(sqlite3_vtab* vtab)
{
    delete reinterpret_cast<SaldoTable*>(vtab);
    return SQLITE_OK;
}

// Only equality constraints on the hidden columns count. Each argvIndex is the column number, so
// empresa arrives as argv[0]. omit=1 spares SQLite a second check. An unusable constraint, or
// fewer than four, makes the planner reject this plan.
int saldoBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    int found = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < 1 || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!c.usable)
            return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = c.iColumn;
        info->aConstraintUsage[i].omit = 1;
        ++found;
    }
    if (found != 4)
        return SQLITE_CONSTRAINT;
    // With all four keys fixed, the plan is marked cheap and is expected to give one row.
    info->estimatedCost = 10;
    info->estimatedRows = 1;
    return SQLITE_OK;
}

int saldoOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    auto* cursor = new SaldoCursor;
    *out = &cursor->base;
    return SQLITE_OK;
}

int saldoClose(sqlite3_vtab_cursor* cur)
{
    delete reinterpret_cast<SaldoCursor*>(cur);
    return SQLITE_OK;
}

// Earlier results are cleared because the same cursor can be filtered again. The keys are
// duplicated because argv lasts only for this call, while saldoColumn needs them afterwards.
int saldoFilter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv)
{
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    auto* table = reinterpret_cast<SaldoTable*>(cur->pVtab);
    cursor->rows.clear();
    for (sqlite3_value* v : cursor->args)
        sqlite3_value_free(v);
    cursor->args.clear();
    for (int i = 0; i < argc; ++i)
        cursor->args.push_back(sqlite3_value_dup(argv[i]));
    cursor->at = 0;
    sqlite3_stmt* st = nullptr;
    // oneFileSql rewrites the schema-qualified table for the single file. ?1 to ?4 follow the
    // hidden-column order.
    const std::string sql =
        sqlite::oneFileSql("SELECT quantidade FROM lirva_mat.saldo_teste WHERE codigo_empresa "
                           "= ?1 AND codigo_almoxarifado = ?2 AND codigo_material = ?3 AND "
                           "data = ?4",
                           testSchemas);
    int rc = sqlite3_prepare_v2(table->db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // argv[i] goes to ?i+1, so the key order is the argvIndex order set in saldoBestIndex.
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        cursor->rows.push_back(sqlite3_column_double(st, 0));
    sqlite3_finalize(st);
    // The statement is finalized before returning. Finishing on SQLITE_DONE is success, and any
    // other step code goes back to SQLite.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int saldoNext(sqlite3_vtab_cursor* cur)
{
    ++reinterpret_cast<SaldoCursor*>(cur)->at;
    return SQLITE_OK;
}

int saldoEof(sqlite3_vtab_cursor* cur)
{
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    // Nonzero once at passes the last row, so a key with no rows is at its end right after the
    // filter.
    return cursor->at >= cursor->rows.size();
}

int saldoColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int column)
{
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    // Column 0 is the quantity and columns 1 to 4 are the stored keys. Any other column is left
    // unset, which SQLite reads as NULL.
    if (column == 0)
        sqlite3_result_double(ctx, cursor->rows[cursor->at]);
    else if (std::size_t(column - 1) < cursor->args.size())
        sqlite3_result_value(ctx, cursor->args[std::size_t(column - 1)]);
    return SQLITE_OK;
}

int saldoRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid)
{
    *rowid = sqlite3_int64(reinterpret_cast<SaldoCursor*>(cur)->at);
    return SQLITE_OK;
}

// With xCreate left null the module is eponymous-only: it is usable by its name as a table-valued
// function but not through CREATE VIRTUAL TABLE.
sqlite3_module saldoModule()
{
    sqlite3_module m{};
    m.xConnect = saldoConnect;
    m.xBestIndex = saldoBestIndex;
    m.xDisconnect = saldoDisconnect;
    m.xOpen = saldoOpen;
    m.xClose = saldoClose;
    m.xFilter = saldoFilter;
    m.xNext = saldoNext;
    m.xEof = saldoEof;
    m.xColumn = saldoColumn;
    m.xRowid = saldoRowid;
    return m;
}

// Static storage keeps the module alive for as long as any connection SQLite registered it on.
const sqlite3_module kSaldoModule = saldoModule();

// pure adds DETERMINISTIC and INNOCUOUS. The functions that read or write the state are not
// flagged. A failure to register becomes a DatabaseError carrying SQLite's message.
void define(sqlite3* db, ConnectionState* state, const char* name, int argc,
            void (*fn)(sqlite3_context*, int, sqlite3_value**), bool pure)
{
    const int flags = SQLITE_UTF8 | (pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    if (sqlite3_create_function(db, name, argc, flags, state, fn, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
}

} // namespace

std::vector<std::string> TranslatorTestServer::schemas() const
{
    return testSchemas;
}

std::vector<ServerObject> TranslatorTestServer::objects() const
{
    return {
        {"lirva.pkg_lirva.get_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva.pkg_lirva.set_empresa", ObjectKind::Procedure, {}},
        {"lirva.set_nls_parameters", ObjectKind::Procedure, {}},
        {"lirva.permissao_empresa", ObjectKind::ScalarFunction, {}},
        {"lirva.pkg_teste.dobro", ObjectKind::ScalarFunction, {}},
        {"lirva.pkg_teste.falha", ObjectKind::Procedure, {}},
        {"lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
         ObjectKind::TableFunction,
         {"QUANTIDADE"}},
    };
}

// The argument counts are fixed, so a call with another count finds no function.
void TranslatorTestServer::install(sqlite3* db, ConnectionState* state)
{
    define(db, state, "lirva__pkg_lirva__get_empresa", 0, getEmpresa, false);
    define(db, state, "lirva__pkg_lirva__set_empresa", 1, setEmpresa, false);
    define(db, state, "lirva__set_nls_parameters", 0, setNlsParameters, false);
    define(db, state, "lirva__permissao_empresa", 1, permissaoEmpresa, true);
    define(db, state, "lirva__pkg_teste__dobro", 1, dobro, true);
    define(db, state, "lirva__pkg_teste__falha", 0, falha, false);
    if (sqlite3_create_module(db, "lirva_mat__pkg_saldo_estoque__ppl_saldo_estoque_atual",
                              &kSaldoModule, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(db));
}

void TranslatorTestServer::authenticate(sqlite3*, const std::string& user,
                                        const std::string& password)
{
    // The user is matched by sameName, and the password must equal teste exactly.
    if (!sameName(user, "TESTE") || password != "teste")
        throw DatabaseError("ORA-01017: invalid username/password; logon denied");
}

void TranslatorTestServer::setRole(sqlite3*, ConnectionState* state, const std::string& role,
                                   const std::string& password)
{
    // The error names the role upper-cased. Success only sets roleEnabled.
    if (!sameName(role, "LIRVA_USER") || password != rolePassword)
        throw DatabaseError("ORA-01979: missing or invalid password for role '" + upperName(role) +
                            "'");
    state->roleEnabled = true;
}

void createTranslatorTestDatabase(const std::filesystem::path& folder)
{
    // Removing first leaves an empty folder, even after a run that did not clean up.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Every schema's tables go into main.db (platform/db/sqlite/SchemaNames.h).
    sqlite3* db = nullptr;
    const std::string path = (folder / "main.db").string();
    // sqlite3_close runs on both paths, and the error is thrown only after it.
    const int rc = sqlite3_open(path.c_str(), &db);
    // An empty file is no database yet: a pragma writes its header.
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot create " + path);
}

} // namespace lirva::db::test
