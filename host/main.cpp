// lirva-host: the host program of the income statement plug-in. It opens a
// connection on an embedded suite database, sets up its session, writes the
// session rows the plug-in takes over, loads the plug-in and calls its entry
// points as the suite's host does: DBSync, Ex_F_RDemonstrativoResultadoExercicio,
// LibExit.

#include "host/BatchMode.h"
#include "host/ExtraWindows.h"
#include "host/HostSession.h"
#include "host/Plugin.h"
#include "suite/postgresql/PostgresSuite.h"

#include "platform/db/EngineSession.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RuntimeDir.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#if __has_include("suite/DemoData.h")
#include "suite/DemoData.h"
// Defined only when the suite's demo header exists; it switches demoUser, demoPassword and demo
// filling to the suite's.
#define LIRVA_HOST_HAS_DEMO_DATA 1
#endif

namespace {

using lirva::host::HostError;

// How long an offscreen window stays open when no --auto-close was given.
constexpr int kHeadlessAutoCloseMs = 1500;

// The demo database's user and password setting (LIRVA_DEMO_PASSWORD, else
// the documented demo value), when the suite provides them.
QString demoUser()
{
#ifdef LIRVA_HOST_HAS_DEMO_DATA
    return QString::fromStdString(lirva::suite::demoUserName());
#else
    return QStringLiteral("DEMO");
#endif
}

std::string demoPassword()
{
#ifdef LIRVA_HOST_HAS_DEMO_DATA
    return lirva::suite::demoPasswordSetting();
#else
    return qEnvironmentVariable("LIRVA_DEMO_PASSWORD", QStringLiteral("demo")).toStdString();
#endif
}

void say(const QString& text)
{
    // Every message carries the program's prefix and uses the local 8-bit encoding.
    std::fprintf(stderr, "lirva-host: %s\n", text.toLocal8Bit().constData());
}

QString demoFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // On Linux this is usually ~/.local/share/lirva/demo.
    return QDir(base).filePath(QStringLiteral("lirva/demo"));
}

// Closes whatever window the plug-in shows, a moment after it appears, so
// that a run without a user ends: modal dialogs first (a message, the error
// dialog), then the income statement window.
class AutoCloser : public QObject
{
public:
    // The timer repeats every delayMs, and each tick closes at most one window.
    AutoCloser(int delayMs, QObject* parent) : QObject(parent)
    {
        m_timer.setInterval(delayMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { closeOne(); });
        m_timer.start();
    }
    int closed() const { return m_closed; }

private:
    void closeOne()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == "F_RDemonstrativoResultadoExercicio")
                    window = w;
        if (!window)
            return;
        // A window closed while it was still being shown (its show ran the
        // event loop) stays hidden in a modal run that began afterwards:
        // shown again, it closes on the next tick.
        if (!window->isVisible()) {
            window->show();
            return;
        }
        say(QStringLiteral("closing the window \"%1\" (--auto-close)").arg(window->windowTitle()));
        // Only real closes are counted; main reports the total in headless runs.
        ++m_closed;
        window->close();
    }

    QTimer m_timer;
    int m_closed = 0;
};

