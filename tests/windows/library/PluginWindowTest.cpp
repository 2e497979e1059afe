// The plug-in as the host meets it: the built liblirva_dre.so loaded with
// dlopen, its exported entry points found by name, the modal income
// statement window opened through them and closed again.

#include "ModalCloser.h"
#include "tests/unit/session/FakeServer.h"

#include "library/EntryPoints.h"
#include "platform/db/DateTimeParts.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace lirva;
using lirva::db::Variant;
using lirva::test::FakeServer;
using lirva::test::ResultSet;

namespace {

// Reads the local clock as the engine's date-time; the encoded value is dereferenced without a
// check, so the current time is taken to be always encodable.
db::DateTime now()
{
    const QDateTime t = QDateTime::currentDateTime();
    return *db::encodeDateTime({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                t.time().minute(), t.time().second()});
}

// The host's server: session rows until they are consumed, the clock offset
// by `clockOffset` days, an empty company list.
void serve(double clockOffset)
{
    // The flag lives in a shared_ptr so every copy of the responder sees one state: session reads
    // return the language row until a session delete clears it, and then return no rows.
    auto rows = std::make_shared<bool>(true);
    // Statements are matched in order and the first match answers; anything not matched gets an
    // empty three-column company list.
    FakeServer::instance().responder = [rows, clockOffset](const test::ExecutedStatement& s) {
        if (test::mentions(s, "from lirva.lirva_session")) {
            ResultSet result{{{"NAME", db::FieldType::String}, {"C_VALUE", db::FieldType::String}},
                             {}};
            if (*rows)
                result.rows = {{Variant::fromString("*BDE*LANGUAGE"), Variant::fromString("1")}};
            return result;
        }
        if (test::mentions(s, "delete lirva.lirva_session")) {
            *rows = false;
            return ResultSet{};
        }
        // The server clock is the local one plus clockOffset days, so 4.0 / 24 puts it four hours
        // ahead.
        if (test::mentions(s, "SYSDATE"))
            return test::single("Data", Variant::fromDateTime(now() + clockOffset),
                                db::FieldType::DateTime);
        return ResultSet{{{"CODIGO_EMPRESA", db::FieldType::Float},
                          {"DESCRICAO", db::FieldType::String},
                          {"RAZAO_SOCIAL", db::FieldType::String}},
                         {}};
    };
}

class PluginWindowTest : public ::testing::Test
{
protected:
    // The settings path points at a file that does not exist, so the plug-in reads no local
    // settings; the fake server is reset so no responder from an earlier test survives.
    void SetUp() override
    {
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        FakeServer::instance().reset();
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here instead of
        // during a call; RTLD_LOCAL keeps the plug-in's symbols out of later loads.
        m_plugin = dlopen(LIRVA_BINARY_DIR "/bin/liblirva_dre.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_plugin, nullptr) << dlerror();
        dbSync = reinterpret_cast<DBSyncProc>(dlsym(m_plugin, "DBSync"));
        open = reinterpret_cast<Ex_F_RDemonstrativoResultadoExercicioProc>(
            dlsym(m_plugin, "Ex_F_RDemonstrativoResultadoExercicio"));
        libExit = reinterpret_cast<LibExitProc>(dlsym(m_plugin, "LibExit"));
        // All three entry points must be found before any test calls through them.
        ASSERT_TRUE(dbSync && open && libExit);
        // The host's own session on the fake server; its handle is what DBSync receives.
        m_host = db::EngineSession::instance().open(FakeServer::params("fake:host"));
        // Every message box is recorded and answered OK, so none blocks the test and each test can
        // compare the texts.
        ui::setMessageInterceptor([this](const ui::MessageRequest& request) {
            messages.push_back(request.text);
            return ui::MsgButton::OK;
        });
    }
    // The interceptor is cleared before the session closes and the library unloads, and each is
    // released only if SetUp got that far.
    void TearDown() override
    {
        ui::setMessageInterceptor(nullptr);
        if (m_host)
            db::EngineSession::instance().close(m_host);
        if (m_plugin)
            dlclose(m_plugin);
    }

    void* m_plugin = nullptr;
    db::Handle m_host = 0;
    DBSyncProc dbSync = nullptr;
    Ex_F_RDemonstrativoResultadoExercicioProc open = nullptr;
    LibExitProc libExit = nullptr;
    QStringList messages;
};

TEST_F(PluginWindowTest, ModalWindowOpensAndClosesThroughTheEntryPoints)
{
    serve(0);
    // DBSync hands the plug-in the host session before the window is opened.
    dbSync(nullptr, m_host, nullptr);

    struct Seen
    {
        QString title;
        QStringList controls;
        QSize size;
        bool painted = false;
    } seen;
    // Runs while the modal window is up, recording its title, size, which named controls exist and
    // whether it renders.
    test::ModalCloser closer([&](QWidget* window) {
        seen.title = window->windowTitle();
        seen.size = window->size();
        for (const char* name : {"Edt_DataInicial", "Edt_DataFinal", "MemoEmpresa", "b_filial",
                                 "ChkBxQuebrarObjetoCusto"})
            if (window->findChild<QWidget*>(QLatin1String(name)))
                seen.controls << QLatin1String(name);
        seen.painted = !window->grab().isNull();
    });
    // The modal call returns only once the window has been closed.
    open(nullptr, true);

    EXPECT_EQ(seen.title, "Demonstrativo do Resultado do Exercício");
    EXPECT_EQ(seen.controls.size(), 5) << seen.controls.join(',').toStdString();
    // The window must be at least 622 pixels wide.
    EXPECT_GE(seen.size.width(), 622);
    EXPECT_TRUE(seen.painted);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The modal call returns with the window gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "F_RDemonstrativoResultadoExercicio");

    // A second LibExit after the first must not fail.
    libExit();
    libExit();
}

// A server four hours off makes the plug-in warn and open nothing: no window for the closer, and
// exactly one message.
TEST_F(PluginWindowTest, DistantServerClockWarnsInsteadOfShowing)
{
    serve(4.0 / 24);
    dbSync(nullptr, m_host, nullptr);
    test::ModalCloser closer;
    open(nullptr, true);
    // Pending events are processed so a window posted late would still be counted.
    QApplication::processEvents();
    EXPECT_EQ(closer.closed(), 0);
    EXPECT_EQ(messages,
              QStringList{"Data/hora do servidor é muito diferente do computador local."});
    libExit();
}

} // namespace
