#include "platform/db/oracle/OracleParser.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"
#include "platform/db/oracle/OracleLexer.h"

#include <algorithm>
#include <array>

namespace lirva::db::oracle {

using namespace ast;

namespace {

// Oracle's reserved words (and the join words) never name an alias.
constexpr std::string_view reservedWords[] = {
    "ALL",     "ALTER",     "AND",       "ANY",       "AS",     "ASC",     "BETWEEN", "BY",
    "CASE",    "CHECK",     "CONNECT",   "CREATE",    "CROSS",  "CURRENT", "DEFAULT", "DELETE",
    "DESC",    "DISTINCT",  "DROP",      "ELSE",      "END",    "EXCEPT",  "EXISTS",  "FETCH",
    "FOR",     "FROM",      "FULL",      "GRANT",     "GROUP",  "HAVING",  "IN",      "INNER",
    "INSERT",  "INTERSECT", "INTO",      "IS",        "JOIN",   "LEFT",    "LIKE",    "MINUS",
    "NATURAL", "NOT",       "NULL",      "NULLS",     "OF",     "OFFSET",  "ON",      "OR",
    "ORDER",   "OUTER",     "PRIOR",     "RIGHT",     "SELECT", "SET",     "START",   "THEN",
    "UNION",   "UNIQUE",    "UPDATE",    "USING",     "VALUES", "WHEN",    "WHERE",   "WITH",
    "PIVOT",   "UNPIVOT",   "PARTITION", "RETURNING",
};

bool isReserved(const Token& t)
{
    if (t.type != TokenType::Identifier)
        return false;
    return std::any_of(std::begin(reservedWords), std::end(reservedWords),
                       [&](std::string_view w) { return t.isWord(w); });
}

class Parser
{
public:
    explicit Parser(std::string_view sql) : m_sql(sql), m_tokens(tokenizeOracle(sql)) {}

    Statement statement()
    {
        Statement st = anyStatement();
        st.parameters = std::move(m_parameters);
        return st;
    }

private:
    Statement anyStatement()
    {
        Statement st;
        const Token& t = peek();
        if (t.isWord("SELECT") || t.isSymbol("(")) {
            st.kind = Statement::Kind::Select;
            st.query = query();
        } else if (t.isWord("WITH")) {
            unsupported("WITH clause");
        } else if (t.isWord("INSERT")) {
            st = insertStatement();
        } else if (t.isWord("UPDATE")) {
            st = updateStatement();
        } else if (t.isWord("DELETE")) {
            st = deleteStatement();
        } else if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            st.kind = t.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback;
            advance();
            if (peek().isWord("WORK"))
                advance();
            if (peek().isWord("TO") || peek().isWord("SAVEPOINT"))
                unsupported("ROLLBACK TO SAVEPOINT");
        } else if (t.isWord("BEGIN") || t.isWord("DECLARE")) {
            if (t.isWord("DECLARE"))
                unsupported("DECLARE section of a block");
            return block();
        } else if (t.isWord("SET") && peek(1).isWord("ROLE")) {
            return setRole();
        } else if (t.type == TokenType::End) {
            throw DatabaseError("ORA-00900: invalid SQL statement (empty statement)");
        } else {
            fail("ORA-00900: invalid SQL statement", t);
        }
        if (peek().isSymbol(";"))
            fail("ORA-00911: invalid character", peek());
        expectEnd();
        return st;
    }

    // ---- token helpers -------------------------------------------------

