#include "suite/StockFunctions.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/ServerRegistry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lirva::suite {

namespace {

constexpr const char* kSaldoEstoqueAtual = "lirva_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual";
constexpr const char* kEstoqueAtualAlmoxarifado = "lirva_mat.estoque_atual_almoxarifado";
constexpr const char* kCustoMedio = "lirva_mat.custo_medio";
constexpr const char* kQuantidadeConvertida =
    "lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida";

// The look-ups, one per function. The primary keys (and the warehouse index of
// SALDO_ESTOQUE) make each a single descent of a b-tree.
enum Lookup { SaldoEmpresa, SaldoAlmoxarifado, Custo, Conversao, LookupCount };

constexpr std::array<const char*, LookupCount> kLookupSql = {
    "SELECT QUANTIDADE FROM lirva_mat.SALDO_ESTOQUE"
    " WHERE CODIGO_EMPRESA = ?1 AND CODIGO_ALMOXARIFADO = ?2 AND CODIGO_MATERIAL = ?3"
    " AND DATA <= ?4 ORDER BY DATA DESC LIMIT 1",
    "SELECT PESO FROM lirva_mat.SALDO_ESTOQUE"
    " WHERE CODIGO_ALMOXARIFADO = ?1 AND CODIGO_MATERIAL = ?2 AND DATA <= ?3"
    " ORDER BY DATA DESC LIMIT 1",
    "SELECT CUSTO_MEDIO FROM lirva_mat.CUSTO_MEDIO_HISTORICO"
    " WHERE CODIGO_MATERIAL = ?1 AND CODIGO_EMPRESA = ?2 AND DATA <= ?3"
    " ORDER BY DATA DESC LIMIT 1",
    "SELECT FATOR FROM lirva_mat.UNIDADE_CONVERSAO WHERE CODIGO_MATERIAL = ?1 AND UNIDADE = ?2",
};

// Per-connection state: the prepared look-ups. Owned by the table function's
// module (freed when the connection is finally released).
//
// A connection refuses to close while it has unfinalized statements, and a
// function's destructor only runs after the close. The table function's
// eponymous table, however, is disconnected at the very start of the close,
// before that check: its xDisconnect releases the look-ups, which are
// prepared again on demand should the table ever be connected anew.
struct StockContext
{
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, LookupCount> statements{};

    // The conversion factors found while one statement runs, by material
    // and unit: a statement's purchases convert hundreds of thousands of
    // item rows over a few thousand materials, and a look-up is a nested
    // statement's run. Emptied whenever any other statement of the
    // connection begins (forgetCachedFactors): a write, a commit, a rollback
    // or a new snapshot can only come between statements, never inside the
    // one that filled it.
    struct Factor
    {
        std::string unidade;
        std::optional<double> fator; // none: no row, or a null FATOR
    };
    std::unordered_map<sqlite3_int64, std::vector<Factor>> factors;

    bool ownStatement(const sqlite3_stmt* stmt) const
    {
        return std::find(statements.begin(), statements.end(), stmt) != statements.end();
    }

