#pragma once
// SCRAM-SHA-256 (RFC 5802, RFC 7677) on the client: the verifier a server
// keeps for a password, and the proof that answers a server's challenge.
// PostgreSQL keeps its logins' passwords this way; the suite on PostgreSQL
// keeps the role password this way too, so that neither ever travels.

#include <string>

namespace lirva::db::odbc {

// Iterations of a new role verifier: the proof of a session is computed
// once, at the role's enabling.
inline constexpr int kRoleIterations = 100000;

// "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>" (base64), as
// PostgreSQL writes a login's password, with a fresh random salt.
std::string scramVerifier(const std::string& password, int iterations);

// The ClientProof (base64) of `password` for a challenge
// "<iterations>:<salt>:<nonce>" (salt and nonce base64): ClientKey XOR
// HMAC(StoredKey, nonce). Throws DatabaseError on a malformed challenge.
std::string scramProof(const std::string& password, const std::string& challenge);

} // namespace lirva::db::odbc