    const Token& peek(std::size_t ahead = 0) const
    {
        const std::size_t at = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    const Token& advance()
    {
        const Token& t = m_tokens[m_pos];
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
        return t;
    }
    bool acceptWord(std::string_view w)
    {
        if (peek().isWord(w)) {
            advance();
            return true;
        }
        return false;
    }
    bool acceptSymbol(std::string_view s)
    {
        if (peek().isSymbol(s)) {
            advance();
            return true;
        }
        return false;
    }
    void expectWord(std::string_view w, const char* oracleText)
    {
        if (!acceptWord(w))
            fail(oracleText, peek());
    }
    void expectSymbol(std::string_view s, const char* oracleText)
    {
        if (!acceptSymbol(s))
            fail(oracleText, peek());
    }
    void expectEnd()
    {
        if (peek().type != TokenType::End)
            fail("ORA-00933: SQL command not properly ended", peek());
    }

    [[noreturn]] void fail(const std::string& oracleText, const Token& at) const
    {
        std::string near =
            at.type == TokenType::End
                ? std::string("end of statement")
                : "\"" + std::string(m_sql.substr(at.begin, at.end - at.begin)) + "\"";
        throw DatabaseError(oracleText + " (near " + near + " at position " +
                            std::to_string(at.begin + 1) + ")");
    }
    [[noreturn]] void tooDeep() const
    {
        throw DatabaseError("ORA-00935: statement is nested too deeply (the limit is " +
                            std::to_string(maxNesting) + " levels; at position " +
                            std::to_string(peek().begin + 1) + ")");
    }

    // Counts the parser's own recursion, which parentheses drive without
    // adding nodes to the tree.
    class Nesting
    {
    public:
        explicit Nesting(Parser& p) : m_parser(p)
        {
            if (++m_parser.m_depth > maxNesting)
                m_parser.tooDeep();
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_parser;
    };

    static std::size_t heightOf(const ExprPtr& e) { return e ? e->height : 0; }
    static std::size_t heightOf(const QueryPtr& q) { return q ? q->height : 0; }
    static std::size_t heightOf(const std::vector<OrderItem>& items)
    {
        std::size_t h = 0;
        for (const OrderItem& o : items)
            h = std::max(h, heightOf(o.expr));
        return h;
    }

    std::size_t heightOf(const QueryBlock& b) const
    {
        std::size_t h = std::max(heightOf(b.where), heightOf(b.having));
        for (const SelectItem& item : b.items)
            h = std::max(h, heightOf(item.expr));
        for (const FromItem& item : b.from)
            h = std::max({h, heightOf(item.query), heightOf(item.call), heightOf(item.on)});
        for (const ExprPtr& g : b.groupBy)
            h = std::max(h, heightOf(g));
        return h;
    }

    void measure(Query& q) const
    {
        std::size_t h = heightOf(q.orderBy);
        for (const QueryTerm& term : q.terms)
            h = std::max(h, term.block ? heightOf(*term.block) : heightOf(term.nested));
        q.height = h + 1;
        if (q.height > maxNesting)
            tooDeep();
    }

    void measure(Expr& e) const
    {
        std::size_t h = heightOf(e.query);
        for (const ExprPtr& a : e.args)
            h = std::max(h, heightOf(a));
        if (e.over)
            h = std::max({h, heightOf(e.over->orderBy), [&] {
                              std::size_t p = 0;
                              for (const ExprPtr& x : e.over->partitionBy)
                                  p = std::max(p, heightOf(x));
                              return p;
                          }()});
        e.height = h + 1;
        if (e.height > maxNesting)
            tooDeep();
    }

    [[noreturn]] void unsupported(const std::string& construct) const
    {
        throw DatabaseError("ORA-03001: unimplemented feature: " + construct + " (at position " +
                            std::to_string(peek().begin + 1) + ")");
    }

    Name name()
    {
        const Token& t = peek();
        if (t.type == TokenType::QuotedIdentifier) {
            advance();
            return Name{t.text, true};
        }
        if (t.type == TokenType::Identifier && !isReserved(t)) {
            advance();
            return Name{t.text, false};
        }
        fail("ORA-00903: invalid table name", t);
    }

    std::vector<Name> dottedName()
    {
        std::vector<Name> names{name()};
        while (peek().isSymbol(".")) {
            advance();
            names.push_back(name());
        }
        if (peek().isSymbol("@"))
            unsupported("database link");
        return names;
    }

    bool isAliasToken(const Token& t) const
    {
        return t.type == TokenType::QuotedIdentifier ||
               (t.type == TokenType::Identifier && !isReserved(t));
    }

    // ---- queries -------------------------------------------------------

    QueryPtr query()
    {
        Nesting nesting(*this);
        auto q = std::make_unique<Query>();
        q->terms.push_back(queryTerm());
        for (;;) {
            std::string op;
            if (acceptWord("UNION"))
                op = acceptWord("ALL") ? "UNION ALL" : "UNION";
            else if (acceptWord("INTERSECT"))
                op = "INTERSECT";
            else if (acceptWord("MINUS") || acceptWord("EXCEPT"))
                op = "MINUS";
            else
                break;
            q->operators.push_back(op);
            q->terms.push_back(queryTerm());
        }
        if (peek().isWord("ORDER")) {
            advance();
            if (peek().isWord("SIBLINGS"))
                unsupported("ORDER SIBLINGS BY");
            expectWord("BY", "ORA-00924: missing BY keyword");
            q->orderBy = orderList();
        }
        if (peek().isWord("FOR") && peek(1).isWord("UPDATE"))
            unsupported("SELECT ... FOR UPDATE");
        if (peek().isWord("FETCH") || peek().isWord("OFFSET"))
            unsupported("row limiting clause");
        measure(*q);
        return q;
    }

    QueryTerm queryTerm()
    {
        QueryTerm term;
        if (acceptSymbol("(")) {
            term.nested = query();
            expectSymbol(")", "ORA-00907: missing right parenthesis");
            return term;
        }
        term.block = queryBlock();
        return term;
    }

    std::vector<OrderItem> orderList()
    {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = expr();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    item.nulls = OrderItem::Nulls::First;
                else if (acceptWord("LAST"))
                    item.nulls = OrderItem::Nulls::Last;
                else
                    fail("ORA-00933: SQL command not properly ended", peek());
            }
            items.push_back(std::move(item));
        } while (acceptSymbol(","));
        return items;
    }

