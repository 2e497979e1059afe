/*
 * Turns a raw error text into the message shown to the user. errorCodesOf collects the five-digit
 * ORA codes in the order they appear, then adds the codes of SQLite's own texts. mensagemErro
 * returns an application error's own text. Otherwise it returns the message of the first code that
 * has a row in lirva.MENSAGEM_ERRO, and failing that the generic message. Text with no code at all
 * is returned as it stands.
 */
#include "suite/ErrorMessages.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/ServerRegistry.h"
#include "suite/ServerSession.h"

#include <cctype>
#include <sqlite3.h>

namespace lirva::suite {

namespace {

// A piece of SQLite's message text and the Oracle code it counts as.
struct NativeAlias
{
    const char* text;
    const char* code;
};

// SQLite's texts for failures that Oracle reports by number.
constexpr NativeAlias kNativeAliases[] = {
    {"UNIQUE constraint failed", "ORA-00001"},
    {"PRIMARY KEY constraint failed", "ORA-00001"},
    {"NOT NULL constraint failed", "ORA-01400"},
    {"FOREIGN KEY constraint failed", "ORA-02291"},
    {"no such table", "ORA-00942"},
    {"no such column", "ORA-00904"},
    {"database is locked", "ORA-00054"},
    {"database table is locked", "ORA-00054"},
    {"syntax error", "ORA-00900"},
};

// Reads the five digits after "ORA-"; for "ORA-20100" the number is 20100, inside the application
// range.
bool isApplicationError(const std::string& code)
{
    const int number = std::stoi(code.substr(4));
    return number >= 20000 && number <= 20999;
}

// The text after "ORA-2xxxx: " up to the end of its line.
std::string applicationText(const std::string& raw, const std::string& code)
{
    // The code came from errorCodesOf on this same text, so it is found; for "ORA-20100:
    // CTB_ONLINE - x\n..." the result is "CTB_ONLINE - x".
    std::size_t at = raw.find(code);
    at += code.size();
    if (at < raw.size() && raw[at] == ':')
        ++at;
    while (at < raw.size() && raw[at] == ' ')
        ++at;
    const std::size_t end = raw.find_first_of("\r\n", at);
    return raw.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace

std::vector<std::string> errorCodesOf(const std::string& raw)
{
    std::vector<std::string> codes;
    for (std::size_t at = raw.find("ORA-"); at != std::string::npos;
         at = raw.find("ORA-", at + 4)) {
        // A code is "ORA-" plus five digits, nine characters; a shorter tail ends the search.
        if (at + 9 > raw.size())
            break;
        bool digits = true;
        for (std::size_t i = at + 4; i < at + 9; ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(raw[i]));
        // A sixth digit rejects the match, so "ORA-123456" yields no code.
        if (digits &&
            (at + 9 == raw.size() || !std::isdigit(static_cast<unsigned char>(raw[at + 9]))))
            codes.push_back(raw.substr(at, 9));
    }
    // Alias codes follow all numbered ones, so a numbered code in the text is looked up first.
    for (const NativeAlias& alias : kNativeAliases)
        if (raw.find(alias.text) != std::string::npos)
            codes.push_back(alias.code);
    return codes;
}

std::string genericMessage(const std::string& code)
{
    return "Ocorreu um erro não previsto no banco de dados (" + code +
           "). Use \"Copiar informações técnicas\" e envie o texto ao suporte.";
}

std::string mensagemErro(sqlite3* db, const std::optional<std::string>& rawText)
{
    if (!rawText || rawText->empty())
        return genericMessage("sem código");
    const std::string& raw = *rawText;
    const std::vector<std::string> codes = errorCodesOf(raw);
    if (codes.empty()) // not a server error: the text was written for the user
        return raw;
    // Only the first code decides: an application error first in the text is returned as written,
    // whatever codes follow it.
    if (isApplicationError(codes.front()))
        return applicationText(raw, codes.front());

    server::Statement lookup(db, "SELECT MENSAGEM FROM lirva.MENSAGEM_ERRO WHERE CODIGO = ?1");
    for (const std::string& code : codes) {
        // The reset lets the one prepared statement be bound again for each code.
        sqlite3_reset(lookup.stmt);
        db::sqlite::checkBind(
            sqlite3_bind_text(lookup.stmt, 1, code.c_str(), -1, SQLITE_TRANSIENT));
        const int rc = sqlite3_step(lookup.stmt);
        if (rc == SQLITE_ROW)
            return reinterpret_cast<const char*>(sqlite3_column_text(lookup.stmt, 0));
        if (rc != SQLITE_DONE)
            throw db::DatabaseError(db::sqlite::oracleErrorText(db));
    }
    // No code has a row, so the message names the first code.
    return genericMessage(codes.front());
}

} // namespace lirva::suite
