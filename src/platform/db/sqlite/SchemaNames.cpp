#include "platform/db/sqlite/SchemaNames.h"
#include "platform/db/Text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace lirva::db::sqlite {

namespace {

bool isIdentStart(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c >= 0x80;
}

bool isIdentChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return lirva::text::sameAscii(a, b);
}

// One token of SQLite text: a name (bare or quoted, `name` holding it
// unquoted), a symbol, or something passed over (blank, comment, literal).
struct Token
{
    enum class Kind { Name, Symbol, Other } kind = Kind::Other;
    std::size_t begin = 0, end = 0;
    std::string name;
    bool quoted = false;
};

class Scanner
{
public:
    explicit Scanner(std::string_view sql) : m_sql(sql) {}

    // The next token that is not blank or a comment; nullopt at the end.
    std::optional<Token> next()
    {
        for (;;) {
            if (m_at >= m_sql.size())
                return std::nullopt;
            Token t = scan();
            if (t.kind != Token::Kind::Other || !m_blank)
                return t;
        }
    }

private:
    Token scan()
    {
        m_blank = false;
        Token t;
        t.begin = m_at;
        const auto c = static_cast<unsigned char>(m_sql[m_at]);
        if (std::isspace(c)) {
            while (m_at < m_sql.size() && std::isspace(static_cast<unsigned char>(m_sql[m_at])))
                ++m_at;
            m_blank = true;
        } else if (c == '-' && m_sql.substr(m_at, 2) == "--") {
            while (m_at < m_sql.size() && m_sql[m_at] != '\n')
                ++m_at;
            m_blank = true;
        } else if (c == '/' && m_sql.substr(m_at, 2) == "/*") {
            const std::size_t close = m_sql.find("*/", m_at + 2);
            m_at = close == std::string_view::npos ? m_sql.size() : close + 2;
            m_blank = true;
        } else if (c == '\'') {
            closeQuoted('\'');
        } else if ((c == 'x' || c == 'X') && m_sql.substr(m_at + 1, 1) == "'") {
            ++m_at;
            closeQuoted('\'');
        } else if (c == '"' || c == '`') {
            t.kind = Token::Kind::Name;
            t.quoted = true;
            t.name = closeQuoted(static_cast<char>(c));
        } else if (c == '[') {
            const std::size_t close = m_sql.find(']', m_at + 1);
            const std::size_t stop = close == std::string_view::npos ? m_sql.size() : close;
            t.kind = Token::Kind::Name;
            t.quoted = true;
            t.name = std::string(m_sql.substr(m_at + 1, stop - m_at - 1));
            m_at = close == std::string_view::npos ? m_sql.size() : close + 1;
        } else if (isIdentStart(c)) {
            while (m_at < m_sql.size() && isIdentChar(static_cast<unsigned char>(m_sql[m_at])))
                ++m_at;
            t.kind = Token::Kind::Name;
            t.name = std::string(m_sql.substr(t.begin, m_at - t.begin));
        } else if (std::isdigit(c)) {
            // A number, with its fraction and exponent: "1.e5" is no name.
            while (m_at < m_sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_sql[m_at])) || m_sql[m_at] == '.' ||
                    ((m_sql[m_at] == '+' || m_sql[m_at] == '-') &&
                     (m_sql[m_at - 1] == 'e' || m_sql[m_at - 1] == 'E'))))
                ++m_at;
        } else if ((c == '?' || c == ':' || c == '@' || c == '$') && m_at + 1 < m_sql.size() &&
                   isIdentChar(static_cast<unsigned char>(m_sql[m_at + 1]))) {
            // A parameter: its name is not a table's.
            ++m_at;
            while (m_at < m_sql.size() && isIdentChar(static_cast<unsigned char>(m_sql[m_at])))
                ++m_at;
        } else {
            t.kind = Token::Kind::Symbol;
            ++m_at;
        }
        t.end = m_at;
        return t;
    }

    // Reads a quoted literal or name from its opening quote; a doubled
    // quote stands for one. Returns the text between the quotes.
    std::string closeQuoted(char quote)
    {
        std::string text;
        ++m_at;
        while (m_at < m_sql.size()) {
            if (m_sql[m_at] == quote) {
                if (m_at + 1 < m_sql.size() && m_sql[m_at + 1] == quote) {
                    text += quote;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return text;
            }
            text += m_sql[m_at++];
        }
        return text;
    }

    std::string_view m_sql;
    std::size_t m_at = 0;
    bool m_blank = false;
};

std::string quoted(const std::string& name)
{
    return lirva::text::quoteIdentifier(name);
}

const std::string* schemaNamed(const std::string& name, const std::vector<std::string>& schemas)
{
    for (const std::string& s : schemas)
        if (sameWord(name, s))
            return &s;
    return nullptr;
}

} // namespace

