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

ColumnKind columnKindOf(std::string_view declaredType)
{
    std::string type(declaredType);
    for (char& c : type)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return ColumnKind::Date;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return ColumnKind::Text;
    return ColumnKind::Other;
}

OracleTranslator::OracleTranslator(std::vector<ServerObject> catalog)
    : m_catalog(std::move(catalog))
{
}

Translation OracleTranslator::translateUncached(const std::string& oracleSql,
                                                SchemaTypes* schema) const
{
    CatalogIndex index;
    index.reserve(m_catalog.size());
    for (const ServerObject& object : m_catalog)
        index.emplace(lowerName(object.oracleName), object);
    const ast::Statement statement = parseOracle(oracleSql);
    return emitSqlite(statement, oracleSql, index, schema);
}

std::shared_ptr<const Translation> OracleTranslator::translate(const std::string& oracleSql,
                                                               SchemaTypes* schema)
{
    std::shared_ptr<const Translation> cached;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_cache.find(oracleSql);
        if (it != m_cache.end())
            cached = it->second;
    }
    // The tables may differ between databases, or have changed since.
    if (cached) {
        bool same = true;
        for (const ConsultedTable& t : cached->consultedTables)
            if (!schema || schema->tableColumns(t.schema, t.table) != t.columns) {
                same = false;
                break;
            }
        if (same)
            return cached;
    }
    auto translation = std::make_shared<const Translation>(translateUncached(oracleSql, schema));
    // A role statement carries its password: it is never kept.
    if (translation->kind == Translation::Kind::SetRole)
        return translation;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cache.size() >= maxCachedTranslations)
        m_cache.clear();
    m_cache.insert_or_assign(oracleSql, translation);
    return translation;
}

} // namespace lirva::db::sqlite
