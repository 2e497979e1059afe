/*
 * Starts the child process in the constructor with the requested environment, channel mode,
 * working folder and standard input, then waits for it in finish(). The Process record keeps what
 * finish() and the destructor need: the options, the program's name for messages, and whether it
 * started and whether it has already been waited for. runProgram and runTextProgram are one-shot
 * wrappers that start a program and finish it straight away.
 */
#include "RunProgram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace lirva::test {

struct RunningProgram::Process
{
    QProcess process;
    QString program;
    QStringList arguments;
    ProgramOptions options;
    bool started = false;
    bool finished = false;
};

RunningProgram::RunningProgram(const QString& program, const QStringList& arguments,
                               const ProgramOptions& options)
    : m_process(std::make_unique<Process>())
{
    Process& p = *m_process;
    p.program = program;
    p.arguments = arguments;
    p.options = options;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Applied on top of a copy of the test's own environment, in order, so a later entry for the
    // same name overrides an earlier one.
    for (const auto& [name, value] : options.env) {
        if (value)
            env.insert(name, *value);
        else
            env.remove(name);
    }
    p.process.setProcessEnvironment(env);
    p.process.setProcessChannelMode(options.mergeErrors ? QProcess::MergedChannels
                                                        : QProcess::SeparateChannels);
    if (!options.workingDirectory.isEmpty())
        p.process.setWorkingDirectory(options.workingDirectory);
    p.process.start(program, arguments);
    // A program that does not start within 30 s fails the test; `started` stays false, so finish()
    // returns a default run with status -1 and the destructor does nothing.
    p.started = p.process.waitForStarted(30000);
    if (!p.started) {
        ADD_FAILURE() << program.toStdString()
                      << " did not start: " << p.process.errorString().toStdString();
        return;
    }
    if (!options.input.isEmpty())
        p.process.write(options.input);
    // Closed even when there is no input, so a program that reads standard input sees its end
    // instead of waiting for more.
    p.process.closeWriteChannel();
}

RunningProgram::~RunningProgram()
{
    // Only a program that started and was never waited for is killed here; after finish() the
    // destructor leaves the process alone.
    if (m_process->started && !m_process->finished &&
        m_process->process.state() != QProcess::NotRunning) {
        m_process->process.kill();
        m_process->process.waitForFinished(10000);
    }
}

ProgramRun RunningProgram::finish()
{
    Process& p = *m_process;
    ProgramRun run;
    // A second call to finish() returns a fresh run with status -1 and empty output.
    if (!p.started || p.finished)
        return run;
    p.finished = true;
    // The time limit counts from this call, not from when the process was started.
    if (!p.process.waitForFinished(static_cast<int>(p.options.timeout.count()))) {
        p.process.kill();
        p.process.waitForFinished(10000);
        run.timedOut = true;
    }
    run.out = QString::fromUtf8(p.process.readAllStandardOutput());
    if (!p.options.mergeErrors)
        run.err = QString::fromUtf8(p.process.readAllStandardError());
    if (run.timedOut) {
        ADD_FAILURE() << p.program.toStdString() << ' ' << p.arguments.join(u' ').toStdString()
                      << " still ran after " << p.options.timeout.count()
                      << " ms and was killed; it wrote:\n"
                      << run.outAndErr().toStdString();
        return run;
    }
    // Only a normal exit gives an exit code; a crash gives -1.
    run.status = p.process.exitStatus() == QProcess::NormalExit ? p.process.exitCode() : -1;
    return run;
}

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const ProgramOptions& options)
{
    // The temporary is destroyed right after finish(), which has already marked it finished, so
    // its destructor does not kill anything.
    return RunningProgram(program, arguments, options).finish();
}

TextRun runTextProgram(const QString& program, const std::vector<std::string>& arguments,
                       const ProgramOptions& options)
{
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    const ProgramRun run = runProgram(program, list, options);
    return {run.status, run.out.toStdString(), run.err.toStdString()};
}

QString builtProgram(const QString& name)
{
    // The macro is a string literal, so it joins "/bin/" at compile time; a name "x" gives
    // LIRVA_BINARY_DIR/bin/x.
    return QStringLiteral(LIRVA_BINARY_DIR "/bin/") + name;
}

} // namespace lirva::test
