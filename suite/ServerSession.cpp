/*
 * Maps each connection to its Session in a mutex-guarded table, so callbacks that receive only the
 * sqlite3 handle can find the session. registerSession adds an entry or overwrites it.
 * destroySession runs as SQLite's destructor: it removes the entry only if the entry still points
 * at this session, then deletes the session. The remaining helpers copy SQLite column and argument
 * bytes into strings and read a number argument as a double.
 */
#include "suite/ServerSession.h"

#include "suite/NlsConversion.h"

#include <mutex>
#include <unordered_map>
#include <variant>

namespace lirva::suite::server {

namespace {

// Sessions by connection, so that the login and SET ROLE, which receive only
// the connection, reach the session of install().
std::mutex g_sessionsMutex;
std::unordered_map<sqlite3*, Session*> g_sessions;

} // namespace

Session* sessionOf(sqlite3* db)
{
    std::lock_guard lock(g_sessionsMutex);
    const auto it = g_sessions.find(db);
    return it == g_sessions.end() ? nullptr : it->second;
}

void destroySession(void* p)
{
    auto* session = static_cast<Session*>(p);
    {
        std::lock_guard lock(g_sessionsMutex);
        const auto it = g_sessions.find(session->db);
        // The pointer check keeps the entry if a newer session has been registered under the same
        // handle.
        if (it != g_sessions.end() && it->second == session)
            g_sessions.erase(it);
    }
    delete session;
}

void registerSession(sqlite3* db, Session* session)
{
    std::lock_guard lock(g_sessionsMutex);
    // Overwrites any earlier session stored under this handle.
    g_sessions[db] = session;
}

std::string columnBytes(sqlite3_stmt* stmt, int column)
{
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    // A null pointer, from SQL NULL or a zero-length blob, gives an empty string.
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::string valueText(sqlite3_value* v)
{
    const unsigned char* text = sqlite3_value_text(v);
    // The length is read after the text call, so it counts the UTF-8 bytes of the converted value.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_value_bytes(v)))
                : std::string();
}

std::optional<double> numberArgument(sqlite3_value* v, const ConnectionState& state)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        // Integers beyond 2^53 lose precision in the double.
        return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    // Text and blobs are read as text and parsed.
    default: {
        const std::string text = valueText(v);
        if (text.empty()) // Oracle's empty text is null
            return std::nullopt;
        const NlsNumber n = nlsToNumber(text, state);
        // An integer result is widened to double as well.
        return std::holds_alternative<long long>(n) ? static_cast<double>(std::get<long long>(n))
                                                    : std::get<double>(n);
    }
    }
}

} // namespace lirva::suite::server
