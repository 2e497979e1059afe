#pragma once
// The walk that writes a parsed Oracle statement in a server's dialect,
// keeping Oracle's meaning: statements and expressions, the (+) joins as a
// join tree of LEFT JOINs, decode matching null with null, nulls sorting as
// the greatest values, the types the text tells (dates), parameters as :NAME
// in upper case, result columns named as Oracle names them. What a dialect
// spells its own way is a hook a dialect's emitter overrides (README.md);
// the walk itself is written once, here.

#include "platform/db/Text.h"
#include "platform/db/oracle/OracleAst.h"
#include "platform/db/oracle/Translation.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lirva::db::oracle {

// Small pieces of text every dialect's emitter uses.
namespace emitter {

// How Oracle spells a name it reports: upper case unless quoted.
std::string oracleSpelling(const ast::Name& n);
// The parts of a dotted name, each as `spell` writes it, joined by dots.
template <class Spell> std::string dotted(const std::vector<ast::Name>& names, Spell&& spell)
{
    std::string out;
    for (const ast::Name& n : names) {
        if (!out.empty())
            out += '.';
        out += spell(n);
    }
    return out;
}
std::string dottedLower(const std::vector<ast::Name>& names);
std::string dottedOracle(const std::vector<ast::Name>& names);
bool sameName(const ast::Name& a, const ast::Name& b);
bool isDual(const ast::FromItem& item);
// Letters, digits and _, not starting with a digit: a name no dialect
// must quote unless it is a keyword.
bool isSimpleName(std::string_view text);
// The name under which a FROM item's columns are qualified.
ast::Name exposedName(const ast::FromItem& item);
[[noreturn]] void argumentCount(const std::string& function, bool tooMany);
[[noreturn]] void unsupported(const std::string& construct);
[[noreturn]] void invalidIdentifier(const std::string& name);
const std::set<std::string>& aggregateNames();
const std::set<std::string>& windowOnlyNames(); // analytic only, never plain aggregates

} // namespace emitter

class EmitterCore
{
public:
    // Throws lirva::db::DatabaseError naming what it cannot translate.
    // `schema` (may be null) tells the declared types of the tables read.
    EmitterCore(std::string_view sql, const CatalogIndex& catalog, SchemaTypes* schema);
    virtual ~EmitterCore() = default;
    EmitterCore(const EmitterCore&) = delete;
    EmitterCore& operator=(const EmitterCore&) = delete;

    Translation run(const ast::Statement& st);

protected:
    using Expr = ast::Expr;
    using ExprPtr = ast::ExprPtr;
    using Name = ast::Name;
    using FromItem = ast::FromItem;
    using QueryBlock = ast::QueryBlock;
    using SelectItem = ast::SelectItem;

    // ---- what a dialect spells its own way ------------------------------

