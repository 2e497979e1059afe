/*
 * Turns parsed Oracle SQL expressions into the SQL text the emitter writes, rewriting the Oracle
 * rules that the output would otherwise lose: null as the empty text, implicit text-to-date
 * conversion, DECODE's null matching and single-row scalar sub-queries. expr dispatches on the
 * node kind and hands columns, binary operators and calls to column, binary and call; call checks
 * aggregates and window use, then tries builtin and finally the server catalog. The type tests
 * isText and isDate decide those rewrites: isText reads only the syntax, while isDate also asks
 * columnKind for declared column types. columnKind searches the stack m_typeScopes, whose entries
 * typeScope builds, and reads table columns through columnsOf, which caches each schema lookup in
 * m_tableColumns. Bind parameters are gathered once each, upper-cased, in m_parameters in the
 * order they first appear.
 */
#include "platform/db/oracle/EmitterCore.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleFormats.h"

#include <algorithm>

// EmitterCore's expressions: operators, functions, decode, the types the
// text and the declared types of the tables read tell.
namespace lirva::db::oracle {

using namespace ast;
using namespace emitter;

// ---- expressions ---------------------------------------------------
std::string EmitterCore::parameter(const std::string& written)
{
    // Names are upper-cased before the lookup, so :id and :ID are one parameter; the list keeps
    // first-seen order and the result is written as ":NAME".
    const std::string name = text::upperAscii(written);
    if (std::find(m_parameters.begin(), m_parameters.end(), name) == m_parameters.end())
        m_parameters.push_back(name);
    return ":" + name;
}

// Writes each argument through expr, joined by ", "; an empty list gives an empty string.
std::string EmitterCore::argumentList(const std::vector<ExprPtr>& args)
{
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += expr(*args[i]);
    }
    return out;
}

std::string EmitterCore::expr(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        // A number written with no leading digit gets one, so ".5" becomes "0.5"; the literal's
        // text is assumed non-empty.
        return e.text[0] == '.' ? "0" + e.text : e.text;
    case Expr::Kind::String:
        return text::quoteLiteral(e.text);
    case Expr::Kind::Null:
        return "NULL";
    case Expr::Kind::Date: {
        // parseDateLiteral gives the date as a count of days, or nothing when the text is not a
        // valid date, which raises ORA-01861.
        const std::optional<double> days = parseDateLiteral(e.text);
        if (!days)
            throw DatabaseError("ORA-01861: literal does not match format string (DATE '" + e.text +
                                "')");
        return dateLiteral(e.text, *days);
    }
    case Expr::Kind::Parameter:
        // A parameter in an expression is also noted, upper-cased, in m_otherParameters before
        // parameter() adds it to the ordered list.
        m_otherParameters.insert(text::upperAscii(e.text));
        return parameter(e.text);
    case Expr::Kind::Column:
        return column(e);
    case Expr::Kind::Star:
        return "*";
    case Expr::Kind::Unary:
        if (e.text == "NOT")
            return "(NOT " + expr(*e.args[0]) + ")";
        if (e.text == "-")
            return negation(*e.args[0]);
        // Any unary operator other than NOT and minus, such as a leading "+", writes only its
        // operand.
        return expr(*e.args[0]);
    case Expr::Kind::Binary:
        return binary(e);
    case Expr::Kind::Call:
        return call(e);
    case Expr::Kind::Case: {
        std::string out = "CASE";
        std::size_t i = 0;
        // The arguments are laid out as [operand] WHEN/THEN pairs [ELSE]. For CASE x WHEN 1 THEN
        // 'a' ELSE 'b' END the args are x, 1, 'a', 'b': i starts at 1, whenEnd is 3, one pair is
        // written and args.back() gives the ELSE.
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
        return "(" + scalarSubquery(*e.query) + ")";
    case Expr::Kind::Exists:
        return "EXISTS (" + query(*e.query) + ")";
    case Expr::Kind::InList: {
        // args[0] is the tested value and every later argument is a list item.
        std::string out = "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (");
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1)
                out += ", ";
            out += expr(*e.args[i]);
        }
        return out + "))";
    }
    case Expr::Kind::InQuery:
        // Only a plain IN may be rewritten by inQuery; when it declines, and for every NOT IN, the
        // generic form below is written.
        if (!e.negated)
            if (std::optional<std::string> own = inQuery(e))
                return *own;
        return "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + query(*e.query) +
               "))";
    case Expr::Kind::Between:
        return "(" + expr(*e.args[0]) + (e.negated ? " NOT BETWEEN " : " BETWEEN ") +
               expr(*e.args[1]) + " AND " + expr(*e.args[2]) + ")";
    case Expr::Kind::Like: {
        // LIKE reads a number as Oracle writes it ("10", never "10.0").
        const Expr& subject = *e.args[0];
        // A subject that isText does not recognise and that isDate does not type as a date goes
        // through number_to_text.
        const std::string left = isText(subject) ? expr(subject)
                                 : isDate(subject)
                                     ? function("date_to_char") + "(" + expr(subject) + ")"
                                     : function("number_to_text") + "(" + expr(subject) + ")";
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
        // LEADING maps to ltrim, TRAILING to rtrim and anything else, BOTH included, to trim.
        // NULLIF turns a fully trimmed result into null, as Oracle does.
        const char* fn = e.text == "LEADING" ? "ltrim" : e.text == "TRAILING" ? "rtrim" : "trim";
        std::string out = std::string("NULLIF(") + fn + "(" + expr(*e.args[0]);
        if (e.args.size() > 1)
            out += ", " + expr(*e.args[1]);
        return out + "), '')";
    }
    }
    unsupported("expression");
}