    std::unique_ptr<QueryBlock> queryBlock()
    {
        if (!peek().isWord("SELECT"))
            fail("ORA-00928: missing SELECT keyword", peek());
        advance();
        auto b = std::make_unique<QueryBlock>();
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            b->distinct = true;
        else
            acceptWord("ALL");
        do {
            b->items.push_back(selectItem());
        } while (acceptSymbol(","));
        if (peek().isWord("INTO"))
            unsupported("SELECT ... INTO");
        expectWord("FROM", "ORA-00923: FROM keyword not found where expected");
        fromList(*b);
        if (acceptWord("WHERE"))
            b->where = expr();
        if (peek().isWord("CONNECT") || peek().isWord("START"))
            unsupported("hierarchical query (CONNECT BY)");
        for (int round = 0; round < 2; ++round) {
            if (peek().isWord("GROUP") && b->groupBy.empty()) {
                advance();
                expectWord("BY", "ORA-00924: missing BY keyword");
                if (peek().isWord("ROLLUP") || peek().isWord("CUBE") || peek().isWord("GROUPING"))
                    unsupported("GROUP BY " + text::upperAscii(peek().text));
                do {
                    b->groupBy.push_back(expr());
                } while (acceptSymbol(","));
            } else if (peek().isWord("HAVING") && !b->having) {
                advance();
                b->having = expr();
            }
        }
        return b;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        item.begin = peek().begin;
        if (peek().isSymbol("*")) {
            advance();
            item.star = true;
            item.end = peek().begin;
            return item;
        }
        // t.* and schema.t.*
        {
            std::size_t k = 0;
            bool qualifiedStar = false;
            while (peek(k).type == TokenType::Identifier ||
                   peek(k).type == TokenType::QuotedIdentifier) {
                if (!peek(k + 1).isSymbol("."))
                    break;
                if (peek(k + 2).isSymbol("*")) {
                    qualifiedStar = true;
                    break;
                }
                k += 2;
            }
            if (qualifiedStar) {
                item.star = true;
                item.starQualifier.push_back(name());
                while (acceptSymbol(".")) {
                    if (acceptSymbol("*"))
                        break;
                    item.starQualifier.push_back(name());
                }
                item.end = peek().begin;
                return item;
            }
        }
        item.expr = expr();
        item.end = m_tokens[m_pos - 1].end;
        if (acceptWord("AS")) {
            if (!isAliasToken(peek()))
                fail("ORA-00923: FROM keyword not found where expected", peek());
            item.alias = name();
        } else if (isAliasToken(peek())) {
            item.alias = name();
        }
        return item;
    }

