#pragma once
// The library's data module: its one database connection "Data_Base" and the
// language of its user interface. The connection normally adopts the host's
// (DBSync); when a statement finds it closed it opens by itself from the
// parameter list below and then sets up the session (role, national
// settings, current company).

#include "platform/db/Database.h"
#include "session/ToolkitLocalizer.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace lirva::ui {
class LangDispatcher;
}

namespace lirva::session {

class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // Creates the components and runs DataModuleCreate. A toolkit translation
    // file that exists but cannot be used, or a settings file that is refused,
    // goes to the error reporter (at load, before DBSync installs the error
    // dialog, the platform's default handling); the module is created all the
    // same, with the localizer inactive or the settings empty.
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    // Components, in the order the module declares them. The dispatcher
    // ("Portuguese", "Spanish", "English"; active 1) is a child of the module.
    ui::LangDispatcher* siLangDispatcher_Main;
    db::Database Database1;
    ToolkitLocalizer cxLocalizer;

    // Makes a company the session's current one.
    void SetEmpresa(double codigo_empresa);

    // The parameter list as designed: the driver's settings, the connection
    // settings (server, user, password) and "DEFAULT COMPANY" 1.
    static db::ParamList designedParams();

    // Folder of the host program, where "traducaodevexpress.ini" is looked for.
    static QString hostFolder();

    // Loads the toolkit translation file when it exists (index 1 of its list).
    void loadLocalizer(const QString& path);

    // Where failures of the create handler go; by default a warning on stderr.
    using ErrorReporter = std::function<void(const std::exception&)>;
    static void setErrorReporter(ErrorReporter reporter);

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database& sender);
};

// The library's one data module, from load to LibExit.
extern TDataModule_Library* DataModule_Library;

} // namespace lirva::session
