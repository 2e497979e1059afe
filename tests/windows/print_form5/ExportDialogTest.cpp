// The export dialog driven as a person drives it (keys and clicks), and the
// preview's export button that opens it for the report on screen.

#include "../../unit/exports/TabelaFixa.h"
#include "ModalWindow.h"
#include "PdfCheck.h"

#include "framework/C_Print_Form5.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using lirva::db::Variant;
using lirva::ui::MessageRequest;
using lirva::ui::MsgButton;
using lirva::ui::MsgType;

// Fixture for the export dialog: one suite-wide database over a fixed table, and per test a
// temporary directory, a message recorder, a report with one title label and a query opened on
// that table.
class DialogoExportar : public ::testing::Test
{
protected:
    // Registers the two-row DADOS table (CODIGO, NOME) in the fixed-table registry, then builds
    // the database that serves it; both happen once for the whole suite.
    static void SetUpTestSuite()
    {
        lirva::testdb::tabelasFixas()["DADOS"] = {
            {{"CODIGO", lirva::db::FieldType::Integer}, {"NOME", lirva::db::FieldType::String}},
            {{Variant::fromInt64(1), Variant::fromString("um")},
             {Variant::fromInt64(2), Variant::fromString("dois")}},
            0,
            {}};
        // release() takes the database out of its unique_ptr, so the static pointer owns it until
        // TearDownTestSuite deletes it.
        s_database = lirva::testdb::tabelaDatabase().release();
    }
    static void TearDownTestSuite()
    {
        delete s_database;
        // Cleared after the delete so the static never points at a freed database between suite
        // runs.
        s_database = nullptr;
    }
    void SetUp() override
    {
        // Every file the tests write goes under this directory, so a test cannot go on without it.
        ASSERT_TRUE(dir.isValid());
        // Records every request and answers `resposta` only where Yes is offered, which is the
        // overwrite question; anything else gets OK. With `resposta` left at No an existing file
        // is kept. The previous interceptor is put back in TearDown.
        m_anterior = lirva::ui::setMessageInterceptor([this](const MessageRequest& r) {
            mensagens.push_back(r);
            return r.buttons.contains(MsgButton::Yes) ? resposta : MsgButton::OK;
        });
        // A 10 mm title band with one label gives the exported report some content.
        relatorio.title().setHeightMm(10);
        relatorio.title().add<lirva::report::Label>(QStringLiteral("l"),
                                                    QStringLiteral("EXPORTADO"));
        // The statement names the registered fixed table; the query is open before the dialog gets
        // it.
        dados.setSqlText("DADOS");
        dados.open();
    }
    void TearDown() override { lirva::ui::setMessageInterceptor(m_anterior); }

    // Hands the dialog the open query and the report, shows it and waits until it is the active
    // window, so the keys and clicks that follow reach its widgets.
    void abre()
    {
        dialogo.Q_Registro = &dados;
        dialogo.ppRelatorio = &relatorio;
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }
    // Picks a format in the list with the keyboard, as a person does.
    void escolheFormato(int indice)
    {
        // Home first, so the number of Down presses counts from the top of the list: index 1 is
        // Home then one Down. The assert stops the test if the keyboard did not land on that
        // entry.
        dialogo.cxComboFormaExportar->setFocus();
        QTest::keyClick(dialogo.cxComboFormaExportar, Qt::Key_Home);
        for (int i = 0; i < indice; ++i)
            QTest::keyClick(dialogo.cxComboFormaExportar, Qt::Key_Down);
        ASSERT_EQ(dialogo.cxComboFormaExportar->currentIndex(), indice);
    }
    void digitaCaminho(const QString& texto)
    {
        dialogo.caminho->setFocus();
        // Selecting all first makes the typed text replace what the box held instead of being
        // appended to it.
        dialogo.caminho->selectAll();
        QTest::keyClicks(dialogo.caminho, texto);
    }
    // B_Localiza is the dialog's save button.
    void salva() { QTest::mouseClick(dialogo.B_Localiza, Qt::LeftButton); }
    // Counts the warnings that mention an existing file; each matching message adds the bool as 1,
    // any other adds 0.
    int perguntasSobrescrever() const
    {
        int n = 0;
        for (const MessageRequest& m : mensagens)
            n += m.type == MsgType::Warning && m.text.contains(QString::fromUtf8("já existe"));
        return n;
    }

