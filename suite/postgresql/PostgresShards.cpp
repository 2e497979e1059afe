/*
 * Spreads the company-partitioned movement tables of a suite over several PostgreSQL shard
 * servers. parseShard turns a COMPANIES=ADDRESS setting into a Shard. createShards first checks
 * that no company is given twice, then opens a transaction on every shard to create schema
 * lirva_particao and tables copied from the coordinator's own partitions, and in the coordinator's
 * transaction adds postgres_fdw servers, user mappings and foreign partitions. createShardRules
 * and analyzeShards run afterwards; analyzeShards rebuilds the lirva_shard_<n> names, so it needs
 * the shards in the same order that createShards was given.
 */
#include "suite/postgresql/PostgresShards.h"

#include "platform/db/DatabaseError.h"
#include "suite/postgresql/PgConnection.h"
#include "suite/postgresql/PostgresSuite.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <set>

namespace lirva::suite::postgres {

namespace {

// "lirva_mat.NOTA_SAIDA" -> {"lirva_mat", "nota_saida"}
std::pair<std::string, std::string> splitName(const std::string& qualified)
{
    // Everything before the first dot is the schema; the table is lowered to match the catalog's
    // names, since PostgreSQL folds unquoted names to lower case.
    const auto dot = qualified.find('.');
    return {qualified.substr(0, dot), lowerName(qualified.substr(dot + 1))};
}

// Gives the values of a partition's FOR VALUES IN: {1, 20} becomes "1, 20".
std::string companyList(const std::vector<long long>& companies)
{
    std::string out;
    for (long long c : companies)
        out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
}

} // namespace

Shard parseShard(const std::string& setting, const std::string& user, const std::string& password)
{
    const auto eq = setting.find('=');
    if (eq == std::string::npos || eq == 0)
        throw db::DatabaseError("A shard is COMPANIES=postgresql://HOST[:PORT]/DATABASE, not '" +
                                setting + "'");
    Shard shard;
    const std::string list = setting.substr(0, eq);
    std::size_t from = 0;
    // The <= lets the item after the last comma, or the whole list when there is no comma, be read
    // too: "1,2" yields 1 and then 2, and the loop stops with from at 4; "1," or ",2" leave an
    // empty item, which is refused.
    while (from <= list.size()) {
        const auto comma = std::min(list.find(',', from), list.size());
        const std::string item = list.substr(from, comma - from);
        long long code = 0;
        // from_chars must consume the whole item: "12a" stops early and " 12" fails, so neither
        // passes; a negative code, or one beyond long long's range, is refused as well.
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), code);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || code < 0)
            throw db::DatabaseError("A shard's companies are codes separated by commas, not '" +
                                    list + "'");
        shard.companies.push_back(code);
        from = comma + 1;
    }
    // The address is everything after the first '=', so parseAddress's DatabaseErrors pass through
    // unchanged.
    shard.login = parseAddress(setting.substr(eq + 1), user, password);
    return shard;
}

std::string shardPasswordSetting(const std::string& fallback)
{
    const char* value = std::getenv("LIRVA_SHARD_PASSWORD");
    // An empty LIRVA_SHARD_PASSWORD counts as unset.
    return value && *value ? value : fallback;
}

