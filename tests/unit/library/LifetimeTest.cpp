// The plug-in's lifetime against a scripted server: the load sequence, the
// hand-over of the session rows in DBSync, the server-clock guard in front of
// the modal window, modeless windows and LibExit.

#include "ModalCloser.h"
#include "tests/unit/session/FakeServer.h"

#include "errors/U_Erro.h"
#include "library/Library.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "session/U_Datamodule_Library.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace lirva;
using lirva::db::Variant;
using lirva::test::FakeServer;
using lirva::test::ResultSet;
using session::DataModule_Library;

namespace {

using SessionRow = std::tuple<std::string, Variant, double>;

// Session rows as the server would list them (in n_value order), then
// nothing once they were deleted.
void serveSessionRows(std::vector<SessionRow> rows)
{
    // The rows sit in a shared vector so that the delete statement can empty them for every later
    // query made by this responder.
    auto pending = std::make_shared<std::vector<SessionRow>>(std::move(rows));
    // Each call replaces the whole responder; statements it does not recognise get an empty
    // result.
    FakeServer::instance().responder = [pending](const test::ExecutedStatement& s) -> ResultSet {
        // The session listing is answered with NAME, C_VALUE and N_VALUE columns, one row per
        // pending entry, in the order given.
        if (test::mentions(s, "from lirva.lirva_session")) {
            ResultSet result{{{"NAME", db::FieldType::String},
                              {"C_VALUE", db::FieldType::String},
                              {"N_VALUE", db::FieldType::Float}},
                             {}};
            for (const auto& [name, value, order] : *pending)
                result.rows.push_back(
                    {Variant::fromString(name), value, Variant::fromDouble(order)});
            return result;
        }
        // After the delete no row is listed again; the statement still goes on through the checks
        // below and ends with an empty result.
        if (test::mentions(s, "delete lirva.lirva_session"))
            pending->clear();
        // rfind(…, 0) == 0 tests for a "select" prefix: every other select gets an empty result
        // with the company columns.
        if (s.sql.rfind("select", 0) == 0)
            return ResultSet{{{"CODIGO_EMPRESA", db::FieldType::Float},
                              {"DESCRICAO", db::FieldType::String},
                              {"RAZAO_SOCIAL", db::FieldType::String}},
                             {}};
        return {};
    };
}

int countIncomeStatementWindows()
{
    int n = 0;
    // topLevelWidgets also lists hidden widgets, so a window that is only hidden still counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_RDemonstrativoResultadoExercicio")
            ++n;
    return n;
}

class LifetimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings variable names a file that does not exist, so no settings file present on
        // the machine plays a part.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        // The server is reset before load and before the host connection opens, so executed holds
        // only this test's statements.
        FakeServer::instance().reset();
        library::load();
        // The host's own connection, opened through the engine; tests hand its handle to DBSync.
        m_host = db::EngineSession::instance().open(FakeServer::params("fake:host"));
        // Each message is recorded and answered with OK, so no message box waits for a user.
        ui::setMessageInterceptor([this](const ui::MessageRequest& request) {
            messages.push_back(request.text.toStdString());
            return ui::MsgButton::OK;
        });
    }
    void TearDown() override
    {
        // Tests that call LibExit themselves load the library again before they end, so this
        // LibExit always has a loaded library to take down.
        library::LibExit();
        library::setClocks({});
        ui::setMessageInterceptor(nullptr);
        db::EngineSession::instance().close(m_host);
        unsetenv("LIRVA_SETTINGS");
    }
    FakeServer& server() { return FakeServer::instance(); }

    db::Handle m_host = 0;
    std::vector<std::string> messages;
};