    static lirva::db::Database* s_database;
    QTemporaryDir dir;
    lirva::db::Query dados;
    lirva::report::Report relatorio;
    TF_RelatorioExportar dialogo;
    std::vector<MessageRequest> mensagens;
    // The answer given to the overwrite question; No unless a test sets it.
    MsgButton resposta = MsgButton::No;

private:
    lirva::ui::MessageInterceptor m_anterior;
};

// Out-of-class definition of the suite's static database pointer.
lirva::db::Database* DialogoExportar::s_database = nullptr;

TEST_F(DialogoExportar, LayoutAsTheUserSeesIt)
{
    abre();
    EXPECT_EQ(dialogo.objectName(), "F_RelatorioExportar");
    EXPECT_EQ(dialogo.windowTitle(), "Exportar");
    EXPECT_EQ(dialogo.B_Localiza->text(), "Sal&var");
    EXPECT_TRUE(dialogo.B_Localiza->isVisible());
    EXPECT_TRUE(dialogo.B_Sair->isVisible());
    EXPECT_FALSE(dialogo.b_detalhe->isVisible());
    EXPECT_FALSE(dialogo.b_imprime->isVisible());
    EXPECT_FALSE(dialogo.b_grafico->isVisible());
    // Excel is the format selected when the dialog opens; index 0 in the list, PDF is index 1.
    EXPECT_EQ(dialogo.cxComboFormaExportar->currentText(), "Excel");
    // The exports run through a service, not through a hidden report window.
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_Print_Form5*>(janela), nullptr)
            << janela->objectName().toStdString();
}

TEST_F(DialogoExportar, EmptyPathShowsTheMessageAndPutsTheFocusInThePathBox)
{
    abre();
    // Focus is put elsewhere first, so the check below shows the save moved it into the path box.
    dialogo.cxComboFormaExportar->setFocus();
    salva();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].type, MsgType::Information);
    EXPECT_EQ(mensagens[0].text,
              QString::fromUtf8(
                  "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
    EXPECT_EQ(QApplication::focusWidget(), dialogo.caminho);
    // The failed save wrote nothing.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(DialogoExportar, PdfWithATypedPathAndTheQuestionTheSecondTime)
{
    abre();
    // Index 1 selects PDF for all three cases.
    escolheFormato(1);
    struct Caso
    {
        const char* digitado;
        const char* gravado;
    };
    // ".pdf" is added only where the path lacks it; a workbook's ending is replaced.
    const Caso casos[] = {
        {"rel", "rel.pdf"}, {"outro.pdf", "outro.pdf"}, {"plan.xlsx", "plan.pdf"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        // Cleared per case so the single success message is counted for this case alone.
        mensagens.clear();
        digitaCaminho(dir.filePath(QString::fromUtf8(caso.digitado)));
        salva();
        const QString arquivo = dir.filePath(QString::fromUtf8(caso.gravado));
        ASSERT_TRUE(QFile::exists(arquivo));
        EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].text, QString::fromUtf8("Relatório exportado com sucesso"));

        // Again: the question; No keeps the file.
        QFile(arquivo).resize(3);
        // The file was cut to 3 bytes just before, so its size tells whether this second save
        // rewrote it.
        salva();
        EXPECT_EQ(perguntasSobrescrever(), 1);
        // Still 3 bytes: answering No left the file untouched.
        EXPECT_EQ(QFile(arquivo).size(), 3);
    }
    // Three separate files, one per case, with none written over another.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(dialogo.isVisible()); // the dialog stays open
}

TEST_F(DialogoExportar, ExcelTwiceToOnePathReplacesTheFileSilently)
{
    abre();
    const QString arquivo = dir.filePath("planilha"); // no extension: used as typed
    digitaCaminho(arquivo);
    salva();
    ASSERT_TRUE(QFile::exists(arquivo));
    const qint64 primeiro = QFile(arquivo).size();
    // Same path a second time; for Excel no overwrite warning is expected.
    salva();
    EXPECT_EQ(perguntasSobrescrever(), 0);
    // Two "Exportação concluída!" questions, one per export.
    ASSERT_EQ(mensagens.size(), 2u);
    // The second message belongs to the second export.
    EXPECT_EQ(mensagens[1].type, MsgType::Confirmation);
    // The second workbook carries one more (empty) worksheet: it replaced the first.
    EXPECT_GT(QFile(arquivo).size(), primeiro);
    // Hidden files are listed as well, so the directory is shown to hold only the workbook and no
    // leftover file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"planilha"});
}

TEST_F(DialogoExportar, EnterMovesOnAndEscCloses)
{
    abre();
    dialogo.caminho->setFocus();
    // Enter in the path box moves the focus on; the empty text shows it did not start a save.
    QTest::keyClick(dialogo.caminho, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), dialogo.caminho);
    EXPECT_TRUE(dialogo.caminho->text().isEmpty());
    // Esc is sent to whichever widget now has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
}

