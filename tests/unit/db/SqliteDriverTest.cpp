// The embedded server's driver on a small test server: logins, Oracle's
// transactions, blocks, types, errors.

#include "DateTable.h"
#include "TestServer.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/SqliteDriver.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace lirva::db;

namespace {

class Embedded : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EngineSession::instance().registerDriver(
            std::make_shared<sqlite::SqliteDriver>(std::make_shared<test::TestExtension>()));
    }

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("lirva-driver-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::createTestDatabase(folder);
        db.setParams(login("ana", "certa"));
    }
    void TearDown() override
    {
        db.close();
        std::filesystem::remove_all(folder);
    }

    ParamList login(const std::string& user, const std::string& password) const
    {
        return {{"SERVER NAME", "embedded:" + folder.string()},
                {"USER NAME", user},
                {"PASSWORD", password}};
    }

    void insert(const std::string& database, int codigo, const std::string& nome)
    {
        Query q(database);
        q.setSqlText("insert into lirva_t.t (codigo, nome) values (:codigo, :nome)");
        q.setParamInteger("codigo", codigo);
        q.setParamString("nome", nome);
        q.execSql();
    }

    int count(const std::string& database)
    {
        Query q(database);
        q.setSqlText("select count(*) n from lirva_t.t");
        q.open();
        return int(q.field(0).asInteger());
    }

    std::filesystem::path folder;
    Database db{"Data_Base"};
};

TEST_F(Embedded, LoginIsCheckedAndARefusedOneLeavesNothingOpen)
{
    Database other("outra");
    other.setParams(login("ana", "errada"));
    try {
        other.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
    }
    EXPECT_FALSE(other.connected());
    other.setParams({{"SERVER NAME", "embedded:" + (folder / "none").string()}});
    EXPECT_THROW(other.open(), DatabaseError);
    db.open();
    EXPECT_EQ(db.connection().userName(), "ANA");
}

TEST_F(Embedded, ChangesStayInTheSessionUntilCommit)
{
    Database other("outra");
    other.setParams(login("ana", "certa"));
    insert("data_base", 1, "Matriz");
    EXPECT_EQ(count("data_base"), 1); // the session reads its own change
    EXPECT_EQ(count("outra"), 0);     // nobody else does yet
    db.connection().commit();
    EXPECT_EQ(count("outra"), 1);

    insert("data_base", 2, "Filial");
    Query rollback;
    rollback.setSqlText("ROLLBACK");
    rollback.execSql();
    EXPECT_EQ(count("data_base"), 1);

    insert("data_base", 3, "Depósito");
    Query commit;
    commit.setSqlText("COMMIT");
    commit.execSql();
    EXPECT_EQ(count("outra"), 2);
}

TEST_F(Embedded, UncommittedChangesEndWithTheConnection)
{
    insert("data_base", 1, "Matriz");
    db.close();
    EXPECT_EQ(count("data_base"), 0); // reopened by itself: the change was rolled back
}

TEST_F(Embedded, BlockRunsWhollyOrNotAtAll)
{
    insert("data_base", 1, "Matriz");
    Query block;
    block.setSqlText("BEGIN\n"
                     "  insert into lirva_t.t (codigo, nome) values (2, 'Filial');\n"
                     "  insert into lirva_t.t (codigo, nome) values (1, 'Repetida');\n"
                     "END;");
    EXPECT_THROW(block.execSql(), DatabaseError);
    EXPECT_EQ(count("data_base"),
              1); // the first insert of the block is undone, the earlier one kept
    block.setSqlText("BEGIN\n"
                     "  insert into lirva_t.t (codigo, nome) values (2, 'Filial');\n"
                     "  insert into lirva_t.t (codigo, nome) values (3, 'Loja');\n"
                     "END;");
    block.execSql();
    EXPECT_EQ(count("data_base"), 3);
}

TEST_F(Embedded, StatementsThatChangeNothingHoldNoTransaction)
{
    // Session calls and changes of no rows leave no transaction behind: the
    // plug-in never commits, and another session must still be able to write.
    Database other("outra");
    other.setParams(login("ana", "certa"));
    Query q;
    q.setSqlText("BEGIN\n  update lirva_t.t set nome = 'x' where codigo = -1;\nEND;");
    q.execSql();
    insert("outra", 1, "Matriz");
    other.connection().commit(); // would wait for the lock, then fail, if one were held

    q.setSqlText("delete from lirva_t.t where codigo = -1");
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 0);
    q.setSqlText("insert into lirva_t.t (codigo, nome) values (1, 'Repetida')");
    EXPECT_THROW(q.execSql(), DatabaseError); // a failed change holds nothing either
    insert("outra", 2, "Filial");
    other.connection().commit();
    EXPECT_EQ(count("data_base"), 2);

    insert("data_base", 3, "Loja"); // a real change keeps its transaction
    EXPECT_THROW(q.execSql(), DatabaseError);
    EXPECT_EQ(count("data_base"), 3);
    EXPECT_EQ(count("outra"), 2);
}

