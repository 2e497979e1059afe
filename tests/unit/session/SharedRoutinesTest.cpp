// The shared query routines against a scripted server: the statements they
// send, the values they bind and what they make of the answers.

#include "tests/unit/session/FakeServer.h"

#include "platform/db/Database.h"
#include "platform/db/DateTimeParts.h"
#include "session/SharedRoutines.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace lirva;
using lirva::db::Variant;
using lirva::db::VariantKind;
using lirva::test::FakeServer;
using lirva::test::ResultSet;

namespace {

// The constructor resets the fake server and then opens "Data_Base" on it. Every statement in
// executed therefore comes from the current test.
class SharedRoutinesTest : public ::testing::Test
{
protected:
    SharedRoutinesTest()
    {
        FakeServer::instance().reset();
        m_db.setParams(FakeServer::params());
        m_db.open();
    }
    FakeServer& server() { return FakeServer::instance(); }
    // The responder is replaced, and it answers every statement executed from now on.
    void answer(FakeServer::Responder r) { server().responder = std::move(r); }

    db::Database m_db{"Data_Base"};
};

TEST_F(SharedRoutinesTest, NomeEmpresaOfNoCompanyRunsNothing)
{
    // Zero and negative codes give "<Todas>" without sending any query.
    EXPECT_EQ(session::NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(session::NomeEmpresa(-3), "<Todas>");
    EXPECT_TRUE(server().executed.empty());
}

TEST_F(SharedRoutinesTest, NomeEmpresaRaisesAccentedLettersToo)
{
    answer([](const auto&) { return test::single("NOME", Variant::fromString("ação ltda")); });
    // The server's lower-case accented name is raised to "AÇÃO LTDA".
    EXPECT_EQ(session::NomeEmpresa(7), "AÇÃO LTDA");
    ASSERT_EQ(server().executed.size(), 1u);
    const auto& s = server().executed[0];
    EXPECT_EQ(s.sql,
              "select RAZAO_SOCIAL NOME from LIRVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa\n");
    // The company code is bound as the double 7, not as an integer.
    EXPECT_EQ(s.params.at("EMPRESA"), Variant::fromDouble(7));
}

TEST_F(SharedRoutinesTest, NomeEmpresaOfUnknownCompanyIsEmpty)
{
    // A result with a column but no rows gives an empty name.
    answer([](const auto&) { return ResultSet{{{"NOME", db::FieldType::String}}, {}}; });
    EXPECT_EQ(session::NomeEmpresa(99), "");
}

TEST_F(SharedRoutinesTest, EmpresaAtualIsAnIntegerVariantZeroWhenNone)
{
    // A null answer becomes Integer-kind 0, not null. Passing it on as 0 gives "<Todas>".
    answer([](const auto&) { return test::single("EMPRESA", Variant::null()); });
    const Variant none = session::EmpresaAtual();
    EXPECT_EQ(none.kind(), VariantKind::Integer);
    EXPECT_EQ(none.intValue(), 0);
    EXPECT_EQ(session::NomeEmpresa(none.toDouble()), "<Todas>");

    answer([](const auto&) { return test::single("EMPRESA", Variant::fromInt64(12)); });
    // An Int64 answer of 12 comes back as the Integer-kind 12.
    EXPECT_EQ(session::EmpresaAtual(), Variant::fromInt(12));
    EXPECT_EQ(server().executed.back().sql,
              "select LIRVA.PKG_LIRVA.Get_Empresa EMPRESA from dual\n");
}

TEST_F(SharedRoutinesTest, UsuarioBancoAndDataHoraServidor)
{
    // One responder answers both routines, choosing by whether the statement text contains
    // SYSDATE.
    answer([](const test::ExecutedStatement& s) {
        if (test::mentions(s, "SYSDATE"))
            return test::single("Data", Variant::fromDateTime(45354.5), db::FieldType::DateTime);
        return test::single("USER", Variant::fromString("ANA"));
    });
    EXPECT_EQ(session::UsuarioBanco(), "ANA");
    EXPECT_EQ(server().executed.back().sql, "select user \"USER\" from dual\n");
    // The server's DateTime value 45354.5 is returned unchanged.
    EXPECT_DOUBLE_EQ(session::DataHoraServidor(), 45354.5);
    EXPECT_EQ(server().executed.back().sql, "SELECT SYSDATE \"Data\" FROM DUAL\n");
}

// Encodes a red 4×3 image as PNG in memory, so the test can check the decoded logo's size.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each of the five answers, including a thrown server error, must give an image or a null image,
// never an exception.
TEST_F(SharedRoutinesTest, LogotipoEmpresaNeverFails)
{
    struct Case
    {
        const char* why;
        std::function<ResultSet(const test::ExecutedStatement&)> answer;
        bool picture;
    };
    const QByteArray png = pngBytes();
    const Case cases[] = {
        {"a picture",
         [&](const auto&) {
             return test::single("LOGOTIPO", Variant::fromBlob(png.toStdString()),
                                 db::FieldType::Blob);
         },
         true},
        {"bytes that are no picture",
         [](const auto&) {
             return test::single("LOGOTIPO", Variant::fromBlob("not a bitmap"),
                                 db::FieldType::Blob);
         },
         false},
        {"a null logo", [](const auto&) { return test::single("LOGOTIPO", Variant::null()); },
         false},
        {"no current company row",
         [](const auto&) {
             // The column is known, but there is no row for the current company.
             return ResultSet{{{"LOGOTIPO"}}, {}};
         },
         false},
        {"a server error",
         [](const auto&) -> ResultSet {
             // The error thrown by the responder must be absorbed inside LogotipoEmpresa.
             throw db::DatabaseError("ORA-00942: table or view does not exist");
         },
         false},
    };
    for (const Case& c : cases) {
        answer(c.answer);
        const QImage logo = session::LogotipoEmpresa();
        EXPECT_EQ(!logo.isNull(), c.picture) << c.why;
        if (c.picture) {
            EXPECT_EQ(logo.size(), QSize(4, 3)) << c.why;
        }
    }
    // The same logo query is sent for every case; the last one recorded is checked.
    EXPECT_EQ(server().executed.back().sql,
              "SELECT LOGOTIPO FROM LIRVA_FIS.EMPRESA\n"
              " WHERE CODIGO_EMPRESA = LIRVA.PKG_LIRVA.GET_EMPRESA\n");
}

TEST_F(SharedRoutinesTest, LimpaClausulaInDeletesTheKey)
{
    session::LimpaClausulaIn(2);
    ASSERT_EQ(server().executed.size(), 1u);
    EXPECT_EQ(server().executed[0].sql, "DELETE LIRVA.CLAUSULA_IN WHERE CHAVE = :Chave\n");
    // The key is bound as an integer, while NomeEmpresa binds its code as a double.
    EXPECT_EQ(server().executed[0].params.at("CHAVE"), Variant::fromInt(2));
}

TEST_F(SharedRoutinesTest, InsereClausulaInChoosesTheColumnByKind)
{
    const db::DateTime march3 = *db::encodeDateTime({2024, 3, 3});
    const db::DateTime march3At0930 = *db::encodeDateTime({2024, 3, 3, 9, 30, 0});
    struct Case
    {
        Variant value;
        const char* column; // second statement line
        const char* text;   // bound to DADOS
    };
    // Every accepted kind goes into one of three columns. Numbers print with a comma decimal, and
    // a date adds its time only when it is not midnight: 9:30 gives "03/03/2024 09:30:00".
    const Case cases[] = {
        {Variant::fromInt(5), "NUMERO ) ", "5"},
        {Variant::ofIntegerKind(VariantKind::SmallInt, -12), "NUMERO ) ", "-12"},
        {Variant::ofIntegerKind(VariantKind::Byte, 255), "NUMERO ) ", "255"},
        // Floating point in the shortest form with the library's comma.
        {Variant::fromDouble(2.5), "NUMERO ) ", "2,5"},
        {Variant::ofFloatKind(VariantKind::Single, 0.25), "NUMERO ) ", "0,25"},
        {Variant::fromCurrency(1234.56), "NUMERO ) ", "1234,56"},
        {Variant::fromDouble(3), "NUMERO ) ", "3"},
        // Dates in the library's short format; the time only when not midnight.
        {Variant::fromDateTime(march3), "DATA )", "03/03/2024"},
        {Variant::fromDateTime(march3At0930), "DATA )", "03/03/2024 09:30:00"},
        {Variant::fromString("abc"), "CARACTER ) ", "abc"},
        {Variant::ofStringKind(VariantKind::UString, "São Paulo"), "CARACTER ) ", "São Paulo"},
    };
    for (const Case& c : cases) {
        // Clearing before each call keeps executed[0] as this case's statement.
        server().executed.clear();
        session::InsereClausulaIn(1, c.value);
        ASSERT_EQ(server().executed.size(), 1u) << c.text;
        const auto& s = server().executed[0];
        // The numero and caracter lines end with a space after the parenthesis, and the data line
        // does not, so each is compared exactly.
        EXPECT_EQ(s.sql, std::string("INSERT INTO LIRVA.CLAUSULA_IN ( CHAVE , \n") + c.column +
                             "\nVALUES ( :CHAVE , :DADOS )\n")
            << c.text;
        EXPECT_EQ(s.params.at("CHAVE"), Variant::fromInt(1)) << c.text;
        // Whatever its kind, the value is bound to DADOS as text.
        EXPECT_EQ(s.params.at("DADOS"), Variant::fromString(c.text)) << c.text;
    }
}

TEST_F(SharedRoutinesTest, InsereClausulaInRefusesOtherKindsBeforeRunning)
{
    // These kinds are all refused, including Int64, ShortInt, Word, LongWord, OleStr, blob, empty
    // and null, while Integer, SmallInt and Byte are accepted.
    const Variant refused[] = {
        Variant(),
        Variant::null(),
        Variant::fromBool(true),
        Variant::ofIntegerKind(VariantKind::ShortInt, 1),
        Variant::ofIntegerKind(VariantKind::Word, 1),
        Variant::ofIntegerKind(VariantKind::LongWord, 1),
        Variant::fromInt64(1),
        Variant::ofStringKind(VariantKind::OleStr, "x"),
        Variant::ofOpaqueKind(VariantKind::Error),
        Variant::ofOpaqueKind(VariantKind::Unknown),
        Variant::ofOpaqueKind(VariantKind::Array),
        Variant::ofOpaqueKind(VariantKind::ByRef),
        Variant::fromBlob("x"),
    };
    for (const Variant& value : refused) {
        try {
            session::InsereClausulaIn(1, value);
            ADD_FAILURE() << "kind " << int(value.kind()) << " was accepted";
        } catch (const session::InvalidDataType& error) {
            // The refusal carries this exact message.
            EXPECT_STREQ(error.what(), "Tipo de dado inválido!");
        }
    }
    // Each refusal happens before anything is sent to the server.
    EXPECT_TRUE(server().executed.empty());
}

TEST_F(SharedRoutinesTest, LeParametrosSessaoConsumesTheRows)
{
    answer([](const test::ExecutedStatement& s) {
        // The delete is answered with an empty result; only the select returns rows.
        if (!test::mentions(s, "select"))
            return ResultSet{};
        return ResultSet{
            {{"NAME", db::FieldType::String},
             {"C_VALUE", db::FieldType::String},
             {"N_VALUE", db::FieldType::Float}},
            {{Variant::fromString("*BDE*USER NAME"), Variant::fromString("abc"),
              Variant::fromDouble(1)},
             {Variant::fromString("*BDE*X*BDE*"), Variant::fromString("v"), Variant::fromDouble(2)},
             {Variant::fromString("*BDE*LANGUAGE"), Variant::null(), Variant::fromDouble(3)}}};
    });
    // Rows are joined in the order the server returns them, each as "name=value" plus CR LF. The
    // null C_VALUE gives "LANGUAGE=".
    EXPECT_EQ(session::LeParametrosSessao(), "USER NAME=abc\r\nX=v\r\nLANGUAGE=\r\n");
    ASSERT_EQ(server().executed.size(), 2u);
    EXPECT_EQ(server().executed[0].sql,
              "select * from lirva.lirva_session where name like '*BDE*%' order by n_value\n");
    // The delete uses the same name filter as the select, so it removes exactly the rows that were
    // read.
    EXPECT_EQ(server().executed[1].sql, "delete lirva.lirva_session where name like '*BDE*%'\n");
}

TEST_F(SharedRoutinesTest, LeParametrosSessaoDeletesNothingWhenTheReadFails)
{
    answer([](const auto&) -> ResultSet { throw db::DatabaseError("ORA-03113: end-of-file"); });
    // The read error reaches the caller.
    EXPECT_THROW(session::LeParametrosSessao(), db::DatabaseError);
    // The delete is never sent, so the session rows stay for a later call.
    ASSERT_EQ(server().executed.size(), 1u);
}

} // namespace