    void fromList(QueryBlock& b)
    {
        b.from.push_back(fromItem());
        for (;;) {
            if (acceptSymbol(",")) {
                b.from.push_back(fromItem());
                continue;
            }
            FromItem::Join join;
            if (peek().isWord("JOIN") || peek().isWord("INNER")) {
                acceptWord("INNER");
                join = FromItem::Join::Inner;
            } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
                join = peek().isWord("LEFT")    ? FromItem::Join::Left
                       : peek().isWord("RIGHT") ? FromItem::Join::Right
                                                : FromItem::Join::Full;
                advance();
                acceptWord("OUTER");
            } else if (peek().isWord("CROSS")) {
                advance();
                join = FromItem::Join::Cross;
            } else if (peek().isWord("NATURAL")) {
                unsupported("NATURAL JOIN");
            } else {
                break;
            }
            expectWord("JOIN", "ORA-00905: missing keyword");
            FromItem item = fromItem();
            item.join = join;
            if (join != FromItem::Join::Cross) {
                if (peek().isWord("USING"))
                    unsupported("JOIN ... USING");
                expectWord("ON", "ORA-00905: missing keyword");
                item.on = expr();
            }
            b.from.push_back(std::move(item));
        }
    }

    FromItem fromItem()
    {
        FromItem item;
        if (acceptSymbol("(")) {
            item.kind = FromItem::Kind::Subquery;
            item.query = query();
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        } else if (peek().isWord("TABLE") && peek(1).isSymbol("(")) {
            advance();
            advance();
            item.kind = FromItem::Kind::TableFunction;
            item.call = expr();
            if (item.call->kind == Expr::Kind::Column) {
                // A function without arguments, written without parentheses.
                item.call->kind = Expr::Kind::Call;
            }
            if (item.call->kind != Expr::Kind::Call)
                unsupported("TABLE() of something other than a function call");
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        } else if (peek().isWord("LATERAL")) {
            unsupported("LATERAL");
        } else {
            item.table = dottedName();
        }
        if (isAliasToken(peek()) && !peek().isWord("LATERAL"))
            item.alias = name();
        else if (peek().isWord("AS"))
            fail("ORA-00933: SQL command not properly ended", peek());
        return item;
    }

    // ---- expressions ---------------------------------------------------

