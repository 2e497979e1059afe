/*
 * Keeps one set of installed translators and one default locale for the chosen language.
 * setActiveLanguage() always runs unload() and then load(). unload() takes every translator this
 * object installed off the application and frees it. load() sets the default locale and installs
 * whichever of Qt's catalogue, the supplement and the matching catalogues in the folders actually
 * load, recording their paths. The locale in force before the first load is kept once and put back
 * on destruction.
 */
#include "platform/ui/LangDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace lirva::ui {

// The resource folder is always searched first; addCatalogueFolder() only appends after it.
LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent), m_folders{":/i18n"} {}

LangDispatcher::~LangDispatcher()
{
    // Translators are taken off the application before their unique pointers free them, so the
    // application is left holding no pointer to a deleted translator.
    unload();
    // The process's locale goes back to what it was before the library spoke.
    if (m_localeChanged)
        QLocale::setDefault(m_previousLocale);
}

QString LangDispatcher::languageName(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return {};
    }
}

QString LangDispatcher::languageCode(int language)
{
    switch (language) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return {};
    }
}

QStringList LangDispatcher::languageNames()
{
    return {languageName(Portuguese), languageName(Spanish), languageName(English)};
}

QLocale LangDispatcher::locale(int language)
{
    switch (language) {
    case Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

void LangDispatcher::setActiveLanguage(int language)
{
    // Compared before m_active is overwritten. A reload of the same language, as from
    // addCatalogueFolder(), reloads every catalogue but emits no signal.
    const bool changed = language != m_active;
    m_active = language;
    unload();
    load();
    // Windows retranslate now, not at the next turn of the event loop: the
    // caller usually opens a window right after choosing the language.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (changed)
        emit languageChanged(language);
}

void LangDispatcher::addCatalogueFolder(const QString& folder)
{
    if (m_folders.contains(folder))
        return;
    m_folders.append(folder);
    // Reloads the current language, so the new folder's catalogues take effect at once.
    setActiveLanguage(m_active);
}

QStringList LangDispatcher::loadedCatalogues() const
{
    return m_loaded;
}

void LangDispatcher::unload()
{
    for (auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    m_loaded.clear();
    if (m_toolkit)
        QCoreApplication::removeTranslator(m_toolkit.get());
    m_toolkit.reset();
    if (m_toolkitSupplement)
        QCoreApplication::removeTranslator(m_toolkitSupplement.get());
    m_toolkitSupplement.reset();
    m_toolkitLoaded.clear();
}

void LangDispatcher::load()
{
    const QLocale idioma = locale(m_active);
    // Only the first load records the prior locale; any later one would only find a locale this
    // object set itself.
    if (!m_localeChanged) {
        m_previousLocale = QLocale();
        m_localeChanged = true;
    }
    QLocale::setDefault(idioma);
    if (idioma.language() != QLocale::English) {
        auto translator = std::make_unique<QTranslator>();
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // qtbase_pt_BR; for es_ES the loader falls back to qtbase_es.
        if (translator->load(QStringLiteral("qtbase_") + idioma.name(), folder)) {
            QCoreApplication::installTranslator(translator.get());
            m_toolkitLoaded = translator->filePath();
            m_toolkit = std::move(translator);
        }
        // What Qt's catalogue leaves in English (the file dialog's "Folder").
        auto supplement = std::make_unique<QTranslator>();
        // Installed after Qt's catalogue, so Qt searches it first and its texts win over Qt's.
        if (supplement->load(QStringLiteral("lirva_qtbase_") + idioma.name(),
                             QStringLiteral(":/i18n"))) {
            QCoreApplication::installTranslator(supplement.get());
            m_toolkitSupplement = std::move(supplement);
        }
    }

    const QString code = languageCode(m_active);
    // Portuguese, and any number outside 1 to 3, stop here: the library's texts are written in
    // Portuguese and need no catalogue.
    if (code.isEmpty())
        return;
    // For Spanish the pattern is "*_es.qm". Files are taken in name order within each folder, and
    // a file that fails to load is skipped.
    const QString pattern = QStringLiteral("*_%1.qm").arg(code);
    for (const QString& folder : std::as_const(m_folders)) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({pattern}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            auto translator = std::make_unique<QTranslator>();
            const QString path = dir.filePath(file);
            if (!translator->load(path))
                continue;
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
            m_loaded.append(path);
        }
    }
}

} // namespace lirva::ui
