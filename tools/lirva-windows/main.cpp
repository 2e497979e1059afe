// lirva-windows: opens one window of the income statement plug-in by name, on
// an embedded suite database, so that a person or the display tour
// (tests/tour) can look at every window the library has, also those the
// host's entry point never opens by itself (base windows, lookups, the error
// dialog). It links the library's code directly; the host program only ever
// reaches the plug-in through its three entry points.

#include "Gallery.h"

#include "host/HostSession.h"
#include "library/Library.h"
#include "platform/ui/CommandLine.h"
#include "platform/ui/RuntimeDir.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using lirva::tools::GalleryWindow;

void say(const QString& text)
{
    // Messages go to stderr in the local 8-bit encoding, while out writes UTF-8 to stdout for
    // scripts.
    std::fprintf(stderr, "lirva-windows: %s\n", text.toLocal8Bit().constData());
}

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    // Each line is flushed at once, so a script reading through a pipe sees a window while it is
    // still open.
    std::fflush(stdout);
}

// The cells of the first rows in the first visible column of a named grid
// ("cell GRID ROW X Y W H"), so that a script can click one.
void reportCells(const QWidget* window, const QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || grid->objectName().isEmpty() || !grid->isVisibleTo(window))
        return;
    const QHeaderView* header = grid->horizontalHeader();
    // The first visible column is found in visual order and mapped back to its logical index. With
    // visual order 0→0 (hidden) and 1→2, the column is 2. When every column is hidden, nothing is
    // printed.
    int column = -1;
    for (int visual = 0; visual < header->count() && column < 0; ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            column = header->logicalIndex(visual);
    if (column < 0)
        return;
    // At most ten rows are printed, and none when the model is empty.
    for (int row = 0; row < std::min(model->rowCount(), 10); ++row) {
        const QRect cell = grid->visualRect(model->index(row, column));
        // visualRect is in viewport coordinates, so it is mapped to the window the same way
        // controls are.
        const QPoint at = grid->viewport()->mapTo(window, cell.topLeft());
        out(QStringLiteral("cell %1 %2 %3 %4 %5 %6")
                .arg(grid->objectName())
                .arg(row)
                .arg(at.x())
                .arg(at.y())
                .arg(cell.width())
                .arg(cell.height()));
    }
}

// Reports a window as it first shows: its name, title and size, and with
// `controls` the position of each named control inside it, so that a script
// can click one, and the first cells of each named grid.
void reportWindow(QWidget* window, bool controls)
{
    // An empty object name prints "-" to keep the field count fixed. The title goes last because
    // it can hold spaces.
    out(QStringLiteral("window %1 %2x%3 %4")
            .arg(window->objectName().isEmpty() ? QStringLiteral("-") : window->objectName())
            .arg(window->width())
            .arg(window->height())
            .arg(window->windowTitle()));
    if (!controls)
        return;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Unnamed children and Qt's internal "qt_" children are skipped, and so are hidden ones.
        if (child->objectName().isEmpty() || child->objectName().startsWith(u"qt_") ||
            !child->isVisibleTo(window))
            continue;
        const QPoint at = child->mapTo(window, QPoint(0, 0));
        out(QStringLiteral("control %1 %2 %3 %4 %5")
                .arg(child->objectName())
                .arg(at.x())
                .arg(at.y())
                .arg(child->width())
                .arg(child->height()));
    }
    for (const QTableView* grid : window->findChildren<QTableView*>())
        reportCells(window, grid);
}

