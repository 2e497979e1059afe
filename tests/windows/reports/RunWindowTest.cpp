// The income statement window's keys and the windows it opens: the click
// guard during a run, the export from its preview, Enter between the
// fields, and the company lookup by mouse and by keyboard.

#include "ModalWindow.h"
#include "RunFixture.h"

namespace {

using namespace runtest;

TEST_F(RunTest, SecondClickDuringARunIsDropped)
{
    digitaEmpresa(visiveis().front());
    int previews = 0;
    lirva::test::inModal([] { return static_cast<QWidget*>(F_Preview); },
                         [&](QWidget* aberto) {
                             previews = 1;
                             // The run still holds the guard while its preview is open. The
                             // modal preview keeps a person's clicks from the window; a click
                             // that the message loop delivers all the same is what the guard
                             // is for.
                             janela->B_Visualiza->click();
                             janela->B_Imprime->click();
                             for (QWidget* w : QApplication::topLevelWidgets())
                                 if (w->isVisible() &&
                                     w->objectName() == QLatin1String("F_Preview") && w != aberto)
                                     ++previews;
                             QTest::keyClick(aberto, Qt::Key_Escape);
                         });
    clicaVisualiza();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_FALSE(janela->botaoClicado());
}

TEST_F(RunTest, PreviewExportsTheStatementWorkbookAndTheReport)
{
    janela->MemoEmpresa->setPlainText(QString::number(visiveis().front()));
    const QString caminho = m_dir.filePath(QStringLiteral("exportado"));
    bool exportou = false;
    // As a person does, the test waits for "Exportar" to be enabled: it is
    // greyed while the pages are still coming. The preview is closed once
    // the export dialog is done with.
    const auto vistaPronta = []() -> QWidget* {
        return F_Preview && F_Preview->B_Exportar->isEnabled() ? F_Preview : nullptr;
    };
    lirva::test::inModal(
        vistaPronta,
        [&](QWidget*) {
            lirva::test::inModal([] { return static_cast<QWidget*>(F_RelatorioExportar); },
                                 [&](QWidget*) {
                                     TF_RelatorioExportar* d = F_RelatorioExportar;
                                     d->caminho->setFocus();
                                     QTest::keyClicks(d->caminho,
                                                      caminho + QStringLiteral(".xlsx"));
                                     QTest::mouseClick(d->B_Localiza, Qt::LeftButton); // "Excel"
                                     d->cxComboFormaExportar->setFocus();
                                     QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Down);
                                     QTest::mouseClick(d->B_Localiza, Qt::LeftButton); // "PDF"
                                     QTest::keyClick(d->caminho, Qt::Key_Escape);
                                     exportou = true;
                                 });
            QTest::mouseClick(F_Preview->B_Exportar, Qt::LeftButton);
        },
        std::chrono::minutes(1));
    janela->B_Visualiza->click();
    ASSERT_TRUE(exportou);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    const auto folhas = exporttest::lePlanilha(caminho + QStringLiteral(".xlsx"));
    ASSERT_EQ(folhas.size(), 7u);
    EXPECT_EQ(folhas[0].nome, "Demonstrativo");
    EXPECT_EQ(folhas[0].linhas[0].value(0),
              QString::fromUtf8("s:Demonstrativo do Resultado do Exercício"));
    EXPECT_TRUE(textoPdf(caminho + QStringLiteral(".pdf"))
                    .contains(QString::fromUtf8("Demonstrativo do Resultado do Exercício")));
}

TEST_F(RunTest, EnterMovesBetweenFieldsAndAddsALineInTheMemo)
{
    QTest::mouseClick(janela->Edt_DataInicial, Qt::LeftButton);
    QTest::keyClick(janela->Edt_DataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->Edt_DataFinal))
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString() << " "
        << QApplication::focusWidget()->parent()->objectName().toStdString();
    QTest::keyClick(janela->Edt_DataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->MemoEmpresa);
    QTest::keyClicks(janela->MemoEmpresa, "1");
    QTest::keyClick(janela->MemoEmpresa, Qt::Key_Return);
    QTest::keyClicks(janela->MemoEmpresa, "2");
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(), "1\n2");

    // A typed date that is no date: Enter is refused like Tab, the box keeps the focus.
    QTest::mouseClick(janela->Edt_DataFinal, Qt::LeftButton);
    QTest::keyClick(janela->Edt_DataFinal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(janela->Edt_DataFinal, "31022024");
    QTest::keyClick(janela->Edt_DataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->Edt_DataFinal));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("'31/02/2024' não é uma data válida.")});
}

TEST_F(RunTest, CompanyButtonAppendsThePickedCompany)
{
    digitaEmpresas({QStringLiteral("9")});
    const QString nome = QString::fromStdString(janela->Q_Empresa.valueAt(0, 1).text());
    lirva::test::inModal(
        [] { return janelaVisivel(QStringLiteral("F_PesquisaGlobal5")); },
        [&](QWidget* dialogo) {
            auto* busca = dialogo->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
            // The name as stored: accented letters would not match upper-cased.
            if (auto* identico = dialogo->findChild<QRadioButton*>(QStringLiteral("RadioIdentico")))
                QTest::mouseClick(identico, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
            if (busca) {
                QTest::mouseClick(busca, Qt::LeftButton);
                QTest::keyClick(busca, Qt::Key_A, Qt::ControlModifier);
                digitaTexto(busca, nome);
                QTest::keyClick(busca, Qt::Key_Return); // one row: confirmed at once
            }
            // Several companies of that name: the first, under the cursor.
            if (dialogo->isVisible())
                if (auto* ok = dialogo->findChild<QToolButton*>(QStringLiteral("B_OK")))
                    QTest::mouseClick(ok, Qt::LeftButton);
        });
    QTest::mouseClick(janela->b_filial, Qt::LeftButton);
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(),
              QStringLiteral("9\n%1").arg(janela->Q_Empresa.valueAt(0, 0).toDouble()));
    EXPECT_TRUE(erros.isEmpty());
}

// The company lookup without the mouse: F4 and Alt+Down in the company box
// (as in a date box), and the lookup button, next in the Tab order, with Space.
TEST_F(RunTest, CompanyLookupOpensByKeyboard)
{
    EXPECT_FALSE(janela->b_filial->toolTip().isEmpty());
    EXPECT_FALSE(janela->b_filial->accessibleName().isEmpty());
    struct Caso
    {
        const char* como;
        std::function<void()> teclas;
    };
    const Caso casos[] = {
        {"F4", [&] { QTest::keyClick(janela->MemoEmpresa, Qt::Key_F4); }},
        {"Alt+Down", [&] { QTest::keyClick(janela->MemoEmpresa, Qt::Key_Down, Qt::AltModifier); }},
        {"Tab, Space",
         [&] {
             QTest::keyClick(janela->MemoEmpresa, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), janela->b_filial);
             QTest::keyClick(janela->b_filial, Qt::Key_Space);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.como);
        // Active again after the lookup before.
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        janela->MemoEmpresa->setFocus();
        bool abriu = false;
        QTimer::singleShot(100, [&] {
            if (QWidget* w = janelaVisivel(QStringLiteral("F_PesquisaGlobal5"))) {
                abriu = true;
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        caso.teclas();
        QTest::qWait(200);
        EXPECT_TRUE(abriu);
    }
    // F4 is the box's: no key typed into it.
    EXPECT_TRUE(janela->MemoEmpresa->toPlainText().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