    ExprPtr make(Expr::Kind kind, std::size_t begin)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }
    ExprPtr finish(ExprPtr e)
    {
        e->end = m_tokens[m_pos - 1].end;
        measure(*e);
        return e;
    }
    ExprPtr binary(std::string op, ExprPtr l, ExprPtr r)
    {
        auto e = make(Expr::Kind::Binary, l->begin);
        e->text = std::move(op);
        const int family = chainFamily(e->text);
        const bool continues =
            family != 0 && l->kind == Expr::Kind::Binary && chainFamily(l->text) == family;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        if (!continues) {
            e->chainTerms = family != 0 ? 2 : 1;
            return finish(std::move(e));
        }
        // One more link of a chain: as deep as the chain so far, or as its
        // new right operand with this link.
        const Expr& left = *e->args[0];
        e->end = m_tokens[m_pos - 1].end;
        e->chainTerms = left.chainTerms + 1;
        e->height = std::max(left.height, e->args[1]->height + 1);
        if (e->chainTerms > maxChainTerms)
            throw DatabaseError("ORA-00935: statement is nested too deeply (the limit is " +
                                std::to_string(maxChainTerms) +
                                " terms in one chain of operators; at position " +
                                std::to_string(peek().begin + 1) + ")");
        if (e->height > maxNesting)
            tooDeep();
        return e;
    }

    ExprPtr expr()
    {
        Nesting nesting(*this);
        ExprPtr l = andExpr();
        while (acceptWord("OR"))
            l = binary("OR", std::move(l), andExpr());
        return l;
    }

    ExprPtr andExpr()
    {
        ExprPtr l = notExpr();
        while (acceptWord("AND"))
            l = binary("AND", std::move(l), notExpr());
        return l;
    }

    ExprPtr notExpr()
    {
        if (peek().isWord("NOT")) {
            Nesting nesting(*this);
            const std::size_t begin = advance().begin;
            auto e = make(Expr::Kind::Unary, begin);
            e->text = "NOT";
            e->args.push_back(notExpr());
            return finish(std::move(e));
        }
        return predicate();
    }

    ExprPtr predicate()
    {
        if (peek().isWord("EXISTS")) {
            const std::size_t begin = advance().begin;
            expectSymbol("(", "ORA-00906: missing left parenthesis");
            auto e = make(Expr::Kind::Exists, begin);
            e->query = query();
            expectSymbol(")", "ORA-00907: missing right parenthesis");
            return finish(std::move(e));
        }
        ExprPtr l = additive();
        const Token& t = peek();
        static constexpr std::string_view comparisons[] = {
            "=", "<>", "!=", "^=", "<", "<=", ">", ">="};
        for (std::string_view op : comparisons) {
            if (t.isSymbol(op)) {
                advance();
                if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                    unsupported("comparison with " + peek().text);
                std::string norm = (op == "!=" || op == "^=") ? "<>" : std::string(op);
                return binary(norm, std::move(l), additive());
            }
        }
        bool negated = false;
        if (t.isWord("NOT") &&
            (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"))) {
            advance();
            negated = true;
        }
        if (acceptWord("BETWEEN")) {
            auto e = make(Expr::Kind::Between, l->begin);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            expectWord("AND", "ORA-00905: missing keyword");
            e->args.push_back(additive());
            return finish(std::move(e));
        }
        if (acceptWord("IN")) {
            expectSymbol("(", "ORA-00906: missing left parenthesis");
            const bool sub =
                peek().isWord("SELECT") || (peek().isSymbol("(") && peek(1).isWord("SELECT"));
            auto e = make(sub ? Expr::Kind::InQuery : Expr::Kind::InList, l->begin);
            e->negated = negated;
            e->args.push_back(std::move(l));
            if (sub) {
                e->query = query();
            } else {
                do {
                    e->args.push_back(additive());
                } while (acceptSymbol(","));
            }
            expectSymbol(")", "ORA-00907: missing right parenthesis");
            return finish(std::move(e));
        }
        if (acceptWord("LIKE")) {
            auto e = make(Expr::Kind::Like, l->begin);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(additive());
            return finish(std::move(e));
        }
        if (peek().isWord("IS")) {
            advance();
            auto e = make(Expr::Kind::IsNull, l->begin);
            e->negated = acceptWord("NOT");
            expectWord("NULL", "ORA-00908: missing NULL keyword");
            e->args.push_back(std::move(l));
            return finish(std::move(e));
        }
        return l;
    }

    // Oracle gives || the precedence of binary + and -.
    ExprPtr additive()
    {
        ExprPtr l = multiplicative();
        for (;;) {
            const Token& t = peek();
            if (t.isSymbol("+") || t.isSymbol("-") || t.isSymbol("||")) {
                std::string op = advance().text;
                l = binary(op, std::move(l), multiplicative());
            } else {
                return l;
            }
        }
    }

    ExprPtr multiplicative()
    {
        ExprPtr l = unary();
        for (;;) {
            const Token& t = peek();
            if (t.isSymbol("*") || t.isSymbol("/")) {
                std::string op = advance().text;
                l = binary(op, std::move(l), unary());
            } else {
                return l;
            }
        }
    }

    ExprPtr unary()
    {
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            Nesting nesting(*this);
            const Token& t = advance();
            auto e = make(Expr::Kind::Unary, t.begin);
            e->text = t.text;
            e->args.push_back(unary());
            return finish(std::move(e));
        }
        if (peek().isWord("PRIOR"))
            unsupported("PRIOR");
        return primary();
    }

    ExprPtr primary()
    {
        const Token& t = peek();
        const std::size_t begin = t.begin;
        switch (t.type) {
        case TokenType::Number: {
            auto e = make(Expr::Kind::Number, begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::String: {
            // The empty text is null in Oracle.
            auto e = make(t.text.empty() ? Expr::Kind::Null : Expr::Kind::String, begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::Parameter: {
            m_parameters.push_back(t.text);
            auto e = make(Expr::Kind::Parameter, begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        case TokenType::Symbol:
            if (t.isSymbol("(")) {
                advance();
                if (peek().isWord("SELECT") || (peek().isSymbol("(") && startsQuery())) {
                    auto e = make(Expr::Kind::Subquery, begin);
                    e->query = query();
                    expectSymbol(")", "ORA-00907: missing right parenthesis");
                    return finish(std::move(e));
                }
                ExprPtr inner = expr();
                if (peek().isSymbol(",")) {
                    auto tuple = make(Expr::Kind::Tuple, begin);
                    tuple->args.push_back(std::move(inner));
                    while (acceptSymbol(","))
                        tuple->args.push_back(expr());
                    expectSymbol(")", "ORA-00907: missing right parenthesis");
                    return finish(std::move(tuple));
                }
                expectSymbol(")", "ORA-00907: missing right parenthesis");
                inner->parenthesized = true;
                inner->begin = begin;
                inner->end = m_tokens[m_pos - 1].end;
                return inner;
            }
            if (t.isSymbol("*")) {
                advance();
                return finish(make(Expr::Kind::Star, begin));
            }
            fail("ORA-00936: missing expression", t);
        case TokenType::End:
            fail("ORA-00936: missing expression", t);
        case TokenType::Identifier:
        case TokenType::QuotedIdentifier:
            break;
        }

        if (t.isWord("NULL")) {
            advance();
            return finish(make(Expr::Kind::Null, begin));
        }
        if (t.isWord("CASE"))
            return caseExpr();
        if (t.isWord("DATE") && peek(1).type == TokenType::String) {
            advance();
            auto e = make(Expr::Kind::Date, begin);
            e->text = advance().text;
            return finish(std::move(e));
        }
        if ((t.isWord("TIMESTAMP") || t.isWord("INTERVAL")) && peek(1).type == TokenType::String)
            unsupported(text::upperAscii(t.text) + " literal");
        if (t.isWord("TRIM") && peek(1).isSymbol("("))
            return trimExpr();
        if ((t.isWord("CAST") || t.isWord("EXTRACT") || t.isWord("TREAT")) && peek(1).isSymbol("("))
            unsupported(text::upperAscii(t.text) + "()");
        if (isReserved(t) && !t.isWord("USER"))
            fail("ORA-00936: missing expression", t);

        std::vector<Name> names;
        names.push_back(t.type == TokenType::QuotedIdentifier ? Name{t.text, true}
                                                              : Name{t.text, false});
        advance();
        while (peek().isSymbol(".") && (peek(1).type == TokenType::Identifier ||
                                        peek(1).type == TokenType::QuotedIdentifier)) {
            advance();
            const Token& part = advance();
            names.push_back(Name{part.text, part.type == TokenType::QuotedIdentifier});
        }
        if (peek().isSymbol("@"))
            unsupported("database link");

        // (+) marks the column as the outer side of a join.
        if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
            advance();
            advance();
            advance();
            auto e = make(Expr::Kind::Column, begin);
            e->names = std::move(names);
            e->outerJoin = true;
            return finish(std::move(e));
        }
        if (!peek().isSymbol("(")) {
            auto e = make(Expr::Kind::Column, begin);
            e->names = std::move(names);
            return finish(std::move(e));
        }

        advance(); // (
        auto call = make(Expr::Kind::Call, begin);
        call->names = std::move(names);
        call->parenthesized = true;
        if (!peek().isSymbol(")")) {
            if (acceptWord("DISTINCT"))
                call->distinct = true;
            else
                acceptWord("ALL");
            do {
                if (peek().type == TokenType::Identifier && peek(1).isSymbol("=") &&
                    peek(2).isSymbol(">"))
                    unsupported("named argument (=>)");
                call->args.push_back(expr());
            } while (acceptSymbol(","));
        }
        expectSymbol(")", "ORA-00907: missing right parenthesis");
        if (peek().isWord("WITHIN") || peek().isWord("KEEP"))
            unsupported(text::upperAscii(peek().text) + " clause");
        if (peek().isWord("OVER")) {
            advance();
            expectSymbol("(", "ORA-00906: missing left parenthesis");
            call->over = std::make_unique<WindowSpec>();
            if (acceptWord("PARTITION")) {
                expectWord("BY", "ORA-00924: missing BY keyword");
                do {
                    call->over->partitionBy.push_back(expr());
                } while (acceptSymbol(","));
            }
            if (acceptWord("ORDER")) {
                expectWord("BY", "ORA-00924: missing BY keyword");
                call->over->orderBy = orderList();
            }
            if (peek().isWord("ROWS") || peek().isWord("RANGE"))
                unsupported("window frame clause");
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        }
        return finish(std::move(call));
    }

    bool startsQuery() const
    {
        std::size_t k = 0;
        while (peek(k).isSymbol("("))
            ++k;
        return peek(k).isWord("SELECT");
    }

    ExprPtr caseExpr()
    {
        auto e = make(Expr::Kind::Case, advance().begin);
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(expr());
        }
        if (!peek().isWord("WHEN"))
            fail("ORA-00905: missing keyword", peek());
        while (acceptWord("WHEN")) {
            e->args.push_back(expr());
            expectWord("THEN", "ORA-00905: missing keyword");
            e->args.push_back(expr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectWord("END", "ORA-00905: missing keyword");
        return finish(std::move(e));
    }

    ExprPtr trimExpr()
    {
        auto e = make(Expr::Kind::Trim, advance().begin);
        advance(); // (
        e->text = "BOTH";
        bool hasFrom = false;
        if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH")) {
            e->text = text::upperAscii(advance().text);
            hasFrom = true;
        }
        ExprPtr first;
        if (!peek().isWord("FROM"))
            first = expr();
        if (acceptWord("FROM")) {
            ExprPtr source = expr();
            e->args.push_back(std::move(source));
            if (first)
                e->args.push_back(std::move(first));
        } else {
            if (hasFrom || !first)
                fail("ORA-00905: missing keyword", peek());
            e->args.push_back(std::move(first));
        }
        expectSymbol(")", "ORA-00907: missing right parenthesis");
        return finish(std::move(e));
    }

    // ---- changes -------------------------------------------------------

    Statement insertStatement()
    {
        advance(); // INSERT
        expectWord("INTO", "ORA-00925: missing INTO keyword");
        Statement st;
        st.kind = Statement::Kind::Insert;
        st.insert = std::make_unique<Insert>();
        st.insert->table = dottedName();
        if (isAliasToken(peek()) && !peek().isWord("VALUES"))
            name(); // an alias of the target means nothing without RETURNING
        if (acceptSymbol("(")) {
            if (peek().isWord("SELECT")) {
                st.insert->query = query();
                expectSymbol(")", "ORA-00907: missing right parenthesis");
                return st;
            }
            do {
                st.insert->columns.push_back(name());
            } while (acceptSymbol(","));
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        }
        if (acceptWord("VALUES")) {
            expectSymbol("(", "ORA-00906: missing left parenthesis");
            do {
                st.insert->values.push_back(expr());
            } while (acceptSymbol(","));
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        } else if (peek().isWord("SELECT") || peek().isSymbol("(")) {
            st.insert->query = query();
        } else {
            fail("ORA-00926: missing VALUES keyword", peek());
        }
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING clause");
        return st;
    }

    Statement updateStatement()
    {
        advance(); // UPDATE
        Statement st;
        st.kind = Statement::Kind::Update;
        st.update = std::make_unique<Update>();
        st.update->table = dottedName();
        if (isAliasToken(peek()))
            st.update->alias = name();
        expectWord("SET", "ORA-00971: missing SET keyword");
        do {
            if (peek().isSymbol("("))
                unsupported("UPDATE SET (columns) = (sub-query)");
            Name column = name();
            if (acceptSymbol(".")) // alias.column
                column = name();
            expectSymbol("=", "ORA-00927: missing equal sign");
            st.update->assignments.emplace_back(column, expr());
        } while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            st.update->where = expr();
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING clause");
        return st;
    }

    Statement deleteStatement()
    {
        advance(); // DELETE
        acceptWord("FROM");
        Statement st;
        st.kind = Statement::Kind::Delete;
        st.del = std::make_unique<Delete>();
        st.del->table = dottedName();
        if (isAliasToken(peek()))
            st.del->alias = name();
        if (acceptWord("WHERE"))
            st.del->where = expr();
        if (peek().isWord("RETURNING"))
            unsupported("RETURNING clause");
        return st;
    }

    // ---- blocks and SET ROLE ------------------------------------------

    Statement block()
    {
        advance(); // BEGIN
        Statement st;
        st.kind = Statement::Kind::Block;
        while (!peek().isWord("END")) {
            if (peek().type == TokenType::End)
                fail("PLS-00103: Encountered the symbol \"end-of-file\"", peek());
            st.block.push_back(blockStatement());
            if (!acceptSymbol(";"))
                fail("PLS-00103: Encountered an unexpected symbol; expected \";\"", peek());
        }
        if (st.block.empty())
            fail("PLS-00103: Encountered the symbol \"END\"", peek());
        advance(); // END
        acceptSymbol(";");
        expectEnd();
        return st;
    }

    Statement blockStatement()
    {
        const Token& t = peek();
        if (t.isWord("NULL")) {
            advance();
            Statement st;
            st.kind = Statement::Kind::Null;
            return st;
        }
        if (t.isWord("INSERT"))
            return insertStatement();
        if (t.isWord("UPDATE"))
            return updateStatement();
        if (t.isWord("DELETE"))
            return deleteStatement();
        if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            Statement st;
            st.kind = t.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback;
            advance();
            acceptWord("WORK");
            return st;
        }
        if (t.isWord("SELECT"))
            unsupported("SELECT inside a block");
        if (t.isWord("BEGIN") || t.isWord("DECLARE") || t.isWord("IF") || t.isWord("FOR") ||
            t.isWord("LOOP") || t.isWord("WHILE") || t.isWord("EXECUTE") || t.isWord("RAISE") ||
            t.isWord("RETURN") || t.isWord("EXCEPTION"))
            unsupported(text::upperAscii(t.text) + " inside a block");
        if (t.type != TokenType::Identifier && t.type != TokenType::QuotedIdentifier)
            fail("PLS-00103: Encountered an unexpected symbol", t);
        Statement st;
        st.kind = Statement::Kind::Null;
        st.call = std::make_unique<ProcedureCall>();
        st.call->names = dottedName();
        if (peek().isSymbol(":="))
            unsupported("assignment inside a block");
        if (acceptSymbol("(")) {
            if (!peek().isSymbol(")")) {
                do {
                    if (peek().type == TokenType::Identifier && peek(1).isSymbol("=") &&
                        peek(2).isSymbol(">"))
                        unsupported("named argument (=>)");
                    st.call->args.push_back(expr());
                } while (acceptSymbol(","));
            }
            expectSymbol(")", "ORA-00907: missing right parenthesis");
        }
        return st;
    }

    Statement setRole()
    {
        advance(); // SET
        advance(); // ROLE
        Statement st;
        st.kind = Statement::Kind::SetRole;
        const Token& role = peek();
        if (role.type != TokenType::Identifier && role.type != TokenType::QuotedIdentifier)
            fail("ORA-01919: role does not exist", role);
        if (role.isWord("NONE") || role.isWord("ALL"))
            unsupported("SET ROLE " + text::upperAscii(role.text));
        st.role = role.type == TokenType::Identifier ? text::upperAscii(role.text) : role.text;
        advance();
        if (peek().isSymbol(","))
            unsupported("SET ROLE of several roles");
        if (!acceptWord("IDENTIFIED")) {
            expectEnd();
            return st;
        }
        expectWord("BY", "ORA-00924: missing BY keyword");
        // The password is a quoted identifier, taken as written, or one word
        // (possibly starting with a digit), whose case counts as well, as in
        // Oracle's case-sensitive passwords. No error repeats any of it.
        const auto invalid = [] {
            throw DatabaseError("ORA-00988: missing or invalid password(s)");
        };
        const Token& first = peek();
        if (first.type == TokenType::End)
            invalid();
        if (first.type == TokenType::QuotedIdentifier) {
            st.rolePassword = first.text;
            advance();
        } else {
            std::size_t endAt = first.end;
            advance();
            while (peek().type != TokenType::End && peek().begin == endAt &&
                   (peek().type == TokenType::Identifier || peek().type == TokenType::Number)) {
                endAt = peek().end;
                advance();
            }
            st.rolePassword = std::string(m_sql.substr(first.begin, endAt - first.begin));
            for (char c : st.rolePassword) {
                const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#' ||
                                static_cast<unsigned char>(c) >= 0x80;
                if (!ok)
                    invalid();
            }
        }
        if (peek().type != TokenType::End)
            invalid();
        return st;
    }

    std::string_view m_sql;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    std::size_t m_depth = 0;
    std::vector<std::string> m_parameters; // as written, in order of appearance
};

} // namespace

ast::Statement parseOracle(std::string_view sql)
{
    Parser parser(sql);
    return parser.statement();
}

} // namespace lirva::db::oracle
