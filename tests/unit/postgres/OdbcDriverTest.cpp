// The ODBC driver on the tests' private PostgreSQL server: the pass-through
// dialect with statements both Oracle and PostgreSQL accept, typed values
// both ways, the server's errors, and Oracle's transactions kept on top of
// PostgreSQL's.

#include "TestCluster.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/odbc/OdbcDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

using namespace lirva::db;
using lirva::test::TestCluster;

namespace {

// Tests the ODBC driver against the test cluster's PostgreSQL server, each test on its own table
// created in SetUp and dropped in TearDown. The admin connection uses the cluster's "oracle"
// parameters and covers the pass-through dialect: typed values bound by name and read back, long
// values, parameter-marker parsing, server errors, login failures and server-side transactions.
// The OracleTransactions fixture adds two connections with the "postgresql" parameters and checks
// Oracle's transaction rules kept on top of PostgreSQL's. Queries find their database by its name,
// so "pg_admin", "pg_session" and "pg_other" must match the Database objects the fixtures hold.
class Odbc : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Registered once per suite, before any Database opens, so that every connection in these
        // tests goes through the ODBC driver.
        EngineSession::instance().registerDriver(std::make_shared<odbc::OdbcDriver>());
    }

    void SetUp() override
    {
        // Each test its own table: tests of one binary may run side by side.
        table = "odbc_t" + std::to_string(::getpid());
        // The admin connection is the one every Query("pg_admin") in the tests runs on.
        admin.setParams(TestCluster::instance().adminParams("oracle"));
        run(admin, "CREATE TABLE " + table +
                       " (codigo INTEGER, nome VARCHAR(60), valor DOUBLE PRECISION, "
                       "data TIMESTAMP(0))");
        // Commits the CREATE so the new table is visible to the other connections that the tests
        // open.
        admin.connection().commit();
    }
    void TearDown() override
    {
        // Ends whatever the test left open on admin, so the DROP and its commit run in a
        // transaction of their own.
        admin.connection().rollback();
        run(admin, "DROP TABLE IF EXISTS " + table);
        admin.connection().commit();
        admin.close();
    }

    // Runs a statement that returns no rows on the given connection; a server error comes out of
    // execSql as an exception.
    static void run(Database& db, const std::string& sql)
    {
        Query q(db.name());
        q.setSqlText(sql);
        q.execSql();
    }

    // Counts the table's rows as that connection sees them, so it shows what is visible to each
    // session, including its own uncommitted changes.
    int count(Database& db)
    {
        Query q(db.name());
        q.setSqlText("SELECT COUNT(*) AS n FROM " + table);
        q.open();
        return int(q.field(0).asInteger());
    }

    std::string table;
    Database admin{"pg_admin"};
};

DateTime day(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return *encodeDateTime(DateTimeParts{y, m, d, h, mi, s, 0});
}

TEST_F(Odbc, PassThroughBindsEveryKindByNameAndReadsItBackTyped)
{
    struct Case
    {
        const char* what;
        Variant nome, valor, data;
    };
    const Case cases[] = {
        {"accented text, a float, a date with time", Variant::fromString("Demonstração ção"),
         Variant::fromDouble(1234.56), Variant::fromDateTime(day(2024, 2, 29, 13, 45, 10))},
        {"nulls of every kind", Variant::null(), Variant::null(), Variant::null()},
        // Oracle holds no empty text: '' is stored as null.
        {"empty text is null", Variant::fromString(""), Variant::fromDouble(-0.5),
         Variant::fromDateTime(day(1899, 12, 30))},
    };
    int codigo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Query ins("pg_admin");
        ins.setSqlText("INSERT INTO " + table +
                       " (codigo, nome, valor, data) VALUES (:codigo, :nome, :valor, :data)");
        // Each case gets its own codigo (1, 2, 3), so the select below finds exactly that case's
        // row.
        ins.setParamInteger("codigo", ++codigo);
        ins.setParam("nome", c.nome);
        ins.setParam("valor", c.valor);
        ins.setParam("data", c.data);
        ins.execSql();

        // One name used twice binds at both places.
        Query sel("pg_admin");
        sel.setSqlText("SELECT codigo, nome, valor, data FROM " + table +
                       " WHERE codigo = :codigo AND :codigo > 0");
        sel.setParamInteger("codigo", codigo);
        sel.open();
        ASSERT_EQ(sel.recordCount(), 1);
        EXPECT_EQ(sel.field(0).dataType(), FieldType::Integer);
        EXPECT_EQ(sel.field(0).asInteger(), codigo);
        EXPECT_EQ(sel.field(1).dataType(), FieldType::String);
        EXPECT_EQ(sel.field(2).dataType(), FieldType::Float);
        EXPECT_EQ(sel.field(3).dataType(), FieldType::DateTime);
        // A null text and an empty text must both come back as null, since '' is stored as null.
        const bool nullText = c.nome.isNull() || c.nome.text().empty();
        EXPECT_EQ(sel.field(1).isNull(), nullText);
        if (!nullText) {
            EXPECT_EQ(sel.field(1).asString(), c.nome.text());
        }
        EXPECT_EQ(sel.field(2).isNull(), c.valor.isNull());
        if (!c.valor.isNull()) {
            EXPECT_DOUBLE_EQ(sel.field(2).asFloat(), c.valor.doubleValue());
        }
        EXPECT_EQ(sel.field(3).isNull(), c.data.isNull());
        if (!c.data.isNull()) {
            // The date is compared as a number, with a tolerance rather than exact equality.
            EXPECT_NEAR(sel.field(3).asDateTime(), c.data.doubleValue(), 1e-8);
        }
    }
}

