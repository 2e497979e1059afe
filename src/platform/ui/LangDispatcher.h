#pragma once
// The language dispatcher: one active language for every window of the
// library. Numbers as the suite counts them: 1 Portuguese (the language the
// texts are written in), 2 Spanish, 3 English.
//
// Switching installs, for the chosen language, every catalogue found under the
// resource folder ":/i18n" whose name ends in "_<code>.qm" (code "es" or "en"),
// and removes those of the previous language. Qt then sends
// QEvent::LanguageChange to every window, whose changeEvent() calls its
// retranslateUi(). A number outside 1 to 3 is kept as given and leaves the
// Portuguese texts.
//
// The toolkit's own texts (standard buttons, the calendar, the context menus
// of edit boxes) follow too: Qt's catalogue of the language (qtbase_pt_BR,
// qtbase_es; English needs none) from Qt's translations folder, with our own
// supplement of what that catalogue leaves in English (":/i18n/lirva_qtbase_
// <locale>", the file dialog's "Folder"), and the
// default locale, which names the months and days in the calendar and in the
// reports. A number outside 1 to 3 counts as Portuguese for them.

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace lirva::ui {

class LangDispatcher : public QObject
{
    Q_OBJECT

public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int language);

    // "Portuguese", "Spanish", "English"; empty outside 1 to 3.
    static QString languageName(int language);
    // The suffix of the catalogues of a language ("es", "en"); empty for
    // Portuguese and for numbers outside the list.
    static QString languageCode(int language);
    static QStringList languageNames();

    // More folders (resource or file system) to look for catalogues in; the
    // active language is loaded again.
    void addCatalogueFolder(const QString& folder);
    // Catalogue files installed for the active language.
    QStringList loadedCatalogues() const;
    // Qt's own catalogue installed for the active language; empty for
    // English, or when the system lacks it (the toolkit then speaks English).
    QString toolkitCatalogue() const { return m_toolkitLoaded; }
    // The locale that goes with a language: pt_BR, es_ES, en_US.
    static QLocale locale(int language);

signals:
    void languageChanged(int language);

private:
    void unload();
    void load();

    int m_active = Portuguese;
    QStringList m_folders;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QStringList m_loaded;
    std::unique_ptr<QTranslator> m_toolkit;
    std::unique_ptr<QTranslator> m_toolkitSupplement;
    QString m_toolkitLoaded;
    QLocale m_previousLocale;
    bool m_localeChanged = false;
};

} // namespace lirva::ui
