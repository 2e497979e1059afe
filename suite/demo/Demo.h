#pragma once
// Demo data for the income statement: a deterministic, realistic data set of
// a Brazilian food and beverage distributor, the same rows on every server.
// The generator writes them through a sink (DemoSink below) that knows
// nothing of the generator: the embedded server's writes SQLite
// (suite/DemoData.h, fillDemo), the suite on PostgreSQL's sends them with
// COPY (suite/postgresql/PostgresDemo.h, loadDemo). This library links no
// server.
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
// documented value "demo" when unset), may see every company but the last:
// each loader gives it the companies 1 to DemoSummary::companies.
// Amounts held as text (abatements) are written with a decimal comma, as the
// session's national settings read them.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

// The scales the generator knows.
std::vector<std::string> demoScales();

// Throws db::DatabaseError for a scale the generator does not know, naming
// the known ones.
void checkDemoScale(const std::string& scale);

// The demo user's name and password setting.
std::string demoUserName();
std::string demoPasswordSetting();

// The rows of one table, written value by value: each row gives every column
// the sink was opened with, in that order, then ends. A date is a real
// (the system date-time, db::DateTime), in a column of the DATE type.
class DemoRows
{
public:
    virtual ~DemoRows() = default;
    virtual void null() = 0;
    virtual void integer(long long value) = 0;
    virtual void real(double value) = 0;
    virtual void text(std::string_view value) = 0;
    virtual void bytes(std::span<const unsigned char> value) = 0;
    virtual void endRow() = 0;
};

// Where the generated rows go. Tables are named "schema.TABLE" and columns
// upper case, as suite/sql/report_schema.sql writes them. A table's integer
// key that the rows leave out is the server's to give, in the order the rows
// came (1, 2, 3, ...), so a sink keeps each table's rows in that order. A
// failure throws (db::DatabaseError).
class DemoSink
{
public:
    virtual ~DemoSink() = default;
    virtual std::unique_ptr<DemoRows> rows(const std::string& table,
                                           const std::vector<std::string>& columns) = 0;
};

// Writes the demo data of `scale` into `sink` (checkDemoScale). `progress` receives a line now
// and then on long scales. The summary's rows are the generator's; a loader
// adds its own (the demo user's companies).
DemoSummary generateDemo(DemoSink& sink, const std::string& scale,
                         const std::function<void(const std::string&)>& progress = {});

} // namespace lirva::suite