TEST_F(DialogoExportar, SaveDialogOffersTheFileTypeOfTheFormat)
{
    abre();
    struct Caso
    {
        int formato;
        const char* filtro;
        const char* gravado;
    };
    const Caso casos[] = {{0, "*.xlsx", "escolhido.xlsx"}, {1, "*.pdf", "escolhido.pdf"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.filtro);
        escolheFormato(caso.formato);
        QStringList filtros;
        // Armed before the click that opens the save dialog: it reads the offered filters, points
        // the dialog at the temporary directory and types a name without extension, then Return
        // accepts.
        lirva::test::inModal([&](QWidget* janela) {
            auto* salvar = qobject_cast<QFileDialog*>(janela);
            ASSERT_NE(salvar, nullptr);
            filtros = salvar->nameFilters();
            salvar->setDirectory(dir.path());
            auto* nome = salvar->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nome, nullptr);
            nome->clear();
            QTest::keyClicks(nome, QStringLiteral("escolhido"));
            QTest::keyClick(nome, Qt::Key_Return);
        });
        QTest::mouseClick(dialogo.b_arquivo, Qt::LeftButton);
        ASSERT_FALSE(filtros.isEmpty());
        EXPECT_TRUE(filtros[0].contains(QString::fromUtf8(caso.filtro)))
            << filtros[0].toStdString();
        // The chosen name gets the format's extension, e.g. "escolhido" becomes "escolhido.xlsx"
        // for Excel.
        EXPECT_EQ(dialogo.caminho->text(), dir.filePath(QString::fromUtf8(caso.gravado)));
    }
}

TEST(DialogoExportarLingua, TextsFollowTheDispatcher)
{
    lirva::ui::LangDispatcher dispatcher;
    TF_RelatorioExportar dialogo;
    const struct
    {
        int lingua;
        const char *legenda, *salvar, *formato, *caminho, *exportarVista, *tituloVista, *sairVista,
            *larguraVista;
    } casos[] = {
        {2, "Exportar", "&Guardar", "Formato", "Ruta", "E&xportar", "Vista previa", "&Salir",
         "Ancho de la Página"},
        {3, "Export", "&Save", "Format", "Path", "E&xport", "Preview", "&Close", "Page Width"},
        {1, "Exportar", "Sal&var", "Formato", "Caminho", "E&xportar", "Visualização", "&Sair",
         "Largura da Página"},
    };
    // The cases end with language 1, so the Portuguese texts are in force once the loop is done.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.lingua);
        dispatcher.setActiveLanguage(caso.lingua);
        // Lets the language change reach the dialog before its texts are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8(caso.legenda));
        EXPECT_EQ(dialogo.B_Localiza->text(), QString::fromUtf8(caso.salvar));
        EXPECT_EQ(dialogo.Label1->text(), QString::fromUtf8(caso.formato));
        EXPECT_EQ(dialogo.Label11->text(), QString::fromUtf8(caso.caminho));
        // A preview takes the language in force when it is made.
        lirva::framework::TF_Preview vista;
        EXPECT_EQ(vista.B_Exportar->text(), QString::fromUtf8(caso.exportarVista));
        EXPECT_EQ(vista.windowTitle(), QString::fromUtf8(caso.tituloVista));
        EXPECT_EQ(vista.B_Sair->text(), QString::fromUtf8(caso.sairVista));
        EXPECT_EQ(vista.AdrockComboBox1->itemText(0), QString::fromUtf8(caso.larguraVista));
    }
}

