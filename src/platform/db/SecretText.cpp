#include "platform/db/SecretText.h"

#include "platform/db/NameMatch.h"

namespace lirva::db {

std::string scrubSecret(std::string text, const std::string& secret)
{
    if (secret.empty())
        return text;
    const std::string mask = "********";
    const std::string needle = upperName(secret);
    std::size_t at = 0;
    while ((at = upperName(text).find(needle, at)) != std::string::npos) {
        text.replace(at, secret.size(), mask);
        at += mask.size();
    }
    return text;
}

} // namespace lirva::db
