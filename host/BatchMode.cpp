/*
 * Runs the income statement report with no user, from command-line options. batchInArguments spots
 * a batch run in the raw arguments, addBatchOptions declares the options, and batchRequested and
 * batchOptions turn them into a BatchOptions, throwing BatchUsageError for a missing value or a
 * refused combination. runBatch reserves the output files, opens the window through its callback,
 * fills the window's inputs and dynamic properties, clicks its button and turns the outcome into
 * an exit code. During the click, message boxes are answered, modal windows are read and closed
 * into a Witness, progress goes to stderr and SIGINT cancels the running statements; on return the
 * previous message interceptor and exception handler are put back.
 */
#include "host/BatchMode.h"
#include "host/OutputSet.h"

#include "platform/db/EngineSession.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/MessageBox.h"
#include "reports/FigurasDetalhe.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace lirva::host {

namespace {

// Option names without their dashes, shared by addBatchOptions, batchRequested and batchOptions.
const QString kCompanies = QStringLiteral("companies");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kCostObjects = QStringLiteral("cost-objects");
const QString kComparePreviousYear = QStringLiteral("compare-previous-year");
const QString kPdf = QStringLiteral("pdf");
const QString kPrint = QStringLiteral("print");
const QString kJson = QStringLiteral("json");
const QString kXlsx = QStringLiteral("xlsx");
const QString kDetail = QStringLiteral("detail");
const QString kCsv = QStringLiteral("csv");
const QString kProgress = QStringLiteral("progress");

// The figures that --detail accepts, joined by ", " for the help text and the usage error.
QString figureNames()
{
    QStringList names;
    for (const char* name : reports::NomesFiguras)
        names << QString::fromLatin1(name);
    return names.join(QStringLiteral(", "));
}

void err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The option is required and trimmed; a text that QDate cannot read with dd/MM/yyyy, or a day that
// does not exist, gives an invalid date and a usage error quoting the text.
QDate dateOption(const QCommandLineParser& parser, const QString& name)
{
    if (!parser.isSet(name))
        throw BatchUsageError("--" + name.toStdString() + " DD/MM/YYYY is required");
    const QString text = parser.value(name).trimmed();
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw BatchUsageError("--" + name.toStdString() + " takes a date DD/MM/YYYY, not \"" +
                              text.toStdString() + "\"");
    return date;
}

// What happened while the run went on without a user: the messages it
// showed and the errors that reached the error dialog.
struct Witness
{
    QStringList messages;
    QStringList errors;
};

// Reads the error dialog's message and closes it, and closes any other modal
// window that a failure may have opened; runs inside their modal loops.
void closeModals(Witness& witness)
{
    // At most ten windows per call, so a window that keeps reopening cannot hold the loop forever.
    for (int guard = 0; guard < 10; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        // The error dialog may be visible without being the active modal widget, so it is also
        // looked for among the visible top-level windows.
        if (!modal) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("F_Erro"))
                    modal = w;
        }
        if (!modal)
            return;
        // The error dialog gives its Memo1 text; any other modal window gives only its title, and
        // only while no error was recorded, so a later window does not bury the real message.
        if (modal->objectName() == QLatin1String("F_Erro")) {
            if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                witness.errors << memo->toPlainText().trimmed();
        } else if (witness.errors.isEmpty()) {
            witness.errors << modal->windowTitle();
        }
        modal->close();
    }
}

// The run's progress, as the window tells it (its "lirvaProgresso"
// property), on stderr: on a terminal one line rewritten in place, else
// (--progress) a line each.
class ProgressLine : public QObject
{
public:
    // When neither stderr is a terminal nor --progress was given, no filter is installed and
    // nothing is ever printed.
    ProgressLine(QObject* window, bool forced)
        : m_terminal(::isatty(STDERR_FILENO) == 1), m_on(m_terminal || forced)
    {
        if (m_on)
            window->installEventFilter(this);
    }
    ~ProgressLine() override { clear(); }

