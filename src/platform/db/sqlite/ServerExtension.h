#pragma once
// The boundary between the embedded server's driver (SQLite plus the
// Oracle-dialect translator) and the suite's server objects (suite/).
//
// A connection's "SERVER NAME" designates an embedded database as
// "embedded:<folder>". The folder's main.db holds the server's own catalog
// (users, roles) and every schema's tables, named "<schema>.<TABLE>"; the
// driver turns each schema-qualified name of the text it prepares into that
// name (SchemaNames.h), so "lirva_fin.titulo_receber" works as written.
//
// Server objects written in C++ are SQLite functions registered on every
// connection. A dotted Oracle name a.b.c is registered as the SQLite function
// "a__b__c" (lower case): the translator rewrites calls (with or without
// parentheses) and table(...) calls to that name when the catalog knows it.
// Procedures are functions with side effects, called by the translator as
// "SELECT a__b__c(args)" for each call in an anonymous block.

#include "platform/db/oracle/Translation.h"

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace lirva::db::sqlite {

// Per-connection session state of the embedded server.
struct ConnectionState
{
    std::string user;                 // upper case, as Oracle's USER
    bool roleEnabled = false;         // LIRVA_USER enabled by SET ROLE
    std::optional<long long> empresa; // PKG_LIRVA current company
    // National settings (SET_NLS_PARAMETERS): implicit text<->date and
    // text<->number conversions. Before the call the server's defaults apply.
    std::string dateFormat = "YYYY-MM-DD";
    char decimalSeparator = '.';
    char groupSeparator = ',';
};

// Mangled SQLite name of a dotted Oracle name: "lirva.pkg_lirva.get_empresa"
// -> "lirva__pkg_lirva__get_empresa".
std::string sqliteNameOf(const std::string& oracleName);

// An account statement of an administrator: CREATE USER u IDENTIFIED BY p,
// ALTER USER u IDENTIFIED BY p, DROP USER u, GRANT role, ... TO u, ... and
// REVOKE role, ... FROM u, ... Names are upper case.
struct AccountChange
{
    enum class Kind { CreateUser, AlterUser, DropUser, Grant, Revoke };
    Kind kind = Kind::CreateUser;
    std::vector<std::string> users;
    std::vector<std::string> roles; // Grant and Revoke only
    std::string password;           // CreateUser and AlterUser only
};

class ServerExtension
{
public:
    virtual ~ServerExtension() = default;

    // The schemas, lower case ("lirva", "lirva_fis", ...): their tables are
    // tables of the one database file named "<schema>.<TABLE>"
    // (SchemaNames.h).
    virtual std::vector<std::string> schemas() const = 0;

    // Server objects the translator must recognise by name.
    virtual std::vector<oracle::ServerObject> objects() const = 0;

    // Called on a freshly opened connection, before login: registers the
    // server objects (functions, virtual tables) with `state` as their
    // per-connection context.
    virtual void install(sqlite3* db, ConnectionState* state) = 0;

    // Checks a login; throws lirva::db::DatabaseError with Oracle's text on a
    // wrong user or password ("ORA-01017: invalid username/password; logon denied").
    virtual void authenticate(sqlite3* db, const std::string& user,
                              const std::string& password) = 0;

    // SET ROLE <role> IDENTIFIED BY <password>; throws on a wrong password
    // ("ORA-01979: missing or invalid password for role '<ROLE>'").
    virtual void setRole(sqlite3* db, ConnectionState* state, const std::string& role,
                         const std::string& password) = 0;

    // Runs an account statement for the session's user; throws DatabaseError
    // with Oracle's text ("ORA-01031: insufficient privileges" when the user
    // may not). A server without accounts refuses every one.
    virtual void changeAccount(sqlite3* db, ConnectionState* state, const AccountChange& change);
};

} // namespace lirva::db::sqlite
