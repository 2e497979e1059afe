/*
 * Masks a secret inside a text, checks a role password against what a double-quoted SET ROLE can
 * carry, and builds that statement from the checked password.
 */
#include "platform/db/SecretText.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"

namespace lirva::db {

std::string scrubSecret(std::string text, const std::string& secret)
{
    if (secret.empty())
        return text;
    const std::string mask = "********";
    // The search runs on upperName of both sides, while the replacement goes into the original
    // text at the found index, and the search resumes past the mask: "pw" in "x PW pw" gives "x
    // ******** ********".
    const std::string needle = upperName(secret);
    std::size_t at = 0;
    while ((at = upperName(text).find(needle, at)) != std::string::npos) {
        text.replace(at, secret.size(), mask);
        at += mask.size();
    }
    return text;
}

const std::string& checkedRolePassword(const std::string& password)
{
    if (password.empty())
        throw DatabaseError("ORA-00988: missing or invalid password(s) (the role password is "
                            "empty)");
    for (char c : password) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            throw DatabaseError("ORA-00988: missing or invalid password(s) (a role password "
                                "cannot hold a double quote)");
        // Bytes below 0x20 and DEL are refused; bytes from 0x80 up, as in UTF-8 letters, pass.
        if (u < 0x20 || u == 0x7f)
            throw DatabaseError("ORA-00988: missing or invalid password(s) (a role password "
                                "cannot hold a control character)");
    }
    return password;
}

std::string setRoleStatement(const std::string& role, const std::string& password)
{
    return "SET ROLE " + role + " IDENTIFIED BY \"" + checkedRolePassword(password) + "\"";
}

} // namespace lirva::db
