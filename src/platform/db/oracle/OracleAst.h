#pragma once
// The parsed form of an Oracle statement: expressions with their precedence
// already resolved, query blocks with their FROM lists as written (the (+)
// marks still on the columns), and the statements the system sends.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirva::db::oracle::ast {

// The deepest statement tree the translator takes: parentheses, calls and
// sub-queries each count one level. Deeper text is refused with ORA-00935
// rather than walked on the stack. A chain of one operator family
// (a + b - c, x OR y OR z) is flat, not nested: its links count one level
// together, and a chain may have up to maxChainTerms terms.
inline constexpr std::size_t maxNesting = 1000;
inline constexpr std::size_t maxChainTerms = 20000;

// The families of operators that associate to the left and rank alike
// among themselves, whose chains are written flat: 1 for + and -, 2 for *
// and /, 3 for AND, 4 for OR; 0 for any other operator.
inline int chainFamily(std::string_view op)
{
    if (op == "+" || op == "-")
        return 1;
    if (op == "*" || op == "/")
        return 2;
    if (op == "AND")
        return 3;
    if (op == "OR")
        return 4;
    return 0;
}

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

// One part of a dotted name; `quoted` keeps the case as written.
struct Name
{
    std::string text;
    bool quoted = false;
};

struct OrderItem
{
    ExprPtr expr;
    bool descending = false;
    enum class Nulls { Default, First, Last } nulls = Nulls::Default;
};

struct WindowSpec
{
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
};

struct Expr
{
    enum class Kind {
        Number, // text: the literal
        String, // text: the contents ('' is already Null)
        Null,
        Date,      // DATE 'yyyy-mm-dd': text is the literal's contents
        Column,    // names; outerJoin for the (+) mark
        Parameter, // text: the name as written
        Star,      // count(*)
        Unary,     // text: "-", "+" or "NOT"; args[0]
        Binary,    // text: the operator ("+", "||", "=", "AND", ...); args[0], args[1]
        Call,      // names; args; distinct; over
        Case,      // args: [operand?] then when/then pairs, then else?; hasOperand, hasElse
        Subquery,  // scalar sub-query: query
        Exists,    // query
        InList,    // args[0] IN (args[1..]); negated
        InQuery,   // args[0] IN (query); negated
        Between,   // args[0] BETWEEN args[1] AND args[2]; negated
        Like,      // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        IsNull,    // args[0] IS [NOT] NULL; negated
        Tuple,     // (a, b) on the left of IN
        Trim,      // TRIM([LEADING|TRAILING|BOTH] [args[1]] FROM args[0]); text: the side
    };
    Kind kind = Kind::Null;
    std::string text;
    std::vector<Name> names;
    std::vector<ExprPtr> args;
    QueryPtr query;
    std::unique_ptr<WindowSpec> over;
    bool outerJoin = false;
    bool negated = false;
    bool distinct = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool parenthesized = false; // written as a call with parentheses, even empty ones
    std::size_t begin = 0;      // source span, for Oracle's names of unaliased columns
    std::size_t end = 0;
    // Levels of the tree below and including this node (sub-queries counted),
    // kept under maxNesting so that nothing that walks the tree runs out of stack.
    std::size_t height = 1;
    // Terms of the operator chain that this Binary ends (1 for anything else).
    std::size_t chainTerms = 1;

    Expr() = default;
    Expr(Expr&&) = default;
    Expr& operator=(Expr&&) = default;
    // Takes the tree apart without recursion: a chain of thousands of links
    // is thousands of nodes deep on its left side.
    ~Expr();
};

