// The report window base: the click guard, the Enter key, the translations.

#include "framework/C_Print_Form5.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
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

// A report window as a derived window builds one: its own inputs and one
// handler bound to both report buttons.
class JanelaTeste : public TF_Print_Form5
{
public:
    JanelaTeste()
    {
        auto* layout = new QVBoxLayout(Panel_Cliente);
        Edt_Valor = new QLineEdit(Panel_Cliente);
        Memo = new QPlainTextEdit(Panel_Cliente);
        Grade = new QTableView(Panel_Cliente);
        Ultimo = new QLineEdit(Panel_Cliente);
        layout->addWidget(Edt_Valor);
        layout->addWidget(Memo);
        layout->addWidget(Grade);
        layout->addWidget(Ultimo);
        modelo.setColumnCount(3);
        modelo.setRowCount(2);
        Grade->setModel(&modelo);
        // A committed value only: the box hands it over when it is left.
        connect(Edt_Valor, &QLineEdit::editingFinished, this,
                [this] { valorConfirmado = Edt_Valor->text(); });
        setOnClick(B_Imprime, [this](QObject* sender) { B_VisualizaClick(sender); });
        resize(480, 400);
    }

    void B_VisualizaClick(QObject* Sender) override
    {
        TF_Print_Form5::B_VisualizaClick(Sender);
        remetentes.push_back(Sender);
        valorLido = valorConfirmado;
        if (reentra) {
            // A click processed while this handler still runs, on either button.
            B_Visualiza->click();
            B_Imprime->click();
        }
        if (falha)
            throw std::runtime_error("falhou");
    }

    QLineEdit* Edt_Valor;
    QPlainTextEdit* Memo;
    QTableView* Grade;
    QLineEdit* Ultimo;
    QStandardItemModel modelo;
    QString valorConfirmado;
    QString valorLido;
    std::vector<QObject*> remetentes;
    bool reentra = false;
    bool falha = false;
};

class PrintForm5Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_anterior = lirva::ui::setExceptionHandler(
            [this](std::exception_ptr e) { erros.push_back(lirva::ui::exceptionText(e)); });
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    void TearDown() override { lirva::ui::setExceptionHandler(m_anterior); }

    JanelaTeste janela;
    QStringList erros;
    lirva::ui::ExceptionHandler m_anterior;
};

TEST_F(PrintForm5Test, SecondClickWhileAHandlerRunsIsDropped)
{
    janela.reentra = true;
    janela.B_Visualiza->click();
    ASSERT_EQ(janela.remetentes.size(), 1u);
    EXPECT_EQ(janela.remetentes[0], janela.B_Visualiza);
    EXPECT_TRUE(erros.isEmpty()); // dropped without a message
    EXPECT_FALSE(janela.botaoClicado());

    // Once the handler has ended, the next click runs again, on either button,
    // and the handler tells them apart by the sender.
    janela.reentra = false;
    janela.B_Imprime->click();
    ASSERT_EQ(janela.remetentes.size(), 2u);
    EXPECT_EQ(janela.remetentes[1], janela.B_Imprime);
}

