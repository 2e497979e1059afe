#pragma once
// The role password file of an embedded database folder ("role_password"),
// which the database's creation writes when no role password is set. The one
// reader of it: the password is the first line without its line end (LF or
// CR LF) and without the blanks around it (platform/db/Text.h), so a file
// edited on another system gives the same password.

#include <optional>
#include <string>

namespace lirva::db {

inline constexpr const char* kRolePasswordFileName = "role_password";

// The password kept in `folder`; nullopt when the folder has no such file.
// Throws DatabaseError when the file is there but cannot be read (never
// through a link, never anything but a regular file).
std::optional<std::string> readRolePasswordFile(const std::string& folder);

} // namespace lirva::db
