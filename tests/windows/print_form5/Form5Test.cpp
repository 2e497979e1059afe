// The dialog window base (Esc, the Enter key) and the preview step of the
// report window base.

#include "ModalWindow.h"
#include "framework/C_Form5.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_Preview.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/ExceptionHandler.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A dialog window built the way a derived window builds one: an edit, a one-row two-column grid
// and a last edit on the client panel, so Enter and Esc can be sent from each kind of control. It
// also counts how many times the exit handler runs.
class JanelaSimples : public TF_Single_Form5
{
public:
    JanelaSimples()
    {
        auto* layout = new QVBoxLayout(Panel_Cliente);
        Edit = new QLineEdit(Panel_Cliente);
        Grade = new QTableView(Panel_Cliente);
        Ultimo = new QLineEdit(Panel_Cliente);
        layout->addWidget(Edit);
        layout->addWidget(Grade);
        layout->addWidget(Ultimo);
        modelo.setColumnCount(2);
        modelo.setRowCount(1);
        Grade->setModel(&modelo);
    }
    // The count goes up before the base handler runs, so a test can see that Esc reached this
    // handler even though the window is hidden afterwards.
    void B_SairClick(QObject* Sender) override
    {
        ++saidas;
        TF_Single_Form5::B_SairClick(Sender);
    }
    QLineEdit* Edit;
    QTableView* Grade;
    QLineEdit* Ultimo;
    // Two columns and one row: index (0,1) is the last column, the one from which Enter wraps back
    // to (0,0).
    QStandardItemModel modelo;
    int saidas = 0;
};

TEST(SingleForm5, EscPressesTheCloseButtonFromAnywhere)
{
    JanelaSimples janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // The focus is on the control farthest from the exit button, so the key has to reach the
    // window's own Esc handling rather than the button.
    janela.Ultimo->setFocus();
    QTest::keyClick(janela.Ultimo, Qt::Key_Escape);
    EXPECT_EQ(janela.saidas, 1);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.B_Sair->toolTip(), "Fechar a tela");
}

TEST(SingleForm5, EnterKeyConventionWithGridsThatKeepEnter)
{
    JanelaSimples janela;
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.Edit->setFocus();
    QTest::keyClick(janela.Edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.Grade);
    // Starting from column 1 of 2, Enter wraps to column 0 of the same row instead of leaving the
    // grid.
    janela.Grade->setCurrentIndex(janela.modelo.index(0, 1));
    QTest::keyClick(janela.Grade, Qt::Key_Return);
    EXPECT_EQ(janela.Grade->currentIndex(), janela.modelo.index(0, 0));
    // A grid that keeps Enter for itself (as the suite's grids of the other
    // toolkit did) gets the key: no column move.
    janela.Grade->setProperty("lirvaEnterToControl", true);
    QTest::keyClick(janela.Grade, Qt::Key_Return);
    EXPECT_EQ(janela.Grade->currentIndex(), janela.modelo.index(0, 0));
}

TEST(PrintForm5Preview, ReleasesThePreviewEvenWhenTheReportFails)
{
    QStringList erros;
    // While this test runs, the exception handler collects exception texts in the local list
    // instead of showing them; the previous handler is kept so it can be put back.
    const auto anterior = lirva::ui::setExceptionHandler(
        [&](std::exception_ptr e) { erros << lirva::ui::exceptionText(e); });
    lirva::report::Report relatorio;
    relatorio.detail().setHeightMm(10);
    relatorio.detail().add<lirva::report::Label>(QStringLiteral("l"), QStringLiteral("x"));
    // beforePrint throws, so the report fails after the preview has been created.
    relatorio.beforePrint = [](lirva::report::Report&) { throw std::runtime_error("falha"); };

    TF_Print_Form5 janela;
    QPointer<lirva::framework::TF_Preview> vista;
    // The callback keeps the open preview in a QPointer, which becomes null once that widget is
    // deleted, and then closes it.
    lirva::test::inModal([] { return static_cast<QWidget*>(F_Preview); },
                         [&](QWidget* aberta) {
                             vista = F_Preview;
                             aberta->close();
                         });
    janela.Preview(&janela, relatorio);
    // Even after the failure, the global preview pointer must be cleared.
    EXPECT_EQ(F_Preview, nullptr);
    // A deletion deferred through the event queue happens only once DeferredDelete events are
    // dispatched; without this call, the QPointer check below could not see the preview being
    // released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vista.isNull());
    // The previous handler is restored because the lambda captures the local list, which goes out
    // of scope when the test ends.
    lirva::ui::setExceptionHandler(anterior);
}

} // namespace
