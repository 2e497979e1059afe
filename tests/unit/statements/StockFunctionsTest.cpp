// The stock, average-cost and unit-conversion functions, called as the
// statements call them (Oracle names through the translator), on the
// fixture's snapshots of material 100.

#include "StatementRun.h"

#include "suite/StockFunctions.h"
#include "suite/SuiteServer.h"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

using namespace lirva;
using lirva::test::date;

namespace {

std::optional<double> scalar(const std::string& sql, db::DateTime when)
{
    db::Query q;
    q.setSqlText(sql);
    if (q.hasParam("D"))
        q.setParamDateTime("D", when);
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return std::nullopt;
    return q.field(0).asFloat();
}

} // namespace

class StockFunctionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new test::StatementDatabase(); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    static test::StatementDatabase* s_db;
};

test::StatementDatabase* StockFunctionsTest::s_db = nullptr;

TEST_F(StockFunctionsTest, LatestSnapshotOnOrBeforeTheDate)
{
    // Material 100 in warehouse 10 (company 1): snapshots of 31/01 (q 10, w 12.5),
    // 29/02 (20, 25), 31/03 (15, 18), 01/04 (99, 99). Company 2 has one in the same
    // warehouse's neighbour 20 only; average cost rows of 10/02 (2.0) and 20/03 (2.2).
    struct Case
    {
        db::DateTime when;
        std::optional<double> quantidade, peso, custo;
    };
    const Case cases[] = {
        {date(2024, 1, 30), std::nullopt, std::nullopt, std::nullopt}, // before every row
        {date(2024, 1, 31), 10.0, 12.5, std::nullopt},                 // on a snapshot's day
        {date(2024, 2, 29), 20.0, 25.0, 2.0},
        {date(2024, 3, 19), 20.0, 25.0, 2.0},
        {date(2024, 3, 20), 20.0, 25.0, 2.2},
        {date(2024, 3, 31) + 0.75, 15.0, 18.0, 2.2}, // a time of day counts as that day
        {date(2030, 1, 1), 99.0, 99.0, 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(scalar("select quantidade from table (lirva_mat.pkg_saldo_estoque."
                         "ppl_saldo_estoque_atual(1, 10, 100, :d))",
                         c.when),
                  c.quantidade);
        EXPECT_EQ(
            scalar("select lirva_mat.estoque_atual_almoxarifado(100, 10, :d) from dual", c.when),
            c.peso);
        EXPECT_EQ(scalar("select lirva_mat.custo_medio(100, :d, 1) from dual", c.when), c.custo);
    }
    // The table function keeps to its company; the weight takes any company's.
    EXPECT_EQ(scalar("select quantidade from table (lirva_mat.pkg_saldo_estoque."
                     "ppl_saldo_estoque_atual(2, 10, 100, :d))",
                     date(2024, 3, 31)),
              std::nullopt);
    EXPECT_EQ(scalar("select lirva_mat.estoque_atual_almoxarifado(100, 20, :d) from dual",
                     date(2024, 3, 31)),
              7.0);
    // A null argument gives nothing.
    EXPECT_EQ(scalar("select lirva_mat.custo_medio(100, null, 1) from dual", 0), std::nullopt);
}

TEST_F(StockFunctionsTest, QuantityConvertedByTheMaterialsFactor)
{
    const auto convert = [](const std::string& args) {
        return scalar("select lirva_mat.pkg_conta_corrente_estoque.quantidade_convertida(" + args +
                          ") from dual",
                      0);
    };
    EXPECT_EQ(convert("100, 10, 'CX'"), 120.0); // 10 boxes of 12
    EXPECT_EQ(convert("100, 10, 'UN'"), 10.0);  // no factor: unchanged
    EXPECT_EQ(convert("101, 2.5, 'CX'"), 2.5);  // the factor is the material's own
    EXPECT_EQ(convert("100, null, 'CX'"), std::nullopt);
}

// The look-ups prepared on a connection must not keep it from closing.
TEST_F(StockFunctionsTest, ConnectionClosesAfterUse)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((s_db->folder() + "/main.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    suite::installStockFunctions(db);
    const char* use = "SELECT lirva_mat__custo_medio(100, 45500, 1), "
                      "lirva_mat__estoque_atual_almoxarifado(100, 10, 45500),"
                      " lirva_mat__pkg_conta_corrente_estoque__quantidade_convertida(100, 1, 'CX'),"
                      " (SELECT QUANTIDADE FROM "
                      "lirva_mat__pkg_saldo_estoque__ppl_saldo_estoque_atual(1, 10, 100, 45500))";
    ASSERT_EQ(sqlite3_exec(db, use, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// The conversion factors a statement found are kept while it runs; every
// change of the table between statements shows in the next one: this
// session's writes, its rollback, a write between two rows of a running
// statement, and another session's commit.
TEST_F(StockFunctionsTest, ConversionFollowsEveryChangeOfTheFactors)
{
    const std::string file = s_db->folder() + "/main.db";
    auto open = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        suite::installStockFunctions(db);
        return db;
    };
    auto run = [](sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    auto number = [](sqlite3* db, const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sqlite3_errmsg(db);
        const double value = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    };
    const std::string setFactor = "UPDATE \"lirva_mat.UNIDADE_CONVERSAO\" SET FATOR = ";
    const std::string ofBoxes = " WHERE CODIGO_MATERIAL = 100 AND UNIDADE = 'CX'";
    const std::string boxes =
        "SELECT lirva_mat__pkg_conta_corrente_estoque__quantidade_convertida(100, 2, 'CX')";
    sqlite3* db = open();
    sqlite3* other = open();

    // Many rows over a few keys, as a statement's items come: each converted
    // by its own material's and unit's factor.
    EXPECT_EQ(number(db, "WITH item(m, q, u) AS (VALUES (100, 1, 'CX'), (100, 1, 'UN'),"
                         " (101, 1, 'CX'), (100, 2, 'CX'), (100, 1.5, 'UN'), (100, 1, 'CX'))"
                         " SELECT sum(lirva_mat__pkg_conta_corrente_estoque__quantidade_convertida("
                         "m, q, u)) FROM item"),
              12 + 1 + 1 + 24 + 1.5 + 12);
    EXPECT_EQ(number(db, boxes), 24);

    // This session's change, then its rollback.
    run(db, "BEGIN");
    run(db, setFactor + "5" + ofBoxes);
    EXPECT_EQ(number(db, boxes), 10);
    run(db, "ROLLBACK");
    EXPECT_EQ(number(db, boxes), 24);

    // A factor written and deleted.
    run(db, "BEGIN");
    run(db, "INSERT INTO \"lirva_mat.UNIDADE_CONVERSAO\" VALUES (100, 'PT', 3)");
    const std::string pallets =
        "SELECT lirva_mat__pkg_conta_corrente_estoque__quantidade_convertida(100, 2, 'PT')";
    EXPECT_EQ(number(db, pallets), 6);
    run(db, "DELETE FROM \"lirva_mat.UNIDADE_CONVERSAO\" WHERE UNIDADE = 'PT'");
    EXPECT_EQ(number(db, pallets), 2);
    run(db, "ROLLBACK");

    // A change between two rows of a running statement: the second row sees it,
    // as a look-up per row would (the quantity comes from the row, so that the
    // call is made for each).
    {
        sqlite3_stmt* rows = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db,
                               "SELECT lirva_mat__pkg_conta_corrente_estoque__"
                               "quantidade_convertida(100, column1, 'CX') FROM (VALUES (2), (2))",
                               -1, &rows, nullptr),
            SQLITE_OK);
        run(db, "BEGIN");
        ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_double(rows, 0), 24);
        run(db, setFactor + "6" + ofBoxes);
        ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_double(rows, 0), 12);
        sqlite3_finalize(rows);
        run(db, "ROLLBACK");
    }
    EXPECT_EQ(number(db, boxes), 24);

    // Another session's commit.
    run(other, setFactor + "7" + ofBoxes);
    EXPECT_EQ(number(db, boxes), 14);
    run(other, setFactor + "12" + ofBoxes);
    EXPECT_EQ(number(db, boxes), 24);

    EXPECT_EQ(sqlite3_close(other), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}
