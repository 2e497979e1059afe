/*
 * Checks that LangDispatcher switches between languages 1 Portuguese, 2 Spanish and 3 English. A
 * switch loads that language's catalogues, emits languageChanged, and makes open windows
 * retranslate through LanguageChange. Portuguese is the source language and loads no catalogue of
 * the library; other numbers are stored as given and leave the texts in Portuguese. Qt's own
 * catalogue and the default QLocale follow the language too, and both are restored when the
 * dispatcher is destroyed.
 */
#include "platform/ui/LangDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lirva::ui;

namespace {

// A window as the library writes them: it retranslates on LanguageChange.
class Window : public QWidget
{
public:
    // Sets the title at construction, so the first check sees the Portuguese text before any
    // switch.
    Window() { retranslateUi(); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslateUi();
        // Passing the event on keeps QWidget's own handling of every change event.
        QWidget::changeEvent(event);
    }

private:
    void retranslateUi()
    {
        // "&Sim" is a source text in the MessageBox context, so the title shows whatever the
        // loaded catalogue gives for it.
        setWindowTitle(QCoreApplication::translate("lirva::ui::MessageBox", "&Sim"));
    }
};

} // namespace

TEST(LangDispatcher, SwitchesTheCataloguesAndWindowsRetranslateAtOnce)
{
    LangDispatcher dispatcher;
    Window window;
    QSignalSpy changed(&dispatcher, &LangDispatcher::languageChanged);
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(window.windowTitle(), "&Sim");

    struct Step
    {
        int language;
        const char* title;
        bool catalogues;
    };
    // Known, out-of-range, zero and negative numbers, each with the expected title and whether any
    // catalogue is loaded.
    const Step steps[] = {
        {2, "&Sí", true},
        {3, "&Yes", true},
        {1, "&Sim", false},
        // Handed over unchanged; the texts stay Portuguese.
        {7, "&Sim", false},
        {2, "&Sí", true},
        {0, "&Sim", false},
        {-1, "&Sim", false},
    };
    for (const Step& step : steps) {
        dispatcher.setActiveLanguage(step.language);
        EXPECT_EQ(dispatcher.activeLanguage(), step.language);
        EXPECT_EQ(window.windowTitle(), step.title) << step.language;
        EXPECT_EQ(!dispatcher.loadedCatalogues().isEmpty(), step.catalogues) << step.language;
    }
    // One signal per call, including the switch from 1 to 7 that leaves the texts unchanged.
    EXPECT_EQ(changed.count(), 7);
}

TEST(LangDispatcher, LanguageNamesAndCodes)
{
    EXPECT_EQ(LangDispatcher::languageNames(), QStringList({"Portuguese", "Spanish", "English"}));
    EXPECT_EQ(LangDispatcher::languageCode(2), "es");
    EXPECT_EQ(LangDispatcher::languageCode(3), "en");
    // Portuguese, the source language, has no code.
    EXPECT_TRUE(LangDispatcher::languageCode(1).isEmpty());
    // Past the third language the name is empty.
    EXPECT_TRUE(LangDispatcher::languageName(4).isEmpty());
}

TEST(LangDispatcher, LoadsEveryCatalogueOfTheLanguageFromItsFolders)
{
    LangDispatcher dispatcher;
    dispatcher.setActiveLanguage(LangDispatcher::Spanish);
    // The catalogues come from the Qt resource system, the ":/" prefix.
    EXPECT_TRUE(dispatcher.loadedCatalogues().contains(":/i18n/lirva_ui_es.qm"))
        << dispatcher.loadedCatalogues().join(' ').toStdString();
    dispatcher.setActiveLanguage(LangDispatcher::Portuguese);
    // Switching back to Portuguese unloads every catalogue.
    EXPECT_TRUE(dispatcher.loadedCatalogues().isEmpty());
}

TEST(LangDispatcher, TheToolkitAndTheLocaleFollowTheLanguage)
{
    // Saved in order to check that the default locale returns once the dispatcher is gone.
    const QLocale before;
    {
        LangDispatcher dispatcher;
        const struct
        {
            int language;
            const char* cancel; // a standard button of Qt's own
            const char* january;
            const char* folder; // the file dialog's type, which Qt's catalogues lack
        } cases[] = {
            {LangDispatcher::Spanish, "Cancelar", "enero", "Carpeta"},
            {LangDispatcher::English, "Cancel", "January", "Folder"},
            {LangDispatcher::Portuguese, "Cancelar", "janeiro", "Pasta"},
            {9, "Cancelar", "janeiro", "Pasta"}, // an unknown number leaves the Portuguese
        };
        for (const auto& c : cases) {
            dispatcher.setActiveLanguage(c.language);
            EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), c.cancel)
                << c.language << " " << dispatcher.toolkitCatalogue().toStdString();
            EXPECT_EQ(QLocale().monthName(1), c.january) << c.language;
            EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder",
                                                  "All other platforms"),
                      c.folder)
                << c.language;
            // Qt's source texts are English, so English loads no toolkit catalogue.
            EXPECT_EQ(dispatcher.toolkitCatalogue().isEmpty(),
                      c.language == LangDispatcher::English)
                << c.language;
        }
    }
    // Gone with the dispatcher.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        "Folder");
    // Destroying the dispatcher removed its translators and restored the default locale.
    EXPECT_EQ(QLocale(), before);
}
