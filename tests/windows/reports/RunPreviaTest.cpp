// The preview of a run opens at once: the statements run behind it while
// its status line counts them, Esc or "Cancelar" stops them on the server,
// and the window, the connection and the selection lists are left as a
// person expects (the window says the run was cancelled, the next run
// works, no list rows of the cancelled run remain).

#include "ModalWindow.h"
#include "RunFixture.h"

#include "platform/report/ReportViewer.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using namespace runtest;

// The medium demo: its statements take long enough to be stopped midway.
class PreviaTest : public DemoMedioTest
{
protected:
    // Opens the preview with the mouse and, while its statements still run,
    // checks the progress line and stops them with `cancela`; then checks
    // the window as the cancel left it and closes it with Esc.
    void cancelaDuranteAsConsultas(int passos,
                                   const std::function<void(framework::TF_Preview*)>& cancela)
    {
        bool visto = false;
        lirva::test::inModal(
            [] { return static_cast<QWidget*>(F_Preview); },
            [&](QWidget*) {
                framework::TF_Preview* previa = F_Preview;
                // The window is up before any statement has ended.
                ASSERT_TRUE(previa->preparing());
                EXPECT_EQ(previa->ppViewer1->pageCount(), 0);
                EXPECT_TRUE(previa->B_Cancelar->isVisible());
                EXPECT_FALSE(previa->B_Imprime->isEnabled());
                // ... and looks it: not the navy of the buttons the user can press.
                EXPECT_NE(
                    previa->B_Imprime->palette().color(QPalette::Disabled, QPalette::ButtonText),
                    previa->B_Sair->palette().color(QPalette::Active, QPalette::ButtonText));
                const QRegularExpression progresso(
                    QStringLiteral("^Executando consultas… [1-%1] de %1$").arg(passos));
                EXPECT_TRUE(progresso.match(previa->L_Status->text()).hasMatch())
                    << previa->L_Status->text().toStdString();
                cancela(previa);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !previa->preparing(); }, 10000));
                EXPECT_TRUE(previa->cancelled());
                EXPECT_TRUE(previa->isVisible()) << "a cancel leaves the window open";
                EXPECT_EQ(previa->L_Status->text(), QStringLiteral("Execução cancelada."));
                EXPECT_FALSE(previa->B_Cancelar->isVisible());
                EXPECT_EQ(previa->ppViewer1->pageCount(), 0);
                // Nothing of the cancelled run stays in the session's lists.
                EXPECT_TRUE(lista(1).empty());
                EXPECT_TRUE(lista(2).empty());
                visto = true;
                // Esc now closes the window, as ever.
                QTest::keyClick(previa, Qt::Key_Escape);
                EXPECT_FALSE(previa->isVisible());
            },
            std::chrono::seconds(30));
        clicaVisualiza();
        EXPECT_TRUE(visto);
        EXPECT_EQ(F_Preview, nullptr);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    }

    // A whole run to the preview: its pages come; the count of pages.
    int previaCompleta()
    {
        int paginas = 0;
        lirva::test::inModal(
            [] { return F_Preview && F_Preview->B_Exportar->isEnabled() ? F_Preview : nullptr; },
            [&](QWidget*) {
                paginas = F_Preview->ppViewer1->pageCount();
                EXPECT_TRUE(F_Preview->L_Status->text().isEmpty() ||
                            !F_Preview->L_Status->text().startsWith(
                                QStringLiteral("Executando consultas")));
                QTest::keyClick(F_Preview, Qt::Key_Escape);
            },
            std::chrono::minutes(1));
        clicaVisualiza();
        return paginas;
    }
};

TEST_F(PreviaTest, EscStopsTheStatementsAndTheNextRunWorks)
{
    digitaEmpresa(1);
    cancelaDuranteAsConsultas(
        4, [](framework::TF_Preview* previa) { QTest::keyClick(previa, Qt::Key_Escape); });
    // The same connection runs the next run to its pages.
    EXPECT_GT(previaCompleta(), 0);
    EXPECT_EQ(lista(1), std::vector<double>{1});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(PreviaTest, CancelarStopsTheComparisonsStatements)
{
    digitaEmpresa(1);
    QTest::mouseClick(janela->ChkBxCompararAnoAnterior, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, janela->ChkBxCompararAnoAnterior->height() / 2));
    ASSERT_TRUE(janela->ChkBxCompararAnoAnterior->isChecked());
    cancelaDuranteAsConsultas(8, [](framework::TF_Preview* previa) {
        QTest::mouseClick(previa->B_Cancelar, Qt::LeftButton);
    });
}

} // namespace