    // Takes the line away before other text goes to stderr.
    void clear()
    {
        // Carriage return plus the erase-line sequence wipes the rewritten line; off a terminal
        // each line already ended with a newline, so there is nothing to wipe.
        if (m_shown && m_terminal)
            std::fputs("\r\033[K", stderr);
        m_shown = false;
        std::fflush(stderr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a change of lirvaProgresso counts; its current value is read back from the watched
        // object.
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "lirvaProgresso") {
            const QByteArray text = watched->property("lirvaProgresso").toString().toLocal8Bit();
            if (m_terminal)
                std::fprintf(stderr, "\r\033[K%s", text.constData());
            else
                std::fprintf(stderr, "%s\n", text.constData());
            std::fflush(stderr);
            m_shown = true;
        }
        // Returning false lets the event go on to the window.
        return false;
    }

private:
    bool m_terminal;
    bool m_on;
    bool m_shown = false;
};

// SIGINT during a run: the handler only writes to a pipe; a thread of its
// own reads it and cancels the statements of every connection of the
// process, again every 50 ms until the run ends, since a run may start a
// statement after the first cancel. The run then fails with ORA-01013 and
// nothing is committed to the targets. A second SIGINT ends the process
// through the handler that was there before (the output files' own, which
// removes the temporaries).
class InterruptWatch
{
public:
    // If the pipe cannot be made, both ends stay -1: no handler is installed, no thread starts,
    // and the destructor does nothing.
    InterruptWatch()
    {
        if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            s_pipe[0] = s_pipe[1] = -1;
            return;
        }
        struct sigaction action
        {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes system calls cut by the signal restart instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        // The count is static, so it is set back to zero for each new watch before the handler
        // goes in.
        s_count = 0;
        ::sigaction(SIGINT, &action, &s_previous);
        // The thread starts last, after the pipe and the handler are in place.
        m_thread = std::thread([this] { watch(); });
    }
    ~InterruptWatch()
    {
        if (s_pipe[1] < 0)
            return;
        // m_stop is set before the wake byte, so watch sees it as soon as poll returns and sends
        // no further cancel.
        m_stop = true;
        const char stop = 's';
        [[maybe_unused]] const auto written = ::write(s_pipe[1], &stop, 1);
        m_thread.join();
        ::sigaction(SIGINT, &s_previous, nullptr);
        ::close(s_pipe[0]);
        ::close(s_pipe[1]);
        s_pipe[0] = s_pipe[1] = -1;
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool interrupted() const { return s_count.load() > 0; }

private:
    // Does only atomic operations, write, sigaction and raise; errno is saved and restored since
    // write may change it. The first SIGINT writes 'i' to the pipe; the second puts back the
    // earlier handler and raises the signal again so that handler runs.
    static void onSignal(int)
    {
        const int savedErrno = errno;
        if (s_count.fetch_add(1) > 0) {
            ::sigaction(SIGINT, &s_previous, nullptr);
            ::raise(SIGINT);
        } else {
            const char signalled = 'i';
            [[maybe_unused]] const auto written = ::write(s_pipe[1], &signalled, 1);
        }
        errno = savedErrno;
    }

    // poll blocks without limit until the first 'i', then wakes every 50 ms to cancel again. The
    // non-blocking read drains every pending byte and stops when the pipe is empty; 's' only wakes
    // the loop.
    void watch()
    {
        bool cancelling = false;
        while (!m_stop) {
            pollfd fd{s_pipe[0], POLLIN, 0};
            ::poll(&fd, 1, cancelling ? 50 : -1);
            char byte;
            while (::read(s_pipe[0], &byte, 1) == 1)
                if (byte == 'i')
                    cancelling = true;
            if (cancelling && !m_stop)
                db::EngineSession::instance().cancelAll();
        }
    }

    // Static because the signal handler is a plain function with no object to reach; so only one
    // watch can exist at a time.
    static inline int s_pipe[2] = {-1, -1};
    static inline std::atomic<int> s_count{0};
    static inline struct sigaction s_previous
    {
    };
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

// Scans the raw arguments before any parser exists. For example "--pdf=out.pdf" or "-print"
// returns true, while "--json x" alone returns false.
bool batchInArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"--pdf", "--print", "-pdf", "-print", "--detail", "-detail"})
            if (std::strcmp(argv[i], option) == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0 ||
                std::strncmp(argv[i], "--detail=", 9) == 0)
                return true;
    return false;
}

