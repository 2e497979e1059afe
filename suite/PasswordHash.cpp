/*
 * hashPassword draws a random salt and derives a 32-byte PBKDF2-HMAC-SHA256 hash. verifyPassword
 * derives again with the stored salt and count, then compares in constant time.
 * spendVerificationTime runs one derivation with a fixed salt only to spend the same time.
 */
#include "suite/PasswordHash.h"

#include "platform/db/DatabaseError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace lirva::suite {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Any OpenSSL failure becomes an ORA-00600 DatabaseError instead of a returned hash.
std::string derive(const std::string& password, const std::string& salt, int iterations)
{
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw db::DatabaseError("ORA-00600: internal error: password hashing failed");
    return out;
}

} // namespace

PasswordHash hashPassword(const std::string& password, int iterations)
{
    PasswordHash result;
    result.iterations = iterations;
    result.salt.assign(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(result.salt.data()), kSaltBytes) != 1)
        throw db::DatabaseError(
            "ORA-00600: internal error: no random source for the password salt");
    result.hash = derive(password, result.salt, iterations);
    return result;
}

bool verifyPassword(const std::string& password, const PasswordHash& stored)
{
    // A stored record with no salt, a hash of the wrong length or a non-positive count never
    // matches, and nothing is derived.
    if (stored.iterations <= 0 || stored.hash.size() != kHashBytes || stored.salt.empty())
        return false;
    const std::string candidate = derive(password, stored.salt, stored.iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(candidate.data(), stored.hash.data(), kHashBytes) == 0;
}

void spendVerificationTime(const std::string& password)
{
    // Only the cost matters here: it uses kPasswordIterations, the count of new hashes.
    static const std::string salt(kSaltBytes, '\x5a');
    (void)derive(password, salt, kPasswordIterations);
}

} // namespace lirva::suite
