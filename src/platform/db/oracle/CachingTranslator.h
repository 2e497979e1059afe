#pragma once
// Translates statements of the Oracle dialect the system speaks into a
// server's own dialect, keeping Oracle's meaning. It parses (tokens, query
// blocks, expressions with precedence) and emits; it never pattern-replaces
// text. Anything it does not understand is refused with an error naming the
// construct. A dialect gives the emitter (write); the cache and its rules
// are the same for every dialect.

#include "platform/db/oracle/OracleAst.h"
#include "platform/db/oracle/Translation.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lirva::db::oracle {

class CachingTranslator
{
public:
    // The lookup dialogs rebuild their statements on every search and sort;
    // the cache is bounded so that a long session does not grow it without end.
    static constexpr std::size_t maxCachedTranslations = 2048;

    explicit CachingTranslator(std::vector<ServerObject> catalog = {});
    virtual ~CachingTranslator() = default;
    CachingTranslator(const CachingTranslator&) = delete;
    CachingTranslator& operator=(const CachingTranslator&) = delete;

    // Cached by statement text. Throws lirva::db::DatabaseError on a syntax
    // error or an unsupported construct. `schema`, when given, tells the
    // declared types of the tables read; a cached translation is reused only
    // while they still read the same. A SET ROLE translation carries its
    // password and is never cached.
    std::shared_ptr<const Translation> translate(const std::string& oracleSql,
                                                 SchemaTypes* schema = nullptr);

    // Without the cache (benchmarks, tests).
    Translation translateUncached(const std::string& oracleSql,
                                  SchemaTypes* schema = nullptr) const;

protected:
    // The dialect's text of a parsed statement (EmitterCore).
    virtual Translation write(const ast::Statement& statement, std::string_view oracleSql,
                              const CatalogIndex& catalog, SchemaTypes* schema) const = 0;

private:
    CatalogIndex m_catalog;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> m_cache;
};

} // namespace lirva::db::oracle
