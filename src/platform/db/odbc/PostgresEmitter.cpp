#include "platform/db/odbc/PostgresEmitter.h"

#include "platform/db/oracle/EmitterCore.h"

#include <algorithm>
#include <map>

namespace lirva::db::odbc {

using namespace oracle::ast;
using namespace oracle::emitter;
using oracle::ObjectKind;
using oracle::SchemaTypes;
using oracle::ServerObject;
using oracle::Translation;

namespace {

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

// PostgreSQL's spelling of what the emitter core writes (EmitterCore's
// hooks), with two additions of its own: each sub-query and each further
// dual is named, and a look-up function inside an aggregate's argument is
// joined laterally (catalogCall).
class PostgresEmitter final : public oracle::EmitterCore
{
public:
    PostgresEmitter(std::string_view sql, const oracle::CatalogIndex& catalog,
                    const std::set<std::string>& sessionTables, SchemaTypes* schema,
                    const std::set<std::string>& lookupFunctions,
                    const std::vector<CompanyLink>& companyLinks)
        : EmitterCore(sql, catalog, schema), m_sessionTables(sessionTables),
          m_lookupFunctions(lookupFunctions), m_companyLinks(companyLinks)
    {
    }

private:
    // PostgreSQL folds unquoted names to lower case where Oracle folds them
    // to upper case; the suite's objects are created unquoted, so an
    // unquoted Oracle name is written in lower case, quoted only where
    // PostgreSQL would read it as a reserved word or could not read it.
    std::string identifier(const Name& n) const override
    {
        // Oracle's own spelling of the name decides: one without lower-case
        // letters is the same name as PostgreSQL's lower-case one, whether it
        // was written quoted ("CODIGO") or not (codigo); any other keeps its case.
        const std::string canonical = n.quoted ? n.text : text::upperAscii(n.text);
        if (canonical != text::upperAscii(canonical))
            return text::quoteIdentifier(canonical);
        const bool simple = isSimpleName(n.text);
        const std::string folded = text::lowerAscii(canonical);
        if (simple && !reservedWords.count(folded))
            return folded;
        return text::quoteIdentifier(folded);
    }

    std::string serverName(const std::string& oracleName) const override
    {
        return postgresNameOf(oracleName);
    }

    // A table of the session (the selection lists, the session rows) is
    // the session's temporary table of that name.
    std::string sessionSchema(const std::vector<Name>& table) const override
    {
        return m_sessionTables.count(dottedLower(table)) ? "pg_temp" : "";
    }

    // Oracle's functions that PostgreSQL lacks or has with another meaning
    // are server functions of the schema lirva_ora (suite/postgresql).
    const std::map<std::string, std::string>& functionNames() const override
    {
        static const std::map<std::string, std::string> names = {
            {"nvl", "COALESCE"},
            {"to_number", "lirva_ora.to_number"},
            {"to_char", "lirva_ora.to_char"},
            {"to_date", "lirva_ora.to_date"},
            {"round", "lirva_ora.round"},
            {"trunc", "lirva_ora.trunc"},
            {"substr", "lirva_ora.substr"},
            {"mod", "lirva_ora.mod"},
            {"instr", "strpos"},
            {"add_months", "lirva_ora.add_months"},
            {"months_between", "lirva_ora.months_between"},
            {"last_day", "lirva_ora.last_day"},
            {"date_to_char", "lirva_ora.to_char"},
            {"number_to_text", "lirva_ora.to_text"},
            {"sysdate", "lirva_ora.sysdate"},
            {"user", "lirva_ora.ora_user"},
        };
        return names;
    }

    std::string compoundMember(const std::string& nestedQuery) const override
    {
        return "(" + nestedQuery + ")";
    }

    // PostgreSQL reads "a, b LEFT JOIN c ON ..." as a, (b LEFT JOIN c): the
    // ON clause could not name a. CROSS JOIN keeps the tree left-deep.
    std::string crossJoin() const override { return " CROSS JOIN "; }

