// The engine's own behaviour over a driver that writes down what it is sent.

#include "FakeServer.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace lirva::db;
using lirva::db::test::FakeDriver;
using lirva::db::test::FakeResult;
using lirva::db::test::FakeServer;

namespace {

// The login the fixture gives its database, and that the handle tests open through the session
// directly; WrongPasswordLeavesNoConnection shows a different password refused.
const ParamList kLogin = {
    {"SERVER NAME", "fake:main"}, {"USER NAME", "SCOTT"}, {"PASSWORD", "tiger"}};

// Each test registers a fresh driver over its own fake server and gives the login to "Data_Base",
// so queries built without a database name reach it.
class Engine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EngineSession::instance().registerDriver(std::make_shared<FakeDriver>(server));
        db.setParams(kLogin);
        // The key is the statement exactly as sent, trailing line break included, because every
        // statement entry reaches the server followed by "\n"; the second row has only CODIGO set,
        // so the null reads below can be checked.
        server.results["select codigo, nome, valor, data from empresa\n"] = {
            {{"CODIGO", FieldType::Float},
             {"NOME", FieldType::String},
             {"VALOR", FieldType::Float},
             {"DATA", FieldType::DateTime}},
            {{Variant::fromDouble(1), Variant::fromString("Matriz"), Variant::fromDouble(10.5),
              Variant::fromDateTime(45000.5)},
             {Variant::fromDouble(2), Variant::null(), Variant::null(), Variant::null()}}};
    }

    // Declared before db, so the server is constructed first and destroyed after it.
    FakeServer server;
    Database db{"Data_Base"};
};

// Names are upper-cased and listed once each, in the order first met; colons inside texts,
// double-quoted names and both kinds of comment are skipped, ":=" is no parameter, and a name may
// be all digits.
TEST(SqlParameters, NamesOutsideQuotesAndComments)
{
    struct Case
    {
        const char* sql;
        std::vector<std::string> names;
    } cases[] = {
        {"select :a, :B from t where x = :A", {"A", "B"}},     // one name, whatever its case
        {"select ':x', \"y:z\" from t where c = :c", {"C"}},   // texts and quoted names hide colons
        {"select 'it''s :no' from t where c = :yes", {"YES"}}, // a doubled quote stays inside
        {"select 1 -- :no\nfrom t where a = :d", {"D"}},
        {"select /* :no\n :no2 */ :f from dual", {"F"}},
        {"begin x := :v; end;", {"V"}}, // ":=" is an assignment
        {"select lirva.pkg_erro.mensagem_erro(:1) mensagem from dual", {"1"}},
        {"select to_char(d, 'hh24:mi') from t", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanParameterNames(c.sql), c.names) << c.sql;
}

// The database opens by itself when a query named with any case of its name is opened.
TEST_F(Engine, DatabaseNameIgnoresCase)
{
    EXPECT_EQ(Database::find("data_base"), &db);
    EXPECT_EQ(Database::find("DATA_BASE"), &db);
    Query q("data_base");
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(q.recordCount(), 2);
}

// Every entry, the last included, gets a line break, and an entry's own line breaks stay as
// written.
TEST_F(Engine, StatementEntriesAreJoinedWithLineBreaks)
{
    Query q;
    q.addSql("update t set a = 1");
    q.addSql("where b = 2\n  and c = 3");
    q.execSql();
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].sql, "update t set a = 1\nwhere b = 2\n  and c = 3\n");
}

// :empresa and :Empresa are one parameter, so two values are sent, keyed by the upper-cased names,
// whatever case the setter used.
TEST_F(Engine, RepeatedParameterTakesOneValue)
{
    Query q;
    q.setSqlText("select :empresa from dual where :Empresa > 0 and x = :texto");
    EXPECT_EQ(q.paramNames(), (std::vector<std::string>{"EMPRESA", "TEXTO"}));
    q.setParamInteger("EMPRESA", 7);
    q.setParamString("texto", "a");
    q.execSql();
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].values.size(), 2u);
    EXPECT_EQ(server.sent[0].values["EMPRESA"], Variant::fromInt(7));
    EXPECT_EQ(server.sent[0].values["TEXTO"], Variant::fromString("a"));
}

