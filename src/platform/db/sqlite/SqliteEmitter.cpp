#include "platform/db/sqlite/SqliteEmitter.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/EmitterCore.h"
#include "platform/db/oracle/OracleFormats.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <sqlite3.h>

#include <cstdlib>
#include <map>

namespace lirva::db::sqlite {

using namespace oracle::ast;
using namespace oracle::emitter;
using namespace oracle; // the translation, the catalog and the formats

namespace {

// SQLite's spelling of what the emitter core writes (EmitterCore's hooks).
class SqliteEmitter final : public oracle::EmitterCore
{
public:
    using EmitterCore::EmitterCore;

private:
    // SQLite names match without regard to case, quoted or not; an Oracle
    // name is quoted only where SQLite would read it as a keyword or could
    // not read it.
    std::string identifier(const Name& n) const override
    {
        if (n.quoted)
            return text::quoteIdentifier(n.text);
        const bool simple = isSimpleName(n.text);
        if (simple && !sqlite3_keyword_check(n.text.data(), int(n.text.size())))
            return n.text;
        return text::quoteIdentifier(n.text);
    }

    std::string serverName(const std::string& oracleName) const override
    {
        return sqliteNameOf(oracleName);
    }

    // A session table lives in the connection's temp schema.
    std::string sessionSchema(const std::vector<Name>& table) const override
    {
        const ServerObject* object = catalogObject(table);
        return object && object->kind == ObjectKind::SessionTable ? "temp" : "";
    }

    // SQLite's own functions where they have Oracle's meaning, the
    // functions of OracleFunctions.cpp where they do not.
    const std::map<std::string, std::string>& functionNames() const override
    {
        static const std::map<std::string, std::string> names = {
            {"nvl", "IFNULL"},
            {"substr", "ora_substr"},
            {"ascii", "unicode"},
            {"chr", "char"},
            {"date_to_char", "ora_date_to_char"},
            {"number_to_text", "to_char"},
            {"user", "ora_user"},
        };
        return names;
    }

    // SQLite takes no parenthesised member in a compound.
    std::string compoundMember(const std::string& nestedQuery) const override
    {
        return "SELECT * FROM (" + nestedQuery + ")";
    }

    std::string crossJoin() const override { return ", "; }

    std::string unnamedAlias(const FromItem& item) override
    {
        return item.kind == FromItem::Kind::Table && isDual(item) ? " dual" : "";
    }

    std::string namedItem(const SelectItem& item, std::string value, bool singleRow) override
    {
        if (singleRow)
            value = "ora_single_row(" + value + ")";
        return value + " AS " + text::quoteIdentifier(itemName(item));
    }

    // The server's declared types and values tell the type of the rest.
    FieldType itemType(const Expr& e) const override
    {
        return isDate(e) ? FieldType::DateTime : FieldType::Unknown;
    }

    bool tellsParameterUse() const override { return true; }

    // Before the column's affinity sees it (OracleFunctions.cpp).
    std::string writtenDate(std::string value) const override
    {
        return "ora_written_date(" + value + ")";
    }

    std::string dateLiteral(const std::string&, double days) const override
    {
        return realLiteral(days);
    }

    std::string negation(const Expr& operand) override
    {
        return "(-" + arithmeticOperand(operand) + ")";
    }

    std::string operation(const Expr& e) override { return "(" + chain(e) + ")"; }

    std::string nullNumber() const override { return "NULL"; }

    std::string dateToChar(const std::vector<ExprPtr>& args) override
    {
        return "ora_date_to_char(" + argumentList(args) + ")";
    }

    std::string translation(const std::vector<ExprPtr>& args) override
    {
        return "translate(" + argumentList(args) + ")";
    }

    std::string padding(const std::string& fn, const std::vector<ExprPtr>& args) override
    {
        return "ora_" + fn + "(" + argumentList(args) + ")";
    }

    // SQLite's max and min of several arguments are null when one is.
    std::string extreme(const std::string& fn, const std::vector<ExprPtr>& args) override
    {
        return std::string(fn == "greatest" ? "max(" : "min(") + argumentList(args) + ")";
    }

    std::string nullSafeEquals() const override { return "IS"; }

    std::string mixedConcatenation(const std::vector<const Expr*>& parts) override;
    std::string joinChain(std::vector<std::string> terms,
                          std::vector<std::string> operators) const override;
    bool isPlain(const Expr& e) const;
    std::string chain(const Expr& e);
    std::string arithmeticOperand(const Expr& e);
    bool isTextOperand(const Expr& e) const;
    bool divisionNeedsCall(const Expr& e) const;
    std::string divisor(const Expr& right);
};

std::string SqliteEmitter::mixedConcatenation(const std::vector<const Expr*>& parts)
{
    std::string out;
    // SQLite takes at most 127 arguments to a function: a longer chain
    // is joined in steps, each step's result the first part of the next.
    constexpr std::size_t partsPerCall = 100;
    std::size_t inCall = 0;
    for (const Expr* p : parts) {
        if (inCall == partsPerCall) {
            out = "ora_concat(" + out + ")";
            inCall = 1;
        }
        if (!out.empty())
            out += ", ";
        // A date turns into text in the session's date format.
        out += isDate(*p) ? "ora_date_to_char(" + expr(*p) + ")" : expr(*p);
        ++inCall;
    }
    return "ora_concat(" + out + ")";
}

// Expressions cheap and safe to evaluate twice: the divisor's check.
bool SqliteEmitter::isPlain(const Expr& e) const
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
        return e.names.size() == 1 && text::lowerAscii(e.names[0].text) == "nvl" && !e.over &&
               e.args.size() == 2 && isPlain(*e.args[0]) && isPlain(*e.args[1]);
    default:
        return false;
    }
}