    // PostgreSQL names every sub-query, and two duals of one FROM list apart.
    std::string unnamedAlias(const FromItem& item) override
    {
        if (item.kind == FromItem::Kind::Table && isDual(item))
            return m_dualNamed++ == 0 ? " dual" : " lirva_dual" + std::to_string(m_dualNamed);
        if (item.kind == FromItem::Kind::Subquery)
            return " lirva_q" + std::to_string(++m_unnamed);
        return "";
    }

    // Look-ups joined laterally (lookupCall), for this block alone.
    std::string block(const QueryBlock& b) override
    {
        Laterals laterals;
        laterals.allowed =
            !(b.from.size() == 1 && isDual(b.from[0]) && b.from[0].alias.text.empty());
        Laterals* outerLaterals = m_laterals;
        const int outerAggregateDepth = m_aggregateDepth;
        m_laterals = &laterals;
        m_aggregateDepth = 0;
        struct RestoreLaterals
        {
            PostgresEmitter& e;
            Laterals* laterals;
            int depth;
            ~RestoreLaterals()
            {
                e.m_laterals = laterals;
                e.m_aggregateDepth = depth;
            }
        } restore{*this, outerLaterals, outerAggregateDepth};
        return EmitterCore::block(b);
    }

    // Exactly one row each: joined to every row, they change no count.
    std::string fromTail() override
    {
        std::string out;
        for (std::size_t i = 0; i < m_laterals->calls.size(); ++i)
            out += ", LATERAL " + m_laterals->calls[i] + " AS lirva_linha_" + std::to_string(i + 1);
        return out;
    }

    // A name another level can refer to is PostgreSQL's spelling of it; the
    // result's names are Oracle's (Translation::columnNames). PostgreSQL
    // refuses a second row of a scalar sub-query itself.
    std::string namedItem(const SelectItem& item, std::string value, bool) override
    {
        const Expr& e = *item.expr;
        if (!item.alias.text.empty())
            return value + " AS " + ident(item.alias);
        if (e.kind == Expr::Kind::Column && !e.parenthesized && !e.outerJoin)
            return value + " AS " + ident(e.names.back());
        return value + " AS " + text::quoteIdentifier(itemName(item));
    }

    // DateTime where the text makes a date; Float for a number the
    // statement computes (Oracle has one number type, where PostgreSQL's
    // count, literals and products of integers are integers); Unknown for a
    // column or a parameter, whose own type holds.
    FieldType itemType(const Expr& e) const override
    {
        if (isDate(e))
            return FieldType::DateTime;
        if (e.kind == Expr::Kind::Column || e.kind == Expr::Kind::Parameter)
            return FieldType::Unknown;
        return FieldType::Float;
    }

    bool tellsParameterUse() const override { return false; }

    std::string dateLiteral(const std::string& text, double) const override
    {
        return "TIMESTAMP " + text::quoteLiteral(text);
    }

    // PostgreSQL's own reading of a text as a timestamp is not Oracle's
    // (DateStyle's order, no month names, no RR): the one reader's rules are
    // lirva_ora's (suite/postgresql/oracle_functions.sql). A value bound as a
    // date passes unchanged.
    std::string writtenDate(std::string value) const override
    {
        return "lirva_ora.nls_to_date(" + value + ")";
    }

    std::string negation(const Expr& operand) override { return "(-" + expr(operand) + ")"; }

    std::string operation(const Expr& e) override
    {
        const std::string& op = e.text;
        if (op == "/")
            return division(*e.args[0], *e.args[1]);
        if (op == "+" || op == "-" || op == "*" || op == "AND" || op == "OR")
            return "(" + chain(e) + ")";
        return "(" + expr(*e.args[0]) + " " + op + " " + expr(*e.args[1]) + ")";
    }

    // Numbers and dates turn into text as Oracle writes them, dates in the
    // session's format.
    std::string mixedConcatenation(const std::vector<const Expr*>& parts) override
    {
        std::string out;
        for (const Expr* p : parts) {
            if (!out.empty())
                out += " || ";
            out += p->kind == Expr::Kind::String ? expr(*p)
                   : isText(*p)                  ? "COALESCE(" + expr(*p) + ", '')"
                                : "COALESCE(lirva_ora.to_text(" + expr(*p) + "), '')";
        }
        return "NULLIF(" + out + ", '')";
    }