TEST(PreviewExportar, CtrlEOpensTheExportDialogAfterPrint)
{
    QTemporaryDir dir;
    lirva::report::Report relatorio;
    relatorio.title().setHeightMm(10);
    relatorio.title().add<lirva::report::Label>(QStringLiteral("l"), QStringLiteral("VISTA"));
    // The device type checked at the end: the export must not leave it changed.
    relatorio.setDeviceType(QStringLiteral("Screen"));
    lirva::framework::TF_Preview vista;
    QStringList planilhas;
    // Workbook export goes through this hook, which only records the path; so Excel writes no file
    // here, and the test looks for the path in the list.
    vista.EscrevePlanilha = [&](const QString& caminho) { planilhas << caminho; };
    // Every message is answered No for this test alone; the previous interceptor is put back after
    // Execute.
    const auto anterior =
        lirva::ui::setMessageInterceptor([](const MessageRequest&) { return MsgButton::No; });

    // The button sits right after "Imprime".
    auto* barra = qobject_cast<QHBoxLayout*>(vista.ToolBar1->layout());
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->indexOf(vista.B_Exportar), barra->indexOf(vista.B_Imprime) + 1);
    EXPECT_EQ(vista.B_Exportar->objectName(), "B_Exportar");

    // In the preview, Ctrl+E opens the export dialog; inside it: "Excel" to
    // a typed path, then "PDF", then Esc. Each window is closed after its
    // steps whatever became of them, so a failure fails at once.
    bool viuDialogo = false;
    // The outer step waits for the preview to be visible; it arms the inner wait for the global
    // export dialog before pressing Ctrl+E, then the inner steps save once as Excel, switch to PDF
    // with one Down, save again and close with Esc.
    lirva::test::inModal([&]() -> QWidget* { return vista.isVisible() ? &vista : nullptr; },
                         [&](QWidget*) {
                             lirva::test::inModal(
                                 []() -> QWidget* {
                                     TF_RelatorioExportar* d = F_RelatorioExportar;
                                     return d && d->isVisible() ? d : nullptr;
                                 },
                                 [&](QWidget*) {
                                     TF_RelatorioExportar* d = F_RelatorioExportar;
                                     viuDialogo = true;
                                     d->caminho->setFocus();
                                     QTest::keyClicks(d->caminho, dir.filePath("vista"));
                                     QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
                                     d->cxComboFormaExportar->setFocus();
                                     QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Down);
                                     QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
                                     QTest::keyClick(d->caminho, Qt::Key_Escape);
                                 });
                             QTest::keyClick(&vista, Qt::Key_E, Qt::ControlModifier);
                         });
    // Shows the preview for the report; the call returns only after the armed steps have run and
    // the windows have closed.
    vista.Execute(&relatorio);
    lirva::ui::setMessageInterceptor(anterior);

    EXPECT_TRUE(viuDialogo);
    // The global dialog pointer is cleared once the dialog has closed.
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    // One workbook path recorded by the hook, exactly as typed, with no extension added.
    EXPECT_EQ(planilhas, QStringList{dir.filePath("vista")});
    EXPECT_TRUE(QFile::exists(dir.filePath("vista.pdf")));
    EXPECT_TRUE(lirva::test::pdfChecks(dir.filePath("vista.pdf")));
    // The report is set back for the window's own pages and printing.
    EXPECT_EQ(relatorio.deviceType(), "Screen");
    // The print dialog setting is on again after the export.
    EXPECT_TRUE(relatorio.showPrintDialog());
}

} // namespace