TEST_F(Embedded, ColumnsTakeTheSystemsTypesAndOracleNames)
{
    Query q;
    q.setSqlText("insert into lirva_t.t (codigo, nome, data, valor, quantidade, foto)"
                 " values (:codigo, :nome, :data, :valor, :quantidade, :foto)");
    q.setParamInteger("codigo", 1);
    q.setParamString("nome", "");         // Oracle keeps no empty text: null
    q.setParamDateTime("data", 45322.75); // 31/01/2024 18:00
    q.setParamFloat("valor", 1234.56);
    q.setParamInteger("quantidade", 7);
    q.setParam("foto", Variant::fromBlob(std::string("\x89PNG", 4)));
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);

    q.setSqlText("select codigo, nome, data, valor, quantidade, foto, valor * 2 dobro"
                 " from lirva_t.t");
    q.open();
    ASSERT_EQ(q.fieldCount(), 7);
    const struct
    {
        const char* name;
        FieldType type;
    } expected[] = {{"CODIGO", FieldType::Float},       {"NOME", FieldType::String},
                    {"DATA", FieldType::DateTime},      {"VALOR", FieldType::Float},
                    {"QUANTIDADE", FieldType::Integer}, {"FOTO", FieldType::Blob},
                    {"DOBRO", FieldType::Float}}; // an expression: typed by its values
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(q.field(i).fieldName(), expected[i].name);
        EXPECT_EQ(q.field(i).dataType(), expected[i].type) << expected[i].name;
    }
    EXPECT_TRUE(q.fieldByName("nome").isNull());
    EXPECT_EQ(q.fieldByName("data").asDateTime(), 45322.75);
    EXPECT_EQ(q.fieldByName("data").value().kind(), VariantKind::DateTime);
    EXPECT_EQ(q.fieldByName("valor").asFloat(), 1234.56);
    EXPECT_EQ(q.fieldByName("codigo").value(), Variant::fromDouble(1));
    EXPECT_EQ(q.fieldByName("quantidade").value(), Variant::fromInt(7));
    EXPECT_EQ(q.fieldByName("foto").asBytes(), std::string("\x89PNG", 4));
    EXPECT_EQ(q.fieldByName("dobro").asFloat(), 2469.12);
}

TEST_F(Embedded, ComputedDatesReadAsDates)
{
    // No declared type says that these are dates; the statement's text does.
    Query q;
    q.setSqlText("select sysdate \"Data\", to_date('03/03/2024', 'DD/MM/YYYY') + 1 amanha,"
                 " 1 + 1 dois from dual");
    q.open();
    EXPECT_EQ(q.field(0).dataType(), FieldType::DateTime);
    EXPECT_EQ(q.field(1).dataType(), FieldType::DateTime);
    EXPECT_EQ(q.field(1).displayText(), "04/03/2024");
    EXPECT_NE(q.field(2).dataType(), FieldType::DateTime);
    // Through a wrapping sub-query, as the lookups send them.
    q.setSqlText("select * from (select sysdate hoje from dual)");
    q.open();
    EXPECT_EQ(q.field(0).dataType(), FieldType::DateTime);
}

TEST_F(Embedded, StarColumnsTakeOracleNames)
{
    insert("data_base", 1, "Matriz");
    Query q;
    q.setSqlText("select * from lirva_t.t"); // a table's columns: upper case
    q.open();
    EXPECT_EQ(q.field(0).fieldName(), "CODIGO");
    EXPECT_EQ(q.field(1).fieldName(), "NOME");
    q.setSqlText("select * from (select codigo, nome \"Nome\" from lirva_t.t)");
    q.open(); // a quoted alias keeps its case through the star
    EXPECT_EQ(q.field(0).fieldName(), "CODIGO");
    EXPECT_EQ(q.field(1).fieldName(), "Nome");
}

