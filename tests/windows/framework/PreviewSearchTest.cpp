// The preview's search bar, by keyboard as a person uses it: Ctrl+F, the
// word typed, F3 / Shift+F3 and Enter / Shift+Enter through the hits of
// every page, Esc closing the bar and then the window.

#include "framework/BarraPesquisa.h"
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"

#include "platform/report/DataText.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/LangDispatcher.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using lirva::framework::TF_Preview;

namespace {

// Five pages of two rows (a detail band of 120 mm). "devoluções" is on
// pages 1, 2, 3 and 5, written four ways; page 5 also has "Devolução",
// which is another word.
struct FivePages
{
    lirva::report::MemoryPipeline rows;
    lirva::report::Report report;

    FivePages()
    {
        rows.setFields({"NOME"});
        for (const char* nome :
             {"Devoluções de vendas", "Receitas", "DEVOLUCOES", "Custo das mercadorias",
              "outras devoluçoes", "Despesas", "Juros", "Descontos", "Devolução", "Devoluções"})
            rows.addRow({lirva::db::Variant::fromString(nome)});
        report.setPipeline(&rows);
        report.detail().setHeightMm(120);
        auto& nome = report.detail().add<lirva::report::DataText>(QStringLiteral("nome"), "NOME");
        nome.setGeometryMm(10, 10, 120, 6);
    }
};

// Types the text key by key. A letter with an accent arrives as a key event
// carrying it as its text (as a dead key or a keyboard layout sends it);
// QTest only maps ASCII characters to keys.
void digita(QWidget* widget, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The share of the viewer's pixels in the colours of the marks.
int markedPixels(QWidget* viewer)
{
    const QImage image = viewer->grab().toImage();
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 150 && c.blue() < 180)
                ++marked;
        }
    return marked;
}

} // namespace

TEST(TF_PreviewSearch, FindsEveryHitAcrossPagesByKeyboard)
{
    FivePages fixture;
    TF_Preview preview;
    preview.attachReport(&fixture.report);
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.executed(); }));
    ASSERT_EQ(preview.ppViewer1->pageCount(), 5);
    auto* barra = preview.BarraPesquisa;
    QLineEdit* palavra = barra->E_Pesquisa;
    EXPECT_FALSE(barra->isVisible());
    EXPECT_EQ(markedPixels(preview.ppViewer1), 0);

    QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(barra->isVisible());
    ASSERT_TRUE(palavra->hasFocus());
    digita(palavra, QStringLiteral("devoluções"));
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("1 de 4"));
    EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 1);
    EXPECT_GT(markedPixels(preview.ppViewer1), 100) << "the hit on the page is marked";

    struct Key
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* counter;
        int page;
    } keys[] = {
        {"F3", Qt::Key_F3, Qt::NoModifier, "2 de 4", 2},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "3 de 4", 3},
        {"F3 to the last page", Qt::Key_F3, Qt::NoModifier, "4 de 4", 5},
        {"F3 round to the first", Qt::Key_F3, Qt::NoModifier, "1 de 4", 1},
        {"Shift+F3 round to the last", Qt::Key_F3, Qt::ShiftModifier, "4 de 4", 5},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, "3 de 4", 3},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "4 de 4", 5},
    };
    for (const Key& k : keys) {
        QTest::keyClick(palavra, k.key, k.modifiers);
        EXPECT_EQ(barra->L_Ocorrencias->text(), QString::fromLatin1(k.counter)) << k.what;
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), k.page) << k.what;
        EXPECT_EQ(preview.NumEdit1->value(), k.page) << k.what;
        EXPECT_TRUE(palavra->hasFocus()) << k.what;
    }

    // The bar's buttons do the same by mouse, and leave the focus in the word.
    QTest::mouseClick(barra->B_Anterior, Qt::LeftButton);
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("3 de 4"));
    EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 3);
    QTest::mouseClick(barra->B_Proxima, Qt::LeftButton);
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("4 de 4"));
    EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 5);
    EXPECT_TRUE(palavra->hasFocus());

    // The pages generated again under the word: the hits are counted anew
    // as the pages come, none current until F3.
    preview.ppViewer1->generate();
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("– de 4"));
    QTest::keyClick(palavra, Qt::Key_F3);
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("1 de 4"));
    EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 1);

    // Case and accents do not count; another word is another word. A word
    // typed anew starts from the page on screen.
    struct Word
    {
        const char* typed;
        const char* counter;
    } words[] = {
        {"DEVOLUCOES", "1 de 4"},
        {"devolucao", "1 de 1"}, // on page 5, which comes on screen
        {"ÇÕES", "4 de 4"},      // from page 5 on: the hit there
        {"xyz", "Nenhuma ocorrência"},
    };
    for (const Word& w : words) {
        palavra->selectAll();
        digita(palavra, QString::fromUtf8(w.typed));
        EXPECT_EQ(barra->L_Ocorrencias->text(), QString::fromUtf8(w.counter)) << w.typed;
    }
    EXPECT_EQ(markedPixels(preview.ppViewer1), 0) << "nothing found, nothing marked";
    palavra->selectAll();
    digita(palavra, QStringLiteral("devolucao"));
    EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 5) << "the one hit is on the last page";

    // Esc in the bar closes the bar only; the marks go with it and the
    // focus goes back to the page box.
    QTest::keyClick(palavra, Qt::Key_Escape);
    EXPECT_FALSE(barra->isVisible());
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    EXPECT_EQ(markedPixels(preview.ppViewer1), 0);

    // F3 opens it again on the word it had, and goes on.
    QTest::keyClick(preview.NumEdit1, Qt::Key_F3);
    EXPECT_TRUE(barra->isVisible());
    EXPECT_EQ(palavra->text(), QStringLiteral("devolucao"));
    EXPECT_EQ(barra->L_Ocorrencias->text(), QStringLiteral("1 de 1"));

    // Esc outside the bar still closes the window.
    QTest::keyClick(palavra, Qt::Key_Escape);
    QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isVisible(); }));
}