TEST_F(PrintForm5Test, AFailingHandlerReachesTheErrorHandlingAndReleasesTheGuard)
{
    janela.falha = true;
    janela.B_Visualiza->click();
    EXPECT_EQ(erros, QStringList{"falhou"});
    EXPECT_FALSE(janela.botaoClicado());
    janela.falha = false;
    janela.B_Visualiza->click();
    EXPECT_EQ(janela.remetentes.size(), 2u);
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(PrintForm5Test, ClickCommitsTheFocusedInputFirst)
{
    janela.Edt_Valor->setFocus();
    QTest::keyClicks(janela.Edt_Valor, "42");
    EXPECT_TRUE(janela.valorConfirmado.isEmpty());
    janela.B_Visualiza->click();
    EXPECT_EQ(janela.valorLido, "42");
}

TEST_F(PrintForm5Test, EnterKeyConvention)
{
    // An edit box: the focus moves on and the box does not get the key.
    janela.Edt_Valor->setFocus();
    QTest::keyClick(janela.Edt_Valor, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.Memo);

    // A memo: a new line.
    QTest::keyClicks(janela.Memo, "1");
    QTest::keyClick(janela.Memo, Qt::Key_Return);
    QTest::keyClicks(janela.Memo, "2");
    EXPECT_EQ(janela.Memo->toPlainText(), "1\n2");
    EXPECT_EQ(QApplication::focusWidget(), janela.Memo);

    // A grid: one column to the right, from the last back to the first.
    janela.Grade->setFocus();
    janela.Grade->setCurrentIndex(janela.modelo.index(1, 1));
    QTest::keyClick(janela.Grade, Qt::Key_Return);
    EXPECT_EQ(janela.Grade->currentIndex(), janela.modelo.index(1, 2));
    QTest::keyClick(janela.Grade, Qt::Key_Return);
    EXPECT_EQ(janela.Grade->currentIndex(), janela.modelo.index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), janela.Grade);

    // No grid keeps Enter for itself in a report window.
    janela.Grade->setProperty("lirvaEnterToControl", true);
    QTest::keyClick(janela.Grade, Qt::Key_Return);
    EXPECT_EQ(janela.Grade->currentIndex(), janela.modelo.index(1, 1));
}

TEST_F(PrintForm5Test, SairClosesTheWindow)
{
    janela.B_Sair->click();
    EXPECT_FALSE(janela.isVisible());
}

TEST(PrintForm5Closing, ACloseAskedWhileTheWindowOpensEndsItsModalRun)
{
    // The close arrives while the window is being shown, before its modal
    // loop runs (a timer that came due while the host was busy).
    TF_Print_Form5 janela;
    int fechamentos = 0;
    QTimer relogio;
    relogio.setInterval(50);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++fechamentos;
        janela.close();
        if (fechamentos > 20) { // never ended: end it for the test to go on
            relogio.stop();
            janela.show();
            janela.reject();
        }
    });
    relogio.start();
    QTest::qSleep(200);
    EXPECT_EQ(janela.exec(), QDialog::Rejected);
    EXPECT_EQ(fechamentos, 1);
    EXPECT_FALSE(janela.isVisible());
}

TEST(PrintForm5Language, TextsFollowTheDispatcher)
{
    lirva::ui::LangDispatcher dispatcher;
    TF_Print_Form5 janela;
    const struct
    {
        int lingua;
        const char *legenda, *visualiza, *imprime, *sair, *dicaVisualiza, *dicaSair, *aviso, *sim;
    } casos[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Salir", "Vea el informe en video", "Cierre la ventana",
         "Advertencia", "&Sí"},
        {3, "Report", "&View", "&Print", "E&xit", "View the report on video", "Close the window",
         "Warning", "&Yes"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Sair", "Exibir o relatório em vídeo",
         "Fechar a janela", "Aviso", "&Sim"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lingua);
        dispatcher.setActiveLanguage(caso.lingua);
        QCoreApplication::processEvents();
        EXPECT_EQ(janela.windowTitle(), QString::fromUtf8(caso.legenda));
        EXPECT_EQ(janela.B_Visualiza->text(), QString::fromUtf8(caso.visualiza));
        EXPECT_EQ(janela.B_Imprime->text(), QString::fromUtf8(caso.imprime));
        EXPECT_EQ(janela.B_Sair->text(), QString::fromUtf8(caso.sair));
        EXPECT_EQ(janela.B_Visualiza->toolTip(), QString::fromUtf8(caso.dicaVisualiza));
        EXPECT_EQ(janela.B_Sair->toolTip(), QString::fromUtf8(caso.dicaSair));
        // The hidden export button has no translation.
        EXPECT_EQ(janela.B_Exportar->text(), "E&xportar");
        EXPECT_EQ(lirva::ui::messageTitle(lirva::ui::MsgType::Warning),
                  QString::fromUtf8(caso.aviso));
        EXPECT_EQ(lirva::ui::buttonText(lirva::ui::MsgButton::Yes), QString::fromUtf8(caso.sim));
    }
}

} // namespace