    // A name as the dialect reads it (quoted only where it must be).
    virtual std::string identifier(const Name& n) const = 0;
    // The server's name of a catalog function or procedure.
    virtual std::string serverName(const std::string& oracleName) const = 0;
    // The schema of the session's temporary table that stands for a table
    // of the session (ServerObject::SessionTable), empty for any other table.
    virtual std::string sessionSchema(const std::vector<Name>& table) const = 0;
    // The dialect's names of Oracle's functions where they differ (nvl,
    // to_number, to_char, to_date, round, trunc, substr, ascii, chr, mod,
    // instr, add_months, months_between, last_day), of a date written as
    // text in the session's format ("date_to_char"), a number written as
    // Oracle writes it ("number_to_text") and the pseudo-columns sysdate
    // and user. A name not listed is the dialect's as it stands.
    virtual const std::map<std::string, std::string>& functionNames() const = 0;
    // A member of a compound query that is a parenthesised query.
    virtual std::string compoundMember(const std::string& nestedQuery) const = 0;
    // Between the items of a FROM list that a join tree follows.
    virtual std::string crossJoin() const = 0;
    // The alias of an unaliased FROM item (a dual, a sub-query).
    virtual std::string unnamedAlias(const FromItem& item) = 0;
    // Joined to the block's FROM list after its items (laterals).
    virtual std::string fromTail() { return {}; }
    // A select item's value named as Oracle names the column; `singleRow`
    // when the block is a scalar sub-query that must give one row.
    virtual std::string namedItem(const SelectItem& item, std::string value, bool singleRow) = 0;
    // The type a select item's text tells.
    virtual FieldType itemType(const Expr& e) const = 0;
    // Whether the translation tells which columns are bare parameters and
    // which parameters only ever stand in arithmetic.
    virtual bool tellsParameterUse() const = 0;
    // DATE 'yyyy-mm-dd' (`days` since day 0).
    virtual std::string dateLiteral(const std::string& text, double days) const = 0;
    // -x
    virtual std::string negation(const Expr& operand) = 0;
    // + - * / AND OR and the other binary operators but || and comparisons.
    virtual std::string operation(const Expr& e) = 0;
    // Terms of a chain joined by their operators (operators[0] is empty).
    virtual std::string joinChain(std::vector<std::string> terms,
                                  std::vector<std::string> operators) const;
    // A concatenation with a part that is not text by construction.
    virtual std::string mixedConcatenation(const std::vector<const Expr*>& parts) = 0;
    // Functions whose call differs beyond the name.
    virtual std::string nullNumber() const = 0; // to_number(null)
    virtual std::string dateToChar(const std::vector<ExprPtr>& args) = 0;
    virtual std::string translation(const std::vector<ExprPtr>& args) = 0;
    virtual std::string padding(const std::string& fn, const std::vector<ExprPtr>& args) = 0;
    virtual std::string extreme(const std::string& fn, const std::vector<ExprPtr>& args) = 0;
    // A catalog function's call written otherwise than as a call.
    virtual std::optional<std::string> catalogCall(const Expr&, const ServerObject&)
    {
        return std::nullopt;
    }
    // A text (a literal or a parameter) written into a DATE column, as the
    // server's implicit conversion reads it: TO_DATE under the session's
    // format, taking a time after a date whose format has none. None: the
    // server's own reading of the value.
    virtual std::string writtenDate(std::string value) const { return value; }
    // decode's test of a search value against the subject, null matching null.
    virtual std::string nullSafeEquals() const = 0;
    // `x IN (select …)` written otherwise than as the standard semi-join
    // (not negated); none: the standard form.
    virtual std::optional<std::string> inQuery(const Expr&) { return std::nullopt; }
    // A table of block `b`'s FROM list (`name`, as tableName writes it) read
    // otherwise, e.g. as a sub-query of its rows that can matter; none: the
    // table itself.
    virtual std::optional<std::string> tableInBlock(const QueryBlock&, const FromItem&,
                                                    const std::string&)
    {
        return std::nullopt;
    }

    // ---- names and scopes ------------------------------------------------

    std::string function(const std::string& name) const; // functionNames

    std::string ident(const Name& n) const { return identifier(n); }
    std::string dottedIdent(const std::vector<Name>& names) const;
    bool inScope(const Name& qualifier) const;
    const ServerObject* catalogObject(const std::vector<Name>& names) const;
    // The catalog's object of that name, which must be of `kind`: an unknown
    // name is ORA-00904, another kind the error `otherKind` naming it.
    const ServerObject& catalogObjectOf(const std::vector<Name>& names, ObjectKind kind,
                                        const char* otherKind) const;
    // A table's name as the dialect reaches it: a session table lives among
    // the connection's temporary tables under its own last name, so its
    // unaliased columns keep their qualifier.
    std::string tableName(const std::vector<Name>& names) const;
    // A dotted name without parentheses that is a package function rather
    // than a column: its first part names nothing in the FROM lists in scope.
    const ServerObject* functionWithoutParentheses(const Expr& e) const;
    static bool isPseudoColumn(const Expr& e, const char* word);

    // ---- queries ---------------------------------------------------------

    std::string query(const ast::Query& q);
    // Oracle sorts nulls as the greatest values: last ascending, first descending.
    std::string orderList(const std::vector<ast::OrderItem>& items);
    virtual std::string block(const QueryBlock& b);
    std::string selectItem(const SelectItem& item, bool checkSingleRow);
    // The name Oracle reports for a select item.
    std::string itemName(const SelectItem& item) const;

    struct KnownColumns
    {
        std::vector<std::string> names;
        std::vector<FieldType> types;        // itemType
        std::vector<std::string> parameters; // upper-case name of a bare parameter, else empty
    };