// The driver hands a long value over in pieces: a text longer than one
// piece (2,047 characters, some of them two bytes in UTF-8) and bytes
// longer than one piece (8,192) come back whole, in order.
TEST_F(Odbc, LongTextAndBytesAreReadWholeAcrossPieces)
{
    Query q("pg_admin");
    q.setSqlText("SELECT repeat('ç', 2500) || repeat('x', 3000) AS t, "
                 "decode(repeat('00ff', 10000) || '7f', 'hex') AS b FROM " +
                 table + " RIGHT JOIN (SELECT 1 AS x) um ON 1 = 1");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text += "ç";
    text.append(3000, 'x');
    EXPECT_EQ(q.field(0).asString(), text);
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += std::string("\x00\xff", 2);
    bytes += '\x7f';
    const Variant b = q.field(1).value();
    ASSERT_EQ(b.kind(), VariantKind::Blob);
    EXPECT_EQ(b.text(), bytes);
}

TEST_F(Odbc, ParameterMarkersIgnoreQuotesCommentsAndCasts)
{
    Query q("pg_admin");
    q.setSqlText("SELECT ':nao' AS a, /* :nem */ CAST(:sim AS INTEGER) + 1 AS b, "
                 "'it'':s' AS c FROM " +
                 table + " RIGHT JOIN (SELECT 1 AS x) um ON 1 = 1 -- :fim");
    // Only :sim counts; ':nao' sits in quotes, :nem in a block comment, :fim in a line comment,
    // and the doubled quote in 'it'':s' must not end the literal early.
    ASSERT_EQ(q.paramNames().size(), 1u);
    q.setParamInteger("sim", 41);
    q.open();
    EXPECT_EQ(q.field(0).asString(), ":nao");
    EXPECT_EQ(q.field(1).asInteger(), 42);
    EXPECT_EQ(q.field(2).asString(), "it':s");
}

TEST_F(Odbc, ServerErrorsCarryTheServersTextAndTheConnectionGoesOn)
{
    Query q("pg_admin");
    q.setSqlText("SELECT 1 / 0 AS x FROM " + table);
    // This uncommitted row is in place before the failing statement, so the count afterwards shows
    // whether the error ended the transaction.
    run(admin, "INSERT INTO " + table + " (codigo) VALUES (1)");
    EXPECT_THROW(
        {
            try {
                q.open();
            } catch (const DatabaseError& e) {
                EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos)
                    << e.what();
                // The message must carry the server's own text without the ODBC manager's prefix.
                EXPECT_EQ(std::string(e.what()).find("[unixODBC]"), std::string::npos);
                throw;
            }
        },
        DatabaseError);
    // Oracle's sessions keep going after an error, and so does the transaction.
    EXPECT_EQ(count(admin), 1);
}

