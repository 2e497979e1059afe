#include "library/Library.h"

#include "errors/U_Erro.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "session/SharedRoutines.h"
#include "session/U_Datamodule_Library.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <stdexcept>

namespace lirva::library {

using errors::F_Erro;
using lookup::F_PesquisaGlobal;
using lookup::F_PesquisaGlobal2;
using lookup::F_PesquisaGlobal5;
using lookup::F_PesquisaGlobal5Report;
using reports::TF_RDemonstrativoResultadoExercicio;
using session::DataModule_Library;

namespace {

// Everything the library holds between load and LibExit. Plain pointers
// that start as null: the load sequence may run before any dynamic
// initialisation of the library's statics.
struct State
{
    ui::Application* application = nullptr;
    Clocks* clocks = nullptr;
    std::vector<QPointer<QWidget>>* modeless = nullptr;
    bool loaded = false;
};

State& state()
{
    static State s;
    return s;
}

db::DateTime localNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return db::encodeDateTime(
               {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()})
        .value_or(0.0);
}

Clocks& clocks()
{
    State& s = state();
    if (!s.clocks)
        s.clocks = new Clocks(defaultClocks());
    return *s.clocks;
}

std::vector<QPointer<QWidget>>& modeless()
{
    State& s = state();
    if (!s.modeless)
        s.modeless = new std::vector<QPointer<QWidget>>();
    return *s.modeless;
}

void requireLoaded()
{
    if (!state().loaded)
        throw std::logic_error("The library is not loaded (LibExit was called or its load failed)");
}

// Takes the reference, clears the global, destroys the object.
template <typename T> void release(T*& global)
{
    T* object = global;
    global = nullptr;
    delete object;
}

} // namespace

Clocks defaultClocks()
{
    return {[] { return session::DataHoraServidor(); }, [] { return localNow(); }};
}

void setClocks(Clocks replacement)
{
    const Clocks defaults = defaultClocks();
    clocks().server = replacement.server ? std::move(replacement.server) : defaults.server;
    clocks().local = replacement.local ? std::move(replacement.local) : defaults.local;
}

bool clocksAgree(db::DateTime server, db::DateTime local)
{
    return !(server - 0.125 > local || server + 0.125 < local);
}

bool loaded()
{
    return state().loaded;
}

void load()
{
    State& s = state();
    if (s.loaded)
        return;
    // The toolkit first: no window may exist before the application does.
    if (!ui::Application::instance())
        s.application = new ui::Application();
    // Until DBSync installs the error dialog, failures of the create handlers
    // get the platform's default message.
    session::TDataModule_Library::setErrorReporter([](const std::exception& error) {
        ui::handleException(std::make_exception_ptr(std::runtime_error(error.what())));
    });

    F_PesquisaGlobal = new lookup::TF_PesquisaGlobal();
    F_PesquisaGlobal2 = new lookup::TF_PesquisaGlobal2();
    F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5();
    F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report();
    F_Erro = new errors::TF_Erro();
    DataModule_Library = new session::TDataModule_Library();

    // Dates turned into text without a format read "dd/mm/yyyy": the
    // engine's short date format, which nothing changes.
    s.loaded = true;
}

void DBSync(db::Handle handle)
{
    requireLoaded();
    // 1-2: the application object exists since load; its exception handler
    // becomes the error dialog.
    ui::setExceptionHandler([](std::exception_ptr error) {
        if (F_Erro)
            F_Erro->Translate(nullptr, error);
        else
            ui::showExceptionMessage(error);
    });

    db::Database& database = DataModule_Library->Database1;
    database.closeDataSets();
    database.close();

    database.adoptHandle(handle);
    const std::string lines = session::LeParametrosSessao();

    // The parameter list may only change while no handle is held; letting
    // go never closes the host's connection.
    database.adoptNone();
    database.setParamsText(lines);
    database.adoptHandle(handle);

    const auto language = db::parseInteger(db::paramValue(database.params(), "LANGUAGE"));
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        language ? int(*language) : int(ui::LangDispatcher::Portuguese));
}

void Ex_F_RDemonstrativoResultadoExercicio(bool modal)
{
    requireLoaded();
    auto window = std::make_unique<TF_RDemonstrativoResultadoExercicio>();
    const db::DateTime server = clocks().server();
    const db::DateTime local = clocks().local();

    if (!modal) {
        // The window releases itself when closed; until then the library
        // keeps track of it, so that LibExit finds it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        window->show();
        modeless().emplace_back(window.release());
        return;
    }

    if (!clocksAgree(server, local)) {
        ui::messageDlg(QString::fromUtf8(kClockWarning), ui::MsgType::Warning, ui::MsgButton::OK);
        return;
    }
    window->exec();
}

void LibExit()
{
    State& s = state();
    if (s.modeless) {
        // Their code goes with the library: none may outlive it.
        for (QPointer<QWidget>& window : *s.modeless)
            delete window.data();
    }
    // The library's own heap goes too: after the host unloads it nothing
    // points at these any more.
    release(s.modeless);
    release(s.clocks);
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);

    // The handler and the reporter point into this library.
    if (s.loaded)
        ui::setExceptionHandler(nullptr);
    session::TDataModule_Library::setErrorReporter(nullptr);
    s.loaded = false;

    // Finalising the toolkit: a QApplication the library created goes with
    // it; the host's own stays.
    ui::Application* application = s.application;
    s.application = nullptr;
    delete application;
}

std::vector<QWidget*> openWindows()
{
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& window : modeless())
        if (window)
            windows.push_back(window.data());
    return windows;
}

} // namespace lirva::library