void createShards(const ServerLogin& coordinator, const std::vector<Shard>& shards)
{
    // This check runs before any connection is opened, so a company given twice changes no server.
    std::set<long long> seen;
    for (const Shard& shard : shards)
        for (long long c : shard.companies)
            if (!seen.insert(c).second)
                throw db::DatabaseError("Company " + std::to_string(c) + " is given to two shards");

    PgConnection coord(coordinator);
    // Each shard's connection and its open transaction are kept until the end; the shards commit
    // only after the coordinator has committed, in the given order.
    std::vector<std::unique_ptr<PgConnection>> remote;
    for (const Shard& shard : shards) {
        remote.push_back(std::make_unique<PgConnection>(shard.login));
        PgConnection& pg = *remote.back();
        pg.exec("BEGIN");
        // A shard that already has the schema is refused before anything is created on it.
        if (!pg.column("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = 'lirva_particao'")
                 .empty())
            throw db::DatabaseError("The shard " + shard.login.host + ":" + shard.login.port + "/" +
                                    shard.login.database +
                                    " holds a suite's movement tables already (lirva_particao)");
        pg.exec("CREATE SCHEMA lirva_particao");
    }
    coord.exec("BEGIN");
    // The user mappings carry the shards' passwords: kept out of the
    // server's log where the administrator may say so (a superuser's
    // setting; a plain owner's server logs no DDL unless so configured).
    coord.exec("SAVEPOINT quiet");
    try {
        coord.exec("SET LOCAL log_statement = 'none'");
        coord.exec("SET LOCAL log_min_duration_statement = -1");
        coord.exec("RELEASE SAVEPOINT quiet");
    } catch (const db::DatabaseError&) {
        coord.exec("ROLLBACK TO SAVEPOINT quiet");
    }
    coord.exec("CREATE EXTENSION IF NOT EXISTS postgres_fdw",
               "CREATE EXTENSION postgres_fdw (a superuser's right, or made by one before)");

    // Each shard's tables: the columns and indexes of the coordinator's own
    // partition, which postgresDdl made from the suite's schema.
    for (const std::string& qualified : companyPartitionedTables()) {
        const auto [schema, table] = splitName(qualified);
        // The coordinator's default partition of the same name in lirva_particao is what each
        // shard table is copied from.
        const std::string local = "lirva_particao." + coord.identifier(table);
        const std::string columns =
            coord
                .column("SELECT string_agg(format('%I %s%s', attname, "
                        "format_type(atttypid, atttypmod), "
                        "CASE WHEN attnotnull THEN ' NOT NULL' ELSE '' END), ', ' ORDER BY attnum) "
                        "FROM pg_catalog.pg_attribute WHERE attrelid = " +
                        coord.literal(local) + "::regclass AND attnum > 0 AND NOT attisdropped")
                .at(0);
        // pg_get_indexdef names the table as it is in the coordinator, lirva_particao.<table>, so
        // the same statement run on a shard builds the index on the shard's copy.
        const std::vector<std::string> indexes =
            coord.column("SELECT pg_get_indexdef(indexrelid) FROM pg_catalog.pg_index "
                         "WHERE indrelid = " +
                         coord.literal(local) + "::regclass ORDER BY indexrelid");
        for (auto& pg : remote) {
            pg->exec("CREATE TABLE " + local + " (" + columns + ")");
            for (const std::string& index : indexes)
                pg->exec(index);
        }
    }

    for (std::size_t n = 0; n < shards.size(); ++n) {
        const Shard& shard = shards[n];
        // n + 1 makes the first shard lirva_shard_1; analyzeShards builds the same names.
        const std::string server = "lirva_shard_" + std::to_string(n + 1);
        coord.exec("CREATE SERVER " + server + " FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host " +
                   coord.literal(shard.login.host) + ", port " + coord.literal(shard.login.port) +
                   ", dbname " + coord.literal(shard.login.database) +
                   ", async_capable 'true', fetch_size '10000', batch_size '1000')");
        // For every role: the movement tables are reached through their
        // parents only, whose row policies hold; nobody but the owner has
        // USAGE on the server, so no other role reads the mapping's options.
        coord.exec("CREATE USER MAPPING FOR PUBLIC SERVER " + server + " OPTIONS (user " +
                       coord.literal(lowerName(shard.login.user)) + ", password " +
                       coord.literal(shard.login.password) + ")",
                   "CREATE USER MAPPING FOR PUBLIC SERVER " + server);
        for (const std::string& qualified : companyPartitionedTables()) {
            const auto [schema, table] = splitName(qualified);
            // For example, lirva_particao.nota_saida__lirva_shard_1 becomes PARTITION OF
            // lirva_mat.nota_saida FOR VALUES IN (1, 2), reading lirva_particao.nota_saida on that
            // shard.
            coord.exec("CREATE FOREIGN TABLE lirva_particao." + table + "__" + server +
                       " PARTITION OF " + schema + "." + table + " FOR VALUES IN (" +
                       companyList(shard.companies) + ") SERVER " + server +
                       " OPTIONS (schema_name 'lirva_particao', table_name " +
                       coord.literal(table) + ")");
        }
    }
    // Sums and joins of one company's rows run on the company's server, as
    // many shards at once (async_capable above).
    coord.exec("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET enable_partitionwise_aggregate "
               "= on', current_database()); EXECUTE format('ALTER DATABASE %I SET "
               "enable_partitionwise_join = on', current_database()); END $$");
    // The coordinator commits first; each shard's schema and tables are committed after it.
    coord.exec("COMMIT");
    for (auto& pg : remote)
        pg->exec("COMMIT");
}

void createShardRules(const ServerLogin& coordinator)
{
    PgConnection coord(coordinator);
    coord.exec("BEGIN");
    // The whole script runs inside one transaction.
    coord.exec(script("shard_rules"), "the rules of the companies' rows (shard_rules.sql)");
    coord.exec("COMMIT");
}

void analyzeShards(const ServerLogin& coordinator, const std::vector<Shard>& shards)
{
    for (const Shard& shard : shards) {
        PgConnection pg(shard.login);
        for (const std::string& qualified : companyPartitionedTables())
            pg.exec("ANALYZE lirva_particao." + splitName(qualified).second);
    }
    // A database-wide ANALYZE leaves foreign tables out: the coordinator's
    // planner would take each shard's partition for a few rows.
    PgConnection coord(coordinator);
    // These names match createShards' foreign tables only if the shards come in the same order.
    for (std::size_t n = 0; n < shards.size(); ++n)
        for (const std::string& qualified : companyPartitionedTables())
            coord.exec("ANALYZE lirva_particao." + splitName(qualified).second + "__lirva_shard_" +
                       std::to_string(n + 1));
}

} // namespace lirva::suite::postgres
