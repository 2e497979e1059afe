// The pipeline over the data-access engine's queries, fed by a canned server.

#include "ReportFixture.h"

#include "platform/db/Database.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/ReportError.h"
#include "tests/unit/db/FakeServer.h"

#include <gtest/gtest.h>

using namespace reporttest;
using namespace lirva::db;

// Checks that a report pipeline built over a database query follows that query. It shows no rows
// until the query is open, and then gives the row count, the field names and a field lookup that
// ignores case. A report printed from it moves the query itself through its rows. A fake driver
// registered with the engine session answers the query's text from a canned result of three rows,
// the last with a null balance.
TEST(QueryPipeline, ReportPrintsTheRowsOfAnOpenQuery)
{
    test::FakeServer server;
    EngineSession::instance().registerDriver(std::make_shared<test::FakeDriver>(server));
    Database db("Data_Base");
    db.setParams({{"SERVER NAME", "fake:report"}, {"USER NAME", "SCOTT"}, {"PASSWORD", "tiger"}});
    // The canned key ends in a newline that the query's own text lacks, so it only matches when
    // the statement reaches the server with a newline added.
    server.results["select conta, saldo from despesa\n"] = {
        {{"CONTA", FieldType::String}, {"SALDO", FieldType::Float}},
        {{Variant::fromString("Aluguel"), Variant::fromDouble(1500)},
         {Variant::fromString("Energia"), Variant::fromDouble(234.5)},
         {Variant::fromString("Agua"), Variant::null()}}};

    Query query;
    query.setSqlText("select conta, saldo from despesa");
    lirva::report::QueryPipeline pipeline(query, "ppBDEPipeline_DespesaContabil");
    EXPECT_EQ(pipeline.rowCount(), 0); // not opened: no rows

    query.open();
    // The count is read only after the query has been moved to its last row.
    query.last();
    EXPECT_EQ(pipeline.rowCount(), 3);
    EXPECT_EQ(pipeline.fieldIndex("saldo"), 1); // without regard to case
    EXPECT_EQ(pipeline.fieldIndex("NO_SUCH"), -1);
    EXPECT_EQ(pipeline.fieldNames(), (std::vector<std::string>{"CONTA", "SALDO"}));

    Report report;
    setUpPage(report);
    report.setPipeline(&pipeline);
    report.detail().setHeightMm(5);
    addField(report.detail(), "conta", "CONTA", 0);
    addField(report.detail(), "saldo", "SALDO", 40).setDisplayFormat("##,#0.00");
    QStringList seen;
    report.detail().beforePrint = [&](Band&) {
        seen << QString::fromStdString(query.fieldByName("CONTA").asString());
    };
    const auto pages = generatePages(report);
    EXPECT_EQ(textsFrom(*pages[0], "conta"), (QStringList{"Aluguel", "Energia", "Agua"}));
    // The null balance of the third row gives no text entry, so only two figures print; 1500 comes
    // out as "1.500,00", with a dot between thousands and a comma before the decimals.
    EXPECT_EQ(textsFrom(*pages[0], "saldo"), (QStringList{"1.500,00", "234,50"}));
    // The query itself follows the rows as they print.
    EXPECT_EQ(seen, (QStringList{"Aluguel", "Energia", "Agua"}));
    // Index 3 lies past the three rows the pipeline holds.
    EXPECT_THROW(pipeline.setCurrentRow(3), lirva::report::ReportError);
}
