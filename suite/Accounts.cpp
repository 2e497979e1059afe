/*
 * Keeps the suite server's accounts in SQLite: users with salted password hashes in
 * main.SUITE_USUARIO, and roles and their grants in main.SUITE_PAPEL and main.SUITE_PAPEL_USUARIO.
 * Failures are reported as Oracle-style error texts. The helper functions assume their names have
 * already been checked. authenticate verifies a login and records the user, administrator flag and
 * user-role grant on the connection's session. setRole checks a role's own password against that
 * user. changeAccount checks privileges, names and password first, then runs the whole account
 * statement inside one immediate transaction that is rolled back on any error.
 */
#include "suite/Accounts.h"

#include "suite/ServerSession.h"
#include "suite/SuiteServer.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"

#include <cctype>

namespace lirva::suite {

using db::DatabaseError;
using db::sqlite::AccountChange;
using db::sqlite::ConnectionState;

namespace {

// Wraps one prepared statement, which the destructor finalizes even when a step throws. Copying is
// deleted so no two objects finalize the same handle. The SQL passes through nativeSql before it
// is prepared.
struct Statement
{
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* connection, const char* sql) : db(connection)
    {
        if (sqlite3_prepare_v2(db, nativeSql(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. Returning
    // *this lets binds chain into run or exists.
    Statement& text(int index, const std::string& value)
    {
        db::sqlite::checkBind(
            sqlite3_bind_text(stmt, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // run expects a statement that yields no rows; a returned row counts as a failure too.
    void run()
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    // Only the first row's first column is read. A row whose value is nonzero gives true; no row,
    // or a zero value, gives false.
    bool exists()
    {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
        return rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    }
};

// Binds iterations, salt and hash to three consecutive parameters from first onward; first = 2
// fills ?2, ?3 and ?4.
void bindHash(sqlite3_stmt* stmt, const PasswordHash& hash, int first)
{
    db::sqlite::checkBind(sqlite3_bind_int(stmt, first, hash.iterations));
    db::sqlite::checkBind(sqlite3_bind_blob(stmt, first + 1, hash.salt.data(),
                                            int(hash.salt.size()), SQLITE_TRANSIENT));
    db::sqlite::checkBind(sqlite3_bind_blob(stmt, first + 2, hash.hash.data(),
                                            int(hash.hash.size()), SQLITE_TRANSIENT));
}

// Column metadata answers SQLITE_OK only when ADMINISTRADOR exists in main.SUITE_USUARIO, which
// tells catalogs made before that column apart.
bool hasAdministratorColumn(sqlite3* db)
{
    return sqlite3_table_column_metadata(db, "main", "SUITE_USUARIO", "ADMINISTRADOR", nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

// A valid name is 1 to 128 characters, begins with a letter, and continues with letters, digits,
// '_', '$' or '#'. "A1$" passes, while "1A" and "" fail. Characters go through unsigned char
// because passing a negative char to the ctype functions is undefined.
void checkUserName(const std::string& user)
{
    bool valid =
        !user.empty() && user.size() <= 128 && std::isalpha(static_cast<unsigned char>(user[0]));
    for (char c : user)
        valid = valid &&
                (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    if (!valid)
        throw DatabaseError("ORA-00987: missing or invalid username(s): '" + user + "'");
    // Logins ignore case (an unquoted name is upper case): a name written
    // quoted in lower case could never log in, so it is refused.
    if (db::upperName(user) != user)
        throw DatabaseError("ORA-00987: missing or invalid username(s): '" + user +
                            "' (a quoted user name must be written in upper case, as an "
                            "unquoted name is kept: logins ignore case)");
}

void checkPassword(const std::string& password, const char* what)
{
    if (password.empty())
        throw DatabaseError(std::string("ORA-00988: missing or invalid password(s): the ") + what +
                            " password may not be empty");
}

void insertUser(sqlite3* db, const std::string& user, const std::string& password,
                bool administrator)
{
    const PasswordHash hash = hashPassword(password);
    // In a catalog without the column, the administrator flag has nowhere to go and is dropped.
    const bool marked = hasAdministratorColumn(db);
    Statement insert(db, marked ? "INSERT INTO main.SUITE_USUARIO (USUARIO, ITERACOES, SALT, "
                                  "HASH, ADMINISTRADOR) VALUES (?1, ?2, ?3, ?4, ?5)"
                                : "INSERT INTO main.SUITE_USUARIO (USUARIO, ITERACOES, SALT, "
                                  "HASH) VALUES (?1, ?2, ?3, ?4)");
    insert.text(1, user);
    bindHash(insert.stmt, hash, 2);
    if (marked)
        db::sqlite::checkBind(sqlite3_bind_int(insert.stmt, 5, administrator ? 1 : 0));
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
        // A primary-key clash means the name is taken and is reported as ORA-01920; any other
        // failure gets the connection's generic error text.
        if (sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw DatabaseError("ORA-01920: user name '" + user +
                                "' conflicts with another user or role name");
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
}

bool userExists(sqlite3* db, const std::string& user)
{
    return Statement(db, "SELECT 1 FROM main.SUITE_USUARIO WHERE USUARIO = ?1")
        .text(1, user)
        .exists();
}

bool isAdministrator(sqlite3* db, const std::string& user)
{
    // Catalogs made before the column existed: the first user created the
    // database.
    const char* sql = hasAdministratorColumn(db)
                          ? "SELECT ADMINISTRADOR FROM main.SUITE_USUARIO WHERE USUARIO = ?1"
                          : "SELECT USUARIO = ?1 FROM main.SUITE_USUARIO ORDER BY rowid LIMIT 1";
    return Statement(db, sql).text(1, user).exists();
}

bool roleGranted(sqlite3* db, const std::string& role, const std::string& user)
{
    return Statement(db, "SELECT 1 FROM main.SUITE_PAPEL_USUARIO WHERE PAPEL = ?1 AND USUARIO = ?2")
        .text(1, role)
        .text(2, user)
        .exists();
}

bool roleExists(sqlite3* db, const std::string& role)
{
    return Statement(db, "SELECT 1 FROM main.SUITE_PAPEL WHERE PAPEL = ?1").text(1, role).exists();
}

void updatePassword(sqlite3* db, const std::string& user, const std::string& password)
{
    const PasswordHash hash = hashPassword(password);
    Statement update(
        db,
        "UPDATE main.SUITE_USUARIO SET ITERACOES = ?1, SALT = ?2, HASH = ?3 WHERE USUARIO = ?4");
    bindHash(update.stmt, hash, 1);
    update.text(4, user).run();
}

// The user's role grants and company links go before the user row. The three deletes are not
// atomic by themselves; changeAccount runs them inside its transaction.
void deleteUser(sqlite3* db, const std::string& user)
{
    Statement(db, "DELETE FROM main.SUITE_PAPEL_USUARIO WHERE USUARIO = ?1").text(1, user).run();
    Statement(db, "DELETE FROM lirva.USUARIO_EMPRESA WHERE USUARIO = ?1").text(1, user).run();
    Statement(db, "DELETE FROM main.SUITE_USUARIO WHERE USUARIO = ?1").text(1, user).run();
}

void grantRole(sqlite3* db, const std::string& role, const std::string& user)
{
    // INSERT OR IGNORE makes granting a role the user already has a no-op rather than an error.
    Statement(db, "INSERT OR IGNORE INTO main.SUITE_PAPEL_USUARIO (PAPEL, USUARIO) VALUES (?1, ?2)")
        .text(1, role)
        .text(2, user)
        .run();
}

void revokeRole(sqlite3* db, const std::string& role, const std::string& user)
{
    Statement(db, "DELETE FROM main.SUITE_PAPEL_USUARIO WHERE PAPEL = ?1 AND USUARIO = ?2")
        .text(1, role)
        .text(2, user)
        .run();
}

// --- the server's logins, roles and account statements (SuiteServer.h) ------

namespace {

std::string roleErrorText(const std::string& role)
{
    return "ORA-01979: missing or invalid password for role '" + role + "'";
}

} // namespace

void SuiteServer::authenticate(sqlite3* db, const std::string& user, const std::string& password)
{
    // Logins ignore case: "scott" is looked up as "SCOTT".
    const std::string name = db::upperName(user);
    server::CatalogAccess access(db);
    server::Statement read(
        db, "SELECT SALT, HASH, ITERACOES FROM main.SUITE_USUARIO WHERE USUARIO = ?1");
    db::sqlite::checkBind(sqlite3_bind_text(read.stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT));
    const int rc = sqlite3_step(read.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    bool valid = false;
    if (rc == SQLITE_ROW) {
        PasswordHash stored;
        stored.salt = server::columnBytes(read.stmt, 0);
        stored.hash = server::columnBytes(read.stmt, 1);
        stored.iterations = sqlite3_column_int(read.stmt, 2);
        valid = verifyPassword(password, stored);
    } else {
        // With no such user the password still goes through spendVerificationTime, and the same
        // ORA-01017 follows as for a wrong password.
        spendVerificationTime(password);
    }
    // An empty name is refused even if verification succeeded.
    if (!valid || name.empty())
        throw DatabaseError("ORA-01017: invalid username/password; logon denied");
    // Without a session nothing is recorded and the login still succeeds. With one, each login
    // disables any role and reloads the administrator flag and the user-role grant.
    if (server::Session* session = server::sessionOf(db)) {
        session->state->user = name;
        session->state->roleEnabled = false;
        session->administrator = isAdministrator(db, name);
        session->userRole = roleGranted(db, kUserRole, name);
    }
}

void SuiteServer::setRole(sqlite3* db, ConnectionState* state, const std::string& role,
                          const std::string& password)
{
    const std::string name = db::upperName(role);
    server::CatalogAccess access(db);
    // One row gives the role's hash and, in column 3, whether the current user holds the role.
    server::Statement read(db, "SELECT p.SALT, p.HASH, p.ITERACOES, "
                               "       EXISTS (SELECT 1 FROM main.SUITE_PAPEL_USUARIO u "
                               "                WHERE u.PAPEL = p.PAPEL AND u.USUARIO = ?2) "
                               "  FROM main.SUITE_PAPEL p WHERE p.PAPEL = ?1");
    db::sqlite::checkBind(sqlite3_bind_text(read.stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT));
    db::sqlite::checkBind(
        sqlite3_bind_text(read.stmt, 2, state->user.c_str(), -1, SQLITE_TRANSIENT));
    const int rc = sqlite3_step(read.stmt);
    // A missing role (ORA-01919) and a role not granted (ORA-01924) are both reported before any
    // password is checked.
    if (rc == SQLITE_DONE)
        throw DatabaseError("ORA-01919: role '" + name + "' does not exist");
    if (rc != SQLITE_ROW)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    if (sqlite3_column_int(read.stmt, 3) == 0)
        throw DatabaseError("ORA-01924: role '" + name + "' not granted or does not exist");
    PasswordHash stored;
    stored.salt = server::columnBytes(read.stmt, 0);
    stored.hash = server::columnBytes(read.stmt, 1);
    stored.iterations = sqlite3_column_int(read.stmt, 2);
    if (!verifyPassword(password, stored))
        throw DatabaseError(roleErrorText(name));
    // Enabling a role disables the others, as Oracle's SET ROLE does.
    state->roleEnabled = name == kUserRole;
}

void SuiteServer::changeAccount(sqlite3* db, ConnectionState* state, const AccountChange& change)
{
    using Kind = AccountChange::Kind;
    server::Session* session = server::sessionOf(db);
    // A connection without a session is never treated as administrator.
    const bool administrator = session && session->administrator;
    // A user may change his own password; everything else is the
    // administrator's.
    const bool ownPassword = change.kind == Kind::AlterUser && change.users.size() == 1 &&
                             change.users.front() == state->user;
    if (!administrator && !ownPassword)
        throw DatabaseError("ORA-01031: insufficient privileges");

    // Names and password are checked before any transaction starts, so bad input touches nothing.
    for (const std::string& user : change.users)
        checkUserName(user);
    if (change.kind == Kind::CreateUser || change.kind == Kind::AlterUser)
        checkPassword(change.password, "user's");

    server::CatalogAccess access(db);
    // Like Oracle's DDL, an account statement ends the session's transaction
    // with a commit and is committed by itself.
    if (!sqlite3_get_autocommit(db) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(db::sqlite::oracleErrorText(db));
    try {
        // Every role is checked before any user is changed, so a Grant naming an unknown role
        // changes nothing.
        for (const std::string& role : change.roles)
            if (!roleExists(db, role))
                throw DatabaseError("ORA-01919: role '" + role + "' does not exist");
        for (const std::string& user : change.users) {
            // CreateUser skips this existence check; a duplicate name is caught by insertUser
            // through the primary key.
            if (change.kind != Kind::CreateUser && !userExists(db, user))
                throw DatabaseError("ORA-01918: user '" + user + "' does not exist");
            switch (change.kind) {
            case Kind::CreateUser:
                insertUser(db, user, change.password, false);
                break;
            case Kind::AlterUser:
                updatePassword(db, user, change.password);
                break;
            case Kind::DropUser:
                // A user cannot drop himself, nor anyone marked administrator, including the
                // oldest user in a catalog without the column.
                if (user == state->user)
                    throw DatabaseError(
                        "ORA-01940: cannot drop a user that is currently connected");
                if (isAdministrator(db, user))
                    throw DatabaseError("ORA-28014: cannot drop administrative user " + user);
                deleteUser(db, user);
                break;
            case Kind::Grant:
                for (const std::string& role : change.roles)
                    grantRole(db, role, user);
                break;
            case Kind::Revoke:
                for (const std::string& role : change.roles) {
                    // Revoking a role that was not granted throws, and the catch below undoes
                    // every earlier change of the same statement.
                    if (!roleGranted(db, role, user))
                        throw DatabaseError("ORA-01951: ROLE '" + role + "' not granted to '" +
                                            user + "'");
                    revokeRole(db, role, user);
                }
                break;
            }
        }
    } catch (...) {
        // Any exception rolls back the whole statement, and the original exception is then
        // rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The error text is read before ROLLBACK so that the rollback cannot replace the
        // connection's last error message.
        const std::string text = db::sqlite::oracleErrorText(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DatabaseError(text);
    }
}

} // namespace lirva::suite
