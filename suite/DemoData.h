#pragma once
// Demo data for the income statement: a deterministic, realistic data set of
// a Brazilian food and beverage distributor, written into a database that
// createDatabase() has just built.
//
// Companies with their warehouses and balance-sheet parameters, families,
// groups and materials, stock snapshots and average costs, inbound invoices
// with their payables and cost entries, outbound invoices with electronic
// invoice items, returns both ways, receivables of every origin and their
// receipts, write-offs, abatements and instructions, customer advances and
// undefined credits, bank movements, supplier advances, cost objects and the
// chart of accounts. One company (the highest code) is kept from the demo user.
//
// The figures read as a distributor's on every scale: goods sold at a gross
// margin of about a fifth of net sales, purchases that bring in what is sold,
// about six weeks of sales in stock, expenses of about 18% of sales and so a
// small net profit; units weigh from 0.1 to 6 kg, and purchases, sales and
// stock all carry their weight in kilograms.
//
// Scales:
//   small   two companies, January to March 2024 (tests; loads in a blink)
//   medium  one mid-size distributor, the year 2024
//   large   five companies, 2023 and 2024: over a million movement rows
//   xlarge  twenty companies, 2020 to 2024: ten times large (benchmarks)
//
// The demo user DEMO, whose password is the setting LIRVA_DEMO_PASSWORD (the
// documented value "demo" when unset), may see every company but the last.
// Amounts held as text (abatements) are written with a decimal comma, as the
// session's national settings read them.

#include <functional>
#include <string>
#include <vector>

namespace lirva::suite {

struct DemoSummary
{
    std::string scale;
    int companies = 0;   // visible to the demo user
    double firstDay = 0; // the data's first and last day (system date-time)
    double lastDay = 0;
    long long rows = 0;         // rows written, all tables
    long long movementRows = 0; // rows of the transaction tables (invoices, titles, movements, ...)
};

// The scales fillDemo() knows.
std::vector<std::string> demoScales();

// Fills the database in `folder`. Throws lirva::db::DatabaseError for an
// unknown scale, a folder that is no database or one that already holds
// report data. `progress` receives a line now and then on long scales.
DemoSummary fillDemo(const std::string& folder, const std::string& scale,
                     const std::function<void(const std::string&)>& progress = {});

// The demo user's name and password setting.
std::string demoUserName();
std::string demoPasswordSetting();

} // namespace lirva::suite