TEST_F(Embedded, UnboundParameterIsAClearError)
{
    NativeConnection& connection = db.connection();
    auto statement = connection.prepare("select codigo from lirva_t.t where codigo = :codigo");
    EXPECT_EQ(statement->parameterNames(), std::vector<std::string>{"CODIGO"});
    try {
        statement->execute();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01008"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("CODIGO"), std::string::npos) << e.what();
    }
    EXPECT_THROW(statement->bind("outro", Variant::fromInt(1)), DatabaseError);
}

TEST_F(Embedded, ErrorsKeepTheServersTextAndTheConnectionGoesOn)
{
    insert("data_base", 1, "Matriz");
    Query q;
    q.setSqlText("selec codigo fro lirva_t.t");
    EXPECT_THROW(q.open(), DatabaseError);
    q.setSqlText("insert into lirva_t.t (codigo, nome) values (1, 'Repetida')");
    EXPECT_THROW(q.execSql(), DatabaseError); // duplicate key
    EXPECT_EQ(count("data_base"), 1);         // the session's earlier change survives
    db.connection().commit();
    EXPECT_EQ(count("data_base"), 1);
}

// A cancel from another thread also ends a statement that waits for another
// session's lock (the busy timeout is ten seconds): the statement fails with
// ORA-01013 at once, changes nothing, and the connection goes on.
TEST_F(Embedded, ACancelEndsTheWaitForAnotherSessionsLock)
{
    Database other("other");
    other.setParams(login("ana", "certa"));
    insert("data_base", 0, "Aberta");
    db.connection().commit();
    insert("other", 1, "Matriz"); // other's transaction holds the write lock
    std::string error;
    {
        CancellableWork work(db.connection());
        std::atomic<bool> done{false};
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            while (!done) {
                db.cancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const auto started = std::chrono::steady_clock::now();
        try {
            insert("data_base", 2, "Filial");
        } catch (const DatabaseError& e) {
            error = e.what();
        }
        done = true;
        canceller.join();
        // Well short of the busy timeout: the cancel, not the timeout, ended it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
    EXPECT_EQ(error.rfind("ORA-01013: user requested cancel of current operation", 0), 0u) << error;
    other.connection().rollback();
    EXPECT_EQ(count("data_base"), 1); // the committed row, not the cancelled one
    insert("data_base", 3, "Depois");
    EXPECT_EQ(count("data_base"), 2);
}

TEST_F(Embedded, OracleStyleTextsFromServerFunctionsPassUnchanged)
{
    Query q;
    q.setSqlText("select lirva_t.falha(1) x from dual");
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-20001: Lançamento inconsistente (CTB_ONLINE)");
    }
    q.setSqlText("select 1 / 0 x from dual");
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01476: divisor is equal to zero");
    }
    q.setSqlText("select 2 x from dual");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

TEST_F(Embedded, SetRoleGoesToTheServer)
{
    Query q;
    q.setSqlText("SET ROLE LIRVA_USER IDENTIFIED BY ERRADA");
    try {
        q.execSql();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role 'LIRVA_USER'");
    }
    q.setSqlText("SET ROLE LIRVA_USER IDENTIFIED BY SEGREDO");
    EXPECT_NO_THROW(q.execSql());
}

// A schema kept in a file of its own is the earlier layout: refused, never
// read as if it were empty.
TEST_F(Embedded, AFolderOfTheEarlierLayoutIsRefused)
{
    std::ofstream(folder / "lirva_t.db") << "";
    try {
        db.open();
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("LIRVA_T"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db.connected());
}

} // namespace

TEST_F(Embedded, DateSerialsReadAsTheClientReadsThem)
{
    // The server's TO_CHAR, TO_DATE and TRUNC on the table the client's
    // conversions are tested with (DateTable.h).
    for (const auto& c : lirva::test::kDateTable) {
        Query q;
        q.setSqlText("select to_char(:d, 'YYYY-MM-DD HH24:MI:SS') texto,"
                     " to_char(trunc(:d, 'DD'), 'YYYY-MM-DD HH24:MI:SS') dia,"
                     " to_date(:t, 'YYYY-MM-DD HH24:MI:SS') data from dual");
        q.setParamDateTime("d", c.serial);
        q.setParamString("t", c.text);
        q.open();
        EXPECT_EQ(q.field(0).asString(), c.text) << c.serial;
        EXPECT_EQ(q.field(1).asString(), std::string(c.text).substr(0, 10) + " 00:00:00")
            << c.serial;
        if (c.canonical) {
            EXPECT_EQ(q.field(2).asFloat(), c.serial) << c.text;
        }
    }
}
