#pragma once
// Batch mode of the host: the income statement window opened offscreen,
// filled from the command line, and its run sent to a PDF file (or to the
// printer) instead of the preview, for runs without a user:
//
//   lirva-host --db PATH --companies 1,2 --from DD/MM/YYYY --to DD/MM/YYYY
//              [--cost-objects] [--compare-previous-year] (--pdf FILE | --print)
//              [--json FILE] [--xlsx FILE]
//   lirva-host ... --detail FIGURE --csv FILE   (the rows behind one figure)
//
// Exit codes: 0 the report was written, 2 the window refused the period (a
// start after the end; its message on stderr), 3 no data (the window's message
// on stderr), 1 any error (the error dialog's message on stderr), 64 a wrong
// command line, 130 interrupted (SIGINT, Ctrl+C: the running statement is
// stopped on the server and no file is written). No window is ever shown,
// whatever fails.
//
// While the statements run, their progress ("Executando consultas… 2 de 4",
// in the user's language) goes to stderr when it is a terminal, one line
// rewritten in place; --progress writes it whatever stderr is, a line each.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

class QCommandLineParser;

namespace lirva::host {

// A batch option that is missing or malformed.
class BatchUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct BatchOptions
{
    QStringList companies; // company codes, as the memo's lines
    QDate from;
    QDate to;
    bool costObjects = false;
    bool comparePreviousYear = false;
    QString pdfFile; // empty with --print
    bool print = false;
    QString jsonFile; // empty: no rows written
    QString xlsxFile; // empty: no workbook written
    QString detail;   // a figure's drill key: its rows to csvFile, no report
    QString csvFile;
    bool progress = false; // --progress: the progress lines even off a terminal
};

inline constexpr int kBatchWritten = 0;
inline constexpr int kBatchError = 1;
inline constexpr int kBatchPeriod = 2;
inline constexpr int kBatchNoData = 3;
inline constexpr int kBatchInterrupted = 130; // 128 + SIGINT, as shells report it

// True when the arguments ask for batch mode (--pdf, --print or --detail); checked
// before the application object exists, so that batch mode runs offscreen.
bool batchInArguments(int argc, char** argv);

void addBatchOptions(QCommandLineParser& parser);
bool batchRequested(const QCommandLineParser& parser);
// Throws BatchUsageError.
BatchOptions batchOptions(const QCommandLineParser& parser);

// Opens the window through openWindow (the plug-in's entry point, modeless),
// fills it, runs the report and closes the window. Messages and the error
// dialog are answered without a user; their texts go to stderr.
int runBatch(const BatchOptions& options, const std::function<void()>& openWindow);

} // namespace lirva::host
