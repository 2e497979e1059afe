#pragma once
// Built-in texts of the window toolkit (buttons of standard dialogs, context
// menus of edit boxes, ...) in another language. The store is an INI file
// whose language list names Qt's own translation catalogues:
//
//   [Languages]
//   0=qtbase_en
//   1=qtbase_pt_BR
//   2=qtbase_es
//
// A catalogue is looked up next to the file first, then in Qt's translations
// folder. Only plain catalogue names are accepted (letters, digits, '_', '-'),
// so the file cannot point the loader anywhere else.

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QTranslator;

namespace lirva::session {

class LocalizerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ToolkitLocalizer
{
public:
    ToolkitLocalizer();
    ~ToolkitLocalizer();
    ToolkitLocalizer(const ToolkitLocalizer&) = delete;
    ToolkitLocalizer& operator=(const ToolkitLocalizer&) = delete;

    // Reads the language list of the file. Throws LocalizerError when the
    // file cannot be read or holds no language list.
    void loadFromFile(const QString& path);
    const QStringList& languages() const { return m_languages; }

    // The language, by its index in the list, used once active.
    void setLanguageIndex(int index) { m_languageIndex = index; }
    int languageIndex() const { return m_languageIndex; }

    // Installs (true) or removes (false) the selected catalogue on the
    // application. Throws LocalizerError for an index outside the list or a
    // catalogue that cannot be loaded; the localizer then stays inactive.
    void setActive(bool active);
    bool active() const { return m_translator != nullptr; }

private:
    QString m_folder;
    QStringList m_languages;
    int m_languageIndex = 0;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace lirva::session
