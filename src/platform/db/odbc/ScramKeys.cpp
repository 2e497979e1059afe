/*
 * Derives SCRAM-SHA-256 keys from a password with OpenSSL. scramVerifier draws a fresh salt and
 * writes a verifier string. scramProof parses a challenge and answers it with ClientKey XOR
 * HMAC(StoredKey, nonce). Both go through deriveKeys and wipe the derived keys before returning.
 */
#include "platform/db/odbc/ScramKeys.h"

#include "platform/db/DatabaseError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <charconv>

namespace lirva::db::odbc {

namespace {

using Key = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

std::string base64(const unsigned char* data, std::size_t size)
{
    // EVP_EncodeBlock writes four characters per three bytes, rounded up, plus a terminating NUL:
    // 16 bytes need 4*6+1 = 25, and the resize below keeps the 24 characters.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(std::size_t(n));
    return out;
}

std::string unbase64(const std::string& text)
{
    // Block decoding takes only whole four-character groups, so an empty or ragged text is refused
    // before decoding.
    if (text.empty() || text.size() % 4 != 0)
        throw DatabaseError("ORA-01979: malformed role challenge");
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    // A negative count means a character outside base64.
    if (n < 0)
        throw DatabaseError("ORA-01979: malformed role challenge");
    std::size_t size = std::size_t(n);
    // EVP_DecodeBlock counts padding as zero bytes, so each trailing '=' drops one: "AAE=" decodes
    // to n = 3, trimmed to 2.
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        --size;
    out.resize(size);
    return out;
}

// SaltedPassword = PBKDF2-HMAC-SHA256(password, salt, iterations) and the
// two keys RFC 5802 derives from it.
struct Keys
{
    Key client{};
    Key stored{};
    Key server{};
};

Keys deriveKeys(const std::string& password, const std::string& salt, int iterations)
{
    Key salted{};
    Keys keys;
    // The salted key fills all 32 bytes of a SHA-256 digest.
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()),
                          iterations, EVP_sha256(), int(salted.size()), salted.data()) != 1)
        throw DatabaseError("The password could not be hashed");
    unsigned int length = 0;
    // Both labels are 10 bytes, the literal's length without its NUL.
    HMAC(EVP_sha256(), salted.data(), int(salted.size()),
         reinterpret_cast<const unsigned char*>("Client Key"), 10, keys.client.data(), &length);
    HMAC(EVP_sha256(), salted.data(), int(salted.size()),
         reinterpret_cast<const unsigned char*>("Server Key"), 10, keys.server.data(), &length);
    // StoredKey is SHA-256 of ClientKey.
    SHA256(keys.client.data(), keys.client.size(), keys.stored.data());
    OPENSSL_cleanse(salted.data(), salted.size());
    return keys;
}

} // namespace

std::string scramVerifier(const std::string& password, int iterations)
{
    // 16 random bytes become the salt.
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw DatabaseError("No random numbers for a password's salt");
    Keys keys =
        deriveKeys(password, std::string(reinterpret_cast<char*>(salt), sizeof salt), iterations);
    std::string verifier = "SCRAM-SHA-256$" + std::to_string(iterations) + ":" +
                           base64(salt, sizeof salt) + "$" +
                           base64(keys.stored.data(), keys.stored.size()) + ":" +
                           base64(keys.server.data(), keys.server.size());
    // Only StoredKey and ServerKey reach the verifier; ClientKey is cleared with the rest.
    OPENSSL_cleanse(&keys, sizeof keys);
    return verifier;
}

std::string scramProof(const std::string& password, const std::string& challenge)
{
    const std::size_t first = challenge.find(':');
    const std::size_t second =
        first == std::string::npos ? std::string::npos : challenge.find(':', first + 1);
    int iterations = 0;
    // The count must fill all text before the first colon and lie in 1..10000000. "4096x:" stops
    // the parse at 'x'. An empty count leaves iterations at 0, which the range check refuses.
    if (second == std::string::npos ||
        std::from_chars(challenge.data(), challenge.data() + first, iterations).ptr !=
            challenge.data() + first ||
        iterations < 1 || iterations > 10000000)
        throw DatabaseError("ORA-01979: malformed role challenge");
    const std::string salt = unbase64(challenge.substr(first + 1, second - first - 1));
    const std::string nonce = unbase64(challenge.substr(second + 1));
    Keys keys = deriveKeys(password, salt, iterations);
    Key signature{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), keys.stored.data(), int(keys.stored.size()),
         reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(), signature.data(),
         &length);
    Key proof{};
    // XOR of ClientKey with the signature, byte by byte.
    for (std::size_t i = 0; i < proof.size(); ++i)
        proof[i] = keys.client[i] ^ signature[i];
    OPENSSL_cleanse(&keys, sizeof keys);
    return base64(proof.data(), proof.size());
}

} // namespace lirva::db::odbc
