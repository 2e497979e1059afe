#pragma once
// The command line of a LIRVA program, read as QCommandLineParser::process
// reads it (--help, --version), except that a wrong command line (an unknown
// option, an option without its value) ends the program with 64, the usage
// status (EX_USAGE) that every LIRVA program gives for a wrong command line.

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace lirva::ui {

inline constexpr int kUsageExit = 64;

inline void processCommandLine(QCommandLineParser& parser, const QCoreApplication& app)
{
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()));
        std::exit(kUsageExit);
    }
    const QStringList given = parser.optionNames();
    if (given.contains(QStringLiteral("help")) || given.contains(QStringLiteral("h")) ||
        given.contains(QStringLiteral("?")))
        parser.showHelp(0);
    if (given.contains(QStringLiteral("version")))
        parser.showVersion();
}

} // namespace lirva::ui