// Runs one entry point; a failure that leaves it is reported with its name.
template <typename F> void call(const char* entryPoint, F&& f)
{
    // Both std::exception and any other thrown value become a HostError naming the entry point.
    try {
        f();
    } catch (const std::exception& error) {
        throw HostError(std::string(entryPoint) + " failed: " + error.what());
    } catch (...) {
        throw HostError(std::string(entryPoint) + " failed with an unknown error");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A QApplication without a display would end the process: headless runs
    // use the offscreen platform.
    const bool headless =
        lirva::host::batchInArguments(argc, argv) ||
        (!lirva::ui::hasDisplay() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lirva::ui::ensureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lirva-host"));
    lirva::ui::applyCursorFlashTime();
    // With this set, app.exec() in the modeless run returns once the last window closes.
    QApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the income statement plug-in (liblirva_dre.so) into this process, hands it an\n"
        "open connection on an embedded suite database and opens its window, as the LIRVA\n"
        "suite's host does.\n\n"
        "Without --db, a demo database in the user's data folder is used, created on first\n"
        "use: user DEMO, password from LIRVA_PASSWORD, --password or LIRVA_DEMO_PASSWORD (the\n"
        "demo's documented \"demo\" when none is set).\n\n"
        "Environment: LIRVA_PASSWORD (the user's password; preferred to --password, which other\n"
        "users can see in the process list), LIRVA_ROLE_PASSWORD (the LIRVA_USER role's password\n"
        "of the database; when unset, the one the database keeps for its owner)."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("Folder of the suite database to open."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("A database server instead of a folder: postgresql://HOST[:PORT]/DATABASE "
                       "(the suite on PostgreSQL) or odbc:<ODBC connection string or DSN> (the "
                       "suite's Oracle server)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption userOption(QStringLiteral("user"),
                                        QStringLiteral("Database user (default DEMO)."),
                                        QStringLiteral("USER"), demoUser());
    const QCommandLineOption passwordOption(
        QStringLiteral("password"),
        QStringLiteral("The user's password (prefer the environment variable LIRVA_PASSWORD)."),
        QStringLiteral("PASSWORD"));
    const lirva::ui::SessionOptions sessionOptions;
    const QCommandLineOption modelessOption(
        QStringLiteral("modeless"),
        QStringLiteral("Open the window modeless and run the host's own event loop until it "
                       "closes (default: modal)."));
    const QCommandLineOption autoCloseOption(
        QStringLiteral("auto-close"),
        QStringLiteral("Close every window the plug-in opens after MS milliseconds, and answer "
                       "its messages with their default button (for runs without a user). "
                       "Without a display this is on, with 1500 ms, unless given."),
        QStringLiteral("MS"));
    // Not "--plugin": QApplication takes that one for its own platform plug-ins.
    const QCommandLineOption pluginOption(
        QStringLiteral("library"),
        QStringLiteral("The plug-in to load (default: liblirva_dre.so next to lirva-host, or in "
                       "the installed library folder)."),
        QStringLiteral("PATH"));
    const QCommandLineOption failedPostingOption(
        QStringLiteral("failed-posting"),
        QStringLiteral("Instead of the income statement window: stage inconsistencies of a posting "
                       "of the current company (--company), let the posting fail on the server "
                       "(CTB_ONLINE) and let the plug-in's error handler list them in its posting "
                       "inconsistency window."));
    const QCommandLineOption lookupOption(
        QStringLiteral("lookup"),
        QStringLiteral("Instead of the income statement window: open the plug-in's multi-select "
                       "lookup over the database's companies or materials (LIST: companies or "
                       "materials). OK prints the ticked codes on standard output, one a line."),
        QStringLiteral("LIST"));
    const QCommandLineOption singleOption(
        QStringLiteral("single"),
        QStringLiteral("With --lookup: single selection; OK prints the columns of the row under "
                       "the cursor, one a line."));
    parser.addOptions({dbOption, serverOption, userOption, passwordOption, sessionOptions.language,
                       sessionOptions.company, modelessOption, autoCloseOption, pluginOption,
                       failedPostingOption, lookupOption, singleOption});
    lirva::host::addBatchOptions(parser);
    lirva::ui::processCommandLine(parser, app);
    const bool batch = lirva::host::batchRequested(parser);
    lirva::host::BatchOptions batchOptions;
    // A malformed batch option ends the program before any connection opens.
    if (batch) {
        try {
            batchOptions = lirva::host::batchOptions(parser);
        } catch (const lirva::host::BatchUsageError& error) {
            say(QString::fromUtf8(error.what()));
            return lirva::ui::kUsageExit;
        }
    }
    int batchCode = 0;
    const bool failedPosting = parser.isSet(failedPostingOption);
    const QString lookupList = parser.value(lookupOption);
    // The list name is checked before the mutual exclusion below.
    if (parser.isSet(lookupOption) && !lirva::host::isLookupList(lookupList)) {
        say(QStringLiteral("--lookup takes companies or materials"));
        return lirva::ui::kUsageExit;
    }
    // Counts the modes asked for, e.g. --failed-posting together with --pdf gives 2 and is
    // refused.
    if (int(failedPosting) + int(parser.isSet(lookupOption)) + int(batch) > 1) {
        say(QStringLiteral("--failed-posting, --lookup and the batch mode exclude each other"));
        return lirva::ui::kUsageExit;
    }
    if (parser.isSet(singleOption) && !parser.isSet(lookupOption)) {
        say(QStringLiteral("--single goes with --lookup"));
        return lirva::ui::kUsageExit;
    }

    int language = 1;
    int company = 1;
    sessionOptions.readOrExit(parser, language, company);
    bool ok = false;
    int autoCloseMs = -1;
    // An explicit delay wins, and 0 is accepted; only a negative or non-numeric value is refused.
    if (parser.isSet(autoCloseOption)) {
        autoCloseMs = parser.value(autoCloseOption).toInt(&ok);
        if (!ok || autoCloseMs < 0) {
            say(QStringLiteral("--auto-close takes a delay in milliseconds"));
            return lirva::ui::kUsageExit;
        }
    } else if (headless && !batch) {
        // Nobody could close an offscreen window: the host does.
        autoCloseMs = kHeadlessAutoCloseMs;
        say(QStringLiteral("no display: the window opens offscreen and closes after %1 ms")
                .arg(autoCloseMs));
    }

    const std::string user = parser.value(userOption).toStdString();
    // --password wins over LIRVA_PASSWORD; an empty option falls back to the variable.
    std::string password = parser.value(passwordOption).toStdString();
    if (password.empty())
        password = qEnvironmentVariable("LIRVA_PASSWORD").toStdString();

    try {
        // Registered before any of the three branches below opens or creates a database.
        lirva::suite::registerEmbeddedServer();

        std::string folder;
        std::optional<lirva::db::ParamList> serverParams;
        // Three sources: a server (a password is required and --db is refused), a --db folder
        // (must exist, password required), or the demo folder (demo password as fallback, created
        // when missing).
        if (parser.isSet(serverOption)) {
            if (parser.isSet(dbOption))
                throw HostError("Give either --db or --server");
            if (password.empty())
                throw HostError("No password for " + user +
                                ": set LIRVA_PASSWORD (or use --password)");
            lirva::suite::postgres::registerServerDriver();
            serverParams = lirva::suite::postgres::serverParams(
                parser.value(serverOption).toStdString(), user, password);
        } else if (parser.isSet(dbOption)) {
            folder = QDir(parser.value(dbOption)).absolutePath().toStdString();
            if (!QDir(QString::fromStdString(folder)).exists())
                throw HostError("The database folder " + folder + " does not exist");
            if (password.empty())
                throw HostError("No password for " + user +
                                ": set LIRVA_PASSWORD (or use --password)");
        } else {
            folder = demoFolder().toStdString();
            if (password.empty())
                password = demoPassword();
            if (!QDir(QString::fromStdString(folder)).exists()) {
                say(QStringLiteral("creating the demo database in %1")
                        .arg(QString::fromStdString(folder)));
                // createDatabase makes the folder, its owner's alone.
                // A demo half made is no demo: a failure takes the folder away
                // again, so that the next run starts afresh.
                struct RemoveUnlessDone
                {
                    QString folder;
                    bool done = false;
                    ~RemoveUnlessDone()
                    {
                        if (!done)
                            QDir(folder).removeRecursively();
                    }
                } cleanup{QString::fromStdString(folder)};
                // Errors from creating or filling the database lose any trace of the password.
                lirva::host::scrubbed(password, [&] {
                    lirva::suite::createDatabase(folder, user, password);
#ifdef LIRVA_HOST_HAS_DEMO_DATA
                    const auto demo =
                        lirva::suite::fillDemo(folder, "small", [](const std::string& line) {
                            say(QString::fromStdString(line));
                        });
                    say(QStringLiteral("demo data: %1 companies, %2 rows")
                            .arg(demo.companies)
                            .arg(demo.rows));
#endif
                });
                cleanup.done = true;
            }
        }

        // The host's own connection and session, and the rows it hands over.
        lirva::host::HostSession session = serverParams
                                               ? lirva::host::HostSession(*serverParams, password)
                                               : lirva::host::HostSession(folder, user, password);
        // The role, national settings and company are set before the rows are inserted in that
        // session.
        session.setUp(company);
        // Inserted with n_value 1 to 4 in this order, and 5 for DIALECT on a server.
        std::vector<std::pair<std::string, std::string>> sessionRows{
            {"USER NAME", user},
            {"SERVER NAME", serverParams ? lirva::db::paramValue(*serverParams, "SERVER NAME")
                                         : lirva::suite::serverNameFor(folder)},
            {"LANGUAGE", std::to_string(language)},
            {"DEFAULT COMPANY", std::to_string(company)},
        };
        // A server's dialect goes along, so that a connection the plug-in
        // opens by itself speaks to the same server the same way.
        if (serverParams)
            sessionRows.emplace_back("DIALECT", lirva::db::paramValue(*serverParams, "DIALECT"));
        session.writeSessionRows(sessionRows);

        // Before the plug-in loads: its load sequence may already show a message.
        AutoCloser* closer = nullptr;
        if (autoCloseMs >= 0) {
            // Parented to the application, so it lives until the application is destroyed.
            closer = new AutoCloser(autoCloseMs, &app);
            // Each message gets its default button, else its first button, else OK: a Yes/No
            // request without a default is answered Yes.
            lirva::ui::setMessageInterceptor([](const lirva::ui::MessageRequest& request) {
                say(QStringLiteral("message: %1").arg(request.text));
                if (request.defaultButton != lirva::ui::MsgButton::None)
                    return request.defaultButton;
                return request.buttons.isEmpty() ? lirva::ui::MsgButton::OK
                                                 : request.buttons.first();
            });
        }

        // The plug-in's load sequence runs here; it adopts this QApplication.
        const std::string pluginPath = parser.isSet(pluginOption)
                                           ? parser.value(pluginOption).toStdString()
                                           : lirva::host::Plugin::defaultPath();
        // Declared after session, so it is destroyed, unloading the library, before the session
        // closes its connection.
        lirva::host::Plugin plugin(pluginPath);

        // Only a HostError is held back here, so that LibExit still runs before it is rethrown.
        std::string failure;
        try {
            // The plug-in receives the host's open handle; the other two arguments are null.
            call("DBSync", [&] { plugin.DBSync(nullptr, session.handle(), nullptr); });
            // Batch always opens the window modeless, since runBatch drives it itself.
            const bool modal = !parser.isSet(modelessOption) && !batch;
            if (failedPosting) {
                const int staged = lirva::host::failedPosting(company);
                say(QStringLiteral("the posting failed with %1 inconsistencies").arg(staged));
            } else if (!lookupList.isEmpty()) {
                const auto picked =
                    lirva::host::openLookup(lookupList, !parser.isSet(singleOption));
                if (!picked)
                    say(QStringLiteral("lookup cancelled"));
                for (const QString& value : picked.value_or(QStringList()))
                    std::printf("%s\n", value.toLocal8Bit().constData());
                std::fflush(stdout);
            } else if (batch) {
                // runBatch's exit code becomes the program's on success.
                batchCode = lirva::host::runBatch(batchOptions, [&] {
                    plugin.Ex_F_RDemonstrativoResultadoExercicio(nullptr, false);
                });
            } else {
                call("Ex_F_RDemonstrativoResultadoExercicio",
                     [&] { plugin.Ex_F_RDemonstrativoResultadoExercicio(nullptr, modal); });
            }
            // The event loop runs only while the window is still visible; with none left, no last
            // window would close to end it.
            if (!modal && !batch && !failedPosting && lookupList.isEmpty()) {
                bool open = false;
                for (QWidget* w : QApplication::topLevelWidgets())
                    open = open || (w->isVisible() &&
                                    w->objectName() == "F_RDemonstrativoResultadoExercicio");
                if (open)
                    app.exec();
            }
        } catch (const HostError& error) {
            failure = error.what();
        }
        // Windows the plug-in released for later go while its code is still
        // loaded: between calls the suite's host is back in its message loop,
        // which runs those releases; this host may not have been.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        call("LibExit", [&] { plugin.LibExit(); });
        if (closer)
            lirva::ui::setMessageInterceptor(nullptr);
        // The held failure reaches the outer catch after cleanup and ends the program with 1.
        if (!failure.empty())
            throw HostError(failure);

        // Reported only in headless runs.
        if (closer && headless)
            say(QStringLiteral("no display: the window was opened and closed offscreen (%1 "
                               "window(s) closed)")
                    .arg(closer->closed()));
    } catch (const std::exception& error) {
        // Every error text, from whatever source, has the password removed before it is printed.
        say(QString::fromStdString(lirva::host::scrubSecret(error.what(), password)));
        return 1;
    }
    // 0 for every mode except batch, which returns runBatch's code.
    return batchCode;
}
