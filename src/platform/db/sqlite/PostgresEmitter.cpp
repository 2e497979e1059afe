/*
 * Rewrites one parsed Oracle statement as PostgreSQL text and reports what the caller needs to run
 * it. emitPostgres builds a fresh Emitter for each statement. Emitter::run dispatches by statement
 * kind to query, change or procedureCall, which recurse through block, fromClause, expr, call and
 * builtin. While writing, the Emitter keeps several pieces of shared state: stacks of exposed
 * names and typed tables for resolving qualifiers and date types, the lateral look-ups of the
 * block being written, the parameters in first-written order, and a memo of declared table columns
 * that comes back as consultedTables. PostgresTranslator keys the catalog by lower-cased Oracle
 * name and caches translations by statement text, checking the consulted tables before it reuses
 * one.
 */
#include "platform/db/sqlite/PostgresEmitter.h"

#include "platform/db/sqlite/OracleFormats.h"
#include "platform/db/sqlite/OracleParser.h"

#include "platform/db/DatabaseError.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace lirva::db::sqlite {

using namespace ast;

namespace {

using CatalogIndex = std::unordered_map<std::string, ServerObject>;

// PostgreSQL's reserved words, which an unquoted Oracle name may be.
const std::set<std::string> reservedWords = {"all",          "analyse",
                                             "analyze",      "and",
                                             "any",          "array",
                                             "as",           "asc",
                                             "asymmetric",   "both",
                                             "case",         "cast",
                                             "check",        "collate",
                                             "column",       "constraint",
                                             "create",       "current_catalog",
                                             "current_date", "current_role",
                                             "current_time", "current_timestamp",
                                             "current_user", "default",
                                             "deferrable",   "desc",
                                             "distinct",     "do",
                                             "else",         "end",
                                             "except",       "false",
                                             "fetch",        "for",
                                             "foreign",      "from",
                                             "grant",        "group",
                                             "having",       "in",
                                             "initially",    "intersect",
                                             "into",         "lateral",
                                             "leading",      "limit",
                                             "localtime",    "localtimestamp",
                                             "not",          "null",
                                             "offset",       "on",
                                             "only",         "or",
                                             "order",        "placing",
                                             "primary",      "references",
                                             "returning",    "select",
                                             "session_user", "some",
                                             "symmetric",    "table",
                                             "then",         "to",
                                             "trailing",     "true",
                                             "union",        "unique",
                                             "user",         "using",
                                             "variadic",     "when",
                                             "where",        "window",
                                             "with",         "authorization",
                                             "binary",       "collation",
                                             "concurrently", "cross",
                                             "freeze",       "full",
                                             "ilike",        "inner",
                                             "is",           "isnull",
                                             "join",         "left",
                                             "like",         "natural",
                                             "notnull",      "outer",
                                             "overlaps",     "right",
                                             "similar",      "tablesample",
                                             "verbose"};

// Folds only the ASCII letters A to Z. Every other byte, including each byte of a UTF-8 multibyte
// character, passes through unchanged, so names and keys compared through this helper fold only
// Latin letters.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// ASCII-only counterpart of lower: only a to z change, so accented letters keep their case.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

// How Oracle spells a name it reports: upper case unless quoted.
std::string oracleSpelling(const Name& n)
{
    return n.quoted ? n.text : upper(n.text);
}

// Joins the parts with dots, lowering unquoted parts and keeping quoted parts verbatim. This is
// the key form of both the catalog and the session-table set: Lirva."Foo" gives lirva.Foo.
std::string dottedLower(const std::vector<Name>& names)
{
    std::string out;
    for (const Name& n : names) {
        if (!out.empty())
            out += '.';
        out += n.quoted ? n.text : lower(n.text);
    }
    return out;
}

// Oracle's reported spelling of a dotted name, used in the error texts; for example pkg.fn becomes
// PKG.FN.
std::string dottedOracle(const std::vector<Name>& names)
{
    std::string out;
    for (const Name& n : names) {
        if (!out.empty())
            out += '.';
        out += oracleSpelling(n);
    }
    return out;
}

// Wraps the text in double quotes and doubles each embedded quote, so a"b becomes "a""b".
std::string quoteIdentifier(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

// PostgreSQL folds unquoted names to lower case where Oracle folds them to
// upper case; the suite's objects are created unquoted, so an unquoted
// Oracle name is written in lower case, quoted only where PostgreSQL would
// read it as a reserved word or could not read it.
std::string ident(const Name& n)
{
    // Oracle's own spelling of the name decides: one without lower-case
    // letters is the same name as PostgreSQL's lower-case one, whether it
    // was written quoted ("CODIGO") or not (codigo); any other keeps its case.
    const std::string canonical = n.quoted ? n.text : upper(n.text);
    // A canonical spelling with lower-case letters can only come from a quoted name that differs
    // from its fold, so it must stay quoted with its case: quoted "Codigo" is written "Codigo".
    if (canonical != upper(canonical))
        return quoteIdentifier(canonical);
    // A name may be written bare only when it does not start with a digit and consists of ASCII
    // letters, digits and underscores alone; an empty text is never simple.
    bool simple = !n.text.empty() && !(n.text[0] >= '0' && n.text[0] <= '9');
    for (char c : n.text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        simple = simple && ok;
    }
    // Examples: unquoted Order has canonical ORDER and folds to order, which is reserved, so it is
    // written "order". Quoted "CODIGO" is written codigo, and unquoted my-col is written "my-col".
    const std::string folded = lower(canonical);
    if (simple && !reservedWords.count(folded))
        return folded;
    return quoteIdentifier(folded);
}

// Converts each part separately with ident, so an unquoted Schema.Order gives schema."order".
std::string dottedIdent(const std::vector<Name>& names)
{
    std::string out;
    for (const Name& n : names) {
        if (!out.empty())
            out += '.';
        out += ident(n);
    }
    return out;
}

// Writes a single-quoted SQL literal with each embedded apostrophe doubled: it's becomes 'it''s'.
std::string stringLiteral(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    out += '\'';
    return out;
}

// Compares the two names in Oracle's canonical spelling, where an unquoted name is upper-cased and
// a quoted one is taken literally. So emp matches "EMP" but not "emp".
bool sameName(const Name& a, const Name& b)
{
    if (a.quoted || b.quoted)
        return (a.quoted ? a.text : upper(a.text)) == (b.quoted ? b.text : upper(b.text));
    return upper(a.text) == upper(b.text);
}

// Every construct this emitter cannot express ends here, as a DatabaseError carrying Oracle's
// ORA-03001 text, so the client sees an Oracle-style error.
[[noreturn]] void unsupported(const std::string& construct)
{
    throw DatabaseError("ORA-03001: unimplemented feature: " + construct);
}

// Used when a name resolves to no catalog object or no FROM item; the message carries the name in
// Oracle's spelling.
[[noreturn]] void invalidIdentifier(const std::string& name)
{
    throw DatabaseError("ORA-00904: \"" + name + "\": invalid identifier");
}

// needArgs passes the upper-cased function name; tooMany selects ORA-00939, and otherwise the
// error is ORA-00938.
[[noreturn]] void argumentCount(const std::string& function, bool tooMany)
{
    throw DatabaseError(std::string(tooMany ? "ORA-00939: too many arguments for function"
                                            : "ORA-00938: not enough arguments for function") +
                        " (" + function + ")");
}

// The functions that call() treats as aggregates. Inside their arguments m_aggregateDepth is
// raised, which lets lookupCall join look-ups laterally. scalarSubquery and lookupCall also test
// this set to recognize aggregation.
const std::set<std::string> aggregateNames = {"count", "sum",    "avg",      "min",
                                              "max",   "stddev", "variance", "median"};
// Analytic functions that call() refuses with ORA-30484 unless the call is written with an OVER
// clause.
const std::set<std::string> windowOnlyNames = {
    "row_number",  "rank",       "dense_rank",   "lag",       "lead",
    "first_value", "last_value", "percent_rank", "cume_dist", "ntile"};

// Matches DUAL or LIRVA.DUAL, with or without an alias. A quoted last part must be exactly DUAL,
// while an unquoted one matches in any case. The schema part is upper-cased even when it is
// quoted.
bool isDual(const FromItem& item)
{
    if (item.kind != FromItem::Kind::Table || item.table.empty())
        return false;
    const Name& last = item.table.back();
    if (last.quoted ? last.text != "DUAL" : upper(last.text) != "DUAL")
        return false;
    return item.table.size() == 1 ||
           (item.table.size() == 2 && upper(item.table[0].text) == "LIRVA");
}

// The name under which a FROM item's columns are qualified.
Name exposedName(const FromItem& item)
{
    // An alias wins; otherwise a table exposes its last name part. A sub-query or table function
    // without an alias exposes an empty Name.
    if (!item.alias.text.empty())
        return item.alias;
    if (item.kind == FromItem::Kind::Table && !item.table.empty())
        return item.table.back();
    return Name{};
}

// Writes one statement. Its member state (parameters, name counters, the column memo) accumulates
// over the whole statement, and emitPostgres builds a fresh instance for each statement.
class Emitter
{
public:
    // Keeps references to the catalog, the session tables and the look-up set, so these must
    // outlive the Emitter. A null schema turns off every declared-type check, so no column is then
    // taken for a date.
    Emitter(std::string_view sql, const CatalogIndex& catalog,
            const std::set<std::string>& sessionTables, SchemaTypes* schema,
            const std::set<std::string>& lookupFunctions)
        : m_sql(sql), m_catalog(catalog), m_sessionTables(sessionTables), m_schema(schema),
          m_lookupFunctions(lookupFunctions)
    {
    }

    // Only a Select gets result column names and types. DML, and each DML or call statement inside
    // a block, adds one text to t.statements. Commit, Rollback and SetRole add no text at all.
    Translation run(const Statement& st)
    {
        // Parameters are numbered in the order they are written, whatever
        // order the pieces of the text are produced in.
        for (const std::string& written : st.parameters)
            parameter(written);
        Translation t;
        switch (st.kind) {
        case Statement::Kind::Select:
            t.kind = Translation::Kind::Query;
            t.statements.push_back(query(*st.query));
            // Runs after query, when block has popped its scopes; knownColumns pushes its own type
            // scope for the outermost first block.
            if (std::optional<KnownColumns> known = knownColumns(*st.query)) {
                t.columnNames = std::move(known->names);
                t.columnTypes = std::move(known->types);
            }
            break;
        case Statement::Kind::Insert:
        case Statement::Kind::Update:
        case Statement::Kind::Delete:
            t.kind = Translation::Kind::Dml;
            t.statements.push_back(change(st));
            break;
        case Statement::Kind::Commit:
            t.kind = Translation::Kind::Commit;
            break;
        case Statement::Kind::Rollback:
            t.kind = Translation::Kind::Rollback;
            break;
        case Statement::Kind::SetRole:
            t.kind = Translation::Kind::SetRole;
            t.role = st.role;
            t.rolePassword = st.rolePassword;
            break;
        case Statement::Kind::Null:
            // A Null statement has no translation; unsupported throws, so control never falls
            // through into the Block case.
            unsupported("statement");
        case Statement::Kind::Block:
            t.kind = Translation::Kind::Block;
            // Inner statements are emitted in order, checking for a procedure call first. Inner
            // statements of any other kind, such as a SELECT, produce no text.
            for (const Statement& inner : st.block) {
                if (inner.call) {
                    t.statements.push_back(procedureCall(*inner.call));
                } else if (inner.kind == Statement::Kind::Insert ||
                           inner.kind == Statement::Kind::Update ||
                           inner.kind == Statement::Kind::Delete) {
                    t.statements.push_back(change(inner));
                } else if (inner.kind == Statement::Kind::Commit ||
                           inner.kind == Statement::Kind::Rollback) {
                    unsupported("COMMIT or ROLLBACK inside a block");
                }
            }
            break;
        }
        // Every parameter of the statement is already listed, in written order, by run's first
        // loop.
        t.parameterNames = m_parameters;
        // Lists every table whose declared columns columnsOf fetched, with the result it got,
        // possibly empty. translate compares these against the current schema before it reuses a
        // cached translation.
        for (auto& [key, columns] : m_tableColumns)
            t.consultedTables.push_back({key.first, key.second, columns});
        return t;
    }

private:
    // ---- scopes --------------------------------------------------------

    bool inScope(const Name& qualifier) const
    {
        // Searches the exposed names of every enclosing block, so the qualifier of a correlated
        // column counts as in scope.
        for (const auto& scope : m_scopes)
            for (const Name& n : scope)
                if (sameName(n, qualifier))
                    return true;
        return false;
    }

    const ServerObject* catalogObject(const std::vector<Name>& names) const
    {
        // The lookup key comes from dottedLower, which matches the constructor's lower-cased
        // oracleName keys. A quoted part keeps its case and so matches only a key spelled the same
        // way.
        auto it = m_catalog.find(dottedLower(names));
        return it == m_catalog.end() ? nullptr : &it->second;
    }

    // A dotted name without parentheses that is a package function rather
    // than a column: its first part names nothing in the FROM lists in scope.
    const ServerObject* functionWithoutParentheses(const Expr& e) const
    {
        // A single name, a column carrying (+), or a name whose first part is an exposed name in
        // scope is taken to be a column.
        if (e.names.size() < 2 || e.outerJoin || inScope(e.names.front()))
            return nullptr;
        return catalogObject(e.names);
    }

    static bool isPseudoColumn(const Expr& e, const char* word)
    {
        // Matches only an unquoted, single-part column equal to the word in any case; a quoted
        // "SYSDATE" stays an ordinary column.
        return e.kind == Expr::Kind::Column && e.names.size() == 1 && !e.names[0].quoted &&
               upper(e.names[0].text) == word;
    }

    // A table of the session (the selection lists, the session rows) is
    // the session's temporary table of that name.
    std::string tableName(const std::vector<Name>& names) const
    {
        // Only the last part survives, placed in pg_temp, so lirva.clausula_in becomes
        // pg_temp.clausula_in.
        if (m_sessionTables.count(dottedLower(names)))
            return "pg_temp." + ident(names.back());
        return dottedIdent(names);
    }

    // `select numero from lirva.clausula_in c where c.chave = K`, the
    // statements' choice of companies (or other keys) from the session's
    // list: K. The server gives the list as a constant of the statement
    // (suite/postgresql), so that the planner keeps only the partitions of
    // the listed companies and never reaches a shard holding none of them.
    std::optional<std::string> selectionListKey(const Query& q) const
    {
        // Every check in this function must pass; any other shape falls back to the general IN
        // (subquery). The query must be a single block without ORDER BY, with one non-star item,
        // one FROM item, a WHERE, and no GROUP BY or HAVING.
        if (q.terms.size() != 1 || !q.terms[0].block || !q.orderBy.empty())
            return std::nullopt;
        const QueryBlock& b = *q.terms[0].block;
        if (b.items.size() != 1 || b.items[0].star || !b.items[0].expr || b.from.size() != 1 ||
            !b.where || !b.groupBy.empty() || b.having)
            return std::nullopt;
        const FromItem& from = b.from[0];
        if (from.kind != FromItem::Kind::Table || dottedLower(from.table) != "lirva.clausula_in" ||
            !m_sessionTables.count("lirva.clausula_in"))
            return std::nullopt;
        // The qualifier that columns may carry is the alias, or else the table's last name part,
        // lower-cased.
        const std::string qualifier =
            lower(from.alias.text.empty() ? from.table.back().text : from.alias.text);
        // Accepts name or qualifier.name, compared case-insensitively, where the qualifier must be
        // the one computed above; a column carrying (+) or having more than two parts is rejected.
        auto isColumn = [&](const Expr& c, const char* name) {
            if (c.kind != Expr::Kind::Column || c.outerJoin || c.names.empty() ||
                c.names.size() > 2 || lower(c.names.back().text) != name)
                return false;
            return c.names.size() == 1 || lower(c.names[0].text) == qualifier;
        };
        const Expr& w = *b.where;
        if (!isColumn(*b.items[0].expr, "numero") || w.kind != Expr::Kind::Binary || w.text != "=")
            return std::nullopt;
        // The equality may be written either way round: c.chave = 5 and 5 = c.chave both give the
        // key 5.
        const Expr* key = isColumn(*w.args[0], "chave")   ? w.args[1].get()
                          : isColumn(*w.args[1], "chave") ? w.args[0].get()
                                                          : nullptr;
        // Only a plain decimal of one to nine digits is accepted, so the key always fits a 32-bit
        // integer; 007 passes through unchanged as 007.
        if (!key || key->kind != Expr::Kind::Number || key->text.empty() || key->text.size() > 9 ||
            key->text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return key->text;
    }

    // ---- queries -------------------------------------------------------

    std::string query(const Query& q)
    {
        std::string out;
        // Each term is written in order, joined by the operator that precedes it.
        for (std::size_t i = 0; i < q.terms.size(); ++i) {
            if (i > 0) {
                const std::string& op = q.operators[i - 1];
                // Oracle's MINUS is written as EXCEPT; every other set operator is copied as
                // written.
                out += op == "MINUS" ? " EXCEPT " : " " + op + " ";
            }
            const QueryTerm& term = q.terms[i];
            if (term.block) {
                out += block(*term.block);
            } else if (q.terms.size() == 1 && q.orderBy.empty()) {
                // A lone parenthesized query without its own ORDER BY loses its parentheses:
                // ((select ...)) becomes select .... Inside a set operation, or under an ORDER BY,
                // the nesting is kept.
                return query(*term.nested);
            } else {
                out += "(" + query(*term.nested) + ")";
            }
        }
        if (!q.orderBy.empty())
            out += " ORDER BY " + orderList(q.orderBy);
        return out;
    }

    // Oracle sorts nulls as the greatest values: last ascending, first descending.
    std::string orderList(const std::vector<OrderItem>& items)
    {
        std::string out;
        for (const OrderItem& o : items) {
            if (!out.empty())
                out += ", ";
            out += expr(*o.expr);
            out += o.descending ? " DESC" : " ASC";
            // With no NULLS clause, the placement follows the direction: DESC gives NULLS FIRST
            // and ASC gives NULLS LAST. An explicit NULLS clause wins, and the placement is always
            // written out.
            const bool nullsFirst = o.nulls == OrderItem::Nulls::Default
                                        ? o.descending
                                        : o.nulls == OrderItem::Nulls::First;
            out += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
        }
        return out;
    }

    // Pushes this block's exposed names and typed tables for the duration of the call. It saves
    // the single-row flag, the outer lateral list and the aggregate depth, resets them for this
    // block, and brings the outer values back on the way out.
    std::string block(const QueryBlock& b)
    {
        std::vector<Name> names;
        for (const FromItem& item : b.from)
            names.push_back(exposedName(item));
        m_scopes.push_back(names);
        m_typeScopes.push_back(typeScope(b));

        // The flag set by scalarSubquery belongs to this block only; clearing it keeps nested
        // blocks from inheriting it.
        const bool checkSingleRow = m_checkSingleRow;
        m_checkSingleRow = false;
        // Look-ups joined laterally (lookupCall), for this block alone.
        Laterals laterals;
        // A lateral join needs a FROM to attach to. A lone unaliased DUAL writes no FROM at all,
        // so no look-up is collected there.
        laterals.allowed =
            !(b.from.size() == 1 && isDual(b.from[0]) && b.from[0].alias.text.empty());
        Laterals* outerLaterals = m_laterals;
        const int outerAggregateDepth = m_aggregateDepth;
        m_laterals = &laterals;
        m_aggregateDepth = 0;
        // The destructor restores the outer block's lateral list and aggregate depth, also when an
        // exception leaves this block.
        struct RestoreLaterals
        {
            Emitter& e;
            Laterals* laterals;
            int depth;
            ~RestoreLaterals()
            {
                e.m_laterals = laterals;
                e.m_aggregateDepth = depth;
            }
        } restore{*this, outerLaterals, outerAggregateDepth};
        // The select items are written before the FROM, so the lateral calls they collect are
        // known when the FROM is finished.
        std::string out = b.distinct ? "SELECT DISTINCT " : "SELECT ";
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += selectItem(b.items[i], checkSingleRow);
        }

        std::vector<const Expr*> remaining;
        // Dual names restart for each FROM list: the first unaliased dual is called dual, the next
        // lirva_dual2, and so on. The outer count resumes afterwards.
        const int dualsOutside = m_dualNamed;
        m_dualNamed = 0;
        std::string from = fromClause(b, remaining);
        m_dualNamed = dualsOutside;
        // WHERE, GROUP BY and HAVING are written before the laterals are appended, because
        // aggregates in HAVING can still add look-ups.
        std::string rest;
        if (!remaining.empty()) {
            rest += " WHERE ";
            for (std::size_t i = 0; i < remaining.size(); ++i) {
                if (i > 0)
                    rest += " AND ";
                rest += expr(*remaining[i]);
            }
        }
        if (!b.groupBy.empty()) {
            rest += " GROUP BY ";
            for (std::size_t i = 0; i < b.groupBy.size(); ++i) {
                if (i > 0)
                    rest += ", ";
                rest += expr(*b.groupBy[i]);
            }
        }
        if (b.having)
            rest += " HAVING " + expr(*b.having);
        // Exactly one row each: joined to every row, they change no count.
        for (std::size_t i = 0; i < laterals.calls.size(); ++i)
            from += ", LATERAL " + laterals.calls[i] + " AS lirva_linha_" + std::to_string(i + 1);
        // A lone unaliased DUAL leaves from empty, giving a SELECT without a FROM.
        if (!from.empty())
            out += " FROM " + from;
        out += rest;
        // Pops in the reverse order of the pushes at the top of the function.
        m_typeScopes.pop_back();
        m_scopes.pop_back();
        return out;
    }

    std::string selectItem(const SelectItem& item, bool checkSingleRow)
    {
        // A star is written as * or qualifier.*, with the qualifier converted through ident.
        if (item.star) {
            if (item.starQualifier.empty())
                return "*";
            return dottedIdent(item.starQualifier) + ".*";
        }
        // Every other item gets an explicit AS, so an enclosing level sees a stable PostgreSQL
        // name.
        std::string value = expr(*item.expr);
        (void)checkSingleRow; // PostgreSQL refuses a second row itself
        // A name another level can refer to is PostgreSQL's spelling of it;
        // the result's names are Oracle's (Translation::columnNames).
        const Expr& e = *item.expr;
        // An alias is converted through ident, so an alias Total becomes AS total.
        if (!item.alias.text.empty())
            return value + " AS " + ident(item.alias);
        // A bare column keeps its last part as its name, so e.ename is written e.ename AS ename.
        if (e.kind == Expr::Kind::Column && !e.parenthesized && !e.outerJoin)
            return value + " AS " + ident(e.names.back());
        // An expression is named by its Oracle text, always quoted: nvl(a, 0) becomes AS
        // "NVL(A,0)".
        return value + " AS " + quoteIdentifier(itemName(item));
    }

    // The name Oracle reports for a select item.
    std::string itemName(const SelectItem& item) const
    {
        // An alias or a bare column is reported in Oracle's spelling, upper case unless it was
        // quoted.
        if (!item.alias.text.empty())
            return oracleSpelling(item.alias);
        const Expr& e = *item.expr;
        if (e.kind == Expr::Kind::Column && !e.parenthesized && !e.outerJoin)
            return oracleSpelling(e.names.back());
        // An expression is named by its text, upper case (quoted names
        // excepted), without blanks outside quotes.
        std::string out;
        // Slices the expression's own span out of the statement text, so m_sql must be the text
        // the parser's positions refer to.
        const std::string_view text = m_sql.substr(e.begin, e.end - e.begin);
        // Inside single quotes, letters are still upper-cased; inside double quotes, they are
        // kept. Blanks inside either are kept. For example, upper( 'ab c' ) gives UPPER('AB C').
        char quote = 0;
        for (char c : text) {
            if (quote) {
                out += quote == '"' ? c : ((c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c);
                // A doubled quote closes the quoted text and opens it again, which yields the same
                // output as one continuous quoted text.
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote = c;
                out += c;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
        return out;
    }

    struct KnownColumns
    {
        std::vector<std::string> names;
        // DateTime where the text makes a date; Float for a number the
        // statement computes (Oracle has one number type, where PostgreSQL's
        // count, literals and products of integers are integers); Unknown
        // for a column or a parameter, whose own type holds.
        std::vector<FieldType> types;
    };

    FieldType itemType(const Expr& e) const
    {
        // Only three outcomes are possible: DateTime when isDate holds, Unknown for a bare column
        // or parameter, and Float for every other expression.
        if (isDate(e))
            return FieldType::DateTime;
        if (e.kind == Expr::Kind::Column || e.kind == Expr::Kind::Parameter)
            return FieldType::Unknown;
        return FieldType::Float;
    }

    // The names of a query's columns, when the text alone tells them: a star
    // over a sub-query (as the lookups wrap their statements) takes the
    // sub-query's names; a star over a table is left to the server. The
    // types go along, so that sysdate or to_date(...) reads back as a date
    // where no declared type says so.
    std::optional<KnownColumns> knownColumns(const Query& q)
    {
        // Follows the first term of nested queries down to a block; for a set operation, the names
        // of its first branch stand for the whole query.
        const Query* at = &q;
        while (!at->terms.front().block)
            at = at->terms.front().nested.get();
        const QueryBlock& b = *at->terms.front().block;
        // The block's typed scope is pushed so that isDate can see its columns' declared types;
        // PopScope removes it on every return path.
        m_typeScopes.push_back(typeScope(b));
        struct PopScope
        {
            std::vector<std::vector<TypedTable>>& scopes;
            ~PopScope() { scopes.pop_back(); }
        } pop{m_typeScopes};
        KnownColumns known;
        for (const SelectItem& item : b.items) {
            // A non-star item contributes one name and one type, taken from itemName and itemType.
            if (!item.star) {
                known.names.push_back(itemName(item));
                known.types.push_back(itemType(*item.expr));
                continue;
            }
            // A star or q.* expands only over sub-queries. Any table or table function it covers
            // makes the names unknown, and the whole result becomes nullopt.
            for (const FromItem& from : b.from) {
                if (!item.starQualifier.empty() &&
                    !sameName(exposedName(from), item.starQualifier.back()))
                    continue;
                if (from.kind != FromItem::Kind::Subquery)
                    return std::nullopt;
                std::optional<KnownColumns> inner = knownColumns(*from.query);
                if (!inner)
                    return std::nullopt;
                known.names.insert(known.names.end(), inner->names.begin(), inner->names.end());
                known.types.insert(known.types.end(), inner->types.begin(), inner->types.end());
            }
        }
        return known;
    }

    std::string fromItemText(const FromItem& item)
    {
        std::string out;
        switch (item.kind) {
        case FromItem::Kind::Table:
            // DUAL is written as a one-row inline select whose DUMMY column holds 'X'.
            if (isDual(item))
                out = "(SELECT 'X' AS DUMMY)";
            else
                out = tableName(item.table);
            break;
        case FromItem::Kind::Subquery:
            out = "(" + query(*item.query) + ")";
            break;
        case FromItem::Kind::TableFunction: {
            // The table function must be a catalog object of TableFunction kind; a missing object
            // gives ORA-00904 and any other kind gives ORA-22905.
            const Expr& call = *item.call;
            const ServerObject* object = catalogObject(call.names);
            if (!object)
                invalidIdentifier(dottedOracle(call.names));
            if (object->kind != ObjectKind::TableFunction)
                throw DatabaseError("ORA-22905: cannot access rows from a non-nested table item (" +
                                    dottedOracle(call.names) + ")");
            // The arguments are written through expr, and the name goes through postgresNameOf.
            out = postgresNameOf(object->oracleName) + "(" + argumentList(call.args) + ")";
            break;
        }
        }
        // An alias wins. Otherwise an unaliased dual, and each unaliased sub-query, gets a
        // generated name, lirva_q1, lirva_q2 and so on across the statement. Tables and table
        // functions stay unnamed.
        if (!item.alias.text.empty())
            out += " " + ident(item.alias);
        else if (item.kind == FromItem::Kind::Table && isDual(item))
            out += m_dualNamed++ == 0 ? " dual" : " lirva_dual" + std::to_string(m_dualNamed);
        else if (item.kind == FromItem::Kind::Subquery)
            out += " lirva_q" + std::to_string(++m_unnamed); // PostgreSQL names every sub-query
        return out;
    }

    // Builds the FROM clause. Conditions carrying (+) become the ON clauses of
    // LEFT JOINs; everything else stays in `remaining`, the WHERE clause, as
    // Oracle applies it after the joins.
    std::string fromClause(const QueryBlock& b, std::vector<const Expr*>& remaining)
    {
        // The WHERE is split on AND into conjuncts, and each conjunct is routed to WHERE or to an
        // ON clause as a whole.
        std::vector<const Expr*> conjuncts;
        if (b.where)
            collectConjuncts(b.where.get(), conjuncts);

        // A lone unaliased DUAL has nothing to join: every conjunct stays in WHERE, and any (+) is
        // refused with ORA-01416.
        if (b.from.size() == 1 && isDual(b.from[0]) && b.from[0].alias.text.empty()) {
            remaining = conjuncts;
            for (const Expr* c : conjuncts)
                checkNoOuterMark(*c);
            return {};
        }

        const std::size_t n = b.from.size();
        // For each FROM item, these record its ON conjuncts, the items those conjuncts also name,
        // and whether it is the (+) side of a join.
        std::vector<std::vector<const Expr*>> onClauses(n);
        std::vector<std::set<std::size_t>> dependsOn(n);
        std::vector<bool> outer(n, false);
        bool anyMark = false;

        for (const Expr* c : conjuncts) {
            std::set<std::size_t> marked;
            std::set<std::size_t> others;
            bool hasSubquery = false;
            // Visits the conjunct's expressions. Each column is attributed to a FROM item by its
            // qualifier: columns carrying (+) go to marked, the others to others.
            visitLevel(*c, [&](const Expr& e) {
                if (e.kind == Expr::Kind::Subquery || e.kind == Expr::Kind::Exists ||
                    e.kind == Expr::Kind::InQuery)
                    hasSubquery = true;
                // A dotted package function written without parentheses is not a column and is
                // skipped.
                if (e.kind != Expr::Kind::Column || functionWithoutParentheses(e))
                    return;
                // An unqualified (+) column is placed only when the FROM has one item; an
                // unqualified column without (+) is attributed to no item.
                const std::optional<std::size_t> at = resolveQualifier(b, e, e.outerJoin);
                if (!at)
                    return;
                (e.outerJoin ? marked : others).insert(*at);
            });
            if (marked.empty()) {
                remaining.push_back(c);
                continue;
            }
            anyMark = true;
            // The three Oracle rules follow: one (+) table per predicate, no (+) under OR, and no
            // (+) together with a sub-query.
            if (marked.size() > 1)
                throw DatabaseError(
                    "ORA-01468: a predicate may reference only one outer-joined table");
            if (containsOuterMarkUnderOr(*c, false))
                throw DatabaseError(
                    "ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
            if (hasSubquery)
                throw DatabaseError("ORA-01799: a column may not be outer-joined to a subquery");
            // For a.x = b.y(+), the target is b and b depends on a, so b is LEFT JOINed once a is
            // in place.
            const std::size_t target = *marked.begin();
            outer[target] = true;
            // A conjunct such as b.y(+) = b.z, which also names its own marked table without (+),
            // adds no dependency on itself.
            others.erase(target);
            onClauses[target].push_back(c);
            dependsOn[target].insert(others.begin(), others.end());
        }

        // Any explicit JOIN keyword makes the list ANSI, and mixing ANSI joins with (+) is
        // Oracle's ORA-25156.
        const bool ansi = std::any_of(b.from.begin(), b.from.end(), [](const FromItem& i) {
            return i.join != FromItem::Join::Comma;
        });
        if (ansi && anyMark)
            throw DatabaseError(
                "ORA-25156: old style outer join (+) cannot be used with ANSI joins");

        // Without (+), the list is written as given, each item followed by its own ON condition.
        if (!anyMark) {
            std::string out;
            for (std::size_t i = 0; i < n; ++i) {
                const FromItem& item = b.from[i];
                if (i > 0) {
                    switch (item.join) {
                    case FromItem::Join::Comma:
                        out += ", ";
                        break;
                    case FromItem::Join::Inner:
                        out += " JOIN ";
                        break;
                    case FromItem::Join::Left:
                        out += " LEFT JOIN ";
                        break;
                    case FromItem::Join::Right:
                        out += " RIGHT JOIN ";
                        break;
                    case FromItem::Join::Full:
                        out += " FULL JOIN ";
                        break;
                    case FromItem::Join::Cross:
                        out += " CROSS JOIN ";
                        break;
                    }
                }
                out += fromItemText(item);
                if (item.on)
                    out += " ON " + expr(*item.on);
            }
            return out;
        }

        // The inner tables first, as written; then each outer table once every
        // table its join conditions name is in place, so chains (a -> b -> c)
        // join in their order.
        std::vector<bool> placed(n, false);
        std::string out;
        std::size_t placedCount = 0;
        // PostgreSQL reads "a, b LEFT JOIN c ON ..." as a, (b LEFT JOIN c):
        // the ON clause could not name a. CROSS JOIN keeps the tree left-deep.
        for (std::size_t i = 0; i < n; ++i) {
            // Skips the (+) items, which are placed later by the loop below.
            if (outer[i])
                continue;
            if (!out.empty())
                out += " CROSS JOIN ";
            out += fromItemText(b.from[i]);
            placed[i] = true;
            ++placedCount;
        }
        // Each pass places the first unplaced outer item whose dependencies are all placed and
        // then rescans from the start, so ready items join in their written order.
        while (placedCount < n) {
            bool progress = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (placed[i])
                    continue;
                const bool ready = std::all_of(dependsOn[i].begin(), dependsOn[i].end(),
                                               [&](std::size_t d) { return placed[d]; });
                if (!ready)
                    continue;
                std::string on;
                for (const Expr* c : onClauses[i]) {
                    if (!on.empty())
                        on += " AND ";
                    on += expr(*c);
                }
                // When every item is outer, for example from a where a.x(+) = 1, the first ready
                // item opens the FROM, and its conditions move to WHERE.
                if (out.empty()) {
                    // Nothing to join to: Oracle's (+) has no effect and the
                    // conditions filter the table.
                    out = fromItemText(b.from[i]);
                    remaining.insert(remaining.end(), onClauses[i].begin(), onClauses[i].end());
                } else {
                    out += " LEFT JOIN " + fromItemText(b.from[i]) + " ON " + on;
                }
                placed[i] = true;
                ++placedCount;
                progress = true;
                break;
            }
            // A full pass that places nothing means a cycle, as with a.x(+) = b.y and b.z(+) =
            // a.w.
            if (!progress)
                throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
        }
        return out;
    }

    void checkNoOuterMark(const Expr& c) const
    {
        // Used only for the lone-DUAL case, where no table could take the (+) side.
        visitLevel(c, [](const Expr& e) {
            if (e.kind == Expr::Kind::Column && e.outerJoin)
                throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
        });
    }

    // The FROM item a column belongs to, by its qualifier; an unqualified
    // column is only placed when it carries (+) and the FROM has one item.
    std::optional<std::size_t> resolveQualifier(const QueryBlock& b, const Expr& column,
                                                bool required) const
    {
        // With fewer than two parts there is no qualifier; for s.t.col, the qualifier is t.
        if (column.names.size() < 2) {
            if (!required)
                return std::nullopt;
            if (b.from.size() == 1)
                return 0;
            unsupported("(+) on the unqualified column " + dottedOracle(column.names));
        }
        const Name& qualifier = column.names[column.names.size() - 2];
        for (std::size_t i = 0; i < b.from.size(); ++i) {
            if (sameName(exposedName(b.from[i]), qualifier))
                return i;
        }
        // A (+) column whose qualifier names no FROM item here gives ORA-00904. A column without
        // (+) may belong to an outer block, so it is left alone.
        if (required)
            invalidIdentifier(dottedOracle(column.names));
        return std::nullopt;
    }

    // ---- expressions ---------------------------------------------------

    std::string parameter(const std::string& written)
    {
        // Names are upper-cased, so :id and :ID are one parameter, listed once at its first use
        // and always written as :ID.
        const std::string name = upper(written);
        if (std::find(m_parameters.begin(), m_parameters.end(), name) == m_parameters.end())
            m_parameters.push_back(name);
        return ":" + name;
    }

    std::string argumentList(const std::vector<ExprPtr>& args)
    {
        std::string out;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += expr(*args[i]);
        }
        return out;
    }

    // Turns one expression into PostgreSQL text; any kind not handled below reaches unsupported.
    std::string expr(const Expr& e)
    {
        switch (e.kind) {
        case Expr::Kind::Number:
            // A number with a leading dot gains a zero, so .5 becomes 0.5.
            return e.text[0] == '.' ? "0" + e.text : e.text;
        case Expr::Kind::String:
            return stringLiteral(e.text);
        case Expr::Kind::Null:
            return "NULL";
        case Expr::Kind::Date: {
            // The text must parse as a date literal; it is then written as a TIMESTAMP literal of
            // the same text, or else ORA-01861 is raised.
            if (!parseDateLiteral(e.text))
                throw DatabaseError("ORA-01861: literal does not match format string (DATE '" +
                                    e.text + "')");
            return "TIMESTAMP " + stringLiteral(e.text);
        }
        case Expr::Kind::Parameter:
            return parameter(e.text);
        case Expr::Kind::Column:
            return column(e);
        case Expr::Kind::Star:
            return "*";
        case Expr::Kind::Unary:
            // A unary plus, or any other unary operator, writes just its operand.
            if (e.text == "NOT")
                return "(NOT " + expr(*e.args[0]) + ")";
            if (e.text == "-")
                return "(-" + expr(*e.args[0]) + ")";
            return expr(*e.args[0]);
        case Expr::Kind::Binary:
            return binary(e);
        case Expr::Kind::Call:
            return call(e);
        case Expr::Kind::Case: {
            // args holds the optional operand first, then the WHEN/THEN pairs, then the optional
            // ELSE value. whenEnd excludes the ELSE, so the pairs stop before it.
            std::string out = "CASE";
            std::size_t i = 0;
            if (e.hasOperand)
                out += " " + expr(*e.args[i++]);
            const std::size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
            for (; i + 1 < whenEnd; i += 2)
                out += " WHEN " + expr(*e.args[i]) + " THEN " + expr(*e.args[i + 1]);
            if (e.hasElse)
                out += " ELSE " + expr(*e.args.back());
            return out + " END";
        }
        case Expr::Kind::Subquery:
            // Scalar sub-queries go through scalarSubquery.
            return "(" + scalarSubquery(*e.query) + ")";
        case Expr::Kind::Exists:
            return "EXISTS (" + query(*e.query) + ")";
        case Expr::Kind::InList: {
            std::string out = "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    out += ", ";
                out += expr(*e.args[i]);
            }
            return out + "))";
        }
        case Expr::Kind::InQuery:
            // A non-negated IN over the session's clausula_in list with a literal key becomes a
            // comparison with = ANY. For example, x IN (select numero from lirva.clausula_in c
            // where c.chave = 3) gives (x = ANY (lirva.clausula_in__numeros(3))).
            if (std::optional<std::string> key = selectionListKey(*e.query); key && !e.negated)
                return "(" + expr(*e.args[0]) + " = ANY (lirva.clausula_in__numeros(" + *key +
                       ")))";
            return "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + query(*e.query) +
                   "))";
        case Expr::Kind::Between:
            return "(" + expr(*e.args[0]) + (e.negated ? " NOT BETWEEN " : " BETWEEN ") +
                   expr(*e.args[1]) + " AND " + expr(*e.args[2]) + ")";
        case Expr::Kind::Like: {
            // LIKE reads a number as Oracle writes it ("10", never "10.0").
            const Expr& subject = *e.args[0];
            // A text subject is used as written. A date subject goes through lirva_ora.to_char,
            // and any other subject through lirva_ora.to_text.
            const std::string left = isText(subject)   ? expr(subject)
                                     : isDate(subject) ? "lirva_ora.to_char(" + expr(subject) + ")"
                                                       : "lirva_ora.to_text(" + expr(subject) + ")";
            std::string out = "(" + left + (e.negated ? " NOT LIKE " : " LIKE ") + expr(*e.args[1]);
            if (e.args.size() > 2)
                out += " ESCAPE " + expr(*e.args[2]);
            return out + ")";
        }
        case Expr::Kind::IsNull:
            return "(" + expr(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        case Expr::Kind::Tuple:
            return "(" + argumentList(e.args) + ")";
        case Expr::Kind::Trim: {
            // LEADING maps to ltrim, TRAILING to rtrim, and anything else to trim; the optional
            // second argument is the set of characters to strip.
            const char* fn = e.text == "LEADING"    ? "ltrim"
                             : e.text == "TRAILING" ? "rtrim"
                                                    : "trim";
            // NULLIF turns an empty result into null, so trim('  ') is null as in Oracle.
            std::string out = std::string("NULLIF(") + fn + "(" + expr(*e.args[0]);
            if (e.args.size() > 1)
                out += ", " + expr(*e.args[1]);
            return out + "), '')";
        }
        }
        unsupported("expression");
    }

    std::string column(const Expr& e)
    {
        // Only an unquoted single name can be a pseudo-column; sysdate and user become lirva_ora
        // calls.
        if (e.names.size() == 1 && !e.names[0].quoted) {
            const std::string word = upper(e.names[0].text);
            if (word == "SYSDATE")
                return "lirva_ora.sysdate()";
            if (word == "USER")
                return "lirva_ora.ora_user()";
            // These Oracle pseudo-columns have no translation and are refused by name.
            if (word == "ROWNUM" || word == "ROWID" || word == "LEVEL" || word == "SYSTIMESTAMP" ||
                word == "CURRENT_DATE" || word == "CURRENT_TIMESTAMP" || word == "UID")
                unsupported(word);
        }
        // A dotted name that is no column in scope but a catalog scalar function is called without
        // arguments; any other kind of object gives ORA-06576.
        if (const ServerObject* object = functionWithoutParentheses(e)) {
            if (object->kind != ObjectKind::ScalarFunction)
                throw DatabaseError("ORA-06576: not a valid function or procedure name (" +
                                    dottedOracle(e.names) + ")");
            return postgresNameOf(object->oracleName) + "()";
        }
        // Everything else is an ordinary, possibly qualified, column.
        return dottedIdent(e.names);
    }

    // Expressions cheap and safe to evaluate twice: the divisor's check.
    bool isPlain(const Expr& e) const
    {
        switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::Parameter:
        case Expr::Kind::Null:
            return true;
        case Expr::Kind::Column:
            return !functionWithoutParentheses(e) && !isPseudoColumn(e, "SYSDATE") &&
                   !isPseudoColumn(e, "USER");
        case Expr::Kind::Unary:
            return e.text != "NOT" && isPlain(*e.args[0]);
        case Expr::Kind::Binary:
            return (e.text == "+" || e.text == "-" || e.text == "*") && isPlain(*e.args[0]) &&
                   isPlain(*e.args[1]);
        case Expr::Kind::Call:
            return e.names.size() == 1 && lower(e.names[0].text) == "nvl" && !e.over &&
                   e.args.size() == 2 && isPlain(*e.args[0]) && isPlain(*e.args[1]);
        default:
            return false;
        }
    }

    std::string binary(const Expr& e)
    {
        const std::string& op = e.text;
        // The || operator, division, comparisons and the associative operators each have their own
        // writer.
        if (op == "||")
            return concatenation(e);
        if (op == "/")
            return division(*e.args[0], *e.args[1]);
        // Each side of a comparison sees the other side, so a text literal opposite a date becomes
        // to_date(...): d > '01-JAN' becomes (d > to_date('01-JAN')).
        if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=")
            return "(" + comparand(*e.args[0], *e.args[1]) + " " + op + " " +
                   comparand(*e.args[1], *e.args[0]) + ")";
        // +, -, *, AND and OR are flattened by chain instead of nesting one parenthesis per
        // operator.
        if (op == "+" || op == "-" || op == "*" || op == "AND" || op == "OR")
            return "(" + chain(e) + ")";
        // Any other binary operator is written between its two operands, inside parentheses.
        return "(" + expr(*e.args[0]) + " " + op + " " + expr(*e.args[1]) + ")";
    }

    // a + b - c, x OR y OR z: the left operands of the same family are
    // written without parentheses of their own, which is how PostgreSQL
    // groups them again, so a chain of thousands of terms is no nesting
    // for its parser. A division ends the chain (it is written as a call).
    std::string chain(const Expr& e)
    {
        // chainFamily groups the operators that may share a chain; families 1 and 2 get the
        // arithmetic operand handling.
        const int family = chainFamily(e.text);
        std::vector<const Expr*> links{&e};
        const Expr* first = e.args[0].get();
        // Walks down the left spine while the operator stays in the same family: for a + b - c,
        // the links are [-, +] and first is a.
        while (first->kind == Expr::Kind::Binary && chainFamily(first->text) == family &&
               first->text != "/") {
            links.push_back(first);
            first = first->args[0].get();
        }
        const bool arithmetic = family == 1 || family == 2;
        // The first operand's date test looks at the right side of the innermost link, the operand
        // it is actually written beside.
        std::string out =
            arithmetic ? arithmeticOperand(*first, *links.back()->args[1]) : expr(*first);
        // Rebuilds the text from the innermost link outwards: a, then + b, then - c, giving a + b
        // - c.
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            const Expr& link = **it;
            out += " " + link.text + " " +
                   (arithmetic ? arithmeticOperand(*link.args[1], *link.args[0])
                               : expr(*link.args[1]));
        }
        return out;
    }

    // Oracle reads a text operand of arithmetic as a number, and its numbers
    // do not overflow at 32 bits as PostgreSQL's integer does: a whole
    // literal is written as a bigint, so that products and sums of integer
    // columns with it are bigints too. Beside a date it stays as it is (days).
    std::string arithmeticOperand(const Expr& side, const Expr& other)
    {
        // A text operand is converted with lirva_ora.to_number: '3' + 1 becomes
        // lirva_ora.to_number('3') + CAST(1 AS bigint).
        if (isText(side) || (side.kind == Expr::Kind::Binary && side.text == "||"))
            return "lirva_ora.to_number(" + expr(side) + ")";
        // A whole literal beside a date stays plain, so d + 1 adds one day.
        if (side.kind == Expr::Kind::Number && !isDate(other) &&
            side.text.find_first_not_of("0123456789") == std::string::npos)
            return "CAST(" + side.text + " AS bigint)";
        return expr(side);
    }

    // A text compared with a date is read as a date in the session's format,
    // as Oracle's implicit conversion does.
    std::string comparand(const Expr& side, const Expr& other)
    {
        // Only a string literal is converted, and only when the other side is a date.
        if (side.kind == Expr::Kind::String && isDate(other))
            return "to_date(" + expr(side) + ")";
        return expr(side);
    }

    // Oracle's division is exact, never integer division; PostgreSQL's own
    // refusal of a zero divisor becomes Oracle's error in the driver. A text
    // dividend is read in the session's settings (to_number of a number is
    // the number itself, inlined).
    std::string division(const Expr& left, const Expr& right)
    {
        // The dividend is cast to double precision, so 7 / 2 gives 3.5 rather than 3.
        return "(CAST(lirva_ora.to_number(" + expr(left) + ") AS double precision) / " +
               expr(right) + ")";
    }

    static bool isText(const Expr& e)
    {
        // The check is by form only: string literals, TRIM expressions and a fixed set of
        // text-returning built-ins count. A column never counts, whatever its declared type.
        if (e.kind == Expr::Kind::String)
            return true;
        if (e.kind == Expr::Kind::Call && e.names.size() == 1 && !e.over) {
            const std::string fn = lower(e.names[0].text);
            return fn == "to_char" || fn == "upper" || fn == "lower" || fn == "substr" ||
                   fn == "trim" || fn == "ltrim" || fn == "rtrim" || fn == "translate";
        }
        if (e.kind == Expr::Kind::Trim)
            return true;
        return false;
    }

    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
    {
        // A parenthesized || stays a single part and keeps its own NULLIF.
        if (e.kind == Expr::Kind::Binary && e.text == "||" && !e.parenthesized) {
            flattenConcat(*e.args[0], parts);
            flattenConcat(*e.args[1], parts);
        } else {
            parts.push_back(&e);
        }
    }

    // Oracle's || takes null as the empty text, and the empty result is null.
    std::string concatenation(const Expr& e)
    {
        std::vector<const Expr*> parts;
        flattenConcat(*e.args[0], parts);
        flattenConcat(*e.args[1], parts);
        // When every part is text, each non-literal part is COALESCEd to '' so that a null part
        // drops out. The outer NULLIF turns an empty whole back into null: upper(x) || 'b' with a
        // null x gives 'b'.
        const bool allText =
            std::all_of(parts.begin(), parts.end(), [](const Expr* p) { return isText(*p); });
        std::string out;
        if (allText) {
            for (const Expr* p : parts) {
                if (!out.empty())
                    out += " || ";
                out += p->kind == Expr::Kind::String ? expr(*p) : "COALESCE(" + expr(*p) + ", '')";
            }
            return "NULLIF(" + out + ", '')";
        }
        for (const Expr* p : parts) {
            if (!out.empty())
                out += " || ";
            // Numbers and dates turn into text as Oracle writes them, dates
            // in the session's format.
            out += p->kind == Expr::Kind::String ? expr(*p)
                   : isText(*p)                  ? "COALESCE(" + expr(*p) + ", '')"
                                : "COALESCE(lirva_ora.to_text(" + expr(*p) + "), '')";
        }
        return "NULLIF(" + out + ", '')";
    }

    // ---- declared types of the tables read ------------------------------

    struct TypedTable
    {
        Name exposed;
        // Points into the statement's tree, which stays alive for the whole emission.
        const std::vector<Name>* table = nullptr; // null for a sub-query or table function
    };

    static std::vector<TypedTable> typeScope(const QueryBlock& b)
    {
        // Built from the same FROM items, in the same order, as the name scope pushed beside it.
        std::vector<TypedTable> scope;
        for (const FromItem& item : b.from)
            scope.push_back(
                {exposedName(item), item.kind == FromItem::Kind::Table ? &item.table : nullptr});
        return scope;
    }

    const std::optional<TableColumns>& columnsOf(const std::vector<Name>& table) const
    {
        static const std::optional<TableColumns> none;
        // No schema, an empty name, or more than two name parts yields a reference to the static
        // empty optional.
        if (!m_schema || table.empty() || table.size() > 2)
            return none;
        // Key parts are the unquoted names lower-cased or the quoted names verbatim; a one-part
        // name has an empty schema part, so Emp gives ("", emp).
        auto part = [](const Name& n) { return n.quoted ? n.text : lower(n.text); };
        std::pair<std::string, std::string> key{table.size() == 2 ? part(table[0]) : "",
                                                part(table.back())};
        // A session's own list is its temporary table of the same name.
        if (m_sessionTables.count(dottedLower(table)))
            key.first = "pg_temp";
        // Each table is fetched from SchemaTypes at most once per statement. The memo, including
        // tables the schema does not know, is exactly what run reports as consultedTables.
        auto it = m_tableColumns.find(key);
        if (it == m_tableColumns.end())
            it = m_tableColumns.emplace(key, m_schema->tableColumns(key.first, key.second)).first;
        return it->second;
    }

    // A column of a table in scope declared as a date. The innermost scope
    // that has the column decides, as for the name's resolution.
    bool columnIsDate(const Expr& e) const
    {
        // Accepts up to four name parts; a column carrying (+) is never treated as a date.
        if (!m_schema || e.names.empty() || e.names.size() > 4 || e.outerJoin)
            return false;
        const std::string column = lower(e.names.back().text);
        // Searches the innermost scope first. A qualified column looks only at the item whose
        // exposed name matches; an unqualified one tries each table in scope, and the first that
        // declares the column decides.
        for (auto scope = m_typeScopes.rbegin(); scope != m_typeScopes.rend(); ++scope) {
            for (const TypedTable& t : *scope) {
                if (e.names.size() >= 2 && !sameName(t.exposed, e.names[e.names.size() - 2]))
                    continue;
                // A matching sub-query or table function has unknown types: a qualified column
                // there is not a date, while an unqualified one keeps searching.
                if (!t.table) {
                    if (e.names.size() >= 2)
                        return false;
                    continue;
                }
                const std::optional<TableColumns>& columns = columnsOf(*t.table);
                if (!columns)
                    continue;
                // A column that a table does not declare lets the search go on to the next table
                // and the next outer scope.
                auto c = columns->find(column);
                if (c != columns->end())
                    return c->second == ColumnKind::Date;
            }
        }
        return false;
    }

    // Date-typed by construction or by a column's declared type.
    bool isDate(const Expr& e) const
    {
        switch (e.kind) {
        case Expr::Kind::Date:
            return true;
        case Expr::Kind::Column:
            return isPseudoColumn(e, "SYSDATE") || columnIsDate(e);
        case Expr::Kind::Binary: {
            if (e.text != "+" && e.text != "-")
                return false;
            // Along a chain of + and - from its first term: a date plus or
            // minus days is a date, days plus a date too, a date minus a
            // date is days.
            std::vector<const Expr*> links;
            const Expr* first = &e;
            while (first->kind == Expr::Kind::Binary &&
                   (first->text == "+" || first->text == "-")) {
                links.push_back(first);
                first = first->args[0].get();
            }
            // Traced examples: for d - 1 + 2, d is a date, minus 1 keeps it a date, and plus 2
            // keeps it a date. For d1 - d2, the rule date && !right gives days. For 1 + d, false
            // != true gives a date.
            bool date = isDate(*first);
            for (auto it = links.rbegin(); it != links.rend(); ++it) {
                const bool right = isDate(*(*it)->args[1]);
                date = (*it)->text == "+" ? date != right : date && !right;
            }
            return date;
        }
        case Expr::Kind::Call: {
            if (e.names.size() != 1)
                return false;
            const std::string fn = lower(e.names[0].text);
            if (fn == "to_date" || fn == "add_months" || fn == "last_day")
                return true;
            // These functions take their type from the first argument, so nvl(d, sysdate) is a
            // date when d is.
            if ((fn == "trunc" || fn == "round" || fn == "nvl" || fn == "greatest" ||
                 fn == "least" || fn == "coalesce" || fn == "min" || fn == "max") &&
                !e.args.empty())
                return isDate(*e.args[0]);
            return false;
        }
        // A CASE is a date when its first THEN value is: args[1] without an operand, or args[2]
        // after one.
        case Expr::Kind::Case:
            return e.args.size() > (e.hasOperand ? 2u : 1u) &&
                   isDate(*e.args[e.hasOperand ? 2 : 1]);
        default:
            return false;
        }
    }

    void needArgs(const Expr& e, const std::string& fn, std::size_t min, std::size_t max) const
    {
        // Both bounds are inclusive, and too few arguments is checked first.
        if (e.args.size() < min)
            argumentCount(upper(fn), false);
        if (e.args.size() > max)
            argumentCount(upper(fn), true);
    }

    // Accepts digits only, with a value above zero: 0 and 00 fail, as do -1 and 1.0.
    static bool isPositiveIntegerLiteral(const Expr& e)
    {
        if (e.kind != Expr::Kind::Number)
            return false;
        if (e.text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        return std::strtoll(e.text.c_str(), nullptr, 10) > 0;
    }

    std::string window(const Expr& e)
    {
        // Returns an empty string for a plain call. Otherwise it writes OVER with optional
        // PARTITION BY and ORDER BY, where the ORDER BY keeps Oracle's null placement through
        // orderList.
        if (!e.over)
            return {};
        std::string out = " OVER (";
        if (!e.over->partitionBy.empty()) {
            out += "PARTITION BY " + argumentList(e.over->partitionBy);
            if (!e.over->orderBy.empty())
                out += " ";
        }
        if (!e.over->orderBy.empty())
            out += "ORDER BY " + orderList(e.over->orderBy);
        return out + ")";
    }

    std::string call(const Expr& e)
    {
        // Only an unquoted single-part name is checked against the aggregates and built-ins; a
        // quoted or dotted name goes straight to the catalog.
        if (e.names.size() == 1 && !e.names[0].quoted) {
            const std::string fn = lower(e.names[0].text);
            if (aggregateNames.count(fn) || windowOnlyNames.count(fn)) {
                if (windowOnlyNames.count(fn) && !e.over)
                    throw DatabaseError(
                        "ORA-30484: missing OVER clause for this analytic function (" + upper(fn) +
                        ")");
                if (fn == "median")
                    unsupported("MEDIAN");
                if (fn == "stddev" || fn == "variance")
                    unsupported(upper(fn));
                // These five take exactly one argument; a DISTINCT before it is kept.
                if (fn == "min" || fn == "max" || fn == "count" || fn == "sum" || fn == "avg")
                    needArgs(e, fn, 1, 1);
                // Only COUNT may take *.
                if (!e.args.empty() && e.args[0]->kind == Expr::Kind::Star && fn != "count")
                    throw DatabaseError("ORA-00936: missing expression (" + upper(fn) + "(*))");
                // A window's arguments are evaluated after the grouping:
                // only a plain aggregate's are the rows'.
                if (!e.over)
                    ++m_aggregateDepth;
                // The raised depth lets a look-up function inside sum(...) be written as a lateral
                // join, as in sum(f(x)).
                std::string args = argumentList(e.args);
                if (!e.over)
                    --m_aggregateDepth;
                return fn + "(" + std::string(e.distinct ? "DISTINCT " : "") + args + ")" +
                       window(e);
            }
            // A non-aggregate with OVER is ORA-30483, and one with DISTINCT is ORA-30482.
            if (e.over)
                throw DatabaseError("ORA-30483: window functions are not allowed here (" +
                                    upper(fn) + ")");
            if (e.distinct)
                throw DatabaseError("ORA-30482: DISTINCT option not allowed for this function (" +
                                    upper(fn) + ")");
            // Built-ins are tried before the catalog; a name that builtin does not know falls
            // through to the catalog lookup.
            if (std::optional<std::string> out = builtin(e, fn))
                return *out;
        }
        // Catalog functions are checked in turn: a missing one gives ORA-00904, a wrong kind
        // ORA-06576, and an OVER clause ORA-30483.
        const ServerObject* object = catalogObject(e.names);
        if (!object)
            invalidIdentifier(dottedOracle(e.names));
        if (object->kind != ObjectKind::ScalarFunction)
            throw DatabaseError("ORA-06576: not a valid function or procedure name (" +
                                dottedOracle(e.names) + ")");
        if (e.over)
            throw DatabaseError("ORA-30483: window functions are not allowed here (" +
                                dottedOracle(e.names) + ")");
        if (std::optional<std::string> joined = lookupCall(e, *object))
            return *joined;
        // postgresNameOf lowers the name and turns the dots after the schema into __.
        return postgresNameOf(object->oracleName) + "(" + argumentList(e.args) + ")";
    }

    struct Laterals
    {
        bool allowed = false;
        // lookupCall reads this list; block appends each entry to the FROM as lirva_linha_N.
        std::vector<std::string> calls; // each once, in the order first met
    };

    // A look-up function's call inside an aggregate's argument, as the value
    // of its one-row table form joined laterally to the block's rows.
    std::optional<std::string> lookupCall(const Expr& e, const ServerObject& object)
    {
        // Applies only inside a plain aggregate's arguments, in a block that writes a FROM, and
        // only for functions listed in m_lookupFunctions by lower-cased Oracle name.
        if (!m_laterals || !m_laterals->allowed || m_aggregateDepth == 0 ||
            !m_lookupFunctions.count(lower(object.oracleName)))
            return std::nullopt;
        // An argument containing a sub-query, a window or an aggregate keeps the ordinary call
        // form.
        bool plain = true;
        for (const ExprPtr& a : e.args)
            visitLevel(*a, [&](const Expr& x) {
                if (x.kind == Expr::Kind::Subquery || x.kind == Expr::Kind::Exists ||
                    x.kind == Expr::Kind::InQuery || x.over ||
                    (x.kind == Expr::Kind::Call && x.names.size() == 1 &&
                     aggregateNames.count(lower(x.names[0].text))))
                    plain = false;
            });
        if (!plain)
            return std::nullopt;
        // The same function with the same written arguments shares one lateral, so sum(f(x)) +
        // max(f(x)) joins f__linha(x) only once.
        const std::string call =
            postgresNameOf(object.oracleName) + "__linha(" + argumentList(e.args) + ")";
        auto& calls = m_laterals->calls;
        auto at = std::find(calls.begin(), calls.end(), call);
        if (at == calls.end())
            at = calls.insert(calls.end(), call);
        // For example, the second distinct call in a block reads lirva_linha_2.valor.
        return "lirva_linha_" + std::to_string(at - calls.begin() + 1) + ".valor";
    }

    std::optional<std::string> builtin(const Expr& e, const std::string& fn)
    {
        const auto& a = e.args;
        auto arg = [&](std::size_t i) { return expr(*a[i]); };
        if (fn == "nvl") {
            needArgs(e, fn, 2, 2);
            // Oracle's nvl is COALESCE of its two arguments.
            return "COALESCE(" + arg(0) + ", " + arg(1) + ")";
        }
        if (fn == "nvl2") {
            needArgs(e, fn, 3, 3);
            return "(CASE WHEN " + arg(0) + " IS NOT NULL THEN " + arg(1) + " ELSE " + arg(2) +
                   " END)";
        }
        if (fn == "coalesce") {
            // Between 2 and 255 arguments are accepted.
            needArgs(e, fn, 2, 255);
            return "COALESCE(" + argumentList(a) + ")";
        }
        if (fn == "nullif") {
            needArgs(e, fn, 2, 2);
            return "NULLIF(" + arg(0) + ", " + arg(1) + ")";
        }
        if (fn == "decode")
            return decode(e);
        if (fn == "to_number") {
            needArgs(e, fn, 1, 2);
            // A typed null: PostgreSQL takes a bare NULL of a sub-query for text.
            if (a.size() == 1 && a[0]->kind == Expr::Kind::Null)
                return "CAST(NULL AS DOUBLE PRECISION)";
            // A numeric literal needs no conversion, so to_number(5) is written 5.
            if (a.size() == 1 && a[0]->kind == Expr::Kind::Number)
                return arg(0);
            return "lirva_ora.to_number(" + argumentList(a) + ")";
        }
        if (fn == "to_char") {
            needArgs(e, fn, 1, 3);
            if (a.size() == 3)
                unsupported("TO_CHAR with NLS parameters");
            // A date argument is cast to timestamp, so lirva_ora.to_char always gets a timestamp
            // for dates; the optional format follows it.
            if (isDate(*a[0]))
                return "lirva_ora.to_char(CAST(" + arg(0) + " AS timestamp)" +
                       (a.size() > 1 ? ", " + arg(1) : std::string()) + ")";
            return "lirva_ora.to_char(" + argumentList(a) + ")";
        }
        if (fn == "to_date") {
            needArgs(e, fn, 1, 3);
            if (a.size() == 3)
                unsupported("TO_DATE with NLS parameters");
            return "lirva_ora.to_date(" + argumentList(a) + ")";
        }
        if (fn == "round" || fn == "trunc") {
            needArgs(e, fn, 1, 2);
            // round and trunc go to lirva_ora for numbers and dates alike.
            return "lirva_ora." + fn + "(" + argumentList(a) + ")";
        }
        if (fn == "substr") {
            needArgs(e, fn, 2, 3);
            // SQLite's substr has Oracle's meaning from a position of 1 on;
            // Oracle's null for an empty result is kept by NULLIF.
            if (isPositiveIntegerLiteral(*a[1]) &&
                (a.size() == 2 || isPositiveIntegerLiteral(*a[2])))
                return "NULLIF(substr(" + argumentList(a) + "), '')";
            // Any other position or length, such as a negative start or a column, goes to
            // lirva_ora.substr.
            return "lirva_ora.substr(" + argumentList(a) + ")";
        }
        if (fn == "upper" || fn == "lower" || fn == "initcap" || fn == "length" || fn == "abs" ||
            fn == "sign" || fn == "floor" || fn == "ceil" || fn == "sqrt" || fn == "exp" ||
            fn == "ln" || fn == "ascii") {
            needArgs(e, fn, 1, 1);

            // Each of these maps to the PostgreSQL function of the same name with exactly one
            // argument.
            return fn + "(" + arg(0) + ")";
        }
        if (fn == "chr") {
            needArgs(e, fn, 1, 1);
            return "chr(" + arg(0) + ")";
        }
        if (fn == "power" || fn == "mod") {
            needArgs(e, fn, 2, 2);
            // mod goes to lirva_ora.mod, while power keeps PostgreSQL's own function.
            if (fn == "mod")
                return "lirva_ora.mod(" + argumentList(a) + ")";
            return fn + "(" + argumentList(a) + ")";
        }
        if (fn == "trim" || fn == "ltrim" || fn == "rtrim") {
            // trim takes one argument here, while ltrim and rtrim accept an optional set of
            // characters.
            needArgs(e, fn, 1, fn == "trim" ? 1 : 2);
            return "NULLIF(" + fn + "(" + argumentList(a) + "), '')";
        }
        if (fn == "translate") {
            needArgs(e, fn, 3, 3);
            // Oracle converts a number or a date to text first.
            return "NULLIF(translate(CAST(" + arg(0) + " AS text), " + arg(1) + ", " + arg(2) +
                   "), '')";
        }
        if (fn == "replace") {
            needArgs(e, fn, 2, 3);
            // A null or missing replacement removes the searched text: replace('abc', 'b') and
            // replace('abc', 'b', null) both give 'ac'.
            return "NULLIF(replace(" + arg(0) + ", " + arg(1) + ", " +
                   (a.size() == 3 ? "COALESCE(" + arg(2) + ", '')" : std::string("''")) + "), '')";
        }
        if (fn == "instr") {
            needArgs(e, fn, 2, 2);
            // Only the two-argument form is accepted, mapped to strpos with the same argument
            // order.
            return "strpos(" + argumentList(a) + ")";
        }
        if (fn == "lpad" || fn == "rpad") {
            needArgs(e, fn, 2, 3);
            return "NULLIF(" + fn + "(" + argumentList(a) + "), '')";
        }
        if (fn == "greatest" || fn == "least") {
            needArgs(e, fn, 1, 255);
            // A single argument is returned unchanged.
            if (a.size() == 1)
                return arg(0);
            // Oracle's answer is null when any argument is; PostgreSQL's skips nulls.
            std::string anyNull;
            // Each argument is written twice, once in the null test and once in the call.
            for (const ExprPtr& x : a)
                anyNull += (anyNull.empty() ? "" : " OR ") + expr(*x) + " IS NULL";
            return "(CASE WHEN " + anyNull + " THEN NULL ELSE " +
                   std::string(fn == "greatest" ? "GREATEST(" : "LEAST(") + argumentList(a) +
                   ") END)";
        }
        if (fn == "add_months" || fn == "months_between") {
            needArgs(e, fn, 2, 2);
            return "lirva_ora." + fn + "(" + argumentList(a) + ")";
        }
        if (fn == "last_day") {
            needArgs(e, fn, 1, 1);
            return "lirva_ora.last_day(" + arg(0) + ")";
        }
        // nullopt sends the call on to the catalog.
        return std::nullopt;
    }

    // decode(e, s1, r1, ..., [default]): null matches null.
    std::string decode(const Expr& e)
    {
        const auto& a = e.args;
        if (a.size() < 3)
            argumentCount("DECODE", false);
        const std::string subject = expr(*a[0]);
        // An even argument count means a trailing default: decode(x, 1, 'a', 'b') has four
        // arguments, and the pairs end before the last.
        const bool hasDefault = a.size() % 2 == 0;
        const std::size_t pairsEnd = hasDefault ? a.size() - 1 : a.size();
        // With constant, non-null search values the simple CASE evaluates the
        // subject once and has the same meaning.
        bool constantSearches = true;
        // Only number and string search values allow the simple CASE form.
        for (std::size_t i = 1; i < pairsEnd; i += 2)
            constantSearches = constantSearches && (a[i]->kind == Expr::Kind::Number ||
                                                    a[i]->kind == Expr::Kind::String);
        std::string out = "(CASE";
        if (constantSearches)
            out += " " + subject;
        // Otherwise each search value is tested on its own: NULL with IS NULL, and any other with
        // IS NOT DISTINCT FROM, so a null subject matches a null search. The subject's text is
        // repeated in every WHEN.
        for (std::size_t i = 1; i < pairsEnd; i += 2) {
            if (constantSearches)
                out += " WHEN " + expr(*a[i]);
            else if (a[i]->kind == Expr::Kind::Null)
                out += " WHEN " + subject + " IS NULL";
            else
                out += " WHEN " + subject + " IS NOT DISTINCT FROM " + expr(*a[i]);
            out += " THEN " + expr(*a[i + 1]);
        }
        if (hasDefault)
            out += " ELSE " + expr(*a.back());
        return out + " END)";
    }

    // A scalar sub-query must give at most one row (ORA-01427). A plain
    // one-column select is wrapped in the checking aggregate ora_single_row;
    // one that aggregates gives one row anyway.
    std::string scalarSubquery(const Query& q)
    {
        // A set operation, an ORDER BY, DISTINCT, grouping, or anything other than one non-star
        // item is written as a plain query.
        if (q.terms.size() != 1 || !q.terms[0].block || !q.orderBy.empty())
            return query(q);
        const QueryBlock& b = *q.terms[0].block;
        if (b.distinct || !b.groupBy.empty() || b.having || b.items.size() != 1 || b.items[0].star)
            return query(q);
        const Expr& item = *b.items[0].expr;
        // Over dual an unqualified name can only be the outer query's column.
        const bool overDual = b.from.size() == 1 && isDual(b.from[0]);
        bool aggregates = false;
        bool ownColumn = false;
        // Visits the item for aggregates and windows, and for columns that belong to this block.
        visitLevel(item, [&](const Expr& x) {
            if (x.kind == Expr::Kind::Call && x.names.size() == 1 &&
                (aggregateNames.count(lower(x.names[0].text)) || x.over))
                aggregates = true;
            if (x.kind == Expr::Kind::Column && !isPseudoColumn(x, "SYSDATE") &&
                !isPseudoColumn(x, "USER")) {
                // An unqualified column counts as the block's own unless the block is over dual; a
                // qualified one counts when its qualifier names one of the block's FROM items.
                if (x.names.size() == 1)
                    ownColumn = ownColumn || !overDual;
                else
                    for (const FromItem& f : b.from)
                        if (sameName(exposedName(f), x.names[x.names.size() - 2]))
                            ownColumn = true;
            }
        });
        // An aggregating item, or one that names only outer columns, is written as a plain query.
        if (aggregates || !ownColumn)
            return query(q);
        m_checkSingleRow = true;
        return block(b);
    }

    // ---- changes -------------------------------------------------------

    void checkNoOuterMarks(const Expr* e) const
    {
        // A (+) in VALUES, SET or a DML WHERE has no join to belong to, so it is refused with
        // ORA-01416; a null pointer is accepted.
        if (e)
            visitLevel(*e, [](const Expr& x) {
                if (x.kind == Expr::Kind::Column && x.outerJoin)
                    throw DatabaseError(
                        "ORA-01416: two tables cannot be outer-joined to each other");
            });
    }

    std::string change(const Statement& st)
    {
        if (st.insert) {
            const Insert& ins = *st.insert;
            // Session tables are written in pg_temp, and the column list goes through ident.
            std::string out = "INSERT INTO " + tableName(ins.table);
            if (!ins.columns.empty()) {
                out += " (";
                for (std::size_t i = 0; i < ins.columns.size(); ++i) {
                    if (i > 0)
                        out += ", ";
                    out += ident(ins.columns[i]);
                }
                out += ")";
            }
            // INSERT ... SELECT writes the query as is, and its blocks handle any (+) themselves.
            if (ins.query)
                return out + " " + query(*ins.query);
            for (const ExprPtr& v : ins.values)
                checkNoOuterMarks(v.get());
            return out + " VALUES (" + argumentList(ins.values) + ")";
        }
        if (st.update) {
            const Update& up = *st.update;
            // UPDATE pushes a one-item scope of the alias or the table's last name, so qualified
            // columns resolve and date types are known.
            m_scopes.push_back({up.alias.text.empty() ? up.table.back() : up.alias});
            m_typeScopes.push_back(
                {{up.alias.text.empty() ? up.table.back() : up.alias, &up.table}});
            std::string out = "UPDATE " + tableName(up.table);
            if (!up.alias.text.empty())
                out += " AS " + ident(up.alias);
            out += " SET ";
            for (std::size_t i = 0; i < up.assignments.size(); ++i) {
                if (i > 0)
                    out += ", ";
                checkNoOuterMarks(up.assignments[i].second.get());
                // The assigned column is written bare through ident, and the value through expr.
                out += ident(up.assignments[i].first) + " = " + expr(*up.assignments[i].second);
            }
            checkNoOuterMarks(up.where.get());
            if (up.where)
                out += " WHERE " + expr(*up.where);
            m_scopes.pop_back();
            m_typeScopes.pop_back();
            return out;
        }
        // A statement with neither an insert nor an update is taken to be a delete.
        const Delete& del = *st.del;
        // DELETE pushes the same one-item scopes as UPDATE.
        m_scopes.push_back({del.alias.text.empty() ? del.table.back() : del.alias});
        m_typeScopes.push_back(
            {{del.alias.text.empty() ? del.table.back() : del.alias, &del.table}});
        std::string out = "DELETE FROM " + tableName(del.table);
        if (!del.alias.text.empty())
            out += " AS " + ident(del.alias);
        checkNoOuterMarks(del.where.get());
        if (del.where)
            out += " WHERE " + expr(*del.where);
        m_scopes.pop_back();
        m_typeScopes.pop_back();
        return out;
    }

    std::string procedureCall(const ProcedureCall& c)
    {
        // A block's procedure call becomes SELECT name(args); any catalog kind but TableFunction
        // is accepted.
        const ServerObject* object = catalogObject(c.names);
        if (!object)
            throw DatabaseError("PLS-00201: identifier '" + dottedOracle(c.names) +
                                "' must be declared");
        if (object->kind == ObjectKind::TableFunction)
            throw DatabaseError("PLS-00221: '" + dottedOracle(c.names) +
                                "' is not a procedure or is undefined");
        return "SELECT " + postgresNameOf(object->oracleName) + "(" + argumentList(c.args) + ")";
    }

    // The full statement text, sliced by itemName.
    std::string_view m_sql;
    const CatalogIndex& m_catalog;
    const std::set<std::string>& m_sessionTables;
    // The exposed names of each enclosing block, innermost last.
    std::vector<std::vector<Name>> m_scopes;
    SchemaTypes* m_schema = nullptr;
    const std::set<std::string>& m_lookupFunctions;
    Laterals* m_laterals = nullptr; // the block being written
    int m_aggregateDepth = 0;       // inside an aggregate's arguments in it
    // Runs parallel to m_scopes and is pushed and popped with it, except in knownColumns, which
    // pushes alone.
    std::vector<std::vector<TypedTable>> m_typeScopes;
    // mutable so that the const columnsOf can fill it.
    mutable std::map<std::pair<std::string, std::string>, std::optional<TableColumns>>
        m_tableColumns;
    // Upper-cased parameter names in first-written order.
    std::vector<std::string> m_parameters;
    bool m_checkSingleRow = false; // the next block is a scalar sub-query to check
    // Counter for the lirva_qN sub-query names across the whole statement; it is never reset.
    int m_unnamed = 0;
    int m_dualNamed = 0; // duals of the FROM list being written
};

} // namespace

Translation emitPostgres(const ast::Statement& statement, std::string_view oracleSql,
                         const std::unordered_map<std::string, ServerObject>& catalog,
                         const std::set<std::string>& sessionTables, SchemaTypes* schema,
                         const std::set<std::string>& lookupFunctions)
{
    // A new Emitter for each call keeps parameters, counters and the column memo from leaking
    // between statements.
    Emitter emitter(oracleSql, catalog, sessionTables, schema, lookupFunctions);
    return emitter.run(statement);
}

std::string postgresNameOf(const std::string& oracleName)
{
    // For example, Pkg.Sub.Fn gives pkg.sub__fn, and an undotted name is only lowered.
    const std::string name = lower(oracleName);
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        return name;
    std::string rest = name.substr(dot + 1);
    for (std::size_t at = rest.find('.'); at != std::string::npos; at = rest.find('.', at))
        rest.replace(at, 1, "__");
    return name.substr(0, dot) + "." + rest;
}

PostgresTranslator::PostgresTranslator(std::vector<ServerObject> catalog,
                                       std::set<std::string> sessionTables,
                                       std::set<std::string> lookupFunctions)
    : m_sessionTables(std::move(sessionTables)), m_lookupFunctions(std::move(lookupFunctions))
{
    for (ServerObject& object : catalog) {
        // Keys are the lower-cased oracleName; emplace keeps the first object when two share a
        // key.
        const std::string key = lower(object.oracleName);
        m_catalog.emplace(key, std::move(object));
    }
}

Translation PostgresTranslator::translateUncached(const std::string& oracleSql,
                                                  SchemaTypes* schema) const
{
    // Parses and emits each time, without consulting the cache.
    return emitPostgres(parseOracle(oracleSql), oracleSql, m_catalog, m_sessionTables, schema,
                        m_lookupFunctions);
}

std::shared_ptr<const Translation> PostgresTranslator::translate(const std::string& oracleSql,
                                                                 SchemaTypes* schema)
{
    std::shared_ptr<const Translation> cached;
    {
        // The cache is read under the mutex, but validation and translation run outside it, so two
        // callers may translate the same text at once, and the later insert wins.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_cache.find(oracleSql);
        if (it != m_cache.end())
            cached = it->second;
    }
    // The tables may differ between databases, or have changed since.
    if (cached) {
        bool same = true;
        // Every consulted table's columns are fetched again and compared. With no schema, any
        // consulted table forces a new translation; a cached entry that consulted no tables is
        // returned as is.
        for (const ConsultedTable& t : cached->consultedTables)
            if (!schema || schema->tableColumns(t.schema, t.table) != t.columns) {
                same = false;
                break;
            }
        if (same)
            return cached;
    }
    // A translation error propagates as DatabaseError, and nothing is cached.
    auto translation = std::make_shared<const Translation>(translateUncached(oracleSql, schema));
    // A role statement carries its password: it is never kept.
    if (translation->kind == Translation::Kind::SetRole)
        return translation;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The lookups rebuild their statements on every search: bounded.
    if (m_cache.size() >= 2048)
        m_cache.clear();
    // insert_or_assign replaces a stale entry for the same text.
    m_cache.insert_or_assign(oracleSql, translation);
    return translation;
}

} // namespace lirva::db::sqlite
