/*
 * Holds the dialect-independent walk that turns a parsed Oracle statement into a Translation, plus
 * small name helpers that dialect emitters share. run registers parameters in written order,
 * dispatches by statement kind to query, change or procedureCall, then records parameter use and
 * the tables whose declared columns were consulted. Each query block pushes its FROM names onto
 * m_scopes and m_typeScopes while it is written, so qualifiers and column types resolve innermost
 * first. fromClause rewrites (+) conditions into LEFT JOINs. Virtual hooks supply each dialect's
 * spelling, and errors are thrown as DatabaseError carrying Oracle's error codes.
 */
#include "platform/db/oracle/EmitterCore.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleFormats.h"

#include <algorithm>
#include <cstdlib>

namespace lirva::db::oracle {

using namespace ast;

namespace emitter {

// How Oracle spells a name it reports: upper case unless quoted.
std::string oracleSpelling(const Name& n)
{
    return n.quoted ? n.text : text::upperAscii(n.text);
}

std::string dottedLower(const std::vector<Name>& names)
{
    // The catalog lookup key: unquoted parts lower-cased, quoted parts as written, so it matches
    // the lower-cased keys the catalog is built with only when quoted parts are lower case.
    return dotted(names,
                  [](const Name& n) { return n.quoted ? n.text : text::lowerAscii(n.text); });
}

std::string dottedOracle(const std::vector<Name>& names)
{
    return dotted(names, oracleSpelling);
}

bool sameName(const Name& a, const Name& b)
{
    // A quoted part compares exactly, an unquoted one as upper case: x matches "X" but not "x".
    if (a.quoted || b.quoted)
        return (a.quoted ? a.text : text::upperAscii(a.text)) ==
               (b.quoted ? b.text : text::upperAscii(b.text));
    return text::upperAscii(a.text) == text::upperAscii(b.text);
}

[[noreturn]] void unsupported(const std::string& construct)
{
    // Messages carry Oracle's error codes, so callers see the same errors Oracle would raise.
    throw DatabaseError("ORA-03001: unimplemented feature: " + construct);
}

[[noreturn]] void invalidIdentifier(const std::string& name)
{
    throw DatabaseError("ORA-00904: \"" + name + "\": invalid identifier");
}

[[noreturn]] void argumentCount(const std::string& function, bool tooMany)
{
    throw DatabaseError(std::string(tooMany ? "ORA-00939: too many arguments for function"
                                            : "ORA-00938: not enough arguments for function") +
                        " (" + function + ")");
}

// Function-local: the emitter's library is linked into more than one
// binary of a process, where a global's constructor and destructor would
// run once per copy on one object.
const std::set<std::string>& aggregateNames()
{
    static const std::set<std::string> names = {"count", "sum",    "avg",      "min",
                                                "max",   "stddev", "variance", "median"};
    return names;
}

const std::set<std::string>& windowOnlyNames()
{
    static const std::set<std::string> names = {
        "row_number",  "rank",       "dense_rank",   "lag",       "lead",
        "first_value", "last_value", "percent_rank", "cume_dist", "ntile"};
    return names;
}

bool isDual(const FromItem& item)
{
    // Only DUAL alone or qualified by LIRVA counts: dual and lirva.Dual match, a quoted "dual" and
    // other.dual do not.
    if (item.kind != FromItem::Kind::Table || item.table.empty())
        return false;
    const Name& last = item.table.back();
    if (last.quoted ? last.text != "DUAL" : text::upperAscii(last.text) != "DUAL")
        return false;
    return item.table.size() == 1 ||
           (item.table.size() == 2 && text::upperAscii(item.table[0].text) == "LIRVA");
}

bool isSimpleName(std::string_view text)
{
    // Empty text and a leading digit fail up front; the loop clears the flag at any character
    // outside ASCII letters, digits and _. order_1 is simple, 1st and a-b are not.
    bool simple = !text.empty() && !(text[0] >= '0' && text[0] <= '9');
    for (char c : text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        simple = simple && ok;
    }
    return simple;
}

// The name under which a FROM item's columns are qualified.
Name exposedName(const FromItem& item)
{
    if (!item.alias.text.empty())
        return item.alias;
    if (item.kind == FromItem::Kind::Table && !item.table.empty())
        return item.table.back();
    // An unaliased sub-query or table function exposes an empty name, which no written qualifier
    // matches.
    return Name{};
}

} // namespace emitter

using namespace emitter;

EmitterCore::EmitterCore(std::string_view sql, const CatalogIndex& catalog, SchemaTypes* schema)
    : m_sql(sql), m_catalog(catalog), m_schema(schema)
{
}

std::string EmitterCore::function(const std::string& name) const
{
    const std::map<std::string, std::string>& names = functionNames();
    const auto it = names.find(name);
    // A name the dialect does not list passes through unchanged.
    return it == names.end() ? name : it->second;
}

std::string EmitterCore::dottedIdent(const std::vector<Name>& names) const
{
    return dotted(names, [this](const Name& n) { return ident(n); });
}

Translation EmitterCore::run(const Statement& st)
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
        // Empty when a star covers a table; the column names are then left for the server to
        // report.
        if (std::optional<KnownColumns> known = knownColumns(*st.query)) {
            t.columnNames = std::move(known->names);
            t.columnTypes = std::move(known->types);
            // Each known column gets the index of its bare parameter among the registered
            // parameters, or -1. With parameters registered as A then B, SELECT :B, x gives 1, -1.
            for (const std::string& p : known->parameters) {
                // A dialect that does not tell parameter use leaves columnParameters empty.
                if (!tellsParameterUse())
                    break;
                const auto at = std::find(m_parameters.begin(), m_parameters.end(), p);
                t.columnParameters.push_back(
                    p.empty() || at == m_parameters.end() ? -1 : int(at - m_parameters.begin()));
            }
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
        // unsupported never returns, so this case does not fall into Block.
        unsupported("statement");
    case Statement::Kind::Block:
        t.kind = Translation::Kind::Block;
        // Inner procedure calls and DML are emitted in order; a commit or rollback throws, and any
        // other inner kind emits nothing.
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
    t.parameterNames = m_parameters;
    for (const std::string& p : m_parameters) {
        if (!tellsParameterUse())
            break;
        // True only for a parameter seen solely as an arithmetic operand: :N in both x + :N and y
        // = :N gives false.
        t.numericParameters.push_back(m_arithmeticParameters.count(p) > 0 &&
                                      m_otherParameters.count(p) == 0);
    }
    // Every (schema, table) whose declared columns were looked up while emitting; translate
    // compares these to decide whether a cached translation still holds.
    for (auto& [key, columns] : m_tableColumns)
        t.consultedTables.push_back({key.first, key.second, columns});
    return t;
}

// ---- scopes --------------------------------------------------------
bool EmitterCore::inScope(const Name& qualifier) const
{
    // All enclosing scopes are searched, so a qualifier naming an outer block's table, as in a
    // correlated sub-query, counts as in scope.
    for (const auto& scope : m_scopes)
        for (const Name& n : scope)
            if (sameName(n, qualifier))
                return true;
    return false;
}

const ServerObject* EmitterCore::catalogObject(const std::vector<Name>& names) const
{
    auto it = m_catalog.find(dottedLower(names));
    return it == m_catalog.end() ? nullptr : &it->second;
}

const ServerObject& EmitterCore::catalogObjectOf(const std::vector<Name>& names, ObjectKind kind,
                                                 const char* otherKind) const
{
    const ServerObject* object = catalogObject(names);
    // An unknown name is ORA-00904; a known name of another kind raises the caller's message with
    // the name appended.
    if (!object)
        invalidIdentifier(dottedOracle(names));
    if (object->kind != kind)
        throw DatabaseError(std::string(otherKind) + " (" + dottedOracle(names) + ")");
    return *object;
}

std::string EmitterCore::tableName(const std::vector<Name>& names) const
{
    // A session table is reached as the dialect's schema plus its last name part, dropping any
    // written qualifier.
    const std::string schema = sessionSchema(names);
    if (!schema.empty())
        return schema + "." + ident(names.back());
    return dottedIdent(names);
}

// A dotted name without parentheses that is a package function rather
// than a column: its first part names nothing in the FROM lists in scope.
const ServerObject* EmitterCore::functionWithoutParentheses(const Expr& e) const
{
    // One part, a (+) mark, or a first part naming a FROM item in scope all make it a column.
    if (e.names.size() < 2 || e.outerJoin || inScope(e.names.front()))
        return nullptr;
    return catalogObject(e.names);
}

bool EmitterCore::isPseudoColumn(const Expr& e, const char* word)
{
    // Only a bare, unquoted, single-part name matches, in any case: sysdate and SYSDATE do,
    // "SYSDATE" and t.sysdate do not. `word` must be upper case.
    return e.kind == Expr::Kind::Column && e.names.size() == 1 && !e.names[0].quoted &&
           text::upperAscii(e.names[0].text) == word;
}

// ---- queries -------------------------------------------------------
std::string EmitterCore::query(const Query& q)
{
    std::string out;
    for (std::size_t i = 0; i < q.terms.size(); ++i) {
        if (i > 0) {
            const std::string& op = q.operators[i - 1];
            // MINUS is spelled EXCEPT; UNION, INTERSECT and the rest are written as parsed.
            out += op == "MINUS" ? " EXCEPT " : " " + op + " ";
        }
        const QueryTerm& term = q.terms[i];
        if (term.block) {
            out += block(*term.block);
        } else if (q.terms.size() == 1 && q.orderBy.empty()) {
            return query(*term.nested);
        } else {
            out += compoundMember(query(*term.nested));
        }
    }
    if (!q.orderBy.empty())
        out += " ORDER BY " + orderList(q.orderBy);
    return out;
}

// Oracle sorts nulls as the greatest values: last ascending, first descending.
std::string EmitterCore::orderList(const std::vector<OrderItem>& items)
{
    std::string out;
    for (const OrderItem& o : items) {
        if (!out.empty())
            out += ", ";
        out += expr(*o.expr);
        out += o.descending ? " DESC" : " ASC";
        // Without an explicit NULLS, ORDER BY x becomes x ASC NULLS LAST and ORDER BY x DESC
        // becomes x DESC NULLS FIRST; an explicit NULLS clause wins.
        const bool nullsFirst = o.nulls == OrderItem::Nulls::Default
                                    ? o.descending
                                    : o.nulls == OrderItem::Nulls::First;
        out += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
    return out;
}

std::string EmitterCore::block(const QueryBlock& b)
{
    std::vector<Name> names;
    for (const FromItem& item : b.from)
        names.push_back(exposedName(item));
    // Pushed before the select items are written, so their columns resolve against this block, and
    // popped at the end, so blocks nested inside see it as an outer scope.
    m_scopes.push_back(names);
    m_typeScopes.push_back(typeScope(b));

    const bool checkSingleRow = m_checkSingleRow;
    // The flag applies to this block alone; clearing it before the items keeps sub-queries inside
    // them from inheriting it.
    m_checkSingleRow = false;
    std::string out = b.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (std::size_t i = 0; i < b.items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += selectItem(b.items[i], checkSingleRow);
    }

    std::vector<const Expr*> remaining;
    // The dual count restarts at zero for this FROM list and the enclosing list's count is
    // restored afterwards.
    const int dualsOutside = m_dualNamed;
    m_dualNamed = 0;
    // The FROM clause is built first because it decides which WHERE conditions stay in WHERE and
    // which become ON clauses.
    std::string from = fromClause(b, remaining);
    m_dualNamed = dualsOutside;
    std::string rest;
    if (!remaining.empty()) {
        std::vector<std::string> conditions;
        std::vector<std::string> operators;
        for (const Expr* condition : remaining) {
            // The first operator is empty, as joinChain expects.
            operators.push_back(conditions.empty() ? std::string() : std::string("AND"));
            conditions.push_back(expr(*condition));
        }
        rest += " WHERE " + joinChain(std::move(conditions), std::move(operators));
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
    // A lone unaliased dual yields an empty FROM, so SELECT 1 FROM dual is written as SELECT 1
    // unless the dialect's fromTail adds something.
    from += fromTail();
    if (!from.empty())
        out += " FROM " + from;
    out += rest;
    m_scopes.pop_back();
    m_typeScopes.pop_back();
    return out;
}

std::string EmitterCore::selectItem(const SelectItem& item, bool checkSingleRow)
{
    if (item.star) {
        if (item.starQualifier.empty())
            return "*";
        return dottedIdent(item.starQualifier) + ".*";
    }
    return namedItem(item, expr(*item.expr), checkSingleRow);
}

// The name Oracle reports for a select item.
std::string EmitterCore::itemName(const SelectItem& item) const
{
    if (!item.alias.text.empty())
        return oracleSpelling(item.alias);
    const Expr& e = *item.expr;
    // A plain column is named by its last part: t.name reports NAME.
    if (e.kind == Expr::Kind::Column && !e.parenthesized && !e.outerJoin)
        return oracleSpelling(e.names.back());
    // An expression is named by its text, upper case (quoted names
    // excepted), without blanks outside quotes.
    std::string out;
    // Taken from the source text by the expression's offsets. nvl(a, 'x y') reports NVL(A,'X Y'):
    // single-quoted text is upper-cased with its blanks kept, double-quoted text is kept as
    // written.
    const std::string_view text = m_sql.substr(e.begin, e.end - e.begin);
    char quote = 0;
    for (char c : text) {
        if (quote) {
            out += quote == '"' ? c : text::upperAscii(c);
            // A doubled quote closes and reopens the run, leaving the output unchanged.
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
        out += text::upperAscii(c);
    }
    return out;
}

// The names of a query's columns, when the text alone tells them: a star
// over a sub-query (as the lookups wrap their statements) takes the
// sub-query's names; a star over a table is left to the server. The
// types go along, so that sysdate or to_date(...) reads back as a date
// where no declared type says so.
std::optional<EmitterCore::KnownColumns> EmitterCore::knownColumns(const Query& q)
{
    const Query* at = &q;
    // Only the first member of a compound is followed down to a block; its items name the columns.
    while (!at->terms.front().block)
        at = at->terms.front().nested.get();
    const QueryBlock& b = *at->terms.front().block;
    KnownColumns known;
    m_typeScopes.push_back(typeScope(b));
    // Pops the pushed type scope on every exit, including the early nullopt returns and thrown
    // errors.
    struct PopScope
    {
        std::vector<std::vector<TypedTable>>& scopes;
        ~PopScope() { scopes.pop_back(); }
    } pop{m_typeScopes};
    for (const SelectItem& item : b.items) {
        if (!item.star) {
            known.names.push_back(itemName(item));
            known.types.push_back(itemType(*item.expr));
            known.parameters.push_back(
                item.expr->kind == Expr::Kind::Parameter ? text::upperAscii(item.expr->text) : "");
            continue;
        }
        for (const FromItem& from : b.from) {
            // t.* takes only the FROM item exposed as t; an unqualified star takes every item.
            if (!item.starQualifier.empty() &&
                !sameName(exposedName(from), item.starQualifier.back()))
                continue;
            // One star reaching a table gives up the whole list, not just that column.
            if (from.kind != FromItem::Kind::Subquery)
                return std::nullopt;
            std::optional<KnownColumns> inner = knownColumns(*from.query);
            if (!inner)
                return std::nullopt;
            known.names.insert(known.names.end(), inner->names.begin(), inner->names.end());
            known.types.insert(known.types.end(), inner->types.begin(), inner->types.end());
            known.parameters.insert(known.parameters.end(), inner->parameters.begin(),
                                    inner->parameters.end());
        }
    }
    return known;
}

std::string EmitterCore::fromItemText(const QueryBlock& b, const FromItem& item)
{
    std::string out;
    switch (item.kind) {
    case FromItem::Kind::Table:
        if (isDual(item)) {
            // Dual becomes a one-row sub-query with a DUMMY column holding 'X'.
            out = "(SELECT 'X' AS DUMMY)";
        } else {
            out = tableName(item.table);
            // The dialect may replace the table with a text of its own.
            if (std::optional<std::string> other = tableInBlock(b, item, out))
                out = std::move(*other);
        }
        break;
    case FromItem::Kind::Subquery:
        out = "(" + query(*item.query) + ")";
        break;
    case FromItem::Kind::TableFunction: {
        const Expr& call = *item.call;
        // The function must be in the catalog as a table function: an unknown name is ORA-00904,
        // any other kind ORA-22905.
        const ServerObject& object =
            catalogObjectOf(call.names, ObjectKind::TableFunction,
                            "ORA-22905: cannot access rows from a non-nested table item");
        out = serverName(object.oracleName) + "(" + argumentList(call.args) + ")";
        break;
    }
    }
    if (!item.alias.text.empty())
        out += " " + ident(item.alias);
    else
        out += unnamedAlias(item);
    return out;
}

// Builds the FROM clause. Conditions carrying (+) become the ON clauses of
// LEFT JOINs; everything else stays in `remaining`, the WHERE clause, as
// Oracle applies it after the joins.
std::string EmitterCore::fromClause(const QueryBlock& b, std::vector<const Expr*>& remaining)
{
    std::vector<const Expr*> conjuncts;
    if (b.where)
        collectConjuncts(b.where.get(), conjuncts);

    // A lone unaliased dual gets no FROM; every condition stays in WHERE, and a (+) there raises
    // ORA-01416.
    if (b.from.size() == 1 && isDual(b.from[0]) && b.from[0].alias.text.empty()) {
        remaining = conjuncts;
        for (const Expr* c : conjuncts)
            checkNoOuterMark(*c);
        return {};
    }

    const std::size_t n = b.from.size();
    std::vector<std::vector<const Expr*>> onClauses(n);
    std::vector<std::set<std::size_t>> dependsOn(n);
    std::vector<bool> outer(n, false);
    bool anyMark = false;

    for (const Expr* c : conjuncts) {
        std::set<std::size_t> marked;
        std::set<std::size_t> others;
        bool hasSubquery = false;
        // Sorts the columns of the condition into the FROM items they belong to, (+)-marked apart
        // from the rest, and notes any sub-query.
        visitLevel(*c, [&](const Expr& e) {
            if (e.kind == Expr::Kind::Subquery || e.kind == Expr::Kind::Exists ||
                e.kind == Expr::Kind::InQuery)
                hasSubquery = true;
            // Dotted names that resolve as package functions are not columns and place nothing.
            if (e.kind != Expr::Kind::Column || functionWithoutParentheses(e))
                return;
            // Only a marked column must resolve; an unmarked one naming an outer block's table is
            // ignored.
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
        // Oracle's limits on (+): one outer table per condition, no (+) under OR, no outer join to
        // a sub-query.
        if (marked.size() > 1)
            throw DatabaseError("ORA-01468: a predicate may reference only one outer-joined table");
        if (containsOuterMarkUnderOr(*c, false))
            throw DatabaseError(
                "ORA-01719: outer join operator (+) not allowed in operand of OR or IN");
        if (hasSubquery)
            throw DatabaseError("ORA-01799: a column may not be outer-joined to a subquery");
        // For a.id = b.id(+), b becomes outer with ON a.id = b.id and waits for a. b.x(+) = 1
        // joins into b's ON clause with no dependency.
        const std::size_t target = *marked.begin();
        outer[target] = true;
        others.erase(target);
        onClauses[target].push_back(c);
        dependsOn[target].insert(others.begin(), others.end());
    }

    // Any explicit join word makes the FROM list ANSI, which cannot mix with (+).
    const bool ansi = std::any_of(b.from.begin(), b.from.end(), [](const FromItem& i) {
        return i.join != FromItem::Join::Comma;
    });
    if (ansi && anyMark)
        throw DatabaseError("ORA-25156: old style outer join (+) cannot be used with ANSI joins");

    // Without (+), items are written in order with their own join words and ON clauses.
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
            out += fromItemText(b, item);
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
    // Every table not outer-joined is placed first, in written order, separated by the dialect's
    // crossJoin.
    for (std::size_t i = 0; i < n; ++i) {
        if (outer[i])
            continue;
        if (!out.empty())
            out += crossJoin();
        out += fromItemText(b, b.from[i]);
        placed[i] = true;
        ++placedCount;
    }
    // Each pass places the first ready outer table and restarts. For FROM a, b, c WHERE a.id =
    // b.id(+) AND b.k = c.k(+), a goes first, then b once a is placed, then c once b is: a LEFT
    // JOIN b ON … LEFT JOIN c ON ….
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
            // The text is still empty only when every table is outer-joined. The first ready table
            // then becomes the base, and its conditions move to WHERE.
            if (out.empty()) {
                // Nothing to join to: Oracle's (+) has no effect and the
                // conditions filter the table.
                out = fromItemText(b, b.from[i]);
                remaining.insert(remaining.end(), onClauses[i].begin(), onClauses[i].end());
            } else {
                out += " LEFT JOIN " + fromItemText(b, b.from[i]) + " ON " + on;
            }
            placed[i] = true;
            ++placedCount;
            progress = true;
            break;
        }
        // No table became ready: the dependencies form a cycle, as with a.x = b.x(+) AND b.y =
        // a.y(+).
        if (!progress)
            throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
    }
    return out;
}

void EmitterCore::checkNoOuterMark(const Expr& c) const
{
    visitLevel(c, [](const Expr& e) {
        if (e.kind == Expr::Kind::Column && e.outerJoin)
            throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
    });
}

// The FROM item a column belongs to, by its qualifier; an unqualified
// column is only placed when it carries (+) and the FROM has one item.
std::optional<std::size_t> EmitterCore::resolveQualifier(const QueryBlock& b, const Expr& column,
                                                         bool required) const
{
    if (column.names.size() < 2) {
        // An unqualified column without (+) is not placed. With (+) it goes to the only FROM item,
        // or is unsupported when there are several.
        if (!required)
            return std::nullopt;
        if (b.from.size() == 1)
            return 0;
        unsupported("(+) on the unqualified column " + dottedOracle(column.names));
    }
    // The qualifier is the part before the column: s.t.c is qualified by t.
    const Name& qualifier = column.names[column.names.size() - 2];
    for (std::size_t i = 0; i < b.from.size(); ++i) {
        if (sameName(exposedName(b.from[i]), qualifier))
            return i;
    }
    // A marked column whose qualifier names no FROM item is ORA-00904; an unmarked one is simply
    // not placed.
    if (required)
        invalidIdentifier(dottedOracle(column.names));
    return std::nullopt;
}

// ---- changes -------------------------------------------------------
void EmitterCore::checkNoOuterMarks(const Expr* e) const
{
    // A null expression, such as an absent WHERE, is accepted and checks nothing.
    if (e)
        visitLevel(*e, [](const Expr& x) {
            if (x.kind == Expr::Kind::Column && x.outerJoin)
                throw DatabaseError("ORA-01416: two tables cannot be outer-joined to each other");
        });
}

std::string EmitterCore::writtenValue(const std::vector<Name>& table, const Name& column,
                                      const Expr& value)
{
    std::string written = expr(value);
    // Only literals and parameters are converted; any other expression is written as is.
    if (value.kind != Expr::Kind::String && value.kind != Expr::Kind::Parameter)
        return written;
    const std::optional<TableColumns>& columns = columnsOf(table);
    // When the table's declared columns are unknown, the value is written unchanged.
    if (!columns)
        return written;
    // Columns are looked up by the lower-cased column name.
    const auto c = columns->find(text::lowerAscii(column.text));
    return c != columns->end() && c->second == ColumnKind::Date ? writtenDate(std::move(written))
                                                                : written;
}

std::string EmitterCore::change(const Statement& st)
{
    if (st.insert) {
        const Insert& ins = *st.insert;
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
        // INSERT … SELECT writes the query after the column list, with no per-column conversion.
        if (ins.query)
            return out + " " + query(*ins.query);
        for (const ExprPtr& v : ins.values)
            checkNoOuterMarks(v.get());
        // When the counts differ, including when no column list is given, values cannot be paired
        // with columns and are written without date conversion.
        if (ins.columns.size() != ins.values.size())
            return out + " VALUES (" + argumentList(ins.values) + ")";
        out += " VALUES (";
        for (std::size_t i = 0; i < ins.values.size(); ++i)
            out += (i > 0 ? ", " : "") + writtenValue(ins.table, ins.columns[i], *ins.values[i]);
        return out + ")";
    }
    if (st.update) {
        const Update& up = *st.update;
        // The UPDATE target is pushed as a scope under its alias or last name, with its table name
        // for the type scope, so its columns resolve to declared types.
        m_scopes.push_back({up.alias.text.empty() ? up.table.back() : up.alias});
        m_typeScopes.push_back({{up.alias.text.empty() ? up.table.back() : up.alias, &up.table}});
        std::string out = "UPDATE " + tableName(up.table);
        if (!up.alias.text.empty())
            out += " AS " + ident(up.alias);
        out += " SET ";
        for (std::size_t i = 0; i < up.assignments.size(); ++i) {
            if (i > 0)
                out += ", ";
            checkNoOuterMarks(up.assignments[i].second.get());
            out += ident(up.assignments[i].first) + " = " +
                   writtenValue(up.table, up.assignments[i].first, *up.assignments[i].second);
        }
        checkNoOuterMarks(up.where.get());
        if (up.where)
            out += " WHERE " + expr(*up.where);
        m_scopes.pop_back();
        m_typeScopes.pop_back();
        return out;
    }
    const Delete& del = *st.del;
    m_scopes.push_back({del.alias.text.empty() ? del.table.back() : del.alias});
    m_typeScopes.push_back({{del.alias.text.empty() ? del.table.back() : del.alias, &del.table}});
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

std::string EmitterCore::procedureCall(const ProcedureCall& c)
{
    const ServerObject* object = catalogObject(c.names);
    if (!object)
        throw DatabaseError("PLS-00201: identifier '" + dottedOracle(c.names) +
                            "' must be declared");
    // A table function cannot be called as a procedure; any other catalog object is called through
    // SELECT name(args).
    if (object->kind == ObjectKind::TableFunction)
        throw DatabaseError("PLS-00221: '" + dottedOracle(c.names) +
                            "' is not a procedure or is undefined");
    return "SELECT " + serverName(object->oracleName) + "(" + argumentList(c.args) + ")";
}

} // namespace lirva::db::oracle