TEST_F(LifetimeTest, LoadCreatesTheGlobalsAndLibExitDestroysThemInOrder)
{
    ASSERT_TRUE(lookup::F_PesquisaGlobal && lookup::F_PesquisaGlobal2 &&
                lookup::F_PesquisaGlobal5 && lookup::F_PesquisaGlobal5Report && errors::F_Erro &&
                DataModule_Library);
    // Before DBSync the data module's database is set up but not connected, and the active
    // language is 1.
    EXPECT_EQ(DataModule_Library->Database1.name(), "Data_Base");
    EXPECT_EQ(DataModule_Library->Database1.driverName(), "ORACLE");
    EXPECT_FALSE(DataModule_Library->Database1.connected());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(lookup::F_PesquisaGlobal5->windowTitle(), "Pesquisa ");
    EXPECT_EQ(errors::F_Erro->windowTitle(), "Mensagem");

    std::vector<std::string> destroyed;
    for (QObject* o : std::initializer_list<QObject*>{
             DataModule_Library, errors::F_Erro, lookup::F_PesquisaGlobal5Report,
             lookup::F_PesquisaGlobal5, lookup::F_PesquisaGlobal2, lookup::F_PesquisaGlobal})
        QObject::connect(o, &QObject::destroyed, [&destroyed, name = o->objectName()] {
            destroyed.push_back(name.toStdString());
        });
    library::LibExit();
    // The lookup windows go first, in the reverse of the order connected above, then F_Erro, and
    // the data module last.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2",
                                                   "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                                                   "F_Erro", "DataModule_Library"}));
    // LibExit also sets the global pointers back to null.
    EXPECT_FALSE(lookup::F_PesquisaGlobal || errors::F_Erro || DataModule_Library);

    // A second LibExit finds nothing to destroy.
    library::LibExit();
    // Once unloaded, DBSync refuses with std::logic_error; load runs again so that TearDown finds
    // the library loaded.
    EXPECT_FALSE(library::loaded());
    EXPECT_THROW(library::DBSync(m_host), std::logic_error);
    library::load();
}

TEST_F(LifetimeTest, DBSyncTakesOverTheSessionRows)
{
    // The "*BDE*" prefix goes from each name, and the values become the database's parameters in
    // N_VALUE order.
    serveSessionRows({{"*BDE*USER NAME", Variant::fromString("ANA"), 1},
                      {"*BDE*LANGUAGE", Variant::fromString("2"), 2},
                      {"*BDE*DEFAULT COMPANY", Variant::fromString("7"), 3}});
    // The exception handler is installed by DBSync, not by load.
    EXPECT_FALSE(ui::hasExceptionHandler());
    library::DBSync(m_host);

    db::Database& database = DataModule_Library->Database1;
    EXPECT_EQ(database.params(),
              (db::ParamList{{"USER NAME", "ANA"}, {"LANGUAGE", "2"}, {"DEFAULT COMPANY", "7"}}));
    // The database adopts the host's handle without owning it.
    EXPECT_EQ(database.handle(), m_host);
    EXPECT_FALSE(database.ownsHandle());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
    EXPECT_TRUE(ui::hasExceptionHandler());
    // An adopted connection gets no session set-up of the library's.
    for (const auto& s : server().executed)
        EXPECT_FALSE(test::mentions(s, "SET ROLE") || test::mentions(s, "SET_NLS")) << s.sql;
    // The session rows are deleted as the last statement of the hand-over.
    EXPECT_TRUE(test::mentions(server().executed.back(), "delete lirva.lirva_session"));

    // The rows were consumed: a second hand-over finds none.
    library::DBSync(m_host);
    EXPECT_TRUE(database.params().empty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(database.handle(), m_host);
    EXPECT_TRUE(db::EngineSession::instance().knows(m_host));
}

TEST_F(LifetimeTest, LanguageComesFromTheLanguageEntry)
{
    struct Case
    {
        std::optional<std::string> value;
        int language;
    };
    // A value that is not an integer, or a missing entry, gives language 1; any integer, 9
    // included, is used as it is.
    const Case cases[] = {
        {"1", 1},          {"2", 2}, {"3", 3}, {"x", 1}, // not an integer
        {std::nullopt, 1},                               // no entry
        {"9", 9},                                        // handed over without a range check
    };
    for (const Case& c : cases) {
        // A user-name row comes first in every case; the language row, when there is one, is
        // second in N_VALUE order.
        std::vector<SessionRow> rows{{"*BDE*USER NAME", Variant::fromString("ANA"), 1}};
        if (c.value)
            rows.emplace_back("*BDE*LANGUAGE", Variant::fromString(*c.value), 2);
        serveSessionRows(rows);
        library::DBSync(m_host);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), c.language)
            << c.value.value_or("(missing)");
    }
}

