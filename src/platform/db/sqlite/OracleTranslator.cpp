#include "platform/db/sqlite/OracleTranslator.h"

#include "platform/db/sqlite/OracleParser.h"
#include "platform/db/sqlite/SqliteEmitter.h"

namespace lirva::db::sqlite {

namespace {

// The lookup dialogs rebuild their statements on every search and sort; the
// cache is bounded so that a long session does not grow it without end.
constexpr std::size_t maxCachedTranslations = 2048;

std::string lowerName(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

} // namespace

OracleTranslator::OracleTranslator(std::vector<ServerObject> catalog)
    : m_catalog(std::move(catalog))
{
}

Translation OracleTranslator::translateUncached(const std::string& oracleSql) const
{
    CatalogIndex index;
    index.reserve(m_catalog.size());
    for (const ServerObject& object : m_catalog)
        index.emplace(lowerName(object.oracleName), object);
    const ast::Statement statement = parseOracle(oracleSql);
    return emitSqlite(statement, oracleSql, index);
}

std::shared_ptr<const Translation> OracleTranslator::translate(const std::string& oracleSql)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_cache.find(oracleSql);
        if (it != m_cache.end())
            return it->second;
    }
    auto translation = std::make_shared<const Translation>(translateUncached(oracleSql));
    // A role statement carries its password: it is never kept.
    if (translation->kind == Translation::Kind::SetRole)
        return translation;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cache.size() >= maxCachedTranslations)
        m_cache.clear();
    m_cache.emplace(oracleSql, translation);
    return translation;
}

} // namespace lirva::db::sqlite
