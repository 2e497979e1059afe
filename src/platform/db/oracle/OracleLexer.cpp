/*
 * Turns one Oracle-dialect statement into a flat vector of tokens in a single left-to-right pass.
 * Whitespace and comments are skipped. Each token is chosen by its first character, tried in a
 * fixed order: quoted texts, quoted identifiers, identifiers, numbers, colon forms, then
 * two-character and one-character symbols. Every token records its begin and end offsets. An End
 * token is always appended, and any unknown character or unterminated construct raises a
 * DatabaseError that carries a one-based position.
 */
#include "platform/db/oracle/OracleLexer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"

namespace lirva::db::oracle {

namespace {

bool isIdentStart(unsigned char c)
{
    // Any byte at or above 0x80 starts an identifier, so the bytes of a multi-byte UTF-8 name stay
    // in one token; digits, '_', '$' and '#' may follow but never start one.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isIdentChar(unsigned char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void fail(const std::string& oracleText, std::size_t at)
{
    // The offset is zero-based internally; reporting at + 1 makes the first character position 1.
    throw DatabaseError(oracleText + " (at position " + std::to_string(at + 1) + ")");
}

} // namespace

bool Token::isWord(std::string_view word) const
{
    // Only unquoted identifiers can match, so a quoted "select" is never taken as the keyword.
    if (type != TokenType::Identifier || text.size() != word.size())
        return false;
    // The word is written in upper case; only the token's letters fold.
    for (std::size_t i = 0; i < word.size(); ++i)
        if (text::upperAscii(text[i]) != word[i])
            return false;
    return true;
}

std::vector<Token> tokenizeOracle(std::string_view sql)
{
    std::vector<Token> tokens;
    // A rough guess of one token per four characters; for example, a 40-character statement
    // reserves 14 slots.
    tokens.reserve(sql.size() / 4 + 4);
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto push = [&](TokenType type, std::string text, std::size_t begin, std::size_t end) {
        tokens.push_back(Token{type, std::move(text), begin, end});
    };

    while (i < n) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // The newline itself is left for the whitespace branch; a line comment at the very end
            // of input simply ends the loop.
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const std::size_t close = sql.find("*/", i + 2);
            if (close == std::string_view::npos)
                fail("ORA-01742: comment not properly terminated", i);
            i = close + 2;
            continue;
        }
        const std::size_t begin = i;
        // An N or n directly before a quote makes a prefixed text. begin stays on the prefix, so
        // the token's span covers it, while its text is the same as a plain text's.
        if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && sql[i + 1] == '\'')) {
            if (c != '\'')
                ++i;
            std::string text;
            ++i;
            for (;;) {
                if (i >= n)
                    fail("ORA-01756: quoted string not properly terminated", begin);
                if (sql[i] == '\'') {
                    // A doubled quote inside a text stands for one quote, so 'it''s' yields it's.
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql[i++];
            }
            push(TokenType::String, std::move(text), begin, i);
            continue;
        }
        if (c == '"') {
            // A doubled double quote is not folded; the name ends at the next double quote.
            const std::size_t close = sql.find('"', i + 1);
            if (close == std::string_view::npos)
                fail("ORA-01740: missing double quote in identifier", begin);
            if (close == i + 1)
                fail("ORA-01741: illegal zero-length identifier", begin);
            push(TokenType::QuotedIdentifier, std::string(sql.substr(i + 1, close - i - 1)), begin,
                 close + 1);
            i = close + 1;
            continue;
        }
        // Letters are tested before digits, so an N not followed by a quote falls through to here
        // as an ordinary identifier.
        if (isIdentStart(static_cast<unsigned char>(c))) {
            while (i < n && isIdentChar(static_cast<unsigned char>(sql[i])))
                ++i;
            push(TokenType::Identifier, std::string(sql.substr(begin, i - begin)), begin, i);
            continue;
        }
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(sql[i + 1]))) {
            while (i < n && isDigit(sql[i]))
                ++i;
            // A dot followed by a second dot is left out of the number. For example, "1..2" lexes
            // as Number 1, Symbol '.', and then Number ".2", because the second dot is followed by
            // a digit.
            if (i < n && sql[i] == '.' && !(i + 1 < n && sql[i + 1] == '.')) {
                ++i;
                while (i < n && isDigit(sql[i]))
                    ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                // An exponent is taken only when digits follow. "1e" lexes as Number 1 then
                // Identifier e, and "1e+" as 1, e, +.
                if (j < n && isDigit(sql[j])) {
                    i = j;
                    while (i < n && isDigit(sql[i]))
                        ++i;
                }
            }
            push(TokenType::Number, std::string(sql.substr(begin, i - begin)), begin, i);
            continue;
        }
        if (c == ':') {
            if (i + 1 < n && sql[i + 1] == '=') {
                push(TokenType::Symbol, ":=", begin, i + 2);
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            // The name may start with a digit because isIdentChar allows digits, so positional :1
            // works. A lone ':' has no name and fails.
            while (j < n && isIdentChar(static_cast<unsigned char>(sql[j])))
                ++j;
            if (j == i + 1)
                fail("ORA-01745: invalid host/bind variable name", begin);
            push(TokenType::Parameter, std::string(sql.substr(i + 1, j - i - 1)), begin, j);
            i = j;
            continue;
        }
        // Two-character symbols are tried before single ones so that "<=" is not split into '<'
        // and '='.
        static constexpr std::string_view twoChar[] = {"||", "<>", "!=", "^=", "<=", ">="};
        bool matched = false;
        if (i + 1 < n) {
            for (std::string_view s : twoChar) {
                if (sql.substr(i, 2) == s) {
                    push(TokenType::Symbol, std::string(s), begin, i + 2);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (matched)
            continue;
        // '!', '^' and '|' are accepted only in their two-character forms; alone, like '%' or '?',
        // they reach the ORA-00911 failure below.
        static constexpr std::string_view oneChar = "(),.;+-*/=<>@";
        if (oneChar.find(c) != std::string_view::npos) {
            push(TokenType::Symbol, std::string(1, c), begin, i + 1);
            ++i;
            continue;
        }
        fail("ORA-00911: invalid character", begin);
    }
    // The End token sits at offset n with an empty span, so the parser can always peek one token
    // past the last real one.
    push(TokenType::End, std::string(), n, n);
    return tokens;
}

} // namespace lirva::db::oracle