// Options with a third element take a value; cost-objects, compare-previous-year, print and
// progress are flags.
void addBatchOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {kCompanies,
         QStringLiteral("Batch mode: the companies of the report, codes separated by commas."),
         QStringLiteral("CODES")},
        {kFrom, QStringLiteral("Batch mode: start of the period."), QStringLiteral("DD/MM/YYYY")},
        {kTo, QStringLiteral("Batch mode: end of the period."), QStringLiteral("DD/MM/YYYY")},
        {kCostObjects, QStringLiteral("Batch mode: break the expenses down by cost object.")},
        {kComparePreviousYear,
         QStringLiteral("Batch mode: compare with the same period of the previous year (a "
                        "comparison page after the statement, a \"Comparativo\" worksheet, "
                        "\"Comparativo\" in the JSON).")},
        {kPdf,
         QStringLiteral("Batch mode: run the report headless and write it to this PDF file, "
                        "with bookmarks to the statement, the family and group list, the "
                        "expense list (and each cost object) and the document's title, author, "
                        "subject, keywords and language "
                        "(exit 0 written, 2 period or company refused, 3 no data, 1 error)."),
         QStringLiteral("FILE")},
        {kPrint, QStringLiteral("Batch mode: run the report headless and print it on the "
                                "default printer.")},
        {kJson,
         QStringLiteral("Batch mode: also write the rows of the report's six statements to "
                        "this JSON file."),
         QStringLiteral("FILE")},
        {kXlsx,
         QStringLiteral("Batch mode: also write the statement as a workbook (the statement, "
                        "its lists with their totals, the statements' rows) to this file."),
         QStringLiteral("FILE")},
        {kDetail,
         QStringLiteral("Batch mode: in place of the report, write the source rows of one "
                        "printed figure to the --csv file; their column VALOR adds up to the "
                        "figure. FIGURE is one of %1; a row of the family and group list is "
                        "FIGURE|FAMILY|GROUP (ESTOQUE_INICIAL, COMPRAS, RECEITAS_VENDAS, "
                        "ESTOQUE_FINAL), a line of the expense list DESPESA|ACCOUNT|COST_OBJECT "
                        "(empty for none).")
             .arg(figureNames()),
         QStringLiteral("FIGURE")},
        {kCsv, QStringLiteral("Batch mode: the CSV file of --detail."), QStringLiteral("FILE")},
        {kProgress,
         QStringLiteral("Batch mode: write the statements' progress to stderr even when it is "
                        "not a terminal (on a terminal it is always shown).")},
    });
}

// Any batch option counts, even one that cannot make a run alone, so batchOptions is reached and
// names what is missing.
bool batchRequested(const QCommandLineParser& parser)
{
    for (const QString& name : {kCompanies, kFrom, kTo, kCostObjects, kComparePreviousYear, kPdf,
                                kPrint, kJson, kXlsx, kDetail, kCsv, kProgress})
        if (parser.isSet(name))
            return true;
    return false;
}

