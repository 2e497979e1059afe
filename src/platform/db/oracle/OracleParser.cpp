/*
 * Builds a statement tree from the token stream by recursive descent. anyStatement dispatches on
 * the leading word to the query, DML, block, transaction or SET ROLE parsers. Queries run through
 * query, which handles set operators and ORDER BY, then queryTerm, then queryBlock, whose select
 * and from items call back into expr and query for sub-queries. Parsing consumes tokens through
 * peek, advance and the accept and expect helpers, and constructs outside the accepted subset are
 * handed to unsupported.
 */
#include "platform/db/oracle/OracleParser.h"

#include "platform/db/Text.h"
#include "platform/db/oracle/OracleGrammar.h"

namespace lirva::db::oracle {

namespace grammar {

Statement Parser::anyStatement()
{
    Statement st;
    const Token& t = peek();
    // A leading "(" also begins a query, as a parenthesized query term.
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
        // ROLLBACK [WORK] is accepted, but anything naming a savepoint is refused.
        if (peek().isWord("TO") || peek().isWord("SAVEPOINT"))
            unsupported("ROLLBACK TO SAVEPOINT");
    } else if (t.isWord("BEGIN") || t.isWord("DECLARE")) {
        if (t.isWord("DECLARE"))
            unsupported("DECLARE section of a block");
        // block and setRole check for end of input themselves, so they return directly and skip
        // the trailing checks below.
        return block();
    } else if (t.isWord("SET") && peek(1).isWord("ROLE")) {
        return setRole();
    } else if (t.type == TokenType::End) {
        throw DatabaseError("ORA-00900: invalid SQL statement (empty statement)");
    } else {
        fail("ORA-00900: invalid SQL statement", t);
    }
    // A trailing ';' on a plain statement is refused rather than ignored; only a block accepts
    // one, after its END.
    if (peek().isSymbol(";"))
        fail("ORA-00911: invalid character", peek());
    expectEnd();
    return st;
}

QueryPtr Parser::query()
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
    // ORDER BY is read after every set operator, so it applies to the whole compound query rather
    // than its last term.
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

QueryTerm Parser::queryTerm()
{
    QueryTerm term;
    if (acceptSymbol("(")) {
        // Parentheses recurse into query, so a nested term may carry its own set operators and
        // ORDER BY.
        term.nested = query();
        expectSymbol(")", "ORA-00907: missing right parenthesis");
        return term;
    }
    term.block = queryBlock();
    return term;
}

std::vector<OrderItem> Parser::orderList()
{
    std::vector<OrderItem> items;
    do {
        OrderItem item;
        item.expr = expr();
        // ASC is optional and only consumed. NULLS must be followed by FIRST or LAST; otherwise
        // nulls keeps OrderItem's default.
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

std::unique_ptr<QueryBlock> Parser::queryBlock()
{
    if (!peek().isWord("SELECT"))
        fail("ORA-00928: missing SELECT keyword", peek());
    advance();
    auto b = std::make_unique<QueryBlock>();
    // UNIQUE is read as DISTINCT, and ALL merely consumed.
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
    // Two rounds let GROUP BY and HAVING appear in either order, each at most once. For HAVING x
    // GROUP BY y, round 0 takes HAVING and round 1 takes GROUP BY. A repeated clause is left
    // unconsumed for the caller's checks.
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

SelectItem Parser::selectItem()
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
        // Looks ahead over name '.' name '.' ... without consuming anything. For s.t.*, k goes 0
        // then 2, and at t the tokens '.' and '*' follow, which marks a qualified star. A plain
        // s.t ends the scan and falls through to expr.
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
    // The end is the end of the last token the expression consumed, so a following alias and any
    // whitespace are excluded; star items instead end at the next token's start.
    item.end = m_tokens[m_pos - 1].end;
    if (acceptWord("AS")) {
        // After AS an alias is required; without AS, one is taken only when isAliasToken accepts
        // the next token.
        if (!isAliasToken(peek()))
            fail("ORA-00923: FROM keyword not found where expected", peek());
        item.alias = name();
    } else if (isAliasToken(peek())) {
        item.alias = name();
    }
    return item;
}

void Parser::fromList(QueryBlock& b)
{
    b.from.push_back(fromItem());
    for (;;) {
        if (acceptSymbol(",")) {
            b.from.push_back(fromItem());
            continue;
        }
        FromItem::Join join;
        // A bare JOIN and INNER JOIN both give an inner join; each branch that does not break sets
        // join or goes to unsupported.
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
        // OUTER is optional but JOIN is not, so LEFT JOIN and LEFT OUTER JOIN parse alike, while
        // LEFT alone fails.
        expectWord("JOIN", "ORA-00905: missing keyword");
        FromItem item = fromItem();
        item.join = join;
        // CROSS JOIN takes no ON; every other join requires one.
        if (join != FromItem::Join::Cross) {
            if (peek().isWord("USING"))
                unsupported("JOIN ... USING");
            expectWord("ON", "ORA-00905: missing keyword");
            item.on = expr();
        }
        b.from.push_back(std::move(item));
    }
}

FromItem Parser::fromItem()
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
        // TABLE(pkg.fn) parses as a column reference, which is turned into a call with no
        // arguments.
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
    // A FROM alias is written without AS, so AS here fails with ORA-00933. LATERAL is excluded so
    // it is not mistaken for an alias.
    if (isAliasToken(peek()) && !peek().isWord("LATERAL"))
        item.alias = name();
    else if (peek().isWord("AS"))
        fail("ORA-00933: SQL command not properly ended", peek());
    return item;
}

Statement Parser::insertStatement()
{
    advance(); // INSERT
    expectWord("INTO", "ORA-00925: missing INTO keyword");
    Statement st;
    st.kind = Statement::Kind::Insert;
    st.insert = std::make_unique<Insert>();
    st.insert->table = dottedName();
    // VALUES is excluded so that INSERT INTO t VALUES (...) does not take VALUES as an alias; any
    // alias is read and discarded.
    if (isAliasToken(peek()) && !peek().isWord("VALUES"))
        name(); // an alias of the target means nothing without RETURNING
    if (acceptSymbol("(")) {
        // After the table name, '(' opens either a parenthesized sub-query, which ends the
        // statement, or a column list.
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

Statement Parser::updateStatement()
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
        // For alias.column only the part after the dot is kept; the qualifier is dropped.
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

Statement Parser::deleteStatement()
{
    advance(); // DELETE
    // FROM is optional, so both DELETE t and DELETE FROM t parse.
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

Statement Parser::block()
{
    advance(); // BEGIN
    Statement st;
    st.kind = Statement::Kind::Block;
    // Each inner statement must end with ';'. Reaching End before END fails, and so does an empty
    // BEGIN END.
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
    // One optional ';' may follow END, and nothing after it.
    acceptSymbol(";");
    expectEnd();
    return st;
}

Statement Parser::blockStatement()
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
    // A procedure call is stored as kind Null with call set, which is how it differs from the NULL
    // statement above.
    Statement st;
    st.kind = Statement::Kind::Null;
    st.call = std::make_unique<ProcedureCall>();
    st.call->names = dottedName();
    if (peek().isSymbol(":="))
        unsupported("assignment inside a block");
    if (acceptSymbol("(")) {
        if (!peek().isSymbol(")")) {
            do {
                // "=>" is not a lexer symbol, so a named argument shows up as name, '=', '>' and
                // is detected by lookahead.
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

Statement Parser::setRole()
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
    // An unquoted role is folded to upper case; a quoted one is kept as written.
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
    const auto invalid = [] { throw DatabaseError("ORA-00988: missing or invalid password(s)"); };
    const Token& first = peek();
    if (first.type == TokenType::End)
        invalid();
    if (first.type == TokenType::QuotedIdentifier) {
        st.rolePassword = first.text;
        advance();
    } else {
        // The password is rebuilt from tokens that touch with no gap. "1abc" lexes as Number 1
        // then Identifier abc, and since abc begins where 1 ends, the raw text from m_sql is taken
        // with its case intact.
        std::size_t endAt = first.end;
        advance();
        while (peek().type != TokenType::End && peek().begin == endAt &&
               (peek().type == TokenType::Identifier || peek().type == TokenType::Number)) {
            endAt = peek().end;
            advance();
        }
        st.rolePassword = std::string(m_sql.substr(first.begin, endAt - first.begin));
        // Characters outside the identifier set are refused. A number like 1.5 contributes a '.',
        // so it fails here.
        for (char c : st.rolePassword) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#' ||
                            static_cast<unsigned char>(c) >= 0x80;
            if (!ok)
                invalid();
        }
    }
    // Anything after the password, a ';' included, fails with the same message.
    if (peek().type != TokenType::End)
        invalid();
    return st;
}

} // namespace grammar

ast::Statement parseOracle(std::string_view sql)
{
    // A parser is built over the text, and its statement() result is returned.
    grammar::Parser parser(sql);
    return parser.statement();
}

} // namespace lirva::db::oracle