    // A typed null: PostgreSQL takes a bare NULL of a sub-query for text.
    std::string nullNumber() const override { return "CAST(NULL AS DOUBLE PRECISION)"; }

    std::string dateToChar(const std::vector<ExprPtr>& a) override
    {
        return "lirva_ora.to_char(CAST(" + expr(*a[0]) + " AS timestamp)" +
               (a.size() > 1 ? ", " + expr(*a[1]) : std::string()) + ")";
    }

    // Oracle converts a number or a date to text first.
    std::string translation(const std::vector<ExprPtr>& a) override
    {
        return "NULLIF(translate(CAST(" + expr(*a[0]) + " AS text), " + expr(*a[1]) + ", " +
               expr(*a[2]) + "), '')";
    }

    std::string padding(const std::string& fn, const std::vector<ExprPtr>& a) override
    {
        return "NULLIF(" + fn + "(" + argumentList(a) + "), '')";
    }

    // Oracle's answer is null when any argument is; PostgreSQL's skips nulls.
    std::string extreme(const std::string& fn, const std::vector<ExprPtr>& a) override
    {
        std::string anyNull;
        for (const ExprPtr& x : a)
            anyNull += (anyNull.empty() ? "" : " OR ") + expr(*x) + " IS NULL";
        return "(CASE WHEN " + anyNull + " THEN NULL ELSE " +
               std::string(fn == "greatest" ? "GREATEST(" : "LEAST(") + argumentList(a) + ") END)";
    }

    // `x in (select numero from lirva.clausula_in c where c.chave = K)`, the
    // statements' choice of companies (or other keys) from the session's
    // list K, becomes `x = ANY (lirva.clausula_in__numeros(K))`: the server
    // gives the list as a constant of the statement (suite/postgresql), so
    // the planner keeps only the partitions of the listed companies and
    // never reaches a shard holding none of them. Same rows, nulls included.
    std::optional<std::string> inQuery(const Expr& e) override
    {
        const std::optional<std::string> key = selectionListKey(*e.query);
        if (!key)
            return std::nullopt;
        return "(" + expr(*e.args[0]) + " = ANY (lirva.clausula_in__numeros(" + *key + ")))";
    }

    // A linked table (CompanyLink) read as its rows of the companies the
    // block chooses, where the block's own conditions lead from it to the
    // chosen table: every row of it the block keeps is joined through the
    // hops to a row of a chosen company (a WHERE condition holds for every
    // row kept; a row of an outer-joined table meets its ON conditions, and
    // the company's condition, in the WHERE clause, drops the rows where the
    // chain is null), so the server's rule puts it in the same company.
    std::optional<std::string> tableInBlock(const QueryBlock& b, const FromItem& item,
                                            const std::string& name) override
    {
        if (m_companyLinks.empty() || item.alias.text.empty() || !b.where)
            return std::nullopt;
        const std::string table = dottedLower(item.table);
        std::vector<const Expr*> conjuncts;
        for (const CompanyLink& link : m_companyLinks) {
            if (link.table != table)
                continue;
            if (conjuncts.empty())
                collectConjuncts(b.where.get(), conjuncts);
            if (const std::optional<std::string> key =
                    chosenThrough(b, conjuncts, exposedName(item), link.hops))
                return "(SELECT * FROM " + name +
                       " WHERE codigo_empresa = ANY (lirva.clausula_in__numeros(" + *key + ")))";
        }
        return std::nullopt;
    }