// An unbound name is refused before anything goes to the server, and setting a name the statement
// lacks throws.
TEST_F(Engine, UnboundOrUnknownParameterIsRefused)
{
    Query q;
    q.setSqlText("select * from t where a = :a and b = :b");
    q.setParamFloat("a", 1.5);
    try {
        q.open();
        FAIL() << "opened with :b unbound";
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "No value for parameter 'B'");
    }
    EXPECT_TRUE(server.sent.empty());
    EXPECT_THROW(q.setParamInteger("c", 1), DatabaseError);
}

// setSqlText and addSql both close the open query; a value bound to a name that appears again,
// here A bound to null, survives the change, while the new :b has none.
TEST_F(Engine, ChangedStatementClosesQueryAndKeepsValuesOfSameNames)
{
    Query q;
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();
    ASSERT_TRUE(q.active());
    q.setSqlText("select 1 from dual where a = :a");
    q.setParamNull("a");
    q.addSql("and b = :b");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.param("A"), Variant::null()); // kept across the change
    EXPECT_THROW(q.execSql(), DatabaseError); // :b was never bound
}

// Row numbers start at 1 and next on the last row only sets eof, so recNo stays 2; displayText
// writes a comma as the decimal sign and asString writes a DATE as DD/MM/YYYY HH:MM:SS; a Float
// column read as an integer still holds a Double; nulls read as "" and 0; navigating a closed
// query throws.
TEST_F(Engine, NavigationAndFieldReads)
{
    Query q;
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();
    EXPECT_FALSE(q.isEmpty());
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName("nome").asString(), "Matriz");
    EXPECT_EQ(q.fieldByName("Valor").asFloat(), 10.5);
    EXPECT_EQ(q.fieldByName("VALOR").displayText(), "10,5");
    EXPECT_EQ(q.fieldByName("codigo").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("codigo").value().kind(), VariantKind::Double);
    EXPECT_EQ(q.fieldByName("data").asDateTime(), 45000.5);
    EXPECT_EQ(q.fieldByName("data").asString(), "15/03/2023 12:00:00");
    EXPECT_EQ(q.field(3).dataType(), FieldType::DateTime);
    q.next();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_TRUE(q.fieldByName("nome").isNull());
    EXPECT_EQ(q.fieldByName("nome").asString(), "");
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName("data").asDateTime(), 0.0);
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 2);
    q.first();
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_THROW(q.fieldByName("nada"), DatabaseError);
    q.close();
    EXPECT_THROW(q.next(), DatabaseError);
}

// Writes are refused outside edit mode; a posted edit stays in the fetched rows across navigation,
// cancel restores the last posted value, nothing is sent, and only a reopen fetches the server's
// 10.5 again; a text given to a Float field is converted with a comma as the decimal sign, so
// "12,5" becomes 12.5 and "abc" throws.
TEST_F(Engine, CachedEditNeverReachesTheServer)
{
    Query q;
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();
    const std::size_t sentBefore = server.sent.size();
    EXPECT_THROW(q.fieldByName("valor").setAsFloat(1), DatabaseError); // not in edit mode
    q.edit();
    q.fieldByName("valor").setAsFloat(99.25);
    q.fieldByName("nome").setAsString("Filial");
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 99.25);
    q.post();
    q.next();
    q.first();
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 99.25);
    EXPECT_EQ(q.fieldByName("nome").asString(), "Filial");
    q.edit();
    EXPECT_THROW(q.fieldByName("valor").setAsString("abc"), ConversionError); // no number
    q.fieldByName("valor").setAsString("12,5");
    EXPECT_EQ(q.fieldByName("valor").value(), Variant::fromDouble(12.5)); // takes the field's type
    q.cancel();
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 99.25);
    EXPECT_EQ(server.sent.size(), sentBefore);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 10.5);
}