TEST_F(LifetimeTest, WindowFollowsTheHandedOverLanguage)
{
    // setClocks takes the server clock first and the local clock second; equal values let the
    // window open.
    library::setClocks({[] { return 45000.5; }, [] { return 45000.5; }});
    const std::pair<const char*, const char*> cases[] = {
        {"2", "Estado de Resultados del Ejercicio"},
        {"3", "Income Statement"},
        {"1", "Demonstrativo do Resultado do Exercício"},
    };
    for (const auto& [language, title] : cases) {
        serveSessionRows({{"*BDE*LANGUAGE", Variant::fromString(language), 1}});
        library::DBSync(m_host);
        library::Ex_F_RDemonstrativoResultadoExercicio(false);
        const auto windows = library::openWindows();
        ASSERT_FALSE(windows.empty());
        // openWindows lists the newest window last, so back() is the one this iteration opened.
        EXPECT_EQ(windows.back()->windowTitle().toStdString(), title) << language;
    }
}

TEST_F(LifetimeTest, DBSyncRefusesAHandleTheEngineDoesNotKnow)
{
    // A handle 1000 above the host's is one the engine does not know; DatabaseError is thrown, the
    // handler from SetUp's load stays, and Database1 stays unconnected.
    EXPECT_THROW(library::DBSync(m_host + 1000), db::DatabaseError);
    EXPECT_TRUE(ui::hasExceptionHandler());
    EXPECT_FALSE(DataModule_Library->Database1.connected());
}

// Clock values count days, so 0.125 is three hours: 45000.5 against 45000.625 agrees, and the next
// double above 45000.625 does not, so the bound itself is allowed.
TEST_F(LifetimeTest, ClockGuardAllowsThreeHoursExactly)
{
    const double local = 45000.5; // 0.125 and these sums are exact in binary
    struct Case
    {
        const char* why;
        double server;
        bool agree;
    };
    const Case cases[] = {
        {"same time", local, true},
        {"server three hours ahead", local + 0.125, true},
        {"server a moment more ahead", std::nextafter(local + 0.125, 1e9), false},
        {"server three hours behind", local - 0.125, true},
        {"server a moment more behind", std::nextafter(local - 0.125, 0.0), false},
        {"a day apart", local + 1, false},
    };
    // No session rows: DBSync connects with empty parameters, which the modal call needs.
    serveSessionRows({});
    library::DBSync(m_host);
    for (const Case& c : cases) {
        // clocksAgree takes the server's time first, then the local one; it is checked directly
        // and then through the modal call.
        EXPECT_EQ(library::clocksAgree(c.server, local), c.agree) << c.why;

        messages.clear();
        // The lambdas hold c and local by reference; both outlive this iteration's modal call.
        library::setClocks({[&] { return c.server; }, [&] { return local; }});
        std::vector<std::string> shown;
        // The closer's callback records the title of each modal window that appears.
        test::ModalCloser closer(
            [&](QWidget* modal) { shown.push_back(modal->windowTitle().toStdString()); });
        library::Ex_F_RDemonstrativoResultadoExercicio(true);
        // Queued events run here, so any deferred deletion has happened before the windows are
        // counted.
        QApplication::processEvents();
        if (c.agree) {
            EXPECT_EQ(shown, std::vector<std::string>{"Demonstrativo do Resultado do Exercício"})
                << c.why;
            EXPECT_TRUE(messages.empty()) << c.why;
        } else {
            EXPECT_TRUE(shown.empty()) << c.why;
            // When the clocks disagree, the warning text is shown and no modal window at all.
            EXPECT_EQ(messages, std::vector<std::string>{library::kClockWarning}) << c.why;
        }
        // Either way the window is gone when the call returns.
        EXPECT_EQ(countIncomeStatementWindows(), 0) << c.why;
    }
}