    // The session list by which the block chooses the companies of the
    // table that `hops` lead to from the item named `at`. A hop is an
    // equality of the block's conditions, or a chain of them without (+):
    // those hold for every row kept. An equality with (+) serves only
    // marked on the side of `at` (an ON condition of that side's join):
    // then that side's row, when there is one, meets it; marked on the
    // other side, a row of `at` could be kept with none beyond it.
    std::optional<std::string> chosenThrough(const QueryBlock& b,
                                             const std::vector<const Expr*>& conjuncts,
                                             const Name& from,
                                             const std::vector<CompanyLink::Hop>& hops) const
    {
        // "qualifier.column" of a qualified, unquoted column.
        const auto key = [](const Expr& e) -> std::optional<std::string> {
            if (e.kind != Expr::Kind::Column || e.names.size() != 2 || e.names[0].quoted ||
                e.names[1].quoted)
                return std::nullopt;
            return text::lowerAscii(e.names[0].text) + "." + text::lowerAscii(e.names[1].text);
        };
        std::multimap<std::string, std::string> equal;  // both ways, without (+)
        std::multimap<std::string, std::string> marked; // from the marked side
        for (const Expr* c : conjuncts) {
            if (c->kind != Expr::Kind::Binary || c->text != "=")
                continue;
            const std::optional<std::string> l = key(*c->args[0]);
            const std::optional<std::string> r = key(*c->args[1]);
            if (!l || !r)
                continue;
            const bool lMark = c->args[0]->outerJoin;
            const bool rMark = c->args[1]->outerJoin;
            if (!lMark && !rMark) {
                equal.emplace(*l, *r);
                equal.emplace(*r, *l);
            } else if (lMark != rMark) {
                marked.emplace(lMark ? *l : *r, lMark ? *r : *l);
            }
        }
        std::string at = text::lowerAscii(from.text);
        if (from.quoted)
            return std::nullopt;
        for (const CompanyLink::Hop& hop : hops) {
            // Every column the hop's column equals in every row kept.
            std::set<std::string> reached{at + "." + hop.column};
            std::vector<std::string> pending(reached.begin(), reached.end());
            while (!pending.empty()) {
                const std::string column = pending.back();
                pending.pop_back();
                for (auto [it, end] = equal.equal_range(column); it != end; ++it)
                    if (reached.insert(it->second).second)
                        pending.push_back(it->second);
            }
            for (auto [it, end] = marked.equal_range(at + "." + hop.column); it != end; ++it)
                reached.insert(it->second);
            std::optional<std::string> next;
            for (const FromItem& i : b.from) {
                const Name name = exposedName(i);
                if (i.kind == FromItem::Kind::Table && !name.quoted &&
                    dottedLower(i.table) == hop.toTable &&
                    reached.count(text::lowerAscii(name.text) + "." + hop.toColumn))
                    next = text::lowerAscii(name.text);
            }
            if (!next)
                return std::nullopt;
            at = *next;
        }
        for (const Expr* c : conjuncts)
            if (c->kind == Expr::Kind::InQuery && !c->negated && !c->args[0]->outerJoin &&
                key(*c->args[0]) == at + ".codigo_empresa")
                if (std::optional<std::string> list = selectionListKey(*c->query))
                    return list;
        return std::nullopt;
    }

