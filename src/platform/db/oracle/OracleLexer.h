#pragma once
// Splits a statement of the Oracle dialect into tokens. Comments (`--` and
// `/* */`, hints included) are dropped; quoted texts and identifiers keep
// their contents unquoted; every token keeps its offset in the statement for
// error messages and for the names Oracle gives to unaliased columns.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lirva::db::oracle {

enum class TokenType {
    Identifier,       // unquoted name; `text` as written
    QuotedIdentifier, // "Name"; `text` without the quotes
    String,           // 'text'; `text` without the quotes, '' folded
    Number,           // 12, 1.5, .5, 1e3
    Parameter,        // :name or :1; `text` is the name without the colon
    Symbol,           // ( ) , . ; + - * / || = <> != ^= < <= > >= @ :=
    End,
};

struct Token
{
    TokenType type = TokenType::End;
    std::string text;
    std::size_t begin = 0; // offset of the first character in the statement
    std::size_t end = 0;   // offset one past the last character

    bool isSymbol(std::string_view s) const { return type == TokenType::Symbol && text == s; }
    // Unquoted identifier equal to `word` without regard to case.
    bool isWord(std::string_view word) const;
};

// Throws lirva::db::DatabaseError on an unterminated text, identifier or
// comment, or on a character the dialect does not know.
std::vector<Token> tokenizeOracle(std::string_view sql);

} // namespace lirva::db::oracle
