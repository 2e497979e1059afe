#pragma once
// Salted PBKDF2-HMAC-SHA256 hashes of the users' and roles' passwords: the
// server keeps the salt, the iteration count and the hash, never the password.

#include <string>

namespace lirva::suite {

struct PasswordHash
{
    std::string salt; // raw bytes
    std::string hash; // raw bytes
    int iterations = 0;
};

// Iterations for new hashes; each stored hash keeps its own count, so this
// can grow without breaking existing databases.
inline constexpr int kPasswordIterations = 100000;

// A new hash of `password` with a fresh random salt.
PasswordHash hashPassword(const std::string& password, int iterations = kPasswordIterations);

// True when `password` gives `stored`; compares in constant time.
bool verifyPassword(const std::string& password, const PasswordHash& stored);

// Spends the time of one verification, so that an unknown user name takes
// as long to refuse as a wrong password.
void spendVerificationTime(const std::string& password);

} // namespace lirva::suite
