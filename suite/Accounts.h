#pragma once
// The server's accounts in main.db: users with their password hashes, the
// roles granted to them and who administers the database. Used when a
// database is created and by the administrator's account statements.

#include <sqlite3.h>
#include <string>

namespace lirva::suite {

// The role every ordinary user of the suite holds.
inline constexpr const char* kUserRole = "LIRVA_USER";

// Oracle's rule for an unquoted user name: a letter, then letters, digits,
// "_", "$" or "#", at most 128 characters, in upper case as Oracle keeps
// it (a quoted lower-case name could never log in). Throws ORA-00987.
void checkUserName(const std::string& user);
// Throws ORA-00988 for an empty password; `what` names whose it is.
void checkPassword(const std::string& password, const char* what);

// Adds a user with a new password hash; ORA-01920 when the name is taken.
void insertUser(sqlite3* db, const std::string& user, const std::string& password,
                bool administrator);
// True when the user exists.
bool userExists(sqlite3* db, const std::string& user);
// True when the user administers the database.
bool isAdministrator(sqlite3* db, const std::string& user);
// True when the role is granted to the user.
bool roleGranted(sqlite3* db, const std::string& role, const std::string& user);
// Replaces a user's password hash.
void updatePassword(sqlite3* db, const std::string& user, const std::string& password);
// Removes a user, his roles and his company permissions.
void deleteUser(sqlite3* db, const std::string& user);
// Grants (once) or revokes a role.
void grantRole(sqlite3* db, const std::string& role, const std::string& user);
void revokeRole(sqlite3* db, const std::string& role, const std::string& user);
// True when the role exists.
bool roleExists(sqlite3* db, const std::string& role);

} // namespace lirva::suite
