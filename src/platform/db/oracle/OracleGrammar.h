/*
 * A recursive-descent parser over the token vector from tokenizeOracle, one member per grammar
 * rule, with a cursor that moves only forward through the tokens. Every error throws DatabaseError
 * with an Oracle message and the 1-based position of the offending token, sliced from the kept SQL
 * text. Depth is bounded in two ways against maxNesting: the Nesting guard counts live recursion
 * in m_depth, and measure stamps each finished Query or Expr with its tree height. Rules append
 * parameters to m_parameters as they are met, and statement() moves them into the finished
 * Statement.
 */
#pragma once
// The grammar of the Oracle-dialect parser, one method per rule, shared by
// its two halves: OracleParser.cpp (statements, queries, changes, blocks,
// SET ROLE) and OracleExpressions.cpp (expressions and conditions). Only
// they include it; parseOracle() (OracleParser.h) is the parser's entry.

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/OracleAst.h"
#include "platform/db/oracle/OracleLexer.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lirva::db::oracle::grammar {

using namespace ast;

// Oracle's reserved words (and the join words) never name an alias.
inline constexpr std::string_view reservedWords[] = {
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

// Only plain identifiers can be reserved, so a quoted identifier is never reserved and can still
// name an alias or table.
inline bool isReserved(const Token& t)
{
    if (t.type != TokenType::Identifier)
        return false;
    return std::any_of(std::begin(reservedWords), std::end(reservedWords),
                       [&](std::string_view w) { return t.isWord(w); });
}

class Parser
{
public:
    // The whole text is tokenized up front. m_sql is only a view, so the caller's SQL must outlive
    // the parser because fail slices it for messages.
    explicit Parser(std::string_view sql) : m_sql(sql), m_tokens(tokenizeOracle(sql)) {}

    // Parameters are moved only after anyStatement returns, so the list holds every parameter
    // collected during the parse.
    Statement statement()
    {
        Statement st = anyStatement();
        st.parameters = std::move(m_parameters);
        return st;
    }

private:
    Statement anyStatement();

    // ---- token helpers -------------------------------------------------

    const Token& peek(std::size_t ahead = 0) const
    {
        // Looking past the end gives the last token rather than reading out of range: with 5
        // tokens, m_pos 3 and ahead 4, min(7, 4) = 4. This relies on the token vector never being
        // empty.
        const std::size_t at = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    const Token& advance()
    {
        const Token& t = m_tokens[m_pos];
        // The cursor stops on the last token, so advancing at the end keeps returning that same
        // token and m_pos stays below the size.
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
    // oracleText is the complete message, and the reported position is the token that failed to
    // match.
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

    // Positions are 1-based, so a token at offset 0 reports position 1. At the End token the
    // message says "end of statement" instead of quoting source text.
    [[noreturn]] void fail(const std::string& oracleText, const Token& at) const
    {
        std::string near =
            at.type == TokenType::End
                ? std::string("end of statement")
                : "\"" + std::string(m_sql.substr(at.begin, at.end - at.begin)) + "\"";
        throw DatabaseError(oracleText + " (near " + near + " at position " +
                            std::to_string(at.begin + 1) + ")");
    }
    // The position reported is the current token, where the parse was when the limit was passed.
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
        // The count rises on entry and is checked at once. The destructor lowers it when the
        // rule's scope ends, and copying is deleted so each increment pairs with exactly one
        // decrement.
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

    // An absent subtree counts as height 0, so optional parts add nothing.
    static std::size_t heightOf(const ExprPtr& e) { return e ? e->height : 0; }
    static std::size_t heightOf(const QueryPtr& q) { return q ? q->height : 0; }
    static std::size_t heightOf(const std::vector<OrderItem>& items)
    {
        std::size_t h = 0;
        for (const OrderItem& o : items)
            h = std::max(h, heightOf(o.expr));
        return h;
    }

    // A block adds no level of its own. Its height is the tallest of its WHERE, HAVING, select
    // items, FROM subqueries, calls and ON conditions, and GROUP BY expressions.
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

    // The height is one more than the tallest of ORDER BY and the terms, where a term uses its
    // block if present and otherwise its nested query. For example, a single block whose WHERE has
    // height 3 gives the query height 4. The check uses the stored height, not m_depth.
    void measure(Query& q) const
    {
        std::size_t h = heightOf(q.orderBy);
        for (const QueryTerm& term : q.terms)
            h = std::max(h, term.block ? heightOf(*term.block) : heightOf(term.nested));
        q.height = h + 1;
        if (q.height > maxNesting)
            tooDeep();
    }

    // The height is one more than the tallest subquery, argument, or OVER ordering or partition
    // expression; the lambda takes the maximum over PARTITION BY. For example, a + b with two
    // leaves of height 1 gives 2.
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

    // The Name's flag records quoting. A quoted identifier is accepted even when its text is a
    // reserved word, while a plain reserved word fails with ORA-00903.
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

    // Parts are collected left to right, as in a.b.c. An "@" after the last part is rejected as a
    // database link before the name is returned.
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

    // Applies the same test as name() but consumes nothing, so callers can decide whether an
    // optional alias follows.
    bool isAliasToken(const Token& t) const
    {
        return t.type == TokenType::QuotedIdentifier ||
               (t.type == TokenType::Identifier && !isReserved(t));
    }

    // ---- queries -------------------------------------------------------

    QueryPtr query();
    QueryTerm queryTerm();
    std::vector<OrderItem> orderList();
    std::unique_ptr<QueryBlock> queryBlock();
    SelectItem selectItem();
    void fromList(QueryBlock& b);
    FromItem fromItem();

    // ---- expressions ---------------------------------------------------

    ExprPtr make(Expr::Kind kind, std::size_t begin);
    ExprPtr finish(ExprPtr e);
    ExprPtr binary(std::string op, ExprPtr l, ExprPtr r);
    ExprPtr expr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr predicate();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr primary();
    bool startsQuery() const;
    ExprPtr caseExpr();
    ExprPtr trimExpr();

    // ---- changes -------------------------------------------------------

    Statement insertStatement();
    Statement updateStatement();
    Statement deleteStatement();

    // ---- blocks and SET ROLE ------------------------------------------

    Statement block();
    Statement blockStatement();
    Statement setRole();

    // fail() slices this text by token offsets to show the source near an error.
    std::string_view m_sql;
    std::vector<Token> m_tokens;
    // Index of the current token, kept below m_tokens.size() by advance.
    std::size_t m_pos = 0;
    // The live recursion count, maintained only by Nesting.
    std::size_t m_depth = 0;
    std::vector<std::string> m_parameters; // as written, in order of appearance
};

} // namespace lirva::db::oracle::grammar