TEST_F(LifetimeTest, ModelessWindowsOpenWithoutClockCheckAndGoAtLibExit)
{
    serveSessionRows({});
    library::DBSync(m_host);
    // The clocks are a whole day apart, yet no warning comes, since modeless windows skip the
    // clock check.
    library::setClocks({[] { return 45001.5; }, [] { return 45000.5; }});
    library::Ex_F_RDemonstrativoResultadoExercicio(false);
    library::Ex_F_RDemonstrativoResultadoExercicio(false);
    EXPECT_TRUE(messages.empty());
    const auto windows = library::openWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0], windows[1]);
    EXPECT_TRUE(windows[0]->isVisible() && windows[1]->isVisible());

    // Closing one releases it (deferred); the other stays.
    windows[0]->close();
    // close only schedules the deletion; flushing DeferredDelete events is what takes the window
    // out of openWindows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(library::openWindows().size(), 1u);

    // LibExit closes the modeless window still open; load follows so TearDown finds the library
    // loaded.
    library::LibExit();
    EXPECT_EQ(countIncomeStatementWindows(), 0);
    library::load();
}

TEST_F(LifetimeTest, FailedServerClockLeavesNoWindow)
{
    // The server clock throws and the local one is empty; both the modal and the modeless call let
    // the error through and leave no window.
    library::setClocks({[]() -> db::DateTime { throw db::DatabaseError("ORA-03113"); }, {}});
    for (bool modal : {true, false}) {
        EXPECT_THROW(library::Ex_F_RDemonstrativoResultadoExercicio(modal), db::DatabaseError);
        EXPECT_EQ(countIncomeStatementWindows(), 0);
    }
}

TEST_F(LifetimeTest, WindowShowsTheCompanyStatement)
{
    serveSessionRows({});
    library::DBSync(m_host);
    library::setClocks({[] { return 45000.5; }, [] { return 45000.5; }});
    library::Ex_F_RDemonstrativoResultadoExercicio(false);
    ASSERT_EQ(library::openWindows().size(), 1u);
    // FormShow opened Q_Empresa: the window's first statement reached the server.
    bool companies = false;
    for (const auto& s : server().executed)
        companies = companies || test::mentions(s, "lirva.permissao_empresa");
    EXPECT_TRUE(companies);
}

TEST_F(LifetimeTest, UnhandledErrorsShowTheServersMessage)
{
    serveSessionRows({});
    library::DBSync(m_host);
    const std::string raw = "ORA-00942: table or view does not exist";
    // The earlier responder is kept, so statements other than the error lookup still get the
    // session and company answers.
    auto base = server().responder;
    server().responder = [base](const test::ExecutedStatement& s) {
        if (test::mentions(s, "lirva.pkg_erro.mensagem_erro"))
            return test::single("MENSAGEM",
                                Variant::fromString("Tabela inexistente.\nAvise o suporte."));
        // The raw error text reaches the server as parameter "1" of the lookup, and the translated
        // text it returns is what the dialog shows.
        return base(s);
    };
    QString shown;
    // The modal window shown must be F_Erro itself; its text is read while it is open.
    test::ModalCloser closer([&](QWidget* dialog) {
        shown = errors::F_Erro->Memo1->toPlainText();
        EXPECT_EQ(dialog, errors::F_Erro);
    });
    ui::handleException(std::make_exception_ptr(db::DatabaseError(raw)));
    EXPECT_EQ(shown, "Tabela inexistente.\nAvise o suporte.");
    EXPECT_EQ(server().executed.back().params.at("1"), Variant::fromString(raw));
    EXPECT_EQ(errors::F_Erro->mensagemTecnica().toStdString(), raw);

    // The copied text puts both messages under headings, with each \n of the shown message turned
    // into \r\n.
    errors::F_Erro->Copiarinformaestcnicas1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString("****** Mensagem Exibida ******\r\nTabela inexistente.\r\n"
                                     "Avise o suporte.\r\n\r\n****** Mensagem Técnica ******\r\n" +
                                     raw + "\r\n"));
}