// --detail refuses --pdf and --print and needs a figure and a non-empty --csv; --csv without
// --detail is refused; otherwise exactly one of --pdf and --print, so giving both or neither
// fails.
BatchOptions batchOptions(const QCommandLineParser& parser)
{
    BatchOptions options;
    if (parser.isSet(kDetail)) {
        if (parser.isSet(kPdf) || parser.isSet(kPrint))
            throw BatchUsageError("--detail writes no report: it takes neither --pdf nor --print");
        options.detail = parser.value(kDetail).trimmed();
        if (options.detail.isEmpty())
            throw BatchUsageError("--detail takes a figure: " + figureNames().toStdString());
        if (!parser.isSet(kCsv) || parser.value(kCsv).trimmed().isEmpty())
            throw BatchUsageError("--detail FIGURE needs --csv FILE");
        // Paths are made absolute against the current directory at parse time.
        options.csvFile = QFileInfo(parser.value(kCsv)).absoluteFilePath();
    } else if (parser.isSet(kCsv)) {
        throw BatchUsageError("--csv FILE goes with --detail FIGURE");
    } else if (parser.isSet(kPdf) == parser.isSet(kPrint)) {
        throw BatchUsageError("batch mode takes exactly one of --pdf FILE and --print");
    }
    if (!parser.isSet(kCompanies))
        throw BatchUsageError("--companies CODES is required");
    // Every part must parse as an integer: "1, 2" gives "1" and "2", while "1,,2" or a trailing
    // comma fails on the empty part. Codes are kept as their trimmed text.
    for (const QString& part : parser.value(kCompanies).split(u',')) {
        const QString code = part.trimmed();
        bool ok = false;
        code.toLongLong(&ok);
        if (!ok)
            throw BatchUsageError("--companies takes company codes separated by commas, not \"" +
                                  part.toStdString() + "\"");
        options.companies << code;
    }
    options.from = dateOption(parser, kFrom);
    options.to = dateOption(parser, kTo);
    options.costObjects = parser.isSet(kCostObjects);
    options.comparePreviousYear = parser.isSet(kComparePreviousYear);
    options.print = parser.isSet(kPrint);
    options.progress = parser.isSet(kProgress);
    if (parser.isSet(kPdf)) {
        options.pdfFile = QFileInfo(parser.value(kPdf)).absoluteFilePath();
        if (parser.value(kPdf).trimmed().isEmpty())
            throw BatchUsageError("--pdf takes a file name");
    }
    if (parser.isSet(kJson)) {
        if (parser.value(kJson).trimmed().isEmpty())
            throw BatchUsageError("--json takes a file name");
        options.jsonFile = QFileInfo(parser.value(kJson)).absoluteFilePath();
    }
    if (parser.isSet(kXlsx)) {
        if (parser.value(kXlsx).trimmed().isEmpty())
            throw BatchUsageError("--xlsx takes a file name");
        options.xlsxFile = QFileInfo(parser.value(kXlsx)).absoluteFilePath();
    }
    return options;
}

