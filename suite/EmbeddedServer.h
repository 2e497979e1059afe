#pragma once
// The suite's embedded database: the driver registration, the creation of a
// new database folder and its backup. A database is a folder holding main.db
// (the server's catalog, users and roles, and every schema's tables) in WAL
// mode, with main.db-wal and main.db-shm while sessions use it.

#include "platform/db/Driver.h"

#include <string>

namespace lirva::suite {

// Registers the embedded server's driver ("sqlite") with the suite's server
// objects in the process's engine session. Calling it again does nothing.
void registerEmbeddedServer();

// Builds a new database in `folder`: main.db with the schemas' tables and
// the server objects, and `user` with `password`, who may
// administers the database and sees every company. The folder, when made
// here or found empty, and the files are readable and writable by their owner
// only (a folder of another user is refused). The role
// password is taken from the environment variable LIRVA_ROLE_PASSWORD; when it
// is unset the database gets a random one, kept in the folder's file
// "role_password" (mode 0600). Refuses a folder that already holds files; on
// failure removes what it created. Throws lirva::db::DatabaseError.
void createDatabase(const std::string& folder, const std::string& user,
                    const std::string& password);

// Adds an ordinary user to an existing database, with the role LIRVA_USER
// granted and no company permitted yet (rows of lirva.usuario_empresa grant
// them).
// Refuses a user that already exists.
void createUser(const std::string& folder, const std::string& user, const std::string& password);

// Runs native SQLite text (DDL or DML, any number of statements, schema
// names as nativeSql reads them) on an existing database, in one transaction:
// all of it
// or, on an error, none of it. For fixtures and data loads; the server's
// functions are not registered on this connection.
void executeNativeScript(const std::string& folder, const std::string& sql);

// Copies the database in `folder` into the new folder `destination` (made
// mode 0700, or an empty one of the running user's) while other sessions go
// on: a consistent copy of what was committed when it began (SQLite's VACUUM
// INTO), mode 0600, in WAL mode, with the folder's role_password file when
// there is one. Only the administrator may: `user` and `password` log in
// first (ORA-01017, ORA-01031). On failure nothing is left in `destination`.
// Throws lirva::db::DatabaseError.
void backupDatabase(const std::string& folder, const std::string& user, const std::string& password,
                    const std::string& destination);

// Moves a database of the earlier layout (a file per schema, lirva.db,
// lirva_fis.db, ...) into main.db in WAL mode: the current version's tables,
// with every row of the old files, also tables the administrator made, in
// one transaction; the old files are then renamed "<schema>.db.before-upgrade".
// Only the administrator may, while nobody else works on the database.
// Throws lirva::db::DatabaseError (and changes nothing).
void upgradeDatabase(const std::string& folder, const std::string& user,
                     const std::string& password);

// "embedded:" followed by the folder's absolute path.
std::string serverNameFor(const std::string& folder);

// "SERVER NAME", "USER NAME", "PASSWORD" for a connection to that database.
lirva::db::ParamList connectionParams(const std::string& folder, const std::string& user,
                                      const std::string& password);

// The role password setting for the database in `folder`: the environment
// variable LIRVA_ROLE_PASSWORD, else the password the database keeps for its
// owner (createDatabase). Throws DatabaseError when there is neither.
std::string rolePasswordSetting(const std::string& folder);

} // namespace lirva::suite
