#pragma once
// The income statement's tables in the embedded suite database: materials,
// stock, inbound and outbound invoices, electronic invoices, payables,
// receivables, bank movements, cost objects and the balance-sheet parameters,
// each in its own schema, plus the stock, average-cost and unit-conversion
// tables behind the stock functions (StockFunctions.h). The text is
// suite/sql/report_schema.sql; every new database gets it through the
// server's schema installers.

struct sqlite3;

namespace lirva::suite {

// Runs the report's DDL on a connection to a database's main.db (the schemas'
// names as nativeSql reads them).
// Idempotent (IF NOT EXISTS). Throws lirva::db::DatabaseError with SQLite's text.
void createReportSchema(sqlite3* db);

} // namespace lirva::suite
