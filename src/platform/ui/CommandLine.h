#pragma once
// The command line of a LIRVA program, read as QCommandLineParser::process
// reads it (--help, --version), except that a wrong command line (an unknown
// option, an option without its value) ends the program with 64, the usage
// status (EX_USAGE) that every LIRVA program gives for a wrong command line.
// With it, what the programs that open windows read of their environment.

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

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

// A display (X11 or Wayland) to show windows on.
inline bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// LIRVA_CURSOR_FLASH_TIME: the caret's blink period in ms, 0 for a steady
// caret (screen recordings and the display tour compare still screens); the
// platform's own when it is not set. Once the QApplication exists.
inline void applyCursorFlashTime()
{
    bool flashSet = false;
    if (const int flash = qEnvironmentVariableIntValue("LIRVA_CURSOR_FLASH_TIME", &flashSet);
        flashSet && flash >= 0)
        QApplication::setCursorFlashTime(flash);
}

// The options of a program that opens the plug-in's windows on a session:
// the plug-in's language and the session's current company.
struct SessionOptions
{
    QCommandLineOption language{
        QStringLiteral("language"),
        QStringLiteral("Language of the plug-in: 1 Portuguese, 2 Spanish, 3 English (default 1)."),
        QStringLiteral("N"), QStringLiteral("1")};
    QCommandLineOption company{QStringLiteral("company"),
                               QStringLiteral("The session's current company (default 1)."),
                               QStringLiteral("CODE"), QStringLiteral("1")};

    // Reads both; what is wrong with the command line when a value is not
    // one the session takes.
    std::optional<QString> read(const QCommandLineParser& parser, int& languageCode,
                                int& companyCode) const
    {
        bool ok = false;
        languageCode = parser.value(language).toInt(&ok);
        if (!ok || languageCode < 1 || languageCode > 3)
            return QStringLiteral("--language takes 1, 2 or 3");
        companyCode = parser.value(company).toInt(&ok);
        if (!ok || companyCode < 1)
            return QStringLiteral("--company takes a company code (a positive number)");
        return std::nullopt;
    }

    // Reads both as read() does; a value the session does not take ends the
    // program with the usage status, saying what is wrong.
    void readOrExit(const QCommandLineParser& parser, int& languageCode, int& companyCode) const
    {
        if (const auto wrong = read(parser, languageCode, companyCode)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                         qPrintable(*wrong));
            std::exit(kUsageExit);
        }
    }
};

} // namespace lirva::ui
