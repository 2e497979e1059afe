// The expressions and conditions of the Oracle-dialect parser: operators by
// precedence, predicates, literals, names, function calls (analytic ones with
// their window), CASE and TRIM.

#include "platform/db/Text.h"
#include "platform/db/oracle/OracleGrammar.h"

#include <array>

namespace lirva::db::oracle::grammar {

// Only the kind and the start offset are set here; end and height come later from finish, once the
// node's tokens have been read.
ExprPtr Parser::make(Expr::Kind kind, std::size_t begin)
{
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->begin = begin;
    return e;
}

// The node ends where the last consumed token ends, so finish must run after every token of the
// node has been read; measure then runs on the completed node.
ExprPtr Parser::finish(ExprPtr e)
{
    e->end = m_tokens[m_pos - 1].end;
    measure(*e);
    return e;
}

// Builds a binary node and flattens left-associative chains of one family. For a + b - c,
// binary("+", a, b) starts a chain (chainTerms 2, measured by finish). binary("-", a + b, c) then
// sees a left Binary of the same family and continues the chain, so chainTerms becomes 3. Mixed
// families such as a * b + c, and family-0 operators such as || and =, start afresh.
ExprPtr Parser::binary(std::string op, ExprPtr l, ExprPtr r)
{
    auto e = make(Expr::Kind::Binary, l->begin);
    e->text = std::move(op);
    const int family = chainFamily(e->text);
    const bool continues =
        family != 0 && l->kind == Expr::Kind::Binary && chainFamily(l->text) == family;
    e->args.push_back(std::move(l));
    e->args.push_back(std::move(r));
    // A new chain of + - * / AND OR has two terms; any other operator is not a chain and counts 1.
    if (!continues) {
        e->chainTerms = family != 0 ? 2 : 1;
        return finish(std::move(e));
    }
    // One more link of a chain: as deep as the chain so far, or as its
    // new right operand with this link.
    const Expr& left = *e->args[0];
    // finish is not called for a continued link, so the span's end is set here directly.
    e->end = m_tokens[m_pos - 1].end;
    e->chainTerms = left.chainTerms + 1;
    e->height = std::max(left.height, e->args[1]->height + 1);
    // The position in the message is the 1-based offset of the next unread token.
    if (e->chainTerms > maxChainTerms)
        throw DatabaseError("ORA-00935: statement is nested too deeply (the limit is " +
                            std::to_string(maxChainTerms) +
                            " terms in one chain of operators; at position " +
                            std::to_string(peek().begin + 1) + ")");
    if (e->height > maxNesting)
        tooDeep();
    return e;
}

// Top of the precedence ladder: OR, then AND, then NOT, then predicates, then + - ||, then * /,
// then unary signs, then primaries. The Nesting guard lives for the whole call, so it covers every
// entry here from parentheses, arguments, CASE parts and window lists.
ExprPtr Parser::expr()
{
    Nesting nesting(*this);
    ExprPtr l = andExpr();
    // Each OR folds into the left operand, so a OR b OR c becomes one flat chain of three terms.
    while (acceptWord("OR"))
        l = binary("OR", std::move(l), andExpr());
    return l;
}

ExprPtr Parser::andExpr()
{
    ExprPtr l = notExpr();
    while (acceptWord("AND"))
        l = binary("AND", std::move(l), notExpr());
    return l;
}

// NOT binds looser than predicates, so NOT a = b negates the comparison. Its own recursion, as in
// NOT NOT x, bypasses expr, hence the separate Nesting guard.
ExprPtr Parser::notExpr()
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

// At most one comparison or predicate follows the left operand, and both sides are additive
// expressions. So a = b AND c groups as (a = b) AND c, and a second = is not read here.
ExprPtr Parser::predicate()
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
    static constexpr std::string_view comparisons[] = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
    for (std::string_view op : comparisons) {
        if (t.isSymbol(op)) {
            advance();
            if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                unsupported("comparison with " + peek().text);
            // != and ^= are stored as <>, so later stages meet only one spelling of inequality.
            std::string norm = (op == "!=" || op == "^=") ? "<>" : std::string(op);
            return binary(norm, std::move(l), additive());
        }
    }
    bool negated = false;
    // NOT is taken here only when BETWEEN, IN or LIKE follows it; any other NOT after an operand
    // is left unread.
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
        // A sub-query is recognised by SELECT, or by a single parenthesis before SELECT. Otherwise
        // the list items are additive expressions separated by commas.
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
    // Only IS NULL and IS NOT NULL are accepted.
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
ExprPtr Parser::additive()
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

ExprPtr Parser::multiplicative()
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

// Signs nest right to left, so - - x is two Unary nodes over x, and -5 is a Unary over the Number
// 5 rather than a negative literal. The recursion skips expr, hence the Nesting guard.
ExprPtr Parser::unary()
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

// Reads one operand starting at the next token: a literal, a parameter, a parenthesised sub-query,
// expression or tuple, the star, a keyword form (NULL, CASE, DATE, TRIM), or a dotted name that
// becomes a column, an outer-joined column or a call.
ExprPtr Parser::primary()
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
        // Each occurrence is recorded, repeats included, in the order the parser meets them.
        m_parameters.push_back(t.text);
        auto e = make(Expr::Kind::Parameter, begin);
        e->text = advance().text;
        return finish(std::move(e));
    }
    case TokenType::Symbol:
        if (t.isSymbol("(")) {
            advance();
            // startsQuery skips any number of opening parentheses, so ((SELECT ...)) is a
            // sub-query too.
            if (peek().isWord("SELECT") || (peek().isSymbol("(") && startsQuery())) {
                auto e = make(Expr::Kind::Subquery, begin);
                e->query = query();
                expectSymbol(")", "ORA-00907: missing right parenthesis");
                return finish(std::move(e));
            }
            // A comma after the first expression makes a Tuple, such as the left side of (a, b) IN
            // (...).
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
            // Plain parentheses add no node: the inner node is marked and its span widened to
            // cover them, without measuring it again.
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
    // Reserved words cannot start an operand, except USER, which goes on as a name and so becomes
    // a Column.
    if (isReserved(t) && !t.isWord("USER"))
        fail("ORA-00936: missing expression", t);

    std::vector<Name> names;
    names.push_back(t.type == TokenType::QuotedIdentifier ? Name{t.text, true}
                                                          : Name{t.text, false});
    advance();
    // A dot is taken only when a name follows it, so in t.* the dot and the star remain for the
    // caller.
    while (peek().isSymbol(".") &&
           (peek(1).type == TokenType::Identifier || peek(1).type == TokenType::QuotedIdentifier)) {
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

    // A call takes an optional DISTINCT or ALL, then comma-separated arguments parsed as full
    // expressions, so count(*) gets a Star argument and f() gets none.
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
            // name => value is spotted with three tokens of lookahead and refused.
            if (peek().type == TokenType::Identifier && peek(1).isSymbol("=") &&
                peek(2).isSymbol(">"))
                unsupported("named argument (=>)");
            call->args.push_back(expr());
        } while (acceptSymbol(","));
    }
    expectSymbol(")", "ORA-00907: missing right parenthesis");
    if (peek().isWord("WITHIN") || peek().isWord("KEEP"))
        unsupported(text::upperAscii(peek().text) + " clause");
    // The window accepts only PARTITION BY and ORDER BY, in that order.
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

