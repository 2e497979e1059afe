/*
 * Builds and reaches the suite on a PostgreSQL server. postgresDdl rewrites the embedded server's
 * table script into PostgreSQL types, and createSuite runs it with the other scripts in one
 * transaction. createUser and grantAdministrator make roles and add rows to lirva.usuario_empresa;
 * passwords become SCRAM verifiers locally, and text values are quoted through literal.
 * serverParams turns an address into the ODBC driver's parameters, and registerServerDriver
 * registers that driver once per process with the catalog of server objects.
 */
#include "suite/postgresql/PostgresSuite.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "suite/ServerRegistry.h"
#include "suite/SuiteServer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <mutex>
#include <regex>

namespace lirva::suite::postgres {

namespace {

std::string base64(const unsigned char* data, std::size_t size)
{
    // EVP_EncodeBlock writes 4 characters for every 3 bytes, rounded up, plus a closing NUL: 16
    // bytes need 25 places, and resize keeps the 24 it reports.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(std::size_t(n));
    return out;
}

// PostgreSQL's stored form of a password (RFC 5802, as the server itself
// writes it), so that the password never travels or lands in a log.
std::string scramVerifier(const std::string& password)
{
    // The salt is fresh on every call, so the same password gives a different verifier each time.
    constexpr int iterations = 4096;
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1)
        throw db::DatabaseError("No random numbers for a password's salt");
    unsigned char salted[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, sizeof salt, iterations,
                          EVP_sha256(), sizeof salted, salted) != 1)
        throw db::DatabaseError("The password could not be hashed");
    unsigned char clientKey[32], serverKey[32], storedKey[32];
    unsigned int length = 0;
    // The 10 is the length of "Client Key" and of "Server Key", without a NUL.
    HMAC(EVP_sha256(), salted, sizeof salted, reinterpret_cast<const unsigned char*>("Client Key"),
         10, clientKey, &length);
    HMAC(EVP_sha256(), salted, sizeof salted, reinterpret_cast<const unsigned char*>("Server Key"),
         10, serverKey, &length);
    SHA256(clientKey, sizeof clientKey, storedKey);
    // The layout is SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>, each part in
    // base64; the salted password and ClientKey are not returned.
    return "SCRAM-SHA-256$" + std::to_string(iterations) + ":" + base64(salt, sizeof salt) + "$" +
           base64(storedKey, sizeof storedKey) + ":" + base64(serverKey, sizeof serverKey);
}

