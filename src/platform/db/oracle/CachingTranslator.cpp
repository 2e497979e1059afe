/*
 * Maps a declared column type to a coarse kind, and caches translations of Oracle statements by
 * their exact text. translate reuses a cached translation only while every table it consulted
 * still reports the same declared columns. Otherwise it parses and lets the dialect's write
 * produce a fresh translation, and it stores that result unless it is a role statement. The
 * catalog is keyed once, at construction, by lower-case Oracle name.
 */
#include "platform/db/oracle/CachingTranslator.h"

#include "platform/db/NameMatch.h"
#include "platform/db/Text.h"
#include "platform/db/oracle/OracleParser.h"

namespace lirva::db::oracle {

ColumnKind columnKindOf(std::string_view declaredType)
{
    const std::string type = upperName(declaredType);
    // Substring tests on the upper-cased type: TIMESTAMP(6) holds TIME and is Date, VARCHAR2(30)
    // holds CHAR and is Text, NUMBER is Other. Date is tested first, so it wins when a type holds
    // words of both kinds.
    auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return ColumnKind::Date;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return ColumnKind::Text;
    return ColumnKind::Other;
}

CachingTranslator::CachingTranslator(std::vector<ServerObject> catalog)
{
    m_catalog.reserve(catalog.size());
    for (ServerObject& object : catalog) {
        std::string key = text::lowerAscii(object.oracleName);
        m_catalog.emplace(std::move(key), std::move(object));
    }
}

Translation CachingTranslator::translateUncached(const std::string& oracleSql,
                                                 SchemaTypes* schema) const
{
    return write(parseOracle(oracleSql), oracleSql, m_catalog, schema);
}

std::shared_ptr<const Translation> CachingTranslator::translate(const std::string& oracleSql,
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
    // Built outside the lock, so two threads may translate the same text at once; the later insert
    // simply replaces the earlier.
    auto translation = std::make_shared<const Translation>(translateUncached(oracleSql, schema));
    // A role statement carries its password: it is never kept.
    if (translation->kind == Translation::Kind::SetRole)
        return translation;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A full cache is emptied wholesale rather than trimmed. Translations already handed out stay
    // alive through their shared pointers.
    if (m_cache.size() >= maxCachedTranslations)
        m_cache.clear();
    // Replaces a stale entry whose tables no longer matched.
    m_cache.insert_or_assign(oracleSql, translation);
    return translation;
}

} // namespace lirva::db::oracle
