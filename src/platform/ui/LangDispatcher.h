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

signals:
    void languageChanged(int language);

private:
    void unload();
    void load();

    int m_active = Portuguese;
    QStringList m_folders;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    QStringList m_loaded;
};

} // namespace lirva::ui