std::string EmitterCore::column(const Expr& e)
{
    // Only a single unquoted name can be a pseudo-column; a quoted "SYSDATE" stays an ordinary
    // column name.
    if (e.names.size() == 1 && !e.names[0].quoted) {
        const std::string word = text::upperAscii(e.names[0].text);
        if (word == "SYSDATE")
            return function("sysdate") + "()";
        if (word == "USER")
            return function("user") + "()";
        if (word == "ROWNUM" || word == "ROWID" || word == "LEVEL" || word == "SYSTIMESTAMP" ||
            word == "CURRENT_DATE" || word == "CURRENT_TIMESTAMP" || word == "UID")
            unsupported(word);
    }
    // A name that resolves to a server object callable without parentheses must be a scalar
    // function, else ORA-06576 is raised; it is then written as a call with no arguments.
    if (const ServerObject* object = functionWithoutParentheses(e)) {
        if (object->kind != ObjectKind::ScalarFunction)
            throw DatabaseError("ORA-06576: not a valid function or procedure name (" +
                                dottedOracle(e.names) + ")");
        return serverName(object->oracleName) + "()";
    }
    return dottedIdent(e.names);
}

std::string EmitterCore::binary(const Expr& e)
{
    const std::string& op = e.text;
    if (op == "||")
        return concatenation(e);
    // Each side is written with the other side at hand, so that a string literal compared with a
    // date becomes to_date(...). For hire_date > '01-JAN-20', with hire_date declared as a date,
    // this gives (hire_date > to_date('01-JAN-20')).
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=")
        return "(" + comparand(*e.args[0], *e.args[1]) + " " + op + " " +
               comparand(*e.args[1], *e.args[0]) + ")";
    return operation(e);
}

// A text compared with a date is read as a date in the session's format,
// as Oracle's implicit conversion does.
std::string EmitterCore::joinChain(std::vector<std::string> terms,
                                   std::vector<std::string> operators) const
{
    // operators[k] joins term k to the text before it, so operators[0] is never read; terms must
    // not be empty and operators needs as many entries. For terms a, b, c and operators _, +, -
    // the result is "a + b - c".
    std::string out = std::move(terms[0]);
    for (std::size_t k = 1; k < terms.size(); ++k)
        out += " " + operators[k] + " " + terms[k];
    return out;
}

std::string EmitterCore::comparand(const Expr& side, const Expr& other)
{
    // Only a string literal is wrapped; a parameter or a text column compared with a date is
    // written unchanged.
    if (side.kind == Expr::Kind::String && isDate(other))
        return "to_date(" + expr(side) + ")";
    return expr(side);
}

bool EmitterCore::isText(const Expr& e)
{
    // The test reads only the syntax: a string literal, a TRIM form, or a non-window call to one
    // of the listed single-name functions. Columns and parameters are never text here, whatever
    // their declared type.
    if (e.kind == Expr::Kind::String)
        return true;
    if (e.kind == Expr::Kind::Call && e.names.size() == 1 && !e.over) {
        const std::string fn = text::lowerAscii(e.names[0].text);
        return fn == "to_char" || fn == "upper" || fn == "lower" || fn == "substr" ||
               fn == "trim" || fn == "ltrim" || fn == "rtrim" || fn == "translate";
    }
    if (e.kind == Expr::Kind::Trim)
        return true;
    return false;
}