TEST_F(Odbc, ALoginIsCheckedByTheServerAndThePasswordNeverShows)
{
    const TestCluster& cluster = TestCluster::instance();
    // The wrong password carries ODBC connection-string punctuation, and the pid makes it unique,
    // so finding it in the message cannot happen by chance.
    const std::string wrong = "Segredo;Driver={x}" + std::to_string(::getpid());
    Database other("pg_wrong");
    other.setParams(cluster.params("postgresql", cluster.user, wrong));
    try {
        other.open();
        FAIL() << "a wrong password logged in";
    } catch (const DatabaseError& e) {
        const std::string text = e.what();
        // The refusal must come back with the expected error code, whatever text the server itself
        // sends.
        EXPECT_NE(text.find("ORA-01017"), std::string::npos) << text;
        EXPECT_EQ(text.find(wrong), std::string::npos) << text;
    }
    // A refused login leaves the Database closed, not half open.
    EXPECT_FALSE(other.connected());
}

TEST_F(Odbc, PassThroughLeavesTransactionsToTheServer)
{
    Database other("pg_other");
    other.setParams(TestCluster::instance().adminParams("oracle"));
    run(admin, "INSERT INTO " + table + " (codigo) VALUES (1)");
    // The insert on admin is not yet committed, so the second connection must not see it.
    EXPECT_EQ(count(other), 0) << "an uncommitted change is private";
    admin.connection().commit();
    // Committing on the reading connection lets its next read see admin's commit.
    other.connection().commit(); // a new snapshot
    EXPECT_EQ(count(other), 1);
    run(admin, "DELETE FROM " + table);
    // The rollback undoes only the uncommitted DELETE; the committed row stays, so count is 1.
    admin.connection().rollback();
    EXPECT_EQ(count(admin), 1);
    other.close();
}

// The PostgreSQL dialect keeps Oracle's model on a server whose failed
// statement would end the transaction and whose reads would hold one open.
class OracleTransactions : public Odbc
{
protected:
    void SetUp() override
    {
        Odbc::SetUp();
        session.setParams(TestCluster::instance().adminParams("postgresql"));
        other.setParams(TestCluster::instance().adminParams("postgresql"));
    }
    void TearDown() override
    {
        session.close();
        other.close();
        Odbc::TearDown();
    }
    Database session{"pg_session"};
    Database other{"pg_other"};
};

TEST_F(OracleTransactions, AFailedStatementUndoesOnlyItselfAndRollbackUndoesTheRest)
{
    run(session, "insert into " + table + " (codigo) values (1)");
    // Division by zero fails at run time and must undo only this statement.
    EXPECT_THROW(run(session, "insert into " + table + " (codigo) values (1 / 0)"), DatabaseError);
    // A column that does not exist fails the same way; neither failure may cost the earlier
    // insert.
    EXPECT_THROW(run(session, "insert into " + table + " (nada) values (1)"), DatabaseError);
    run(session, "insert into " + table + " (codigo) values (2)");
    EXPECT_EQ(count(session), 2) << "the changes before and after the failures stay";
    // Nothing is committed yet, so the other connection sees none of the rows.
    EXPECT_EQ(count(other), 0);
    // Rollback removes both surviving rows, those from before and after the failures.
    session.connection().rollback();
    EXPECT_EQ(count(session), 0);

    run(session, "insert into " + table + " (codigo) values (3)");
    session.connection().commit();
    EXPECT_EQ(count(other), 1);
}

TEST_F(OracleTransactions, ReadsAndChangesOfNothingHoldNoTransactionOpen)
{
    Query read("pg_session");
    read.setSqlText("select count(*) n from " + table);
    read.open();
    // The table is empty, so this update writes nothing and must not leave a transaction or a lock
    // behind.
    run(session, "update " + table + " set codigo = 2 where codigo = 1");
    // Another session may take the table whole: nobody holds a lock on it.
    run(admin, "LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE NOWAIT");
    // Releases admin's exclusive lock before the session writes again.
    admin.connection().rollback();

    // A change that wrote something keeps its transaction (and its lock).
    run(session, "insert into " + table + " (codigo) values (1)");
    // Now the session's uncommitted insert holds a lock, so the same NOWAIT request must fail.
    EXPECT_THROW(run(admin, "LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE NOWAIT"),
                 DatabaseError);
    admin.connection().rollback();
    session.connection().rollback();
}

TEST_F(OracleTransactions, ASessionThatEndsUncommittedRollsBack)
{
    run(session, "insert into " + table + " (codigo) values (1)");
    // Closing with the insert uncommitted must discard it, so the other connection sees 0 rows.
    session.close();
    EXPECT_EQ(count(other), 0);
}

} // namespace
