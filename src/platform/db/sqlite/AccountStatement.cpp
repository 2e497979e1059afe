/*
 * Recognises the administrator's account statements (creating, altering and dropping a user, and
 * granting and revoking roles) and runs them through the session's extension instead of SQLite.
 * parseAccountStatement first reads at most two leading words with leadingWords, so any other
 * statement returns nullopt without being tokenized. Only then does tokens split the whole text,
 * and a Reader walks the tokens in the fixed order of each statement, ending with end() so that no
 * token is left over. The resulting AccountChange is held by an AccountStatement, whose execute
 * hands it to the extension; it binds nothing and yields no rows.
 */
#include "platform/db/sqlite/AccountStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteSession.h"

#include <cctype>
#include <sqlite3.h>

namespace lirva::db::sqlite {

namespace {

struct Token
{
    // kind defaults to End, so a value-initialised Token such as the one tokens() appends last is
    // an End token.
    enum class Kind { Word, Quoted, Comma, End } kind = Kind::End;
    std::string text; // a word as written; a quoted name without its quotes
};

bool wordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

[[noreturn]] void invalid()
{
    throw DatabaseError("ORA-00922: missing or invalid option");
}

// Skips blanks and comments ("-- ..." to the end of the line, "/* ... */")
// from `i`; returns where the next token starts.
std::size_t skipBlanks(const std::string& text, std::size_t i)
{
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // At the end of the text, compare with i equal to size sees an empty substring and fails,
        // so neither comment branch runs and i is returned.
        if (text.compare(i, 2, "--") == 0) {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
                invalid();
            i = end + 2;
        } else {
            return i;
        }
    }
}

// Words, double-quoted names, commas; blanks between them; one ';' may end
// the text. Anything else makes the statement invalid.
std::vector<Token> tokens(const std::string& text)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while ((i = skipBlanks(text, i)) < text.size()) {
        const char c = text[i];
        if (c == ',') {
            out.push_back({Token::Kind::Comma, ","});
            ++i;
        } else if (c == '"') {
            std::string name;
            ++i;
            for (;;) {
                if (i >= text.size())
                    invalid();
                if (text[i] == '"') {
                    // A doubled quote inside a quoted name stands for one quote: "a""b" gives the
                    // name a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        name += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text[i++];
            }
            // An empty quoted name is rejected, so every Quoted token has some text.
            if (name.empty())
                invalid();
            out.push_back({Token::Kind::Quoted, name});
        } else if (wordChar(c)) {
            const std::size_t start = i;
            while (i < text.size() && wordChar(text[i]))
                ++i;
            out.push_back({Token::Kind::Word, text.substr(start, i - start)});
        } else if (c == ';') {
            // The ';' must be the last thing apart from blanks and comments; "DROP USER a; x" is
            // invalid.
            if (skipBlanks(text, i + 1) != text.size())
                invalid();
            i = text.size();
        } else {
            invalid();
        }
    }
    // The trailing End token lets Reader::peek look one place past the last real token without
    // leaving the vector.
    out.push_back({});
    return out;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Kind::Word && sameName(t.text, word);
}

class Reader
{
public:
    explicit Reader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    const Token& peek() const { return m_tokens[m_pos]; }
    void expect(const char* word)
    {
        if (!isWord(peek(), word))
            invalid();
        ++m_pos;
    }
    // A user or role name: upper case unless quoted.
    std::string name()
    {
        const Token& t = peek();
        if (t.kind == Token::Kind::Word) {
            ++m_pos;
            return upperName(t.text);
        }
        if (t.kind == Token::Kind::Quoted) {
            ++m_pos;
            return t.text;
        }
        invalid();
    }
    std::vector<std::string> names()
    {
        // At least one name is required, and each comma must be followed by another, so "GRANT r
        // TO a," is invalid.
        std::vector<std::string> out{name()};
        while (peek().kind == Token::Kind::Comma) {
            ++m_pos;
            out.push_back(name());
        }
        return out;
    }
    // A password keeps its case, quoted or not.
    std::string password()
    {
        const Token& t = peek();
        if (t.kind != Token::Kind::Word && t.kind != Token::Kind::Quoted)
            invalid();
        ++m_pos;
        return t.text;
    }
    void end()
    {
        // end only checks and never advances; it is called once, after the last expected token.
        if (peek().kind != Token::Kind::End)
            invalid();
    }

private:
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// The first two words of the text, before any full tokenizing, so that other
// statements (and their quoting rules) are never judged here.
std::vector<std::string> leadingWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // Stops after two words or at the first character that can't start a word, so "GRANT" alone
    // yields one word and "(SELECT" yields none.
    while (words.size() < 2) {
        // An unclosed comment is no account statement; the translator judges it.
        try {
            i = skipBlanks(text, i);
        } catch (const DatabaseError&) {
            break;
        }
        const std::size_t start = i;
        while (i < text.size() && wordChar(text[i]))
            ++i;
        if (i == start)
            break;
        words.push_back(upperName(text.substr(start, i - start)));
    }
    return words;
}

} // namespace