TEST_F(LifetimeTest, EnterInTheMessageAreaClosesTheErrorDialog)
{
    serveSessionRows({});
    library::DBSync(m_host);
    auto base = server().responder;
    server().responder = [base](const test::ExecutedStatement& s) {
        if (test::mentions(s, "lirva.pkg_erro.mensagem_erro"))
            return test::single("MENSAGEM", Variant::fromString("Registro duplicado."));
        return base(s);
    };
    bool closedByEnter = false;
    test::ModalCloser closer([&](QWidget* dialog) {
        // Return is pressed inside the message area itself; the dialog must then be hidden.
        errors::F_Erro->Memo1->setFocus();
        QTest::keyClick(errors::F_Erro->Memo1, Qt::Key_Return);
        closedByEnter = !dialog->isVisible();
    });
    // A std::runtime_error also reaches the server's error lookup and the F_Erro dialog.
    ui::handleException(std::make_exception_ptr(std::runtime_error("ORA-00001")));
    EXPECT_TRUE(closedByEnter);
}

} // namespace

namespace {

TEST_F(LifetimeTest, ErrorDialogClosesWithEnterOnItsDefaultOKAndCopiesWithItsButton)
{
    serveSessionRows({});
    library::DBSync(m_host);
    auto base = server().responder;
    server().responder = [base](const test::ExecutedStatement& s) {
        if (test::mentions(s, "lirva.pkg_erro.mensagem_erro"))
            return test::single("MENSAGEM", Variant::fromString("Registro duplicado."));
        return base(s);
    };
    // Clearing first makes sure the text checked below comes from this click.
    QGuiApplication::clipboard()->clear();
    bool closedByEnter = false;
    test::ModalCloser closer([&](QWidget* dialog) {
        EXPECT_TRUE(errors::F_Erro->SpeedButton1->isDefault());
        EXPECT_TRUE(errors::F_Erro->B_CopiarInformacoes->isVisible());
        QTest::mouseClick(errors::F_Erro->B_CopiarInformacoes, Qt::LeftButton);
        // Enter where the focus is after the click: the default button answers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closedByEnter = !dialog->isVisible();
    });
    ui::handleException(std::make_exception_ptr(std::runtime_error("ORA-00001")));
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(
        QString::fromUtf8("****** Mensagem Técnica ******\r\nORA-00001")));
}

TEST_F(LifetimeTest, TheLibrarysDialogsFollowTheHandedOverLanguage)
{
    // The dialogs are made at load, before DBSync names the language.
    struct Case
    {
        const char* language;
        const char* errorTitle;
        const char* copy;
        const char* cancel;
        const char* contents;
        const char* containing;
    };
    const Case cases[] = {
        {"2", "Mensaje", "&Copiar información técnica", "&Cancela", "Contenido", "Conteniendo"},
        {"3", "Message", "&Copy technical details", "&Cancel", "Contents", "Contains"},
        {"1", "Mensagem", "&Copiar informações técnicas", "&Cancela", "Conteúdo", "Contendo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The cases end with language 1, which puts the dialogs back into Portuguese for later
        // tests.
        serveSessionRows({{"*BDE*LANGUAGE", Variant::fromString(c.language), 1}});
        library::DBSync(m_host);
        EXPECT_EQ(errors::F_Erro->windowTitle(), QString::fromUtf8(c.errorTitle));
        EXPECT_EQ(errors::F_Erro->B_CopiarInformacoes->text(), QString::fromUtf8(c.copy));
        EXPECT_EQ(lookup::F_PesquisaGlobal5->B_Cancela->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(lookup::F_PesquisaGlobal->RadioButton1->text(), QString::fromUtf8(c.contents));
        // The operator shows translated and keeps its name for the condition.
        QComboBox* operators = lookup::F_PesquisaGlobal5->ComboBox2;
        // The combo item is found by its data, which keeps the untranslated "Contendo" while its
        // text changes; findData gives -1 when no item has it.
        const int containing = operators->findData(QStringLiteral("Contendo"));
        ASSERT_GE(containing, 0);
        EXPECT_EQ(operators->itemText(containing), QString::fromUtf8(c.containing));
    }
}

} // namespace