    sqlite3_stmt* statement(Lookup which)
    {
        sqlite3_stmt*& stmt = statements[which];
        if (!stmt && sqlite3_prepare_v3(db, nativeSql(kLookupSql[which]).c_str(), -1,
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            stmt = nullptr;
            return nullptr;
        }
        return stmt;
    }

    void release()
    {
        for (sqlite3_stmt*& stmt : statements) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        factors.clear();
    }
};

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Runs a look-up with the given arguments bound in order and hands its one
// value (or nothing) to `use`. Returns false on an error, reported in `error`.
template <typename Use>
bool runLookup(StockContext* ctx, Lookup which, std::initializer_list<sqlite3_value*> args,
               Use&& use, std::string& error)
{
    sqlite3_stmt* stmt = ctx->statement(which);
    if (!stmt) {
        error = sqlite3_errmsg(ctx->db);
        return false;
    }
    int index = 1;
    int rc = SQLITE_OK;
    for (sqlite3_value* arg : args)
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_value(stmt, index++, arg);
    if (rc != SQLITE_OK) {
        error = db::sqlite::oracleErrorText(rc, sqlite3_errstr(rc));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return false;
    }
    rc = sqlite3_step(stmt);
    bool ok = true;
    if (rc == SQLITE_ROW)
        use(sqlite3_column_value(stmt, 0));
    else if (rc == SQLITE_DONE)
        use(nullptr);
    else {
        error = sqlite3_errmsg(ctx->db);
        ok = false;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

void resultOrNull(sqlite3_context* context, sqlite3_value* value)
{
    if (value)
        sqlite3_result_value(context, value);
    else
        sqlite3_result_null(context);
}

// A function of three arguments answered by one look-up, its arguments in
// the look-up's order; null when any argument is null.
void oneValueLookup(sqlite3_context* context, int argc, sqlite3_value** argv, Lookup which,
                    std::initializer_list<sqlite3_value*> args)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    auto* ctx = static_cast<StockContext*>(sqlite3_user_data(context));
    std::string error;
    if (!runLookup(
            ctx, which, args, [&](sqlite3_value* v) { resultOrNull(context, v); }, error))
        sqlite3_result_error(context, error.c_str(), -1);
}

void estoqueAtualAlmoxarifado(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    oneValueLookup(context, argc, argv, SaldoAlmoxarifado, {argv[1], argv[0], argv[2]});
}

void custoMedio(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    oneValueLookup(context, argc, argv, Custo, {argv[0], argv[2], argv[1]});
}

void quantidadeConvertida(sqlite3_context* context, int /*argc*/, sqlite3_value** argv)
{
    sqlite3_value* quantidade = argv[1];
    if (sqlite3_value_type(quantidade) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_value(context, quantidade);
        return;
    }
    auto* ctx = static_cast<StockContext*>(sqlite3_user_data(context));
    auto convert = [&](const std::optional<double>& fator) {
        if (fator)
            sqlite3_result_double(context, sqlite3_value_double(quantidade) * *fator);
        else
            sqlite3_result_value(context, quantidade);
    };

    // Only an integer material and a text unit are kept: other types meet
    // the key's columns through SQLite's conversions, left to the look-up.
    const bool keyed =
        sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[2]) == SQLITE_TEXT;
    std::vector<StockContext::Factor>* known = nullptr;
    std::string_view unidade;
    if (keyed) {
        unidade = std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])),
                                   std::size_t(sqlite3_value_bytes(argv[2])));
        known = &ctx->factors[sqlite3_value_int64(argv[0])];
        for (const StockContext::Factor& f : *known)
            if (f.unidade == unidade) {
                convert(f.fator);
                return;
            }
    }

    std::string error;
    std::optional<double> found;
    const bool ok = runLookup(
        ctx, Conversao, {argv[0], argv[2]},
        [&](sqlite3_value* fator) {
            if (fator && sqlite3_value_type(fator) != SQLITE_NULL)
                found = sqlite3_value_double(fator);
        },
        error);
    if (!ok) {
        sqlite3_result_error(context, error.c_str(), -1);
        return;
    }
    if (known)
        known->push_back({std::string(unidade), found});
    convert(found);
}

// Empties the conversion factors when a statement other than the look-ups
// begins (SQLITE_TRACE_STMT comes at the start of every run of a statement).
int forgetCachedFactors(unsigned /*type*/, void* p, void* stmt, void* /*sql*/)
{
    auto* ctx = static_cast<StockContext*>(p);
    if (!ctx->factors.empty() && !ctx->ownStatement(static_cast<sqlite3_stmt*>(stmt)))
        ctx->factors.clear();
    return 0;
}

// ppl_saldo_estoque_atual as an eponymous virtual table: table(f(a, b, c, d))
// reaches it as f(a, b, c, d), the arguments landing on the hidden columns.
enum SaldoColumn { ColQuantidade, ColEmpresa, ColAlmoxarifado, ColMaterial, ColData, ColumnCount };
constexpr int kArgumentCount = ColumnCount - 1;

struct SaldoTable
{
    sqlite3_vtab base{};
    StockContext* ctx = nullptr;
};

struct SaldoCursor
{
    sqlite3_vtab_cursor base{};
    std::array<sqlite3_value*, kArgumentCount> args{};
    sqlite3_value* quantidade = nullptr;
    bool eof = true;

    void clear()
    {
        for (sqlite3_value*& v : args) {
            sqlite3_value_free(v);
            v = nullptr;
        }
        sqlite3_value_free(quantidade);
        quantidade = nullptr;
        eof = true;
    }
};

int saldoConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(QUANTIDADE, EMPRESA HIDDEN,"
                                            " ALMOXARIFADO HIDDEN, MATERIAL HIDDEN, DATA HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    auto* table = new SaldoTable;
    table->ctx = static_cast<StockContext*>(aux);
    *out = &table->base;
    return SQLITE_OK;
}

int saldoDisconnect(sqlite3_vtab* vtab)
{
    auto* table = reinterpret_cast<SaldoTable*>(vtab);
    table->ctx->release();
    delete table;
    return SQLITE_OK;
}

// Usable only with all four arguments given: each lands on its hidden column
// as an equality, and the look-up yields at most one row.
int saldoBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    std::array<int, kArgumentCount> constraintOf{-1, -1, -1, -1};
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < ColEmpresa || c.iColumn > ColData)
            continue;
        if (c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!c.usable)
            return SQLITE_CONSTRAINT;
        constraintOf[c.iColumn - ColEmpresa] = i;
    }
    for (int a = 0; a < kArgumentCount; ++a) {
        if (constraintOf[a] < 0)
            return SQLITE_CONSTRAINT;
        info->aConstraintUsage[constraintOf[a]].argvIndex = a + 1;
        info->aConstraintUsage[constraintOf[a]].omit = 1;
    }
    info->idxNum = 1;
    info->estimatedCost = 1.0;
    info->estimatedRows = 1;
    info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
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
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    cursor->clear();
    delete cursor;
    return SQLITE_OK;
}