std::optional<AccountChange> parseAccountStatement(const std::string& text)
{
    using Kind = AccountChange::Kind;
    const std::vector<std::string> words = leadingWords(text);
    if (words.empty())
        return std::nullopt;
    // CREATE, ALTER and DROP count only when USER is the second word; GRANT and REVOKE are taken
    // on their first word alone, so a bare "GRANT" reaches the Reader and fails there as invalid.
    const bool userStatement = words.size() == 2 && words[1] == "USER" &&
                               (words[0] == "CREATE" || words[0] == "ALTER" || words[0] == "DROP");
    if (!userStatement && words[0] != "GRANT" && words[0] != "REVOKE")
        return std::nullopt;

    Reader r(tokens(text));
    AccountChange change;
    if (userStatement) {
        // The Reader starts at the first token, so the words already matched by leadingWords are
        // consumed again here before the name.
        r.expect(words[0].c_str());
        r.expect("USER");
        change.users.push_back(r.name());
        if (words[0] == "DROP") {
            change.kind = Kind::DropUser;
        } else {
            // CREATE and ALTER share the IDENTIFIED BY password form, while DROP takes nothing
            // after the name.
            change.kind = words[0] == "CREATE" ? Kind::CreateUser : Kind::AlterUser;
            r.expect("IDENTIFIED");
            r.expect("BY");
            change.password = r.password();
        }
    } else if (words[0] == "GRANT") {
        change.kind = Kind::Grant;
        r.expect("GRANT");
        change.roles = r.names();
        r.expect("TO");
        change.users = r.names();
    } else {
        change.kind = Kind::Revoke;
        r.expect("REVOKE");
        change.roles = r.names();
        r.expect("FROM");
        change.users = r.names();
    }
    // Any token left over, such as a second name after DROP USER a, makes the statement invalid.
    r.end();
    return change;
}

AccountStatement::AccountStatement(SqliteSession& connection, AccountChange change)
    : m_connection(connection), m_change(std::move(change))
{
}

void AccountStatement::bind(const std::string& name, const Variant&)
{
    // Account statements take no bind variables, so every bind fails, naming the variable in upper
    // case.
    throw DatabaseError("ORA-01036: illegal variable name/number (:" + upperName(name) + ")");
}

void AccountStatement::execute()
{
    try {
        // If the extension fails while the connection's primary result code (the low byte of the
        // extended code) is BUSY, raiseLastError reports the connection's error; any other failure
        // is rethrown as it came.
        m_connection.extension().changeAccount(m_connection.db(), &m_connection.state(), m_change);
    } catch (const DatabaseError&) {
        // Another session's write lock outlasted the busy timeout: Oracle's
        // text, as for any statement (the catalog is no schema to name).
        if ((sqlite3_errcode(m_connection.db()) & 0xff) == SQLITE_BUSY)
            m_connection.raiseLastError();
        throw;
    }
}

const ColumnInfo& AccountStatement::column(int index) const
{
    // There are no columns, so every index is out of range.
    throw DatabaseError("Column index out of range (" + std::to_string(index) + ")");
}

Variant AccountStatement::value(int) const
{
    throw DatabaseError("No current row");
}

} // namespace lirva::db::sqlite
