// Test-only stand-in for the Oracle-dialect translator, used while the real
// one is not in the tree: statements pass through unchanged (the tests write
// them in the common subset of both dialects); only their kind, their
// parameters and a block's statements are worked out.

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"
#include "platform/db/SqlParameters.h"
#include "platform/db/sqlite/OracleTranslator.h"

#include <sstream>

namespace lirva::db::sqlite {

namespace {

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n;");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(upperName(w));
    return out;
}

} // namespace

OracleTranslator::OracleTranslator(std::vector<ServerObject> catalog)
    : m_catalog(std::move(catalog))
{
}

std::shared_ptr<const Translation> OracleTranslator::translate(const std::string& oracleSql)
{
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(oracleSql);
    if (it != m_cache.end())
        return it->second;
    auto t = std::make_shared<const Translation>(translateUncached(oracleSql));
    m_cache.emplace(oracleSql, t);
    return t;
}

Translation OracleTranslator::translateUncached(const std::string& oracleSql) const
{
    Translation t;
    const std::string text = trim(oracleSql);
    const auto w = words(text);
    if (w.empty())
        throw DatabaseError("ORA-00900: invalid SQL statement");
    t.parameterNames = scanParameterNames(text);
    if (w[0] == "SELECT" || w[0] == "WITH") {
        t.kind = Translation::Kind::Query;
        t.statements.push_back(text);
    } else if (w[0] == "BEGIN") {
        t.kind = Translation::Kind::Block;
        std::string body = trim(text.substr(5));
        if (body.size() >= 3 && upperName(body.substr(body.size() - 3)) == "END")
            body = body.substr(0, body.size() - 3);
        std::istringstream in(body);
        for (std::string s; std::getline(in, s, ';');)
            if (!trim(s).empty())
                t.statements.push_back(trim(s));
    } else if (w[0] == "COMMIT") {
        t.kind = Translation::Kind::Commit;
    } else if (w[0] == "ROLLBACK") {
        t.kind = Translation::Kind::Rollback;
    } else if (w[0] == "SET" && w.size() == 6 && w[1] == "ROLE") {
        t.kind = Translation::Kind::SetRole;
        t.role = w[2];
        t.rolePassword = words(text).back(); // the tests use upper-case passwords
    } else {
        t.kind = Translation::Kind::Dml;
        t.statements.push_back(text);
    }
    return t;
}

void registerOracleFunctions(sqlite3*, ConnectionState*) {}

} // namespace lirva::db::sqlite
