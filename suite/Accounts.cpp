#include "suite/Accounts.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "suite/PasswordHash.h"
#include "suite/ServerRegistry.h"

#include <cctype>

namespace lirva::suite {

using db::DatabaseError;

namespace {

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

    Statement& text(int index, const std::string& value)
    {
        db::sqlite::checkBind(
            sqlite3_bind_text(stmt, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    void run()
    {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
    }
    bool exists()
    {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw DatabaseError(db::sqlite::oracleErrorText(db));
        return rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    }
};

void bindHash(sqlite3_stmt* stmt, const PasswordHash& hash, int first)
{
    db::sqlite::checkBind(sqlite3_bind_int(stmt, first, hash.iterations));
    db::sqlite::checkBind(sqlite3_bind_blob(stmt, first + 1, hash.salt.data(),
                                            int(hash.salt.size()), SQLITE_TRANSIENT));
    db::sqlite::checkBind(sqlite3_bind_blob(stmt, first + 2, hash.hash.data(),
                                            int(hash.hash.size()), SQLITE_TRANSIENT));
}

bool hasAdministratorColumn(sqlite3* db)
{
    return sqlite3_table_column_metadata(db, "main", "SUITE_USUARIO", "ADMINISTRADOR", nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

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

void deleteUser(sqlite3* db, const std::string& user)
{
    Statement(db, "DELETE FROM main.SUITE_PAPEL_USUARIO WHERE USUARIO = ?1").text(1, user).run();
    Statement(db, "DELETE FROM lirva.USUARIO_EMPRESA WHERE USUARIO = ?1").text(1, user).run();
    Statement(db, "DELETE FROM main.SUITE_USUARIO WHERE USUARIO = ?1").text(1, user).run();
}

void grantRole(sqlite3* db, const std::string& role, const std::string& user)
{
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

} // namespace lirva::suite