// Every control of the bar is named for a screen reader, and the bar
// speaks the language in force when the preview is made.
TEST(TF_PreviewSearch, TheBarIsNamedAndSpeaksTheUsersLanguage)
{
    lirva::ui::LangDispatcher dispatcher;
    const struct
    {
        int lingua;
        const char *palavra, *proxima, *contagem, *nenhuma, *menu;
    } casos[] = {
        {2, "Buscar en el informe", "Siguiente coincidencia (F3)", "1 de 4", "Ninguna coincidencia",
         "Buscar ..."},
        {3, "Find in the report", "Next match (F3)", "1 of 4", "No matches", "Find ..."},
        {1, "Pesquisar no relatório", "Próxima ocorrência (F3)", "1 de 4", "Nenhuma ocorrência",
         "Pesquisar ..."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lingua);
        dispatcher.setActiveLanguage(caso.lingua);
        QCoreApplication::processEvents();
        FivePages fixture;
        TF_Preview preview;
        auto* barra = preview.BarraPesquisa;
        for (QWidget* w :
             {static_cast<QWidget*>(barra->E_Pesquisa), static_cast<QWidget*>(barra->B_Anterior),
              static_cast<QWidget*>(barra->B_Proxima), static_cast<QWidget*>(barra->L_Ocorrencias),
              static_cast<QWidget*>(barra->B_Fechar)})
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        EXPECT_EQ(barra->E_Pesquisa->accessibleName(), QString::fromUtf8(caso.palavra));
        EXPECT_EQ(barra->B_Proxima->accessibleName(), QString::fromUtf8(caso.proxima));
        EXPECT_EQ(preview.Pesquisar1->text(), QString::fromUtf8(caso.menu));

        preview.attachReport(&fixture.report);
        preview.show();
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.executed(); }));
        QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        digita(barra->E_Pesquisa, QStringLiteral("devolucoes"));
        EXPECT_EQ(barra->L_Ocorrencias->text(), QString::fromUtf8(caso.contagem));
        digita(barra->E_Pesquisa, QStringLiteral("!"));
        EXPECT_EQ(barra->L_Ocorrencias->text(), QString::fromUtf8(caso.nenhuma));
        preview.hide();
    }
}