    // The names of a query's columns, when the text alone tells them: a star
    // over a sub-query (as the lookups wrap their statements) takes the
    // sub-query's names; a star over a table is left to the server. The
    // types go along, so that sysdate or to_date(...) reads back as a date
    // where no declared type says so.
    std::optional<KnownColumns> knownColumns(const ast::Query& q);
    std::string fromItemText(const QueryBlock& b, const FromItem& item);
    // Builds the FROM clause. Conditions carrying (+) become the ON clauses of
    // LEFT JOINs; everything else stays in `remaining`, the WHERE clause, as
    // Oracle applies it after the joins.
    std::string fromClause(const QueryBlock& b, std::vector<const Expr*>& remaining);
    void checkNoOuterMark(const Expr& c) const;
    // The FROM item a column belongs to, by its qualifier; an unqualified
    // column is only placed when it carries (+) and the FROM has one item.
    std::optional<std::size_t> resolveQualifier(const QueryBlock& b, const Expr& column,
                                                bool required) const;

    // ---- expressions -----------------------------------------------------

    std::string parameter(const std::string& written);
    std::string argumentList(const std::vector<ExprPtr>& args);
    std::string expr(const Expr& e);
    std::string column(const Expr& e);
    std::string binary(const Expr& e);
    // A text compared with a date is read as a date in the session's format,
    // as Oracle's implicit conversion does.
    std::string comparand(const Expr& side, const Expr& other);
    static bool isText(const Expr& e);
    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts);
    // Oracle's || takes null as the empty text, and the empty result is null.
    std::string concatenation(const Expr& e);

    // ---- declared types of the tables read --------------------------------

    struct TypedTable
    {
        Name exposed;
        const std::vector<Name>* table = nullptr; // null for a sub-query or table function
    };

    static std::vector<TypedTable> typeScope(const QueryBlock& b);
    const std::optional<TableColumns>& columnsOf(const std::vector<Name>& table) const;
    // The declared kind of a column of a table in scope. The innermost scope
    // that has the column decides, as for the name's resolution.
    ColumnKind columnKind(const Expr& e) const;
    bool columnIsDate(const Expr& e) const { return columnKind(e) == ColumnKind::Date; }
    // Date-typed by construction or by a column's declared type.
    bool isDate(const Expr& e) const;
    void needArgs(const Expr& e, const std::string& fn, std::size_t min, std::size_t max) const;
    static bool isPositiveIntegerLiteral(const Expr& e);
    std::string window(const Expr& e);
    std::string call(const Expr& e);
    std::optional<std::string> builtin(const Expr& e, const std::string& fn);
    // decode(e, s1, r1, ..., [default]): null matches null.
    std::string decode(const Expr& e);
    // A scalar sub-query must give at most one row (ORA-01427): the next
    // block's items are written with `singleRow` (namedItem) unless it
    // aggregates, which gives one row anyway.
    std::string scalarSubquery(const ast::Query& q);

    // ---- changes ---------------------------------------------------------

    void checkNoOuterMarks(const Expr* e) const;
    // A value written into `column` of `table` (writtenDate for a DATE column).
    std::string writtenValue(const std::vector<Name>& table, const Name& column, const Expr& value);
    std::string change(const ast::Statement& st);
    std::string procedureCall(const ast::ProcedureCall& c);

    std::string_view m_sql;
    const CatalogIndex& m_catalog;
    std::vector<std::vector<Name>> m_scopes;
    std::vector<std::string> m_parameters;
    // Upper-case names of the parameters written as operands of arithmetic,
    // and of those written anywhere else (tellsParameterUse).
    std::set<std::string> m_arithmeticParameters;
    std::set<std::string> m_otherParameters;
    bool m_checkSingleRow = false; // the next block is a scalar sub-query to check
    int m_aggregateDepth = 0;      // inside a plain aggregate's arguments in the block
    int m_dualNamed = 0;           // duals of the FROM list being written
    SchemaTypes* m_schema = nullptr;
    std::vector<std::vector<TypedTable>> m_typeScopes;
    mutable std::map<std::pair<std::string, std::string>, std::optional<TableColumns>>
        m_tableColumns;
};

} // namespace lirva::db::oracle
