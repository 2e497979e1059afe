#include "ScriptSplitter.h"

#include "platform/db/NameMatch.h"
#include "platform/db/Text.h"

#include <cctype>

namespace lirva::tools {

namespace {

using lirva::text::isBlank;

std::string trim(const std::string& s)
{
    return std::string(lirva::text::trimmed(s));
}

// Lexical state carried from one line to the next: inside a quoted text, a
// quoted name or a block comment, a ";" ends nothing.
struct LexState
{
    char quote = 0;
    bool blockComment = false;
};

// Scans one line; returns the position of its last significant character
// (outside comments), or npos when it has none.
std::size_t lastSignificant(const std::string& line, LexState& st)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (st.blockComment) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                st.blockComment = false;
                ++i;
            }
            continue;
        }
        if (st.quote) {
            last = i;
            if (c == st.quote)
                st.quote = 0; // a doubled quote closes and reopens: same result
            continue;
        }
        if (c == '-' && i + 1 < line.size() && line[i + 1] == '-')
            break;
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            st.blockComment = true;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"')
            st.quote = c;
        if (!isBlank(c))
            last = i;
    }
    return last;
}

// Where a statement's text begins, past blanks, comments and (when asked) "(".
std::size_t significantStart(const std::string& text, bool skipParentheses)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (isBlank(text[i]) || (skipParentheses && text[i] == '(')) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const auto end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// The first word of a statement, upper case, past comments and "(".
std::string firstWord(const std::string& text)
{
    std::size_t i = significantStart(text, true);
    const std::size_t n = text.size();
    std::size_t start = i;
    while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
    return db::upperName(text.substr(start, i - start));
}

bool onlyComments(const std::string& text)
{
    return significantStart(text, false) == text.size();
}

} // namespace

std::vector<ScriptStatement> splitScript(const std::string& script)
{
    std::vector<ScriptStatement> out;
    std::string buffer;
    int startLine = 0;
    bool block = false;
    LexState st;

    auto flush = [&](std::string text) {
        if (!onlyComments(text))
            out.push_back({trim(text), startLine});
        buffer.clear();
        block = false;
        st = LexState{};
    };

    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= script.size()) {
        std::size_t end = script.find('\n', pos);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        const bool outside = !st.quote && !st.blockComment;
        if (outside && trim(line) == "/") {
            // The block terminator; outside a block it runs what was typed.
            if (!trim(buffer).empty())
                flush(buffer);
            buffer.clear();
            continue;
        }
        if (trim(buffer).empty() && outside) {
            buffer.clear();
            const std::string t = trim(line);
            if (t.empty() || t.rfind("--", 0) == 0)
                continue; // blank and comment lines between statements
            startLine = lineNo;
        }
        buffer += line;
        buffer += '\n';
        if (!block) {
            const std::string word = firstWord(buffer);
            block = word == "BEGIN" || word == "DECLARE";
        }
        const std::size_t last = lastSignificant(line, st);
        if (!block && !st.quote && !st.blockComment && last != std::string::npos &&
            line[last] == ';') {
            // Drop the ";" (and whatever comment followed it on the line).
            const std::size_t cut = buffer.size() - 1 - line.size() + last;
            flush(buffer.substr(0, cut));
        }
    }
    if (!trim(buffer).empty())
        flush(buffer);
    return out;
}

bool returnsRows(const std::string& statement)
{
    const std::string word = firstWord(statement);
    return word == "SELECT" || word == "WITH";
}

} // namespace lirva::tools