const GalleryWindow* findWindow(const QString& name)
{
    // A linear search by exact name, which returns null when nothing matches, including the empty
    // name given when --show is absent.
    for (const GalleryWindow& w : lirva::tools::galleryWindows())
        if (QString::fromStdString(w.name) == name)
            return &w;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform must be chosen before QApplication is constructed. Without a display, and
    // unless the user already set a platform, the offscreen one is used.
    if (!lirva::ui::hasDisplay() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    lirva::ui::ensureRuntimeDir();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lirva-windows"));
    lirva::ui::applyCursorFlashTime();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens one window of the income statement plug-in by name, on an embedded suite\n"
        "database, and returns when the window is closed. On stdout: a line\n"
        "\"window NAME WxH TITLE\" for each window as it shows, and with --controls a line\n"
        "\"control NAME X Y W H\" for each named control (position inside its window).\n\n"
        "Environment: LIRVA_PASSWORD (the user's password)."));
    parser.addHelpOption();
    const QCommandLineOption listOption(
        QStringLiteral("list"), QStringLiteral("List the windows: name, title, what it is."));
    const QCommandLineOption showOption(QStringLiteral("show"),
                                        QStringLiteral("The window to open (see --list)."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption controlsOption(
        QStringLiteral("controls"),
        QStringLiteral("Also print the named controls of each window."));
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("Folder of the suite database to open."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption userOption(QStringLiteral("user"),
                                        QStringLiteral("Database user (default DEMO)."),
                                        QStringLiteral("USER"), QStringLiteral("DEMO"));
    const lirva::ui::SessionOptions sessionOptions;
    parser.addOptions({listOption, showOption, controlsOption, dbOption, userOption,
                       sessionOptions.language, sessionOptions.company});
    lirva::ui::processCommandLine(parser, app);

    if (parser.isSet(listOption)) {
        for (const GalleryWindow& w : lirva::tools::galleryWindows())
            out(QStringLiteral("%1\t%2\t%3")
                    .arg(QString::fromStdString(w.name), QString::fromStdString(w.title),
                         QString::fromStdString(w.about)));
        return 0;
    }
    // The lookup runs before the database options are checked, so an unknown name is reported
    // without a --db.
    const GalleryWindow* window = findWindow(parser.value(showOption));
    if (!window) {
        say(parser.isSet(showOption)
                ? QStringLiteral("no window named %1 (see --list)").arg(parser.value(showOption))
                : QStringLiteral("give --list or --show NAME"));
        return lirva::ui::kUsageExit;
    }
    int language = 1;
    int company = 1;
    // Language and company default to 1 unless the session options set them.
    sessionOptions.readOrExit(parser, language, company);
    if (!parser.isSet(dbOption)) {
        say(QStringLiteral("--db is required"));
        return lirva::ui::kUsageExit;
    }
    // The folder is made absolute before it is handed to the session and to serverNameFor.
    const std::string folder = QDir(parser.value(dbOption)).absolutePath().toStdString();
    const std::string user = parser.value(userOption).toStdString();
    const std::string password = qEnvironmentVariable("LIRVA_PASSWORD").toStdString();
    if (password.empty()) {
        say(QStringLiteral("set LIRVA_PASSWORD to the user's password"));
        return lirva::ui::kUsageExit;
    }

    const bool controls = parser.isSet(controlsOption);
    // The watcher is installed before any window opens, so the first window is reported too. It is
    // parented to app, which owns and deletes it.
    app.installEventFilter(new lirva::tools::WindowShowWatcher(
        [controls](QWidget* window) { reportWindow(window, controls); }, &app));
    try {
        lirva::suite::registerEmbeddedServer();
        lirva::host::HostSession session(folder, user, password);
        // The session is set up and its rows are written before the library is loaded, so the
        // library finds them when it attaches.
        session.setUp(company);
        session.writeSessionRows({
            {"USER NAME", user},
            {"SERVER NAME", lirva::suite::serverNameFor(folder)},
            {"LANGUAGE", std::to_string(language)},
            {"DEFAULT COMPANY", std::to_string(company)},
        });
        lirva::library::load();
        // Release is declared after load, so LibExit runs only when load succeeded. It runs on any
        // way out of the block, including a throw from DBSync or the window. Being declared after
        // session, it also runs before the session is destroyed.
        struct Release
        {
            ~Release() { lirva::library::LibExit(); }
        } release;
        // The library must be attached before a gallery entry opens a window on its connection.
        lirva::library::DBSync(session.handle());
        window->open();
    } catch (const std::exception& error) {
        // Before an error is printed, the password is removed from its message.
        say(QString::fromStdString(lirva::host::scrubSecret(error.what(), password)));
        return 1;
    }
    return 0;
}
