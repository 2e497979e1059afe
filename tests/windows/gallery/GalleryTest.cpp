// Every window of the gallery (the list lirva-windows and the display tour
// open) in the three languages, on a fresh demo database: no window offers
// the same access key (Alt+letter) on two controls, as then the key reaches
// only one of them and the user cannot tell which.

#include "lirva-windows/Gallery.h"

#include "host/HostSession.h"
#include "library/Library.h"
#include "platform/ui/MessageBox.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace lirva;

namespace {

// The access key a control's text offers: the character after a single '&'
// ("&&" is a literal ampersand), upper-cased as Alt+key matches it; null
// without one.
QChar accessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

// The texts of a window's controls that offer access keys: buttons, labels
// of another control, group titles and tabs, those the user can see.
QStringList keyedTexts(const QWidget* window)
{
    QStringList texts;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            texts << label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            texts << group->title();
        else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    return texts;
}

// "Alt+S: &Sair, &Salvar" for each key offered more than once.
QStringList clashes(const QWidget* window)
{
    QMap<QChar, QStringList> byKey;
    for (const QString& text : keyedTexts(window))
        if (const QChar key = accessKey(text); !key.isNull())
            byKey[key] << text;
    QStringList found;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            found << QStringLiteral("Alt+%1: %2").arg(it.key()).arg(it.value().join(u", "));
    return found;
}

// Looks at each window as it first shows, then closes it.
class Inspector
{
public:
    std::function<void(QWidget*)> inspect;
    // Looked at and closed once the window's own event loop runs: its show
    // may run events itself, and a window closed before exec() starts would
    // leave that loop running with nothing to end it.
    tools::WindowShowWatcher watcher{
        [this](QWidget* window) { closeInItsLoop(window, QThread::currentThread()->loopLevel()); }};

private:
    void closeInItsLoop(QWidget* window, int levelAtShow)
    {
        QTimer::singleShot(10, window, [this, window, levelAtShow] {
            if (QThread::currentThread()->loopLevel() <= levelAtShow) {
                closeInItsLoop(window, levelAtShow);
                return;
            }
            inspect(window);
            window->close();
        });
    }
};

class GalleryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        s_dir = new QTemporaryDir;
        s_folder = s_dir->filePath(QStringLiteral("db")).toStdString();
        suite::registerEmbeddedServer();
        suite::createDatabase(s_folder, "ADMIN", "admin-pw");
        suite::fillDemo(s_folder, "small");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static QTemporaryDir* s_dir;
    static std::string s_folder;
};

QTemporaryDir* GalleryTest::s_dir = nullptr;
std::string GalleryTest::s_folder;

TEST_F(GalleryTest, NoWindowOffersAnAccessKeyTwiceInAnyLanguage)
{
    // A message on the way (none is expected) is answered, not waited for.
    const ui::MessageInterceptor previous =
        ui::setMessageInterceptor([](const ui::MessageRequest&) { return ui::MsgButton::OK; });
    Inspector inspector;
    qApp->installEventFilter(&inspector.watcher);
    const std::string user = suite::demoUserName();
    const std::string password = suite::demoPasswordSetting();
    int keyed = 0; // texts looked at, all windows and languages
    for (int language : {1, 2, 3}) {
        host::HostSession session(s_folder, user, password);
        session.setUp(1);
        session.writeSessionRows({
            {"USER NAME", user},
            {"SERVER NAME", suite::serverNameFor(s_folder)},
            {"LANGUAGE", std::to_string(language)},
            {"DEFAULT COMPANY", "1"},
        });
        library::load();
        library::DBSync(session.handle());
        for (const tools::GalleryWindow& entry : tools::galleryWindows()) {
            SCOPED_TRACE(entry.name + " in language " + std::to_string(language));
            int seen = 0;
            inspector.inspect = [&](QWidget* window) {
                ++seen;
                const QStringList found = clashes(window);
                EXPECT_TRUE(found.isEmpty()) << window->windowTitle().toStdString() << ": "
                                             << found.join(u"; ").toStdString();
                keyed += int(keyedTexts(window).size());
            };
            entry.open();
            EXPECT_GE(seen, 1) << "the window did not show";
        }
        library::LibExit();
    }
    // The walk sees the windows' controls (a dozen windows, three languages).
    EXPECT_GT(keyed, 60);
    qApp->removeEventFilter(&inspector.watcher);
    ui::setMessageInterceptor(previous);
}

TEST(AccessKey, IsTheCharacterAfterASingleAmpersand)
{
    const struct
    {
        const char* text;
        const char* key; // empty: none
    } cases[] = {
        {"&Sair", "S"},
        {"Sal&var", "V"},
        {"N&ão para todos", "Ã"},
        {"Fish && Chips", ""}, // a literal ampersand
        {"&&Fish && &Chips", "C"},
        {"Sem tecla", ""},
        {"Fim&", ""},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(accessKey(QString::fromUtf8(c.text)), key.isEmpty() ? QChar() : key.at(0))
            << c.text;
    }
}

} // namespace