void EmitterCore::flattenConcat(const Expr& e, std::vector<const Expr*>& parts)
{
    // Parts are collected left to right; a parenthesized concatenation stays one part, so a || (b
    // || c) yields a and (b || c).
    if (e.kind == Expr::Kind::Binary && e.text == "||" && !e.parenthesized) {
        flattenConcat(*e.args[0], parts);
        flattenConcat(*e.args[1], parts);
    } else {
        parts.push_back(&e);
    }
}

// Oracle's || takes null as the empty text, and the empty result is null.
std::string EmitterCore::concatenation(const Expr& e)
{
    std::vector<const Expr*> parts;
    flattenConcat(*e.args[0], parts);
    flattenConcat(*e.args[1], parts);
    // When every part is text, each non-literal part is wrapped in nvl(..., '') so that a null
    // part adds nothing, and the whole is wrapped in NULLIF so that an empty result becomes null.
    // For 'x' || upper(n) this writes NULLIF('x' || nvl(upper(n), ''), ''). Any other mix goes to
    // mixedConcatenation.
    const bool allText =
        std::all_of(parts.begin(), parts.end(), [](const Expr* p) { return isText(*p); });
    std::string out;
    if (allText) {
        for (const Expr* p : parts) {
            if (!out.empty())
                out += " || ";
            out += p->kind == Expr::Kind::String ? expr(*p)
                                                 : function("nvl") + "(" + expr(*p) + ", '')";
        }
        return "NULLIF(" + out + ", '')";
    }
    return mixedConcatenation(parts);
}

std::vector<EmitterCore::TypedTable> EmitterCore::typeScope(const QueryBlock& b)
{
    std::vector<TypedTable> scope;
    // There is one entry per FROM item, in FROM order; only a table item carries its table name,
    // so the columns of every other item have no declared type.
    for (const FromItem& item : b.from)
        scope.push_back(
            {exposedName(item), item.kind == FromItem::Kind::Table ? &item.table : nullptr});
    return scope;
}

const std::optional<TableColumns>& EmitterCore::columnsOf(const std::vector<Name>& table) const
{
    // Returns a reference: the static empty value covers no schema and names with no part or more
    // than two. Unquoted parts are lower-cased, quoted parts kept as written, and a one-part name
    // gets an empty schema unless sessionSchema supplies one.
    static const std::optional<TableColumns> none;
    if (!m_schema || table.empty() || table.size() > 2)
        return none;
    auto part = [](const Name& n) { return n.quoted ? n.text : text::lowerAscii(n.text); };
    std::pair<std::string, std::string> key{table.size() == 2 ? part(table[0]) : "",
                                            part(table.back())};
    // A session's own list lives among its temporary tables.
    if (std::string schema = sessionSchema(table); !schema.empty())
        key.first = std::move(schema);
    // The schema is asked once per key; its answer, whether found or not, stays in m_tableColumns
    // for later lookups.
    auto it = m_tableColumns.find(key);
    if (it == m_tableColumns.end())
        it = m_tableColumns.emplace(key, m_schema->tableColumns(key.first, key.second)).first;
    return it->second;
}

// The declared kind of a column of a table in scope. The innermost scope
// that has the column decides, as for the name's resolution.
ColumnKind EmitterCore::columnKind(const Expr& e) const
{
    // An empty name, one with more than four parts and one carrying the outer-join mark are all
    // untyped.
    if (!m_schema || e.names.empty() || e.names.size() > 4 || e.outerJoin)
        return ColumnKind::Other;
    const std::string column = text::lowerAscii(e.names.back().text);
    // Scopes are searched from the innermost, the last pushed, and tables in FROM order. For a
    // qualified name the part before the column must match the exposed name. A match on a
    // non-table item ends the search with Other, while an unqualified name simply skips that item,
    // and tables with unknown columns are skipped too.
    for (auto scope = m_typeScopes.rbegin(); scope != m_typeScopes.rend(); ++scope) {
        for (const TypedTable& t : *scope) {
            if (e.names.size() >= 2 && !sameName(t.exposed, e.names[e.names.size() - 2]))
                continue;
            if (!t.table) {
                if (e.names.size() >= 2)
                    return ColumnKind::Other;
                continue;
            }
            const std::optional<TableColumns>& columns = columnsOf(*t.table);
            if (!columns)
                continue;
            auto c = columns->find(column);
            if (c != columns->end())
                return c->second;
        }
    }
    return ColumnKind::Other;
}