std::string literal(const std::string& text)
{
    // Each quote is doubled: it's becomes 'it''s'. A NUL is refused because PostgreSQL text cannot
    // hold one.
    std::string out = "'";
    for (char c : text) {
        if (c == '\0')
            throw db::DatabaseError("A text with a null character");
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// A user name as the suite takes them: a plain identifier, upper case in
// the suite, lower case as PostgreSQL's role.
std::string roleName(const std::string& user)
{
    // The limit of 1 to 63 characters matches PostgreSQL's identifier length. With only these
    // characters allowed, the role can go inside double quotes without escaping.
    static const std::regex plain("[A-Za-z_][A-Za-z0-9_]{0,62}");
    if (!std::regex_match(user, plain))
        throw db::DatabaseError("ORA-01935: missing user or role name (" + user +
                                ": letters, digits and _ only)");
    std::string out = user;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

} // namespace

std::string postgresDdl(const std::string& embeddedDdl)
{
    std::string out = embeddedDdl;
    // The rules are applied in order over the whole script; \b keeps NUMBER or DATE from matching
    // inside longer words. The index rule turns CREATE UNIQUE INDEX lirva.X ON T into CREATE
    // UNIQUE INDEX X ON lirva.T, because PostgreSQL puts an index in its table's schema.
    const std::pair<const char*, const char*> rules[] = {
        {R"(\bNUMBER\b)", "DOUBLE PRECISION"},
        {R"(\bVARCHAR2\b)", "VARCHAR"},
        {R"(\bDATE\b)", "TIMESTAMP(0)"},
        {R"(\bBLOB\b)", "BYTEA"},
        {R"(\)\s*WITHOUT ROWID\s*;)", ");"},
        // CREATE INDEX schema.name ON table -> CREATE INDEX name ON schema.table
        {R"(CREATE (UNIQUE )?INDEX (IF NOT EXISTS )?(\w+)\.(\w+) ON (\w+))",
         "CREATE $1INDEX $2$4 ON $3.$5"},
    };
    for (const auto& [pattern, replacement] : rules)
        out = std::regex_replace(out, std::regex(pattern), replacement);
    // An integer key is joined to numbers (NUMBER, double precision) of the
    // tables that refer to it; PostgreSQL compares the two as doubles, which
    // the key's own index cannot serve. An index on the key as a double
    // serves those joins and gives the planner the key's statistics in that
    // type (without them, it guesses the size of every such join).
    static const std::regex table(R"(CREATE TABLE IF NOT EXISTS (\w+)\.(\w+) \(([^;]*)\);)");
    static const std::regex integerKey(R"((\w+)\s+INTEGER PRIMARY KEY)");
    std::string numberKeys;
    for (auto t = std::sregex_iterator(embeddedDdl.begin(), embeddedDdl.end(), table);
         t != std::sregex_iterator(); ++t) {
        const std::string body = (*t)[3].str();
        std::smatch key;
        if (std::regex_search(body, key, integerKey))
            numberKeys += "CREATE UNIQUE INDEX IF NOT EXISTS " + (*t)[2].str() + "_KEY_NUMBER ON " +
                          (*t)[1].str() + "." + (*t)[2].str() + " ((" + key[1].str() +
                          "::DOUBLE PRECISION));\n";
    }
    // These indexes are appended after every other statement, so each table exists before its
    // index is built.
    return out + numberKeys;
}

void createSuite(db::odbc::OdbcConnection& admin, const std::string& rolePassword)
{
    // The password is checked before BEGIN, so an empty one touches nothing.
    if (rolePassword.empty())
        throw db::DatabaseError("The role LIRVA_USER needs a password");
    admin.exec("BEGIN");
    try {
        admin.execScript(script("oracle_functions"));
        admin.execScript(script("server_objects"));
        admin.execScript(postgresDdl(embeddedScript("report_schema")));
        admin.execScript(script("report_statistics"));
        admin.execScript(script("stock_functions"));
        // The role password is set last but inside the transaction, so a failure here also undoes
        // every script before it.
        admin.exec("SELECT lirva.define_senha_papel('LIRVA_USER', " + literal(rolePassword) + ")");
        admin.exec("COMMIT");
    } catch (...) {
        try {
            admin.exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

void createUser(db::odbc::OdbcConnection& admin, const std::string& user,
                const std::string& password, const std::vector<double>& companies,
                bool grantCompanies)
{
    const std::string role = roleName(user);
    if (password.empty())
        throw db::DatabaseError("ORA-01017: invalid username/password; logon denied (no password)");
    // With grantCompanies, CREATE ROLE fails for a role that already exists, which ends the call;
    // without it, the DO block creates the role only when pg_roles has none, and an existing role
    // keeps its password.
    if (grantCompanies)
        admin.exec("CREATE ROLE \"" + role + "\" LOGIN NOINHERIT PASSWORD " +
                   literal(scramVerifier(password)));
    else
        admin.exec("DO $lirva$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = " +
                   literal(role) + ") THEN CREATE ROLE \"" + role + "\" LOGIN NOINHERIT PASSWORD " +
                   literal(scramVerifier(password)) + "; END IF; END $lirva$");
    // The grant runs for new and existing roles alike.
    admin.exec("GRANT lirva_user TO \"" + role + "\"");
    // lirva.usuario_empresa holds users in upper case: lirva_admin becomes LIRVA_ADMIN.
    std::string upper = role;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!grantCompanies)
        return;
    // An empty list writes a single row with a NULL company.
    if (companies.empty()) {
        admin.exec("INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES (" +
                   literal(upper) + ", NULL)");
    }
    // std::to_string of a double writes six decimals, so 5 becomes 5.000000 in the SQL.
    for (double company : companies)
        admin.exec("INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES (" +
                   literal(upper) + ", " + std::to_string(company) + ")");
}

db::ParamList serverParams(const std::string& server, const std::string& user,
                           const std::string& password)
{
    static const std::string scheme = "postgresql://";
    // An odbc: address goes to the driver whole and unchecked, with Oracle's dialect.
    if (server.rfind("odbc:", 0) == 0)
        return {{"SERVER NAME", server},
                {"DIALECT", "oracle"},
                {"USER NAME", user},
                {"PASSWORD", password}};
    if (server.rfind(scheme, 0) != 0 && server.rfind("postgres://", 0) != 0)
        throw db::DatabaseError("Unknown server '" + server +
                                "': give postgresql://HOST[:PORT]/DATABASE or odbc:...");
    // rest is everything after the scheme's "://".
    const std::string rest = server.substr(server.find("://") + 3);
    if (rest.find('@') != std::string::npos)
        throw db::DatabaseError("Give the user with --user and the password in LIRVA_PASSWORD, "
                                "not inside the server's address");
    static const std::regex address(
        R"(([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:]+\])(:([0-9]{1,5}))?/([A-Za-z_][A-Za-z0-9_]*))");
    std::smatch m;
    if (!std::regex_match(rest, m, address))
        throw db::DatabaseError("Not a server address: '" + server +
                                "' (postgresql://HOST[:PORT]/DATABASE)");
    const std::string port = m[3].matched ? m[3].str() : "5432";
    return {{"SERVER NAME", "odbc:Driver={PostgreSQL Unicode};Server=" + m[1].str() +
                                ";Port=" + port + ";Database=" + m[4].str() + ";"},
            {"DIALECT", "postgresql"},
            {"USER NAME", user},
            {"PASSWORD", password}};
}

void grantAdministrator(db::odbc::OdbcConnection& admin, const std::string& user)
{
    const std::string role = roleName(user);
    admin.exec("GRANT lirva_user TO \"" + role + "\"");
    std::string upper = role;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    // ON CONFLICT DO NOTHING skips a row that clashes with a unique constraint, so running this
    // again does not fail on it.
    admin.exec("INSERT INTO lirva.usuario_empresa (usuario, codigo_empresa) VALUES (" +
               literal(upper) + ", NULL) ON CONFLICT DO NOTHING");
}

std::vector<db::sqlite::ServerObject> catalog()
{
    return SuiteServer().objects();
}

std::string rolePasswordSetting()
{
    const char* value = std::getenv("LIRVA_ROLE_PASSWORD");
    // An empty LIRVA_ROLE_PASSWORD is treated as unset.
    if (!value || !*value)
        throw db::DatabaseError("Set LIRVA_ROLE_PASSWORD: the LIRVA_USER role's password of the "
                                "server's suite");
    return value;
}

void registerServerDriver()
{
    // call_once registers the driver only once, even when several threads call at the same time.
    static std::once_flag once;
    std::call_once(once, [] {
        db::EngineSession::instance().registerDriver(
            std::make_shared<db::odbc::OdbcDriver>(catalog()));
    });
}

} // namespace lirva::suite::postgres