// Tells whether the text ahead starts with SELECT after any opening parentheses, without consuming
// a token.
bool Parser::startsQuery() const
{
    std::size_t k = 0;
    while (peek(k).isSymbol("("))
        ++k;
    return peek(k).isWord("SELECT");
}

// A searched CASE starts with WHEN; anything else before WHEN is the operand of a simple CASE.
// args then hold the operand, each WHEN/THEN pair and the ELSE value, and hasOperand and hasElse
// mark where the pairs start and end. At least one WHEN is required.
ExprPtr Parser::caseExpr()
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

// Reads TRIM(x), TRIM(c FROM x), TRIM(side FROM x) and TRIM(side c FROM x). args[0] is the source
// and args[1], when present, holds the characters to remove.
ExprPtr Parser::trimExpr()
{
    auto e = make(Expr::Kind::Trim, advance().begin);
    advance(); // (
    e->text = "BOTH";
    bool hasFrom = false;
    if (peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH")) {
        e->text = text::upperAscii(advance().text);
        // Naming a side makes FROM required, which hasFrom records.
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
        // Without FROM, the sole expression is the source. A side without FROM, or TRIM() with
        // nothing inside, is refused.
        if (hasFrom || !first)
            fail("ORA-00905: missing keyword", peek());
        e->args.push_back(std::move(first));
    }
    expectSymbol(")", "ORA-00907: missing right parenthesis");
    return finish(std::move(e));
}

} // namespace lirva::db::oracle::grammar
