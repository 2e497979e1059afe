#pragma once
// The settings of the library's own connection: the server, the user and his
// password for a connection that opens by itself, and the password of the
// LIRVA_USER role. None of them has a built-in value. They come from the
// environment or from a settings file that only its owner may read; they are
// never written anywhere and never appear in a message.
//
// Environment (wins over the file):
//   LIRVA_SERVER_NAME, LIRVA_USER_NAME, LIRVA_PASSWORD, LIRVA_ROLE_PASSWORD
//   LIRVA_SETTINGS     path of the settings file
// File (default $XDG_CONFIG_HOME/lirva/connection.conf, else ~/.config/...),
// one "name=value" per line, '#' or ';' starts a comment, a "[section]" line is ignored:
//   server name=embedded:/home/ana/lirva
//   user name=ANA
//   password=...
//   role password=...

#include "platform/db/SecretText.h"

#include <stdexcept>
#include <string>

namespace lirva::session {

// A settings file that may not be used (readable by others, not the user's own, unreadable).
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ConnectionSettings
{
    std::string serverName;
    std::string userName;
    std::string password;
    std::string rolePassword;

    // Reads the file (when there is one) and then the environment. Throws
    // SettingsError for a file that group or others can read or write, that
    // belongs to another user, or that cannot be read.
    static ConnectionSettings load();
    // The same from a given file; a missing file gives empty values.
    static ConnectionSettings loadFile(const std::string& path);
    // Path of the settings file in force.
    static std::string filePath();

    // The role password for a connection to serverName: the setting when
    // there is one; else, for an embedded database ("embedded:<folder>"), the
    // password kept in the folder's "role_password" file, which the database
    // gets when it is created without the setting and which its owner alone
    // may read (the folder's permissions decide who else may). Empty when
    // neither gives one; throws SettingsError for a file that exists but
    // cannot be used.
    std::string rolePasswordFor(const std::string& serverName) const;
};

// Error texts of statements that carry a password are masked with it.
using db::scrubSecret;

} // namespace lirva::session