// An adopted handle is not owned: while held, its parameters cannot change; adoptNone and close
// both close its queries and let go of it, yet the session still knows it and its one connection
// stays open until session.close drops it. Parameter text loses its CRs, and names are looked up
// in any case.
TEST_F(Engine, AdoptedHandleIsOnlyEverDetached)
{
    EngineSession& session = EngineSession::instance();
    const Handle host = session.open(kLogin);
    Database plugin("Plugin_Base");
    plugin.adoptHandle(host);
    EXPECT_FALSE(plugin.ownsHandle());
    Query q("plugin_base");
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();

    EXPECT_THROW(plugin.setParams({}), DatabaseError); // refused while a handle is held
    plugin.adoptNone();
    EXPECT_FALSE(q.active()); // its data sets closed
    EXPECT_TRUE(session.knows(host));
    EXPECT_EQ(server.openConnections, 1);
    plugin.setParamsText("LANGUAGE=1\r\nDEFAULT COMPANY=7\r\n");
    EXPECT_EQ(plugin.paramsText(), "LANGUAGE=1\nDEFAULT COMPANY=7\n");
    EXPECT_EQ(paramValue(plugin.params(), "default company"), "7");

    plugin.adoptHandle(host);
    plugin.close();
    EXPECT_TRUE(session.knows(host)); // close of an adopted handle detaches too
    EXPECT_EQ(server.openConnections, 1);
    session.close(host);
    EXPECT_EQ(server.openConnections, 0);
}

// An unknown handle is refused by adopting, by asking the session for its connection and by
// closing it, and the database stays unconnected.
TEST_F(Engine, UnknownHandleIsRefused)
{
    EXPECT_THROW(db.adoptHandle(0xdead), DatabaseError);
    EXPECT_FALSE(db.connected());
    EXPECT_THROW(EngineSession::instance().connection(0xdead), DatabaseError);
    EXPECT_THROW(EngineSession::instance().close(0xdead), DatabaseError);
}

// The hook runs once, on the database that opened itself, and its statement reaches the server
// before the query that caused the open, hence two statements sent; once the database is closed,
// adopting an already opened handle does not run it.
TEST_F(Engine, OpeningByItselfFiresAfterConnectAndAdoptingDoesNot)
{
    int fired = 0;
    db.setAfterConnect([&](Database& opened) {
        ++fired;
        Query setup(opened.name());
        setup.setSqlText("SET ROLE LIRVA_USER IDENTIFIED BY x");
        setup.execSql();
    });
    Query q;
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open(); // the closed database opens by itself first
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(server.sent.size(), 2u);
    EXPECT_EQ(server.sent[0].sql, "SET ROLE LIRVA_USER IDENTIFIED BY x\n");
    EXPECT_TRUE(db.ownsHandle());
    db.close();
    EXPECT_EQ(server.openConnections, 0);

    const Handle host = EngineSession::instance().open(kLogin);
    db.adoptHandle(host);
    q.open();
    EXPECT_EQ(fired, 1);
    db.adoptNone();
    EngineSession::instance().close(host);
}

// An exception from the hook reaches the caller with its text unchanged, and the connection just
// opened is closed again.
TEST_F(Engine, FailingAfterConnectClosesTheConnection)
{
    db.setAfterConnect([](Database&) {
        throw DatabaseError("ORA-01979: missing or invalid password for role 'LIRVA_USER'");
    });
    try {
        db.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role 'LIRVA_USER'");
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(server.openConnections, 0);
}

// The server's logon error is passed through with no connection left open; a server name that no
// registered driver serves also throws.
TEST_F(Engine, WrongPasswordLeavesNoConnection)
{
    db.setParams({{"SERVER NAME", "fake:main"}, {"USER NAME", "SCOTT"}, {"PASSWORD", "lion"}});
    try {
        db.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(server.openConnections, 0);
    db.setParams({{"SERVER NAME", "nowhere"}});
    EXPECT_THROW(db.open(), DatabaseError); // no driver serves it
}

// The server's error text becomes what() as it is, and the same query then runs another statement
// on that connection.
TEST_F(Engine, ServerErrorTextIsKeptAndTheConnectionStaysUsable)
{
    Query q;
    q.setSqlText("bad statement");
    try {
        q.execSql();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-00900: invalid SQL statement");
    }
    q.setSqlText("select codigo, nome, valor, data from empresa");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

// closeDataSets closes every open query on the database but keeps it connected, while close closes
// the queries and the connection.
TEST_F(Engine, CloseDataSetsReachesEveryOpenQuery)
{
    Query a, b;
    a.setSqlText("select codigo, nome, valor, data from empresa");
    b.setSqlText("select codigo, nome, valor, data from empresa");
    a.open();
    b.open();
    db.closeDataSets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(db.connected());
    b.open();
    db.close();
    EXPECT_FALSE(b.active());
    EXPECT_FALSE(db.connected());
}

} // namespace
