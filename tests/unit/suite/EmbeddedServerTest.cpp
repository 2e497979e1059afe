// The suite's server objects through the data-access engine, with the
// statements the plug-in sends, exactly as it sends them.

#include "suite/EmbeddedServer.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include "../db/DateTableSql.h"
#include "SuiteTestSupport.h"

namespace lirva::suite::test {
namespace {

// Every test shares one SuiteDatabase, built once for the suite, so each test either rolls back or
// deletes what it writes. Queries reach a connection only by the name given to its db::Database.
class EmbeddedServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The test ServerNameDesignatesTheFolder checks that the "sqlite" driver is present after
        // this registration.
        registerEmbeddedServer();
        registerEmbeddedServer(); // a second call changes nothing
        s_db = new SuiteDatabase;
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    // A connection named `name` with the data module's session set-up.
    std::unique_ptr<db::Database> connect(const std::string& name, bool setUp = true,
                                          const std::string& user = kUser,
                                          const std::string& password = kPassword)
    {
        // Callers keep the returned pointer in a local for the whole test body, because each
        // db::Query they build names this connection by the string `name`.
        auto database = std::make_unique<db::Database>(name);
        database->setParams(connectionParams(s_db->folder, user, password));
        database->open();
        if (setUp) {
            // These are the two statements the data module sends after login: the role, with the
            // password setting kept in the folder, then the NLS set-up. LoginAndRoleAreChecked
            // passes setUp false so that it can send the role itself.
            run(name, "SET ROLE LIRVA_USER IDENTIFIED BY " + rolePasswordSetting(s_db->folder));
            run(name, "BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
        }
        return database;
    }

    // The statement runs without fetching rows, and any error comes out as a db::DatabaseError.
    static void run(const std::string& database, const std::string& sql)
    {
        db::Query q(database);
        q.setSqlText(sql);
        q.execSql();
    }

    // Returns the error text, or an empty string when the statement succeeds, so comparing with ""
    // means the statement was accepted.
    static std::string errorOf(const std::string& database, const std::string& sql)
    {
        try {
            run(database, sql);
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return {};
    }

    static SuiteDatabase* s_db;
};
SuiteDatabase* EmbeddedServerTest::s_db = nullptr;

TEST_F(EmbeddedServerTest, ServerNameDesignatesTheFolder)
{
    EXPECT_TRUE(db::EngineSession::instance().hasDriver("sqlite"));
    const auto params = connectionParams(s_db->folder, kUser, kPassword);
    // The server name is "embedded:" followed by the folder's absolute path, not the relative one
    // the fixture holds.
    EXPECT_EQ(db::paramValue(params, "SERVER NAME"),
              "embedded:" + std::filesystem::absolute(s_db->folder).string());
    EXPECT_EQ(db::paramValue(params, "USER NAME"), kUser);
}

TEST_F(EmbeddedServerTest, LoginAndRoleAreChecked)
{
    try {
        // The wrong password makes open() throw, before any set-up statement is sent.
        connect("Wrong_Login", false, kUser, "senha errada");
        ADD_FAILURE() << "logged in with a wrong password";
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
    }
    auto database = connect("Role_Base", false);
    // find is used rather than an exact match, so the ORA-01979 text may carry more after it.
    EXPECT_NE(errorOf("Role_Base", "SET ROLE LIRVA_USER IDENTIFIED BY ERRADA0000000000000000000000")
                  .find("ORA-01979: missing or invalid password for role 'LIRVA_USER'"),
              std::string::npos);
    EXPECT_EQ(errorOf("Role_Base",
                      "SET ROLE LIRVA_USER IDENTIFIED BY " + rolePasswordSetting(s_db->folder)),
              "");

    db::Query user("Role_Base");
    user.setSqlText("select user \"USER\" from dual");
    user.open();
    EXPECT_EQ(user.fieldByName("USER").asString(), kUser);
}

TEST_F(EmbeddedServerTest, SelectionListValuesSentAsTextTakeTheSessionsSettings)
{
    auto database = connect("Data_Base");
    // Each statement is a list of lines, split the way the plug-in sends them, and setSql takes
    // them as lines.
    const std::vector<std::string> numero = {"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ",
                                             "NUMERO ) ", "VALUES ( :CHAVE , :DADOS )"};
    const std::vector<std::string> data = {"INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , ", "DATA )",
                                           "VALUES ( :CHAVE , :DADOS )"};
    run("Data_Base", "DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = 41");
    // All four values arrive as text. "1,5" must be read with a comma as the decimal separator,
    // and the dates as day/month/year, by the session's NLS settings.
    for (const auto& [lines, text] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {numero, "1,5"}, {numero, "5"}, {data, "03/03/2024"}, {data, "03/03/2024 06:00:00"}}) {
        db::Query insert("Data_Base");
        insert.setSql(lines);
        insert.setParamInteger("CHAVE", 41);
        insert.setParamString("DADOS", text);
        insert.execSql();
    }
    db::Query read("Data_Base");
    read.setSqlText(
        "select numero, data from lirva.clausula_in c where c.chave = 41 order by numero, data");
    read.open();
    // The number rows come first, so the rows whose NUMERO is null sort after them in ascending
    // order.
    ASSERT_EQ(read.recordCount(), 4);
    EXPECT_DOUBLE_EQ(read.fieldByName("NUMERO").asFloat(), 1.5);
    read.next();
    EXPECT_DOUBLE_EQ(read.fieldByName("NUMERO").asFloat(), 5);
    read.next();
    // Dates read as a day count. 03/03/2024 is 45354, and 06:00:00 adds 6/24 = 0.25, giving
    // 45354.25.
    EXPECT_DOUBLE_EQ(read.fieldByName("DATA").asDateTime(), 45354);
    read.next();
    EXPECT_DOUBLE_EQ(read.fieldByName("DATA").asDateTime(), 45354.25);

    db::Query bad("Data_Base");
    bad.setSql(data);
    bad.setParamInteger("CHAVE", 41);
    // February has no 31st, so the insert must fail. The check looks only for the ORA-01839 code.
    bad.setParamString("DADOS", "31/02/2024");
    try {
        bad.execSql();
        ADD_FAILURE() << "an impossible date was taken";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01839"), std::string::npos) << e.what();
    }
    // Undoes the four inserts so the shared database is left as it was.
    run("Data_Base", "ROLLBACK");
}

// The one reader of date formats through SQL, with the table the client's
// reader and PostgreSQL run (DateTableSql.h).
TEST_F(EmbeddedServerTest, DatesReadAlikeByToDateAndTheImplicitConversions)
{
    auto database = connect("Date_Base");
    // Runs the shared date table on this connection, and the rollback discards whatever the table
    // wrote.
    lirva::test::runDateTableThroughSql("Date_Base");
    run("Date_Base", "ROLLBACK");
}

TEST_F(EmbeddedServerTest, CurrentCompanyBelongsToTheSession)
{
    auto a = connect("Empresa_A");
    auto b = connect("Empresa_B");
    db::Query set("Empresa_A");
    // The company is set on session A only; session B must not see it.
    set.setSqlText("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;");
    set.setParamFloat("empresa", 7);
    set.execSql();
    for (const auto& [name, expected] :
         std::vector<std::pair<std::string, long long>>{{"Empresa_A", 7}, {"Empresa_B", 0}}) {
        db::Query get(name);
        get.setSqlText("select LIRVA.PKG_LIRVA.Get_Empresa EMPRESA from dual");
        get.open();
        EXPECT_EQ(get.fieldByName("EMPRESA").asInteger(), expected) << name;
        // For B the function returns null, which asInteger reads as 0, so an expected 0 also means
        // the field is null.
        EXPECT_EQ(get.fieldByName("EMPRESA").isNull(), expected == 0) << name;
    }
}

TEST_F(EmbeddedServerTest, ErrorMessageAndPermissionFunctions)
{
    auto database = connect("Funcoes");
    db::Query message("Funcoes");
    message.setSqlText("select lirva.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The raw ORA message goes in, and the user-facing Portuguese text comes out.
    message.setParamString("1", "ORA-01476: divisor is equal to zero");
    message.open();
    EXPECT_EQ(message.fieldByName("mensagem").asString(),
              "Divisão por zero: verifique os valores informados.");

    db::Query permission("Funcoes");
    permission.setSqlText("select lirva.permissao_empresa(:codigo) permitida from dual");
    permission.setParamFloat("codigo", 12);
    permission.open();
    EXPECT_EQ(permission.fieldByName("PERMITIDA").asInteger(),
              1); // the creating user sees every company
}

TEST_F(EmbeddedServerTest, FailedPostingIsRecordedListedAndCleared)
{
    auto database = connect("Contabil");
    // The dates go in as day/month text. The second row, 502, is the earlier of the two.
    run("Contabil",
        "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(3, '10/01/2024', 501, "
        "'NF SAIDA', '4411', 'Conta de receita não parametrizada'); END;");
    run("Contabil",
        "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(3, '09/01/2024', 502, "
        "'NF ENTRADA', '77', 'Fornecedor sem conta contábil'); END;");
    // simula_falha raises an error whose text names CTB_ONLINE.
    const std::string failure =
        errorOf("Contabil", "BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.simula_falha; END;");
    EXPECT_NE(failure.find("CTB_ONLINE"), std::string::npos) << failure;

    // What the error handler runs for a failed posting.
    run("Contabil", "BEGIN  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    db::Query list("Contabil");
    list.setSql({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                 "  from lirva_fis.inconsistencia_contabilizacao i", "order by i.data,",
                 "         i.especie"});
    list.open();
    // Ordered by date, row 502 of 09/01/2024 comes first. 09/01/2024 is day 45300, eight days
    // after 45292 for 01/01/2024.
    ASSERT_EQ(list.recordCount(), 2);
    EXPECT_EQ(list.fieldByName("CHAVE").asInteger(), 502);
    EXPECT_DOUBLE_EQ(list.fieldByName("DATA").asDateTime(), 45300);
    EXPECT_EQ(list.fieldByName("DESCRICAO").asString(), "Fornecedor sem conta contábil");
    list.close();

    // The list query is reopened after close, so it runs again and must now find no rows.
    run("Contabil", "BEGIN  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                    "LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    list.open();
    EXPECT_EQ(list.recordCount(), 0);
}

// A session that still reads a state another session's commit has since
// changed may not write on top of it: Oracle's serialization error, and the
// other session's change stands.
TEST_F(EmbeddedServerTest, AWriteOverAStaleReadIsRefused)
{
    // Two sessions on the same database: Leitor reads, and Escritor writes and commits between
    // Leitor's read and its write.
    auto reader = connect("Leitor");
    auto writer = connect("Escritor");
    for (const char* row : {"901, 'Primeiro'", "902, 'Segundo'"})
        run("Escritor",
            std::string("insert into lirva_ger.objeto_custo (codigo_objeto_custo, descricao) "
                        "values (") +
                row + ")");
    writer->connection().commit();

    std::unique_ptr<db::NativeStatement> rows = reader->connection().prepare(
        "select codigo_objeto_custo from lirva_ger.objeto_custo where codigo_objeto_custo > 900");
    rows->execute(); // the first row read, the read still open
    // This commit lands after the reader's read has begun, so the reader's snapshot no longer
    // matches what is stored.
    run("Escritor", "update lirva_ger.objeto_custo set descricao = 'Mudado' "
                    "where codigo_objeto_custo = 901");
    writer->connection().commit();
    // The reader writes row 902, which the writer never touched, and is still refused because its
    // read began before the writer's commit. rfind with position 0 checks that the message starts
    // with the ORA-08177 text.
    const std::string error =
        errorOf("Leitor", "update lirva_ger.objeto_custo set descricao = 'Antigo' "
                          "where codigo_objeto_custo = 902");
    EXPECT_EQ(error.rfind("ORA-08177: can't serialize access for this transaction", 0), 0u)
        << error;
    // The open read statement is released before the rollback ends the reader's transaction.
    rows.reset();
    reader->connection().rollback();
    db::Query check("Escritor");
    check.setSqlText(
        "select descricao from lirva_ger.objeto_custo where codigo_objeto_custo = 902");
    check.open();
    // Row 902 keeps its committed text, so the refused write left nothing behind.
    EXPECT_EQ(check.fieldByName("DESCRICAO").asString(), "Segundo");
    check.close();
    // Removes the rows above 900 and commits, leaving the shared database as the other tests
    // expect.
    run("Escritor", "delete lirva_ger.objeto_custo where codigo_objeto_custo > 900");
    writer->connection().commit();
}

} // namespace
} // namespace lirva::suite::test
