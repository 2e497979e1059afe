// The posting branch of the error dialog when one of its own steps fails,
// against a scripted server: the package and the table are cleared all the
// same, and the failure is shown once, through the server's message for it,
// never as a raw text.

#include "ModalCloser.h"
#include "tests/unit/session/FakeServer.h"

#include "errors/U_Erro.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/MessageBox.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace lirva;
using lirva::db::Variant;
using lirva::test::FakeServer;
using lirva::test::ResultSet;

namespace {

// These are exact statement texts, leading spaces and trailing newline included, because
// executados compares whole SQL strings with ==.
const char* const Grava =
    "BEGIN  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;\n";
const char* const Zera = "BEGIN  LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                         "DELETE LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;\n";

// Names the step of the posting branch that the scripted server fails; ConsultaELimpeza fails two
// steps at once.
enum class Passo { Nenhum, Grava, Consulta, Limpeza, ConsultaELimpeza };

class PostingFailureTest : public ::testing::Test
{
protected:
    // Each test starts from a reset fake server and an open connection. Exceptions go to the error
    // window's Translate, and every platform message box is recorded in caixas and answered OK
    // instead of being shown.
    void SetUp() override
    {
        FakeServer::instance().reset();
        m_db.setParams(FakeServer::params());
        m_db.open();
        m_handler =
            ui::setExceptionHandler([this](std::exception_ptr e) { erro.Translate(nullptr, e); });
        m_interceptor = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            caixas << r.text;
            return ui::MsgButton::OK;
        });
    }
    // Puts back the handler and interceptor that were in place before SetUp.
    void TearDown() override
    {
        ui::setExceptionHandler(m_handler);
        ui::setMessageInterceptor(m_interceptor);
    }

    // The server's answers, with the failing step raising its error.
    void responde(Passo falha)
    {
        // Statements are recognised by substrings of their text, and anything not matched gets an
        // empty result set. The failing step throws its own ORA error, and the inconsistency query
        // otherwise returns one fixed row.
        FakeServer::instance().responder = [falha](const test::ExecutedStatement& s) -> ResultSet {
            const bool consulta = falha == Passo::Consulta || falha == Passo::ConsultaELimpeza;
            const bool limpeza = falha == Passo::Limpeza || falha == Passo::ConsultaELimpeza;
            if (test::mentions(s, "grava_inconsistencia") && falha == Passo::Grava)
                throw db::DatabaseError("ORA-04068: existing state of packages has been discarded");
            if (test::mentions(s, "zera_inconsistencia") && limpeza)
                throw db::DatabaseError("ORA-00054: resource busy");
            if (test::mentions(s, "inconsistencia_contabilizacao i")) {
                if (consulta)
                    throw db::DatabaseError("ORA-00942: table or view does not exist");
                return {
                    {{"CODIGO_EMPRESA", db::FieldType::Float},
                     {"DATA", db::FieldType::DateTime},
                     {"CHAVE", db::FieldType::Float},
                     {"ESPECIE", db::FieldType::String},
                     {"DOCUMENTO", db::FieldType::String},
                     {"DESCRICAO_ERRO", db::FieldType::String},
                     {"DESCRICAO", db::FieldType::String}},
                    {{Variant::fromDouble(1), Variant::fromDateTime(45356), Variant::fromDouble(7),
                      Variant::fromString("NF ENTRADA"), Variant::fromString("1"),
                      Variant::fromString("Conta"), Variant::fromString("Conta")}}};
            }
            // The message lookup echoes the first nine characters of parameter 1. For "ORA-04068:
            // existing state..." that is "ORA-04068", so the test can tell which error the dialog
            // translated.
            if (test::mentions(s, "mensagem_erro"))
                return test::single("MENSAGEM",
                                    Variant::fromString("Mensagem do servidor para " +
                                                        s.params.at("1").text().substr(0, 9)));
            if (test::mentions(s, "Get_Empresa"))
                return test::single("EMPRESA", Variant::fromDouble(1));
            if (test::mentions(s, "\"USER\""))
                return test::single("USER", Variant::fromString("ANA"));
            if (test::mentions(s, "RAZAO_SOCIAL"))
                return test::single("NOME", Variant::fromString("Empresa"));
            if (test::mentions(s, "SYSDATE"))
                return test::single("Data", Variant::fromDateTime(45356.5),
                                    db::FieldType::DateTime);
            return {};
        };
    }

    // Counts the executed statements whose text equals texto exactly. The expected count of 1 for
    // Grava even when that step fails means a failing call is still counted.
    int executados(const std::string& texto) const
    {
        int n = 0;
        for (const auto& s : FakeServer::instance().executed)
            n += s.sql == texto;
        return n;
    }

    db::Database m_db{"Data_Base"};
    errors::TF_Erro erro;
    QStringList caixas;
    ui::ExceptionHandler m_handler;
    ui::MessageInterceptor m_interceptor;
};

// Five cases feed the same posting error through handleException. Each checks the modal windows
// met, the write and clear statements, and the message shown.
TEST_F(PostingFailureTest, EveryStepFailingStillClearsAndIsShownOnce)
{
    struct Caso
    {
        const char* nome;
        Passo falha;
        QStringList janelas; // the modal windows the user meets, in order
        const char* mostrada;
    };
    const Caso casos[] = {
        {"nothing fails", Passo::Nenhum, {"F_ProcessarContabilizacaoInconsistencia"}, nullptr},
        {"the server cannot write them", Passo::Grava, {"F_Erro"}, "ORA-04068"},
        {"the window cannot read them", Passo::Consulta, {"F_Erro"}, "ORA-00942"},
        {"the clearing fails",
         Passo::Limpeza,
         {"F_ProcessarContabilizacaoInconsistencia", "F_Erro"},
         "ORA-00054"},
        // Two failures: the first is the one shown.
        {"reading and clearing fail", Passo::ConsultaELimpeza, {"F_Erro"}, "ORA-00942"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case clears the recorded statements and boxes, so the counts and the empty-box
        // check see only that case.
        FakeServer::instance().executed.clear();
        caixas.clear();
        responde(caso.falha);
        QStringList janelas;
        QString mensagem;
        {
            // Called for each modal window as it appears. When it is the error window, its memo
            // text is captured so the shown message can be compared.
            test::ModalCloser fecha([&](QWidget* w) {
                janelas << w->objectName();
                if (w == &erro)
                    mensagem = erro.Memo1->toPlainText();
            });
            ui::handleException(std::make_exception_ptr(
                db::DatabaseError("ORA-20100: CTB_ONLINE - Contabilização não efetuada")));
        }
        EXPECT_EQ(janelas, caso.janelas);
        // Written at most once, cleared exactly once.
        EXPECT_EQ(executados(Grava), 1);
        EXPECT_EQ(executados(Zera), 1);
        // The message is checked only when something failed. mensagemTecnica must then start with
        // that error's code, for example "ORA-00942" when both reading and clearing fail.
        if (caso.mostrada) {
            EXPECT_EQ(mensagem, QStringLiteral("Mensagem do servidor para ") + caso.mostrada);
            EXPECT_TRUE(erro.mensagemTecnica().startsWith(caso.mostrada));
        }
        // Never the platform's box with a raw text.
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    }
}

} // namespace