std::string oneFileSql(std::string_view sql, const std::vector<std::string>& schemas)
{
    std::vector<Token> tokens;
    Scanner scanner(sql);
    while (std::optional<Token> t = scanner.next())
        tokens.push_back(std::move(*t));
    const auto symbol = [&](std::size_t at, char c) {
        return at < tokens.size() && tokens[at].kind == Token::Kind::Symbol &&
               sql[tokens[at].begin] == c;
    };
    const auto name = [&](std::size_t at) {
        return at < tokens.size() && tokens[at].kind == Token::Kind::Name;
    };
    const auto word = [&](std::size_t at, std::string_view w) {
        return name(at) && !tokens[at].quoted && sameWord(tokens[at].name, w);
    };

    // The words that may follow a table in a FROM list or a change and are
    // no alias of it.
    static const char* const kNotAlias[] = {
        "WHERE",  "JOIN",    "LEFT",      "RIGHT",  "FULL",  "INNER",   "CROSS", "NATURAL",
        "OUTER",  "ON",      "USING",     "GROUP",  "ORDER", "HAVING",  "LIMIT", "OFFSET",
        "UNION",  "EXCEPT",  "INTERSECT", "WINDOW", "SET",   "INDEXED", "NOT",   "RETURNING",
        "VALUES", "DEFAULT", "SELECT",    "WITH",   "DO",    "BEGIN",   "FOR"};
    const auto aliased = [&](std::size_t at) {
        if (!name(at))
            return false;
        if (word(at, "AS") || tokens[at].quoted)
            return true;
        for (const char* w : kNotAlias)
            if (word(at, w))
                return false;
        return true;
    };

    std::string out;
    out.reserve(sql.size() + 32);
    std::size_t copied = 0;
    const auto replace = [&](std::size_t first, std::size_t last, const std::string& text) {
        out.append(sql.substr(copied, tokens[first].begin - copied));
        out += text;
        copied = tokens[last].end;
    };
    std::size_t statementStart = 0;
    bool createIndex = false; // the statement is CREATE [UNIQUE] INDEX
    std::string indexSchema;  // ... of an index qualified by a schema
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (symbol(i, ';')) {
            statementStart = i + 1;
            createIndex = false;
            indexSchema.clear();
            continue;
        }
        if (i == statementStart + 1 && word(statementStart, "CREATE"))
            createIndex = word(i, "INDEX") || word(i, "TRIGGER") ||
                          (word(i, "UNIQUE") && word(i + 1, "INDEX"));
        if (name(i) && symbol(i + 1, '.') && name(i + 2)) {
            const std::string* schema = schemaNamed(tokens[i].name, schemas);
            if (schema && symbol(i + 3, '.') && name(i + 4)) {
                // schema.table.column: the table is named by its last name,
                // which every unaliased use of it carries (below).
                replace(i, i + 2, quoted(tokens[i + 2].name));
                i += 4;
                continue;
            }
            if (schema) {
                const std::string& member = tokens[i + 2].name;
                const bool internal =
                    member.size() > 7 && sameWord(std::string_view(member).substr(0, 7), "sqlite_");
                std::string text =
                    internal ? "main." + quoted(member) : quoted(*schema + "." + member);
                // A table read or changed under its own name, as Oracle lets
                // "from lirva_fis.empresa" be followed by "empresa.codigo":
                // its last name becomes its alias.
                const bool usedByName =
                    i > statementStart && (word(i - 1, "FROM") || word(i - 1, "JOIN") ||
                                           word(i - 1, "UPDATE") || symbol(i - 1, ','));
                if (!internal && usedByName && !aliased(i + 3))
                    text += " AS " + quoted(member);
                replace(i, i + 2, text);
                if (createIndex && indexSchema.empty())
                    indexSchema = *schema;
            }
            i += 2;
            continue;
        }
        // CREATE INDEX schema.index ON table, CREATE TRIGGER schema.trigger
        // ... ON table: the table is the schema's of the index or trigger.
        if (!indexSchema.empty() && word(i, "ON") && name(i + 1) && !symbol(i + 2, '.')) {
            replace(i + 1, i + 1, quoted(indexSchema + "." + tokens[i + 1].name));
            indexSchema.clear();
            createIndex = false;
            ++i;
        }
    }
    out.append(sql.substr(copied));
    return out;
}

std::string schemaOfTable(std::string_view table, const std::vector<std::string>& schemas)
{
    const std::size_t dot = table.find('.');
    if (dot == std::string_view::npos)
        return {};
    const std::string* schema = schemaNamed(std::string(table.substr(0, dot)), schemas);
    return schema ? *schema : std::string();
}

std::vector<std::string> writtenSchemas(std::string_view nativeSql,
                                        const std::vector<std::string>& schemas)
{
    std::vector<std::string> result;
    Scanner scanner(nativeSql);
    bool target = false;      // the next name is a table written
    bool afterDelete = false; // DELETE seen, FROM comes next
    bool afterUpdate = false; // UPDATE seen: OR <conflict resolution> may come first
    while (std::optional<Token> t = scanner.next()) {
        if (t->kind != Token::Kind::Name) {
            target = afterDelete = afterUpdate = false;
            continue;
        }
        if (target && afterUpdate && !t->quoted && sameWord(t->name, "OR")) {
            scanner.next(); // UPDATE OR <conflict resolution> table
            continue;
        }
        if (target) {
            target = afterUpdate = false;
            const std::string schema = schemaOfTable(t->name, schemas);
            if (!schema.empty() && std::find(result.begin(), result.end(), schema) == result.end())
                result.push_back(schema);
            continue;
        }
        if (t->quoted)
            continue;
        if (sameWord(t->name, "INTO") || (afterDelete && sameWord(t->name, "FROM"))) {
            target = true;
        } else if (sameWord(t->name, "UPDATE")) {
            afterUpdate = true;
            target = true;
        }
        afterDelete = sameWord(t->name, "DELETE");
    }
    return result;
}

} // namespace lirva::db::sqlite
