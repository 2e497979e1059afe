#pragma once
// Reading a file that holds passwords (the settings file, a database
// folder's role password file).

#include <optional>
#include <string>

namespace lirva::db {

// The whole file, read through one descriptor (never through a link), so the
// file checked is the file read; nullopt when it does not exist. `what` names
// it in messages. An owner-only file must belong to the user and be closed to
// group and others. Throws DatabaseError for a file that exists but cannot be
// read or is refused.
std::optional<std::string> readSecretFile(const std::string& path, const char* what,
                                          bool ownerOnly);

} // namespace lirva::db