struct SelectItem
{
    ExprPtr expr; // null for a star
    bool star = false;
    std::vector<Name> starQualifier; // t.* -> {t}
    Name alias;                      // empty text when none
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct FromItem
{
    enum class Kind { Table, Subquery, TableFunction } kind = Kind::Table;
    std::vector<Name> table; // schema.table
    QueryPtr query;          // Subquery
    ExprPtr call;            // TableFunction: the Call inside TABLE(...)
    Name alias;
    // How this item joins the ones before it: Comma for the Oracle list.
    enum class Join { Comma, Inner, Left, Right, Full, Cross } join = Join::Comma;
    ExprPtr on;
};

struct QueryBlock
{
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

// A query: one block, or blocks and parenthesised queries joined by set
// operators, with an optional ORDER BY over the whole.
struct QueryTerm
{
    std::unique_ptr<QueryBlock> block; // either this
    QueryPtr nested;                   // or a parenthesised query
};

struct Query
{
    std::vector<QueryTerm> terms;
    std::vector<std::string> operators; // between terms: "UNION ALL", "UNION", "INTERSECT", "MINUS"
    std::vector<OrderItem> orderBy;
    std::size_t height = 1; // as Expr::height
};

struct Insert
{
    std::vector<Name> table;
    std::vector<Name> columns;
    std::vector<ExprPtr> values; // VALUES (...)
    QueryPtr query;              // or INSERT ... SELECT
};

struct Update
{
    std::vector<Name> table;
    Name alias;
    std::vector<std::pair<Name, ExprPtr>> assignments;
    ExprPtr where;
};

struct Delete
{
    std::vector<Name> table;
    Name alias;
    ExprPtr where;
};

struct ProcedureCall
{
    std::vector<Name> names;
    std::vector<ExprPtr> args;
};

struct Statement
{
    enum class Kind { Select, Insert, Update, Delete, Commit, Rollback, Block, SetRole, Null };
    Kind kind = Kind::Select;
    QueryPtr query;
    std::unique_ptr<Insert> insert;
    std::unique_ptr<Update> update;
    std::unique_ptr<Delete> del;
    std::unique_ptr<ProcedureCall> call;
    std::vector<Statement> block; // BEGIN ... END
    std::string role;
    std::string rolePassword;
    // Parameter names as written, in order of appearance in the text.
    std::vector<std::string> parameters;
};

inline Expr::~Expr()
{
    std::vector<ExprPtr> pending;
    for (ExprPtr& a : args)
        if (a)
            pending.push_back(std::move(a));
    while (!pending.empty()) {
        ExprPtr e = std::move(pending.back());
        pending.pop_back();
        for (ExprPtr& a : e->args)
            if (a)
                pending.push_back(std::move(a));
    }
}

// Walks shared by the emitters. They keep their own stack, not the call
// stack's: a chain of thousands of links is thousands of nodes deep.

// The conditions joined by AND at the top of `e`, left to right.
inline void collectConjuncts(const Expr* e, std::vector<const Expr*>& out)
{
    std::vector<const Expr*> pending{e};
    while (!pending.empty()) {
        const Expr* x = pending.back();
        pending.pop_back();
        if (x->kind == Expr::Kind::Binary && x->text == "AND") {
            pending.push_back(x->args[1].get());
            pending.push_back(x->args[0].get());
        } else {
            out.push_back(x);
        }
    }
}

// Visits the expressions of one query level, not descending into
// sub-queries: each node before its arguments, left to right.
template <class F> void visitLevel(const Expr& e, F&& f)
{
    std::vector<const Expr*> pending{&e};
    while (!pending.empty()) {
        const Expr& x = *pending.back();
        pending.pop_back();
        f(x);
        if (x.over) {
            for (auto it = x.over->orderBy.rbegin(); it != x.over->orderBy.rend(); ++it)
                pending.push_back(it->expr.get());
            for (auto it = x.over->partitionBy.rbegin(); it != x.over->partitionBy.rend(); ++it)
                pending.push_back(it->get());
        }
        for (auto it = x.args.rbegin(); it != x.args.rend(); ++it)
            if (*it)
                pending.push_back(it->get());
    }
}

// Whether an outer-join mark (+) stands under an OR or an IN list in `e`.
inline bool containsOuterMarkUnderOr(const Expr& e, bool underOr)
{
    std::vector<std::pair<const Expr*, bool>> pending{{&e, underOr}};
    while (!pending.empty()) {
        const auto [x, under] = pending.back();
        pending.pop_back();
        if (x->kind == Expr::Kind::Column && x->outerJoin && under)
            return true;
        const bool nowUnder = under || (x->kind == Expr::Kind::Binary && x->text == "OR") ||
                              x->kind == Expr::Kind::InList;
        for (const ExprPtr& a : x->args)
            if (a)
                pending.emplace_back(a.get(), nowUnder);
    }
    return false;
}

} // namespace lirva::db::oracle::ast