int saldoFilter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv)
{
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    auto* table = reinterpret_cast<SaldoTable*>(cur->pVtab);
    cursor->clear();
    if (argc != kArgumentCount) {
        sqlite3_free(table->base.zErrMsg);
        table->base.zErrMsg = sqlite3_mprintf(
            "%s takes four arguments: empresa, almoxarifado, material, data", kSaldoEstoqueAtual);
        return SQLITE_ERROR;
    }
    for (int i = 0; i < argc; ++i)
        cursor->args[i] = sqlite3_value_dup(argv[i]);
    if (anyNull(argc, argv))
        return SQLITE_OK; // no row

    std::string error;
    const bool ok = runLookup(
        table->ctx, SaldoEmpresa, {argv[0], argv[1], argv[2], argv[3]},
        [&](sqlite3_value* v) {
            if (v) {
                cursor->quantidade = sqlite3_value_dup(v);
                cursor->eof = false;
            }
        },
        error);
    if (!ok) {
        sqlite3_free(table->base.zErrMsg);
        table->base.zErrMsg = sqlite3_mprintf("%s", error.c_str());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int saldoNext(sqlite3_vtab_cursor* cur)
{
    reinterpret_cast<SaldoCursor*>(cur)->eof = true;
    return SQLITE_OK;
}

int saldoEof(sqlite3_vtab_cursor* cur)
{
    return reinterpret_cast<SaldoCursor*>(cur)->eof ? 1 : 0;
}

int saldoColumn(sqlite3_vtab_cursor* cur, sqlite3_context* context, int column)
{
    auto* cursor = reinterpret_cast<SaldoCursor*>(cur);
    sqlite3_value* v = column == ColQuantidade ? cursor->quantidade : cursor->args[column - 1];
    resultOrNull(context, v);
    return SQLITE_OK;
}

int saldoRowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid)
{
    *rowid = 1;
    return SQLITE_OK;
}

sqlite3_module makeSaldoModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only: no CREATE VIRTUAL TABLE
    m.xConnect = saldoConnect;
    m.xBestIndex = saldoBestIndex;
    m.xDisconnect = saldoDisconnect;
    m.xDestroy = saldoDisconnect;
    m.xOpen = saldoOpen;
    m.xClose = saldoClose;
    m.xFilter = saldoFilter;
    m.xNext = saldoNext;
    m.xEof = saldoEof;
    m.xColumn = saldoColumn;
    m.xRowid = saldoRowid;
    return m;
}

const sqlite3_module kSaldoModule = makeSaldoModule();

void destroyContext(void* p)
{
    auto* ctx = static_cast<StockContext*>(p);
    // Every statement of the connection is finalized by the time the module
    // goes; the look-ups were released at disconnect.
    delete ctx;
}

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        throw db::DatabaseError(db::sqlite::oracleErrorText(db));
}

} // namespace

void installStockFunctions(sqlite3* db)
{
    using db::sqlite::sqliteNameOf;
    auto* ctx = new StockContext;
    ctx->db = db;
    // The module owns the context from here on, also when registering fails.
    check(db, sqlite3_create_module_v2(db, sqliteNameOf(kSaldoEstoqueAtual).c_str(), &kSaldoModule,
                                       ctx, destroyContext));

    // Their results depend only on the arguments while a statement runs.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    check(db,
          sqlite3_create_function_v2(db, sqliteNameOf(kEstoqueAtualAlmoxarifado).c_str(), 3, flags,
                                     ctx, estoqueAtualAlmoxarifado, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, sqliteNameOf(kCustoMedio).c_str(), 3, flags, ctx,
                                         custoMedio, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, sqliteNameOf(kQuantidadeConvertida).c_str(), 3, flags,
                                         ctx, quantidadeConvertida, nullptr, nullptr, nullptr));
    // The connection's only tracer: nothing else of the server traces.
    check(db, sqlite3_trace_v2(db, SQLITE_TRACE_STMT, forgetCachedFactors, ctx));

    // Connect the eponymous table now, so that its disconnect at close always
    // releases the look-ups the scalar functions may have prepared.
    const std::string touch =
        "SELECT QUANTIDADE FROM " + sqliteNameOf(kSaldoEstoqueAtual) + "(NULL, NULL, NULL, NULL)";
    check(db, sqlite3_exec(db, touch.c_str(), nullptr, nullptr, nullptr));
}

namespace {
const ConnectionInstallerRegistrar stockFunctionsInstaller{
    // The catalogue names the functions (suiteObjects()).
    {"stock_functions", {}, [](sqlite3* db, db::sqlite::ConnectionState*) {
         installStockFunctions(db);
     }}};
} // namespace

} // namespace lirva::suite
