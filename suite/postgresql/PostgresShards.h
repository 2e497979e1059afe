#pragma once
// A group's companies on several PostgreSQL servers: the coordinator keeps
// the master data and the movement tables partitioned by company
// (companyPartitionedTables); the partitions of the companies of a shard are
// postgres_fdw foreign tables over that shard's own tables. Clients connect
// to the coordinator only.

#include "suite/postgresql/PostgresDemo.h"

#include <string>
#include <vector>

namespace lirva::suite::postgres {

struct Shard
{
    std::vector<long long> companies;
    ServerLogin login;
};

// "COMPANIES=postgresql://HOST[:PORT]/DATABASE", COMPANIES a comma list of
// company codes, with the login the coordinator uses on that server.
// Throws DatabaseError.
Shard parseShard(const std::string& setting, const std::string& user, const std::string& password);

// The shard's password: LIRVA_SHARD_PASSWORD, else `fallback` (the
// administrator's own).
std::string shardPasswordSetting(const std::string& fallback);

// Attaches the shards to a suite made by createSuite(..., true) on the
// coordinator: each shard gets the movement tables (schema lirva_particao,
// the coordinator's columns and indexes), the coordinator a postgres_fdw
// server lirva_shard_<n> (n from 1, in the given order), a user mapping
// with the shard's login, and a foreign partition of each movement table
// for the shard's companies. A company given twice is refused, as is a shard
// that already holds the tables. Creating postgres_fdw needs a superuser
// unless the extension is in the database already.
void createShards(const ServerLogin& coordinator, const std::vector<Shard>& shards);

// The rules that keep a company's rows together on a sharded coordinator
// (shard_rules.sql), so that the joins by key reach only the chosen
// companies' servers: after createShards and after the demo's rows, if any,
// which are checked at once (ORA-20801 for a row joining two companies);
// later rows are checked one by one.
void createShardRules(const ServerLogin& coordinator);

// ANALYZE of the shards' movement tables (their planners' statistics, after
// a load through the coordinator), and of the coordinator's foreign
// partitions (its own statistics of them).
void analyzeShards(const ServerLogin& coordinator, const std::vector<Shard>& shards);

} // namespace lirva::suite::postgres
