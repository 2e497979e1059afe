#pragma once
// Running a program as a real process from a test: its arguments, changes
// to its environment, text for its standard input, and a time limit. A
// program that outlives the limit is killed and the run fails the test
// there and then, with what the program wrote, so a hang shows as a failure
// that names the program instead of a test that never ends.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lirva::test {

struct ProgramRun
{
    int status = -1; // the exit code; -1 when the program crashed, was killed or never started
    bool timedOut = false;
    QString out; // standard output (with standard error, when merged)
    QString err; // standard error, when kept apart
    QString outAndErr() const { return err.isEmpty() ? out : out + err; }
};

struct ProgramOptions
{
    // Variables set in the program's environment (on top of the test's own);
    // an empty optional unsets the variable.
    std::vector<std::pair<QString, std::optional<QString>>> env;
    QByteArray input;        // written to its standard input, which is then closed
    bool mergeErrors = true; // standard error into `out`
    std::chrono::milliseconds timeout = std::chrono::minutes(3);
    QString workingDirectory;
};

// Runs `program` (a path, or a name looked up in PATH) and waits for it.
ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const ProgramOptions& options = {});

// A program started now and waited for later, for runs that overlap (two
// users at once). The time limit counts from finish(); a program never
// finished is killed when the object goes.
class RunningProgram
{
public:
    RunningProgram(const QString& program, const QStringList& arguments,
                   const ProgramOptions& options = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    ProgramRun finish();

private:
    struct Process;
    std::unique_ptr<Process> m_process;
};

// The same for tests that speak std::string: the arguments, and the
// outcome with its output as UTF-8 text.
struct TextRun
{
    int status = -1;
    std::string out;
    std::string err;
};
TextRun runTextProgram(const QString& program, const std::vector<std::string>& arguments,
                       const ProgramOptions& options = {});

// A program of this build's own (LIRVA_BINARY_DIR/bin/<name>).
QString builtProgram(const QString& name);

} // namespace lirva::test