// Date-typed by construction or by a column's declared type.
bool EmitterCore::isDate(const Expr& e) const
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
        while (first->kind == Expr::Kind::Binary && (first->text == "+" || first->text == "-")) {
            links.push_back(first);
            first = first->args[0].get();
        }
        // The chain's left spine is collected from the outside in, then replayed from the
        // innermost link. For (d - 1) - d2, with d and d2 dates: d is a date; "- 1" keeps it a
        // date, since date && !false holds; "- d2" gives true && !true, so the result is days.
        // With "+", date != right makes date plus date false.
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
        const std::string fn = text::lowerAscii(e.names[0].text);
        // These three always give a date; the functions listed next take the type of their first
        // argument.
        if (fn == "to_date" || fn == "add_months" || fn == "last_day")
            return true;
        if ((fn == "trunc" || fn == "round" || fn == "nvl" || fn == "greatest" || fn == "least" ||
             fn == "coalesce" || fn == "min" || fn == "max") &&
            !e.args.empty())
            return isDate(*e.args[0]);
        return false;
    }
    case Expr::Kind::Case:
        // A CASE takes the type of its first THEN result, which is args[1] without an operand and
        // args[2] with one; there must be more arguments than that index.
        return e.args.size() > (e.hasOperand ? 2u : 1u) && isDate(*e.args[e.hasOperand ? 2 : 1]);
    default:
        return false;
    }
}

void EmitterCore::needArgs(const Expr& e, const std::string& fn, std::size_t min,
                           std::size_t max) const
{
    // Too few arguments are reported through argumentCount with false and too many with true,
    // under the upper-cased name.
    if (e.args.size() < min)
        argumentCount(text::upperAscii(fn), false);
    if (e.args.size() > max)
        argumentCount(text::upperAscii(fn), true);
}