int runBatch(const BatchOptions& options, const std::function<void()>& openWindow)
{
    // The lambdas below hold the witness by reference; Restore, declared after it, is destroyed
    // first and takes them out before the witness goes away.
    Witness witness;
    const ui::MessageInterceptor previousInterceptor =
        ui::setMessageInterceptor([&witness](const ui::MessageRequest& request) {
            // An error box is a failure; any other box is the run telling
            // the user why it printed nothing.
            if (request.type == ui::MsgType::Error)
                witness.errors << request.text;
            else
                witness.messages << request.text;
            // A box is answered with its default button, else its first button, else OK, so none
            // waits for a click.
            if (request.defaultButton != ui::MsgButton::None)
                return request.defaultButton;
            return request.buttons.isEmpty() ? ui::MsgButton::OK : request.buttons.first();
        });
    // The error dialog runs modally: its message is read and the dialog closed
    // from inside its loop, before the library's handler shows it.
    ui::ExceptionHandler translate;
    // translate receives the handler being replaced, and the new handler calls it; with none, the
    // error's text is recorded directly. The zero-delay timer queued first runs closeModals once a
    // loop turns, inside the dialog's own modal loop.
    translate = ui::setExceptionHandler([&witness, &translate](std::exception_ptr error) {
        QTimer::singleShot(0, [&witness] { closeModals(witness); });
        if (translate)
            translate(error);
        else
            witness.errors << ui::exceptionText(error);
    });
    // Puts both back on every return path; the handler is held by pointer because translate is
    // where the replaced handler lives.
    struct Restore
    {
        ui::MessageInterceptor interceptor;
        ui::ExceptionHandler* handler;
        ~Restore()
        {
            ui::setMessageInterceptor(interceptor);
            ui::setExceptionHandler(*handler);
        }
    } restore{previousInterceptor, &translate};

    // The files are checked before anything runs, written beside their
    // places and put in place only when the whole run succeeded. SIGINT is
    // held back until its watch is set, so that from the first temporary on
    // an interrupt ends the run the orderly way.
    sigset_t sigint;
    // The earlier mask comes back on both paths: before returning on an OutputError, otherwise
    // right after the watch exists, so a SIGINT held pending meanwhile reaches the new handler.
    sigemptyset(&sigint);
    sigaddset(&sigint, SIGINT);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &sigint, &previousMask);
    OutputSet outputs;
    QString pdfFile;
    QString jsonFile;
    QString xlsxFile;
    QString csvFile;
    try {
        // add returns the path handed to the window for writing; the messages printed later name
        // the options' own paths.
        if (!options.csvFile.isEmpty())
            csvFile = outputs.add(QStringLiteral("--csv"), options.csvFile);
        if (!options.pdfFile.isEmpty())
            pdfFile = outputs.add(QStringLiteral("--pdf"), options.pdfFile);
        if (!options.jsonFile.isEmpty())
            jsonFile = outputs.add(QStringLiteral("--json"), options.jsonFile);
        if (!options.xlsxFile.isEmpty())
            xlsxFile = outputs.add(QStringLiteral("--xlsx"), options.xlsxFile);
    } catch (const OutputError& error) {
        ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        err(QString::fromStdString(error.what()));
        return kBatchError;
    }
    // Held in an optional so interrupted() can end the watch before the results are read.
    std::optional<InterruptWatch> interrupt;
    interrupt.emplace();
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    const auto interrupted = [&interrupt] {
        // The watch goes first: no cancel may reach a later statement.
        const bool was = interrupt && interrupt->interrupted();
        // Destroying the watch joins its thread and puts back the earlier SIGINT handler.
        interrupt.reset();
        if (was)
            err(QStringLiteral("interrupted: the run was stopped and no file was written"));
        return was;
    };
    // Without a file the run would show its preview, which nobody closes.
    if (!options.print && pdfFile.isEmpty() && csvFile.isEmpty()) {
        err(QStringLiteral("--pdf %1: no file to write the report to").arg(options.pdfFile));
        return kBatchError;
    }

    try {
        // openWindow can fail by throwing or by showing a box; boxes land in the witness through
        // the interceptor.
        openWindow();
    } catch (const std::exception& error) {
        err(QString::fromUtf8(error.what()));
        return kBatchError;
    }
    QPointer<QWidget> window;
    // Found by object name among the visible top-level windows; the QPointer turns null if the
    // window is deleted during the run, which is why the later checks test it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() &&
            w->objectName() == QLatin1String("F_RDemonstrativoResultadoExercicio"))
            window = w;
    // Whatever boxes opening produced explain the failure; only when there were none is a generic
    // line printed.
    if (!window) {
        for (const QString& text : witness.errors + witness.messages)
            err(text);
        if (witness.errors.isEmpty() && witness.messages.isEmpty())
            err(QStringLiteral("the income statement window did not open"));
        return kBatchError;
    }

    // The date boxes are the plug-in's own widgets: reached through their date property.
    auto* dataInicial = window->findChild<QWidget*>(QStringLiteral("Edt_DataInicial"));
    auto* dataFinal = window->findChild<QWidget*>(QStringLiteral("Edt_DataFinal"));
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("MemoEmpresa"));
    auto* quebra = window->findChild<QCheckBox*>(QStringLiteral("ChkBxQuebrarObjetoCusto"));
    auto* compara = window->findChild<QCheckBox*>(QStringLiteral("ChkBxCompararAnoAnterior"));
    auto* botao = window->findChild<QToolButton*>(options.print ? QStringLiteral("B_Imprime")
                                                                : QStringLiteral("B_Visualiza"));
    if (!dataInicial || !dataFinal || !memo || !quebra || !compara || !botao) {
        err(QStringLiteral("the income statement window lacks its inputs"));
        window->close();
        return kBatchError;
    }
    // setProperty returns false when the widget declares no date property that accepts the value,
    // so the date would not have been set.
    if (!dataInicial->setProperty("date", options.from) ||
        !dataFinal->setProperty("date", options.to)) {
        err(QStringLiteral("the income statement window's date boxes take no date"));
        window->close();
        return kBatchError;
    }
    // One company code per line.
    memo->setPlainText(options.companies.join(u'\n'));
    quebra->setChecked(options.costObjects);
    compara->setChecked(options.comparePreviousYear);
    // The run sends the report where these say instead of to the preview.
    window->setProperty("lirvaArquivoPdf", pdfFile);
    window->setProperty("lirvaImprimeSemDialogo", options.print);
    window->setProperty("lirvaArquivoJson", jsonFile);
    window->setProperty("lirvaArquivoXlsx", xlsxFile);
    window->setProperty("lirvaDetalhe", options.detail);
    window->setProperty("lirvaArquivoCsvDetalhe", csvFile);
    // Both flags start false; the window sets them during the run, and they are read after the
    // click to tell the outcome.
    window->setProperty("lirvaRelatorioGravado", false);
    window->setProperty("lirvaPeriodoRecusado", false);

    // Nobody is there to close a window: any modal one that a failure opens
    // (the error dialog, a preview) is read and closed from inside its loop,
    // so the run ends whatever fails.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&witness] { closeModals(witness); });
    // The timer fires inside any modal loop too, since those loops process timers.
    closer.start(100);
    {
        // click() returns only after the button's handlers have run, so the whole run happens
        // inside this block; ProgressLine then clears its line before the results are printed.
        ProgressLine progress(window, options.progress);
        botao->click();
    }
    closer.stop();
    // Delivers events still pending from the run, such as deferred closes, before the outcome is
    // read.
    QApplication::processEvents();

    // Checked before any commit, so an interrupted run writes none of its files.
    if (interrupted()) {
        if (window)
            window->close();
        QApplication::processEvents();
        return kBatchInterrupted;
    }
    int code = kBatchWritten;
    // Written only if the window still exists and set its flag; a failing commit becomes an error
    // with its text.
    bool written = window && window->property("lirvaRelatorioGravado").toBool();
    if (written) {
        try {
            outputs.commit();
        } catch (const OutputError& error) {
            witness.errors << QString::fromStdString(error.what());
            written = false;
        }
    }
    // Outcomes in order: written, period or company refused, errors, messages only (no data),
    // nothing at all; the codes match those listed in the --pdf help.
    if (written) {
        const QString said =
            options.print ? QStringLiteral("report printed")
            : !options.detail.isEmpty()
                ? QStringLiteral("rows of %1 written to %2").arg(options.detail, options.csvFile)
                : QStringLiteral("report written to %1").arg(options.pdfFile);
        std::printf("%s\n", qPrintable(said));
    } else if (window && window->property("lirvaPeriodoRecusado").toBool()) {
        // The window refused the period or a company: its message, as a user
        // would read it.
        for (const QString& text : witness.messages)
            err(text);
        code = kBatchPeriod;
    } else if (!witness.errors.isEmpty()) {
        for (const QString& text : witness.errors)
            err(text);
        code = kBatchError;
    } else if (!witness.messages.isEmpty()) {
        for (const QString& text : witness.messages)
            err(text);
        code = kBatchNoData;
    } else {
        err(QStringLiteral("the report was not written"));
        code = kBatchError;
    }
    // The window is closed on every path from here, and the events are processed so the close
    // completes before returning.
    if (window)
        window->close();
    QApplication::processEvents();
    return code;
}

} // namespace lirva::host