// a + b - c, x OR y OR z: the left operands of the same family are
// written without parentheses of their own, which is exactly how SQLite
// groups them again; the right operands keep theirs. Long chains thus
// stay within SQLite's parser stack.
std::string SqliteEmitter::chain(const Expr& e)
{
    const int family = chainFamily(e.text);
    std::vector<const Expr*> links{&e};
    const Expr* first = e.args[0].get();
    while (first->kind == Expr::Kind::Binary && chainFamily(first->text) == family &&
           !divisionNeedsCall(*first)) {
        links.push_back(first);
        first = first->args[0].get();
    }
    const bool arithmetic = family == 1 || family == 2;
    std::vector<std::string> terms{arithmetic ? arithmeticOperand(*first) : expr(*first)};
    std::vector<std::string> operators{std::string()};
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        const Expr& link = **it;
        if (link.text == "/") {
            // ora_divide reads a text as a number itself.
            if (divisionNeedsCall(link)) // only the outermost link can be one
                return "ora_divide(" + joinChain(std::move(terms), std::move(operators)) + ", " +
                       expr(*link.args[1]) + ")";
            terms.push_back(divisor(*link.args[1]));
        } else {
            terms.push_back(arithmetic ? arithmeticOperand(*link.args[1]) : expr(*link.args[1]));
        }
        operators.push_back(link.text);
    }
    return joinChain(std::move(terms), std::move(operators));
}

// SQLite refuses an expression tree deeper than 1000 levels, and a chain
// of n terms is n levels deep there. Runs of terms are therefore put in
// parentheses of their own where the operator before them allows it
// (+, AND, OR: a + (b - c) is a + b - c), a few hundred terms a run, so
// that a chain of any length stays shallow. operators[i] stands before
// terms[i] (operators[0] is empty).
std::string SqliteEmitter::joinChain(std::vector<std::string> terms,
                                     std::vector<std::string> operators) const
{
    constexpr std::size_t run = 200;
    auto groupable = [](const std::string& op) { return op == "+" || op == "AND" || op == "OR"; };
    while (terms.size() > run) {
        std::vector<std::string> groupedTerms;
        std::vector<std::string> groupedOperators;
        for (std::size_t i = 0; i < terms.size();) {
            std::size_t end = i + 1;
            while (end < terms.size() && (end - i < run || !groupable(operators[end])))
                ++end;
            std::string text = std::move(terms[i]);
            for (std::size_t k = i + 1; k < end; ++k)
                text += " " + operators[k] + " " + terms[k];
            groupedTerms.push_back(end - i > 1 ? "(" + text + ")" : std::move(text));
            groupedOperators.push_back(std::move(operators[i]));
            i = end;
        }
        const bool shorter = groupedTerms.size() < terms.size();
        terms = std::move(groupedTerms);
        operators = std::move(groupedOperators);
        if (!shorter)
            break;
    }
    std::string out = std::move(terms[0]);
    for (std::size_t k = 1; k < terms.size(); ++k)
        out += " " + operators[k] + " " + terms[k];
    return out;
}

// Oracle reads a text operand of arithmetic as a number in the session's
// settings (its decimal separator), and refuses a text that is not one;
// SQLite would read the text's leading digits. Numbers stay as they are.
std::string SqliteEmitter::arithmeticOperand(const Expr& e)
{
    if (e.kind == Expr::Kind::Parameter) {
        m_arithmeticParameters.insert(text::upperAscii(e.text));
        return parameter(e.text);
    }
    if (isTextOperand(e))
        return "to_number(" + expr(e) + ")";
    return expr(e);
}

// Text by construction (a literal, a text function, a concatenation) or
// by a column's declared type; NVL and COALESCE take their first
// argument's type, as in Oracle.
bool SqliteEmitter::isTextOperand(const Expr& e) const
{
    if (isText(e) || (e.kind == Expr::Kind::Binary && e.text == "||"))
        return true;
    if (e.kind == Expr::Kind::Column)
        return !functionWithoutParentheses(e) && columnKind(e) == ColumnKind::Text;
    if (e.kind == Expr::Kind::Call && e.names.size() == 1 && !e.names[0].quoted && !e.over &&
        !e.args.empty()) {
        const std::string fn = text::lowerAscii(e.names[0].text);
        if (fn == "nvl" || fn == "coalesce")
            return isTextOperand(*e.args[0]);
    }
    return false;
}

// Oracle's division is exact (never integer division) and refuses a zero
// divisor. A plain divisor is checked inline; anything else goes through
// ora_divide so that it is evaluated once.
bool SqliteEmitter::divisionNeedsCall(const Expr& e) const
{
    if (e.text != "/")
        return false;
    const Expr& right = *e.args[1];
    if (right.kind == Expr::Kind::Number && std::strtod(right.text.c_str(), nullptr) != 0.0)
        return false;
    return !isPlain(right);
}

// The right side of an inline division (see divisionNeedsCall).
std::string SqliteEmitter::divisor(const Expr& right)
{
    if (right.kind == Expr::Kind::Number) {
        const double value = std::strtod(right.text.c_str(), nullptr);
        if (value != 0.0)
            return realLiteral(value);
    }
    const std::string r = arithmeticOperand(right);
    return "(CASE " + r + " WHEN 0 THEN ora_zero_divisor() ELSE " + r + " + 0.0 END)";
}

} // namespace

Translation emitSqlite(const Statement& statement, std::string_view oracleSql,
                       const oracle::CatalogIndex& catalog, SchemaTypes* schema)
{
    SqliteEmitter emitter(oracleSql, catalog, schema);
    return emitter.run(statement);
}

} // namespace lirva::db::sqlite