bool EmitterCore::isPositiveIntegerLiteral(const Expr& e)
{
    if (e.kind != Expr::Kind::Number)
        return false;
    // Digits only, so "1.0" and "1e2" are rejected; "0" and "00" fail the > 0 test. On overflow
    // strtoll clamps to its maximum, which still counts as positive.
    if (e.text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::strtoll(e.text.c_str(), nullptr, 10) > 0;
}

std::string EmitterCore::window(const Expr& e)
{
    // A call with no OVER gets an empty string. An empty window is written as " OVER ()", with
    // PARTITION BY and ORDER BY separated by a single space when both are present.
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

std::string EmitterCore::call(const Expr& e)
{
    if (e.names.size() == 1 && !e.names[0].quoted) {
        const std::string fn = text::lowerAscii(e.names[0].text);
        if (aggregateNames().count(fn) || windowOnlyNames().count(fn)) {
            if (windowOnlyNames().count(fn) && !e.over)
                throw DatabaseError("ORA-30484: missing OVER clause for this analytic function (" +
                                    text::upperAscii(fn) + ")");
            if (fn == "median")
                unsupported("MEDIAN");
            if (fn == "stddev" || fn == "variance")
                unsupported(text::upperAscii(fn));
            // These five need exactly one argument, and (*) is accepted only for count.
            if (fn == "min" || fn == "max" || fn == "count" || fn == "sum" || fn == "avg")
                needArgs(e, fn, 1, 1);
            if (!e.args.empty() && e.args[0]->kind == Expr::Kind::Star && fn != "count")
                throw DatabaseError("ORA-00936: missing expression (" + text::upperAscii(fn) +
                                    "(*))");
            // A window's arguments are evaluated after the grouping:
            // only a plain aggregate's are the rows'.
            if (!e.over)
                ++m_aggregateDepth;
            std::string args = argumentList(e.args);
            if (!e.over)
                --m_aggregateDepth;
            // The name is written in lower case as it was read, with DISTINCT and any window
            // added.
            return fn + "(" + std::string(e.distinct ? "DISTINCT " : "") + args + ")" + window(e);
        }
        // A name that is neither an aggregate nor window-only rejects OVER and DISTINCT before the
        // built-ins are tried.
        if (e.over)
            throw DatabaseError("ORA-30483: window functions are not allowed here (" +
                                text::upperAscii(fn) + ")");
        if (e.distinct)
            throw DatabaseError("ORA-30482: DISTINCT option not allowed for this function (" +
                                text::upperAscii(fn) + ")");
        if (std::optional<std::string> out = builtin(e, fn))
            return *out;
    }
    // Quoted or qualified names, and single names builtin does not know, must resolve in the
    // catalog to a scalar function.
    const ServerObject& object = catalogObjectOf(
        e.names, ObjectKind::ScalarFunction, "ORA-06576: not a valid function or procedure name");
    if (e.over)
        throw DatabaseError("ORA-30483: window functions are not allowed here (" +
                            dottedOracle(e.names) + ")");
    // catalogCall may write the whole call itself; otherwise the server name is written with the
    // arguments.
    if (std::optional<std::string> written = catalogCall(e, object))
        return *written;
    return serverName(object.oracleName) + "(" + argumentList(e.args) + ")";
}

std::optional<std::string> EmitterCore::builtin(const Expr& e, const std::string& fn)
{
    // Each branch checks its argument count and writes its call; returning nullopt for an unknown
    // name lets call fall back to the catalog.
    const auto& a = e.args;
    auto arg = [&](std::size_t i) { return expr(*a[i]); };
    if (fn == "nvl") {
        needArgs(e, fn, 2, 2);
        return function("nvl") + "(" + arg(0) + ", " + arg(1) + ")";
    }
    if (fn == "nvl2") {
        needArgs(e, fn, 3, 3);
        return "(CASE WHEN " + arg(0) + " IS NOT NULL THEN " + arg(1) + " ELSE " + arg(2) + " END)";
    }
    if (fn == "coalesce") {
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
        // to_number(NULL) becomes nullNumber(), and a numeric literal passes through as it is, so
        // to_number(42) writes 42.
        if (a.size() == 1 && a[0]->kind == Expr::Kind::Null)
            return nullNumber();
        if (a.size() == 1 && a[0]->kind == Expr::Kind::Number)
            return arg(0);
        return function("to_number") + "(" + argumentList(a) + ")";
    }
    if (fn == "to_char") {
        needArgs(e, fn, 1, 3);
        if (a.size() == 3)
            unsupported("TO_CHAR with NLS parameters");
        // A date-typed first argument goes to dateToChar; a three-argument form is rejected before
        // that test.
        if (isDate(*a[0]))
            return dateToChar(a);
        return function("to_char") + "(" + argumentList(a) + ")";
    }
    if (fn == "to_date") {
        needArgs(e, fn, 1, 3);
        if (a.size() == 3)
            unsupported("TO_DATE with NLS parameters");
        return function("to_date") + "(" + argumentList(a) + ")";
    }
    if (fn == "round" || fn == "trunc") {
        needArgs(e, fn, 1, 2);
        return function(fn) + "(" + argumentList(a) + ")";
    }
    if (fn == "substr") {
        needArgs(e, fn, 2, 3);
        // substr has Oracle's meaning from a position of 1 on;
        // Oracle's null for an empty result is kept by NULLIF.
        if (isPositiveIntegerLiteral(*a[1]) && (a.size() == 2 || isPositiveIntegerLiteral(*a[2])))
            return "NULLIF(substr(" + argumentList(a) + "), '')";
        return function("substr") + "(" + argumentList(a) + ")";
    }
    if (fn == "upper" || fn == "lower" || fn == "initcap" || fn == "length" || fn == "abs" ||
        fn == "sign" || fn == "floor" || fn == "ceil" || fn == "sqrt" || fn == "exp" ||
        fn == "ln" || fn == "ascii") {
        needArgs(e, fn, 1, 1);
        return function(fn) + "(" + arg(0) + ")";
    }
    if (fn == "chr") {
        needArgs(e, fn, 1, 1);
        return function("chr") + "(" + arg(0) + ")";
    }
    if (fn == "power" || fn == "mod") {
        needArgs(e, fn, 2, 2);
        return function(fn) + "(" + argumentList(a) + ")";
    }
    if (fn == "trim" || fn == "ltrim" || fn == "rtrim") {
        // trim takes exactly one argument here, while ltrim and rtrim take up to two; all three
        // are wrapped in NULLIF.
        needArgs(e, fn, 1, fn == "trim" ? 1 : 2);
        return "NULLIF(" + fn + "(" + argumentList(a) + "), '')";
    }
    if (fn == "translate") {
        needArgs(e, fn, 3, 3);
        return translation(a);
    }
    if (fn == "replace") {
        needArgs(e, fn, 2, 3);
        // The replacement is treated as the empty text when it is missing or null, so replace(s,
        // 'a') removes every 'a'.
        return "NULLIF(replace(" + arg(0) + ", " + arg(1) + ", " +
               (a.size() == 3 ? function("nvl") + "(" + arg(2) + ", '')" : std::string("''")) +
               "), '')";
    }
    if (fn == "instr") {
        needArgs(e, fn, 2, 2);
        return function("instr") + "(" + argumentList(a) + ")";
    }
    if (fn == "lpad" || fn == "rpad") {
        needArgs(e, fn, 2, 3);
        return padding(fn, a);
    }
    if (fn == "greatest" || fn == "least") {
        needArgs(e, fn, 1, 255);
        // With a single argument the value is returned unchanged.
        if (a.size() == 1)
            return arg(0);
        return extreme(fn, a);
    }
    if (fn == "add_months" || fn == "months_between") {
        needArgs(e, fn, 2, 2);
        return function(fn) + "(" + argumentList(a) + ")";
    }
    if (fn == "last_day") {
        needArgs(e, fn, 1, 1);
        return function("last_day") + "(" + arg(0) + ")";
    }
    return std::nullopt;
}

// decode(e, s1, r1, ..., [default]): null matches null.
std::string EmitterCore::decode(const Expr& e)
{
    const auto& a = e.args;
    if (a.size() < 3)
        argumentCount("DECODE", false);
    const std::string subject = expr(*a[0]);
    // An even count means a trailing default. decode(x, 1, 'a', 'b') has four arguments: 'b' is
    // the default and pairsEnd is 3. decode(x, 1, 'a') has no default.
    const bool hasDefault = a.size() % 2 == 0;
    const std::size_t pairsEnd = hasDefault ? a.size() - 1 : a.size();
    // With constant, non-null search values the simple CASE evaluates the
    // subject once and has the same meaning.
    bool constantSearches = true;
    // A search value that is not a number or string literal, a NULL literal among them, switches
    // to the searched form, where the subject's text is repeated in every WHEN.
    for (std::size_t i = 1; i < pairsEnd; i += 2)
        constantSearches = constantSearches &&
                           (a[i]->kind == Expr::Kind::Number || a[i]->kind == Expr::Kind::String);
    std::string out = "(CASE";
    if (constantSearches)
        out += " " + subject;
    for (std::size_t i = 1; i < pairsEnd; i += 2) {
        if (constantSearches)
            out += " WHEN " + expr(*a[i]);
        else if (a[i]->kind == Expr::Kind::Null)
            out += " WHEN " + subject + " IS NULL";
        else
            out += " WHEN " + subject + " " + nullSafeEquals() + " " + expr(*a[i]);
        out += " THEN " + expr(*a[i + 1]);
    }
    if (hasDefault)
        out += " ELSE " + expr(*a.back());
    return out + " END)";
}

// A scalar sub-query must give at most one row (ORA-01427): a plain
// one-column select is written with its item checked (namedItem); one that
// aggregates gives one row anyway.
std::string EmitterCore::scalarSubquery(const Query& q)
{
    // Compound queries and those with ORDER BY, DISTINCT, GROUP BY, HAVING, several items or a
    // star are written as they are.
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
    // An item aggregates when any single-name call in it names an aggregate or has OVER. It reads
    // its own rows when one of its columns belongs to the sub-query's FROM: an unqualified name
    // counts unless the only FROM item is dual, and a qualified one counts when its qualifier
    // matches an item's exposed name. SYSDATE and USER are ignored.
    visitLevel(item, [&](const Expr& x) {
        if (x.kind == Expr::Kind::Call && x.names.size() == 1 &&
            (aggregateNames().count(text::lowerAscii(x.names[0].text)) || x.over))
            aggregates = true;
        if (x.kind == Expr::Kind::Column && !isPseudoColumn(x, "SYSDATE") &&
            !isPseudoColumn(x, "USER")) {
            if (x.names.size() == 1)
                ownColumn = ownColumn || !overDual;
            else
                for (const FromItem& f : b.from)
                    if (sameName(exposedName(f), x.names[x.names.size() - 2]))
                        ownColumn = true;
        }
    });
    if (aggregates || !ownColumn)
        return query(q);
    // Only a non-aggregating item that reads the sub-query's own columns is written with the
    // single-row check; the flag is set here and is not reset in this method.
    m_checkSingleRow = true;
    return block(b);
}

} // namespace lirva::db::oracle