    std::optional<std::string> selectionListKey(const oracle::ast::Query& q) const
    {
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
        const std::string qualifier =
            text::lowerAscii(from.alias.text.empty() ? from.table.back().text : from.alias.text);
        auto isColumn = [&](const Expr& c, const char* name) {
            if (c.kind != Expr::Kind::Column || c.outerJoin || c.names.empty() ||
                c.names.size() > 2 || text::lowerAscii(c.names.back().text) != name)
                return false;
            return c.names.size() == 1 || text::lowerAscii(c.names[0].text) == qualifier;
        };
        const Expr& w = *b.where;
        if (!isColumn(*b.items[0].expr, "numero") || w.kind != Expr::Kind::Binary || w.text != "=")
            return std::nullopt;
        const Expr* key = isColumn(*w.args[0], "chave")   ? w.args[1].get()
                          : isColumn(*w.args[1], "chave") ? w.args[0].get()
                                                          : nullptr;
        if (!key || key->kind != Expr::Kind::Number || key->text.empty() || key->text.size() > 9 ||
            key->text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return key->text;
    }

    std::optional<std::string> catalogCall(const Expr& e, const ServerObject& object) override
    {
        return lookupCall(e, object);
    }

    std::string nullSafeEquals() const override { return "IS NOT DISTINCT FROM"; }

    // a + b - c, x OR y OR z: the left operands of the same family are
    // written without parentheses of their own, which is how PostgreSQL
    // groups them again, so a chain of thousands of terms is no nesting
    // for its parser. A division ends the chain (it is written as a call).
    std::string chain(const Expr& e)
    {
        const int family = chainFamily(e.text);
        std::vector<const Expr*> links{&e};
        const Expr* first = e.args[0].get();
        while (first->kind == Expr::Kind::Binary && chainFamily(first->text) == family &&
               first->text != "/") {
            links.push_back(first);
            first = first->args[0].get();
        }
        const bool arithmetic = family == 1 || family == 2;
        std::string out =
            arithmetic ? arithmeticOperand(*first, *links.back()->args[1]) : expr(*first);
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
        if (isText(side) || (side.kind == Expr::Kind::Binary && side.text == "||"))
            return "lirva_ora.to_number(" + expr(side) + ")";
        if (side.kind == Expr::Kind::Number && !isDate(other) &&
            side.text.find_first_not_of("0123456789") == std::string::npos)
            return "CAST(" + side.text + " AS bigint)";
        return expr(side);
    }

    // Oracle's division is exact, never integer division; PostgreSQL's own
    // refusal of a zero divisor becomes Oracle's error in the driver. A text
    // dividend is read in the session's settings (to_number of a number is
    // the number itself, inlined).
    std::string division(const Expr& left, const Expr& right)
    {
        return "(CAST(lirva_ora.to_number(" + expr(left) + ") AS double precision) / " +
               expr(right) + ")";
    }

    struct Laterals
    {
        bool allowed = false;
        std::vector<std::string> calls; // each once, in the order first met
    };

    // A look-up function's call inside an aggregate's argument, as the value
    // of its one-row table form joined laterally to the block's rows.
    std::optional<std::string> lookupCall(const Expr& e, const ServerObject& object)
    {
        if (!m_laterals || !m_laterals->allowed || m_aggregateDepth == 0 ||
            !m_lookupFunctions.count(text::lowerAscii(object.oracleName)))
            return std::nullopt;
        bool plain = true;
        for (const ExprPtr& a : e.args)
            visitLevel(*a, [&](const Expr& x) {
                if (x.kind == Expr::Kind::Subquery || x.kind == Expr::Kind::Exists ||
                    x.kind == Expr::Kind::InQuery || x.over ||
                    (x.kind == Expr::Kind::Call && x.names.size() == 1 &&
                     aggregateNames().count(text::lowerAscii(x.names[0].text))))
                    plain = false;
            });
        if (!plain)
            return std::nullopt;
        const std::string call =
            postgresNameOf(object.oracleName) + "__linha(" + argumentList(e.args) + ")";
        auto& calls = m_laterals->calls;
        auto at = std::find(calls.begin(), calls.end(), call);
        if (at == calls.end())
            at = calls.insert(calls.end(), call);
        return "lirva_linha_" + std::to_string(at - calls.begin() + 1) + ".valor";
    }

    const std::set<std::string>& m_sessionTables;
    const std::set<std::string>& m_lookupFunctions;
    const std::vector<CompanyLink>& m_companyLinks;
    Laterals* m_laterals = nullptr; // the block being written
    int m_unnamed = 0;
};

} // namespace

Translation emitPostgres(const Statement& statement, std::string_view oracleSql,
                         const oracle::CatalogIndex& catalog,
                         const std::set<std::string>& sessionTables, SchemaTypes* schema,
                         const std::set<std::string>& lookupFunctions,
                         const std::vector<CompanyLink>& companyLinks)
{
    PostgresEmitter emitter(oracleSql, catalog, sessionTables, schema, lookupFunctions,
                            companyLinks);
    return emitter.run(statement);
}

std::string postgresNameOf(const std::string& oracleName)
{
    const std::string name = text::lowerAscii(oracleName);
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
    : CachingTranslator(std::move(catalog)), m_sessionTables(std::move(sessionTables)),
      m_lookupFunctions(std::move(lookupFunctions))
{
}

Translation PostgresTranslator::write(const Statement& statement, std::string_view oracleSql,
                                      const oracle::CatalogIndex& catalog,
                                      SchemaTypes* schema) const
{
    return emitPostgres(statement, oracleSql, catalog, m_sessionTables, schema, m_lookupFunctions,
                        m_companyLinks);
}

} // namespace lirva::db::odbc
