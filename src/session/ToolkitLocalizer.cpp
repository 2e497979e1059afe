/*
 * Reads the language list of a toolkit translation INI file and installs or removes one Qt
 * translator on the application, chosen by an index into that list. loadFromFile must run first.
 * It fills the list and remembers the file's folder, and setActive looks there first for the
 * catalogue. The localizer owns the translator, and active() is simply whether it holds one. The
 * destructor takes the translator off the application before freeing it.
 */
#include "session/ToolkitLocalizer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

#include <algorithm>
#include <map>

namespace lirva::session {

ToolkitLocalizer::ToolkitLocalizer() = default;

ToolkitLocalizer::~ToolkitLocalizer()
{
    // The application object may already be gone at destruction, so removeTranslator is only
    // called while one exists.
    if (m_translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
}

void ToolkitLocalizer::loadFromFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw LocalizerError("Cannot open the toolkit translation file " + path.toStdString());
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw LocalizerError("The toolkit translation file " + path.toStdString() +
                             " is not a valid INI file");
    ini.beginGroup(QStringLiteral("Languages"));
    std::map<int, QString> byIndex;
    // Keys that are not non-negative integers are skipped: "x=qtbase_en" or "-1=qtbase_es" leave
    // no entry.
    for (const QString& key : ini.childKeys()) {
        bool ok = false;
        const int index = key.toInt(&ok);
        if (ok && index >= 0)
            byIndex[index] = ini.value(key).toString().trimmed();
    }
    ini.endGroup();
    if (byIndex.empty())
        throw LocalizerError("The toolkit translation file " + path.toStdString() +
                             " has no [Languages] list");
    // std::map yields keys in ascending order, so the list must run 0, 1, 2… with no gap. Keys 0
    // and 2 without 1 throw at index 1. The members are only replaced once every check has passed,
    // so a refused file keeps the previous list and folder.
    QStringList languages;
    for (const auto& [index, name] : byIndex) {
        if (index != languages.size())
            throw LocalizerError("The language list of " + path.toStdString() + " skips index " +
                                 std::to_string(languages.size()));
        languages << name;
    }
    m_languages = languages;
    m_folder = info.absolutePath();
}

void ToolkitLocalizer::setActive(bool active)
{
    if (!active) {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        return;
    }
    // A translator is already installed, so an index set since then only takes effect after
    // deactivating and activating again.
    if (m_translator)
        return;
    if (m_languageIndex < 0 || m_languageIndex >= m_languages.size())
        throw LocalizerError("The toolkit translation file has no language at index " +
                             std::to_string(m_languageIndex));
    const QString catalogue = m_languages.at(m_languageIndex);
    // Only names of letters, digits, '_' and '-' get through, so a catalogue name cannot carry a
    // path separator into load.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plainName.match(catalogue).hasMatch())
        throw LocalizerError("Invalid translation catalogue name '" + catalogue.toStdString() +
                             "'");
    // The translator is installed and kept only after a successful load. On any throw the
    // unique_ptr frees it and m_translator stays null.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(catalogue, m_folder) &&
        !translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        throw LocalizerError("Cannot load the translation catalogue '" + catalogue.toStdString() +
                             "'");
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}

} // namespace lirva::session
