// The income statement window's run on the demo database, driven as a person
// drives it (typed dates and codes, clicks on the box and the buttons): the
// period checks, the selection lists from the memo, the chain of statements,
// the no-data message, the cost-object switches, the click guard, the
// messages in the user's language, and the report's PDF against the
// statements' rows.

#include "../../unit/exports/Planilha.h"
#include "FigurasDoPdf.h"
#include "PdfCheck.h"
#include "RotulosDemonstrativo.h"
#include "framework/DateEdit.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/db/Database.h"
#include "platform/db/NameMatch.h"
#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ScreenDevice.h"
#include "platform/report/TextItem.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "reports/DetalheFigura.h"
#include "reports/FigurasDetalhe.h"
#include "reports/U_DetalheFigura.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "reports/U_RDemonstrativoResultadoExercicioRun.h"
#include "session/U_Datamodule_Library.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

using namespace lirva;
using namespace lirva::reports;

namespace {

// One demo database for every test of this file.
class DemoDatabase : public ::testing::Environment
{
public:
    static QString folder() { return dir().filePath(QStringLiteral("demo")); }
    static const suite::DemoSummary& summary() { return s_summary; }

    void SetUp() override
    {
        // No user's settings file; the role password is the one the new
        // database keeps unless the environment sets one.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        suite::registerEmbeddedServer();
        const std::string pasta = folder().toStdString();
        suite::createDatabase(pasta, "ADMIN", "admin-pw");
        setenv("LIRVA_ROLE_PASSWORD", suite::rolePasswordSetting(pasta).c_str(), 0);
        s_summary = suite::fillDemo(pasta, "small");
    }

private:
    static QTemporaryDir& dir()
    {
        static QTemporaryDir d;
        return d;
    }
    static inline suite::DemoSummary s_summary;
};

const auto* const demoEnv = ::testing::AddGlobalTestEnvironment(new DemoDatabase);

// Types a text key by key, letters outside ASCII ("São João") included.
void digitaTexto(QWidget* alvo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(alvo, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QDate dataDoSistema(double dias)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dias)));
}

class RunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data module opens "Data_Base" by itself as the demo user and
        // sets the session up (role, national settings, current company).
        db::ParamList params = session::TDataModule_Library::designedParams();
        for (const auto& [nome, valor] : suite::connectionParams(
                 pasta().toStdString(), suite::demoUserName(), suite::demoPasswordSetting()))
            for (auto& p : params)
                if (db::sameName(p.first, nome))
                    p.second = valor;
        modulo = std::make_unique<session::TDataModule_Library>();
        modulo->Database1.setParams(params);

        anterior = ui::setExceptionHandler(
            [this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        interceptorAnterior = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::MsgButton::OK;
        });

        janela = std::make_unique<TF_RDemonstrativoResultadoExercicio>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        ASSERT_TRUE(janela->Q_Empresa.active()) << erros.join(u'\n').toStdString();
        digitaPeriodo(dataDoSistema(resumo().firstDay), dataDoSistema(resumo().lastDay));
    }

    // Clicks into a date box, empties it and types the date ("" leaves it
    // empty), then leaves it with Tab.
    static void digitaData(framework::TDateEdit* caixa, const QString& texto)
    {
        QTest::mouseClick(caixa, Qt::LeftButton, Qt::NoModifier, QPoint(10, caixa->height() / 2));
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }
    void digitaPeriodo(const QDate& inicio, const QDate& fim)
    {
        digitaData(janela->Edt_DataInicial, inicio.toString(QStringLiteral("ddMMyyyy")));
        digitaData(janela->Edt_DataFinal, fim.toString(QStringLiteral("ddMMyyyy")));
    }

    // Replaces the memo's lines with the given ones, typed.
    void digitaEmpresas(const QStringList& linhas)
    {
        QPlainTextEdit* memo = janela->MemoEmpresa;
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Delete);
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, linhas[i]);
        }
        ASSERT_EQ(memo->toPlainText(), linhas.join(u'\n'));
    }
    void digitaEmpresa(double codigo) { digitaEmpresas({QString::number(codigo)}); }

    // Ticks or unticks the cost-object box with the mouse.
    void marcaQuebra(bool marcada)
    {
        if (janela->ChkBxQuebrarObjetoCusto->isChecked() != marcada)
            QTest::mouseClick(janela->ChkBxQuebrarObjetoCusto, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, janela->ChkBxQuebrarObjetoCusto->height() / 2));
        ASSERT_EQ(janela->ChkBxQuebrarObjetoCusto->isChecked(), marcada);
    }

    // Presses the preview button with the mouse.
    void clicaVisualiza()
    {
        QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton, Qt::NoModifier,
                          janela->B_Visualiza->rect().center());
    }
    void TearDown() override
    {
        janela.reset();
        ui::setMessageInterceptor(interceptorAnterior);
        ui::setExceptionHandler(anterior);
        modulo.reset();
    }

    // The demo database the window works on: the small one of every test.
    virtual QString pasta() const { return DemoDatabase::folder(); }
    virtual const suite::DemoSummary& resumo() const { return DemoDatabase::summary(); }

    // Runs the report into a PDF file; true when it was written.
    bool executaPdf(const QString& nome = QStringLiteral("dre.pdf"))
    {
        arquivo = m_dir.filePath(nome);
        janela->setProperty("lirvaArquivoPdf", arquivo);
        janela->setProperty("lirvaRelatorioGravado", false);
        clicaVisualiza();
        return janela->property("lirvaRelatorioGravado").toBool();
    }

    std::vector<double> lista(int chave)
    {
        db::Query q;
        q.setSqlText("select numero from lirva.clausula_in where chave = :chave order by numero");
        q.setParamInteger("chave", chave);
        q.open();
        std::vector<double> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field(0).asFloat());
        return out;
    }

    static QString textoPdf(const QString& arquivo)
    {
        EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Codes the demo user may see and the one kept from them.
    std::vector<double> visiveis()
    {
        std::vector<double> out;
        db::Query& q = janela->Q_Empresa;
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back(q.valueAt(r, 0).toDouble());
        return out;
    }

    void verificaAnoDeDistribuidora(const QStringList& codigos);

    std::unique_ptr<session::TDataModule_Library> modulo;
    std::unique_ptr<TF_RDemonstrativoResultadoExercicio> janela;
    QStringList erros;
    QStringList mensagens;
    ui::ExceptionHandler anterior;
    ui::MessageInterceptor interceptorAnterior;
    QTemporaryDir m_dir;
    QString arquivo;
};

TEST(RunHelpers, MemoLinesAndWarehouseLists)
{
    EXPECT_EQ(numeroDaLinha("  12 "), 12);
    EXPECT_THROW(numeroDaLinha("12a"), db::ConversionError);
    const struct
    {
        const char* texto;
        std::vector<int> codigos;
    } casos[] = {
        {"3,,5 ,x", {3, -1, 5, -1}}, // only commas separate; blanks are trimmed
        {"", {}},                    // an empty text gives no item
        {"7", {7}},
        {" 1 2", {-1}}, // a blank does not separate
        {",", {-1, -1}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(almoxarifados(caso.texto), caso.codigos) << caso.texto;
}

TEST_F(RunTest, TypedCodesBlankLinesSpacesAndDuplicates)
{
    const std::vector<double> vistas = visiveis();
    ASSERT_FALSE(vistas.empty());
    const double primeira = vistas.front();

    digitaEmpresas({QStringLiteral("  %1 ").arg(primeira), QString(), QStringLiteral("   "),
                    QString::number(primeira), QString()});
    ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(lista(1), (std::vector<double>{primeira, primeira}));
    EXPECT_FALSE(lista(2).empty());
    const double lucroDuplicado =
        janela->Execucao->Qr_LucroLiquido.fieldByName("LUCRO_LIQUIDO").asFloat();

    // The same code once gives the same result as twice.
    digitaEmpresa(primeira);
    ASSERT_TRUE(executaPdf());
    EXPECT_EQ(lista(1), (std::vector<double>{primeira}));
    EXPECT_DOUBLE_EQ(janela->Execucao->Qr_LucroLiquido.fieldByName("LUCRO_LIQUIDO").asFloat(),
                     lucroDuplicado);
}

// Each typed code shows its company beside it as it is typed; a code the
// user may not see, or that names no company, stops the run before the
// server with a message naming it, the cursor on its line.
TEST_F(RunTest, AnUnknownOrHiddenCompanyIsNamedBeforeTheRun)
{
    const std::vector<double> vistas = visiveis();
    const double primeira = vistas.front();
    // The demo keeps its highest company from the demo user.
    const double escondida = vistas.back() + 1;
    const QString nome = QString::fromStdString(janela->Q_Empresa.valueAt(0, 1).text());
    const QString usuario = QString::fromStdString(suite::demoUserName());

    for (const double errada : {escondida, 99.0}) {
        mensagens.clear();
        digitaEmpresas({QString::number(primeira), QString(), QString::number(errada)});
        EXPECT_EQ(janela->MemoNomesEmpresas->toPlainText(),
                  nome + QStringLiteral("\n\nnão existe ou não está liberada"));
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("A empresa %1 não existe ou não está "
                                                        "liberada para o usuário %2")
                                             .arg(errada)
                                             .arg(usuario)});
        EXPECT_TRUE(janela->property("lirvaPeriodoRecusado").toBool());
        EXPECT_TRUE(erros.isEmpty());
        EXPECT_TRUE(lista(1).empty()); // nothing reached the server
        EXPECT_EQ(QApplication::focusWidget(), janela->MemoEmpresa);
        EXPECT_EQ(janela->MemoEmpresa->textCursor().selectedText(), QString::number(errada));
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    // Typing over the selected code mends it.
    QTest::keyClicks(janela->MemoEmpresa, QString::number(primeira));
    EXPECT_EQ(janela->MemoNomesEmpresas->toPlainText(), nome + QStringLiteral("\n\n") + nome);
    EXPECT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
}

TEST_F(RunTest, NoDataMessageAndSilentEnd)
{
    for (const QStringList& memo :
         {QStringList(), QStringList{QString(), QStringLiteral("  "), QString()}}) {
        mensagens.clear();
        digitaEmpresas(memo);
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(DemonstrativoExecucao::SemDados)});
        EXPECT_TRUE(erros.isEmpty()); // no error dialog
        EXPECT_TRUE(lista(1).empty());
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

TEST_F(RunTest, ALineThatIsNoNumberStopsTheRun)
{
    digitaEmpresas({QString::number(visiveis().front()), QStringLiteral("abc"), QString()});
    EXPECT_FALSE(executaPdf());
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QStringLiteral("'abc' não é um número válido"));
    EXPECT_TRUE(lista(1).empty()); // stopped before the server
    // The guard is free again after the failure.
    digitaEmpresa(visiveis().front());
    EXPECT_TRUE(executaPdf());
}

TEST_F(RunTest, APeriodThatCannotGiveAStatementStopsTheRunBeforeTheServer)
{
    // A run that goes through first, so that what a refused run would change shows.
    const double primeira = visiveis().front();
    digitaEmpresa(primeira);
    ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(lista(1), (std::vector<double>{primeira}));
    digitaEmpresa(visiveis().back());

    const struct
    {
        const char* inicio; // typed
        const char* fim;
        const char* mensagem;
        framework::TDateEdit* TF_RDemonstrativoResultadoExercicio::*culpada;
    } casos[] = {
        {"", "31122024", "Informe a data inicial do período.",
         &TF_RDemonstrativoResultadoExercicio::Edt_DataInicial},
        {"01012024", "", "Informe a data final do período.",
         &TF_RDemonstrativoResultadoExercicio::Edt_DataFinal},
        {"02012024", "01012024",
         "A data inicial do período (02/01/2024) é posterior à data final (01/01/2024).",
         &TF_RDemonstrativoResultadoExercicio::Edt_DataInicial},
    };
    for (const auto& caso : casos) {
        digitaData(janela->Edt_DataInicial, QString::fromLatin1(caso.inicio));
        digitaData(janela->Edt_DataFinal, QString::fromLatin1(caso.fim));
        mensagens.clear();
        EXPECT_FALSE(executaPdf(QStringLiteral("periodo.pdf"))) << caso.mensagem;
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(janela->property("lirvaPeriodoRecusado").toBool());
        EXPECT_FALSE(QFile::exists(arquivo));
        // Nothing reached the server: the selection is the earlier run's.
        EXPECT_EQ(lista(1), (std::vector<double>{primeira})) << caso.mensagem;
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela.get()->*caso.culpada))
            << caso.mensagem;
    }

    // A day the calendar does not have, typed and the button pressed at once:
    // the box says so when the click leaves it, and the run does not start.
    QTest::mouseClick(janela->Edt_DataInicial, Qt::LeftButton);
    QTest::keyClick(janela->Edt_DataInicial, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(janela->Edt_DataInicial, "30022024");
    mensagens.clear();
    EXPECT_FALSE(executaPdf(QStringLiteral("periodo.pdf")));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("'30/02/2024' não é uma data válida.")});
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(janela->Edt_DataInicial));
    EXPECT_EQ(lista(1), (std::vector<double>{primeira}));
    EXPECT_FALSE(janela->botaoClicado());
}

TEST_F(RunTest, MessagesInTheUsersLanguage)
{
    struct Idioma
    {
        explicit Idioma(ui::LangDispatcher* d, int l) : dispatcher(d) { d->setActiveLanguage(l); }
        ~Idioma() { dispatcher->setActiveLanguage(ui::LangDispatcher::Portuguese); }
        ui::LangDispatcher* dispatcher;
    };
    const struct
    {
        int idioma;
        const char* numero;
        const char* periodo;
        const char* semDados;
        const char* empresa;
        const char* arquivo;
    } casos[] = {
        {ui::LangDispatcher::Portuguese, "'abc' não é um número válido",
         "Informe a data final do período.",
         "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.",
         "A empresa %1 não existe ou não está liberada para o usuário %2",
         "Não foi possível gravar o arquivo /nonexistent/dre.pdf."},
        {ui::LangDispatcher::Spanish, "'abc' no es un número válido",
         "Informe la fecha final del período.",
         "¡Atención! No hay datos para la impresión del informe con los parámetros informados.",
         "La empresa %1 no existe o no está liberada para el usuario %2",
         "No fue posible grabar el archivo /nonexistent/dre.pdf."},
        {ui::LangDispatcher::English, "'abc' is not a valid number",
         "Enter the end date of the period.",
         "Attention! There is no data to print the report for the given parameters.",
         "Company %1 does not exist or is not available to user %2",
         "Could not write the file /nonexistent/dre.pdf."},
    };
    const double escondida = visiveis().back() + 1;
    for (const auto& caso : casos) {
        Idioma idioma(modulo->siLangDispatcher_Main, caso.idioma);
        erros.clear();
        mensagens.clear();
        digitaEmpresas({QStringLiteral("abc")});
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(erros, QStringList{QString::fromUtf8(caso.numero)});

        digitaEmpresas({});
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(caso.semDados)});

        mensagens.clear();
        digitaEmpresa(escondida);
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(caso.empresa)
                                             .arg(escondida)
                                             .arg(QString::fromStdString(suite::demoUserName()))});

        const QDate fim = janela->Edt_DataFinal->date();
        digitaData(janela->Edt_DataFinal, QString());
        mensagens.clear();
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(caso.periodo)});
        digitaData(janela->Edt_DataFinal, fim.toString(QStringLiteral("ddMMyyyy")));

        // A PDF that cannot be written.
        digitaEmpresa(visiveis().front());
        erros.clear();
        janela->setProperty("lirvaArquivoPdf", QStringLiteral("/nonexistent/dre.pdf"));
        janela->setProperty("lirvaRelatorioGravado", false);
        clicaVisualiza();
        EXPECT_FALSE(janela->property("lirvaRelatorioGravado").toBool());
        ASSERT_EQ(erros.size(), 1);
        EXPECT_TRUE(erros[0].startsWith(QString::fromUtf8(caso.arquivo))) << erros[0].toStdString();
    }
}

TEST_F(RunTest, TickedThenUnticked)
{
    digitaEmpresa(visiveis().front());
    DemonstrativoLayout& layout = janela->Execucao->layout;

    marcaQuebra(true);
    ASSERT_TRUE(executaPdf());
    EXPECT_NEAR(layout.ppLblCodigoConta->left(), 3.5158, 1e-6);
    EXPECT_NEAR(layout.ppDBTextDescricaoConta->left(), 3.9446, 1e-6);
    EXPECT_TRUE(layout.ppGroupFooterBand3->isVisible());
    EXPECT_TRUE(layout.pplblDescricaoObjetoCusto->isVisible());
    EXPECT_TRUE(layout.myCheckBoxQuebrarObjetoCusto->isChecked());
    EXPECT_TRUE(layout.ppGroupHeaderBand2->isVisible());
    const QString comQuebra = textoPdf(arquivo);
    EXPECT_TRUE(comQuebra.contains(QStringLiteral("Objeto de Custo")));

    marcaQuebra(false);
    ASSERT_TRUE(executaPdf(QStringLiteral("sem.pdf")));
    EXPECT_NEAR(layout.ppLblCodigoConta->left(), 0.0937, 1e-6);
    EXPECT_NEAR(layout.ppLblDescricaoConta->left(), 0.5226, 1e-6);
    EXPECT_NEAR(layout.ppDBTextCodigoConta->left(), 0.0937, 1e-6);
    EXPECT_NEAR(layout.ppDBTextDescricaoConta->left(), 0.5226, 1e-6);
    EXPECT_FALSE(layout.ppGroupFooterBand3->isVisible());
    EXPECT_FALSE(layout.ppDBTextCodigoObjetoCusto->isVisible());
    EXPECT_FALSE(layout.pplblCodigoObjetoCusto->isVisible());
    EXPECT_FALSE(layout.myCheckBoxQuebrarObjetoCusto->isChecked());
    // The cost-object breakdown is gone from the expense list.
    const QString semQuebra = textoPdf(arquivo);
    EXPECT_EQ(janela->Execucao->Qr_DespesaContabil.param("listar_objeto_custo"),
              db::Variant::fromInt(0));
    EXPECT_FALSE(semQuebra.contains(QStringLiteral("SEM OBJETO DE CUSTO")) &&
                 semQuebra.contains(QStringLiteral("Objeto de Custo  ")));
}

TEST_F(RunTest, SecondClickDuringARunIsDropped)
{
    digitaEmpresa(visiveis().front());
    int previews = 0;
    QTimer::singleShot(200, [&] {
        ASSERT_NE(F_Preview, nullptr);
        previews = 1;
        // The run still holds the guard while its preview is open. The modal
        // preview keeps a person's clicks from the window; a click that the
        // message loop delivers all the same is what the guard is for.
        janela->B_Visualiza->click();
        janela->B_Imprime->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("F_Preview") && w != F_Preview)
                ++previews;
        QWidget* aberto = F_Preview;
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
    // greyed while the pages are still coming (this callback may run between
    // two of them, so it comes back later instead of waiting here).
    std::function<void()> exporta = [&] {
        ASSERT_NE(F_Preview, nullptr);
        if (!F_Preview->B_Exportar->isEnabled()) {
            QTimer::singleShot(100, exporta);
            return;
        }
        QWidget* vista = F_Preview;
        QTimer::singleShot(300, [&] {
            TF_RelatorioExportar* d = F_RelatorioExportar;
            ASSERT_NE(d, nullptr);
            d->caminho->setFocus();
            QTest::keyClicks(d->caminho, caminho + QStringLiteral(".xlsx"));
            QTest::mouseClick(d->B_Localiza, Qt::LeftButton); // "Excel"
            d->cxComboFormaExportar->setFocus();
            QTest::keyClick(d->cxComboFormaExportar, Qt::Key_Down);
            QTest::mouseClick(d->B_Localiza, Qt::LeftButton); // "PDF"
            QTest::keyClick(d->caminho, Qt::Key_Escape);
            exportou = true;
        });
        QTest::mouseClick(F_Preview->B_Exportar, Qt::LeftButton);
        vista->close();
    };
    QTimer::singleShot(300, exporta);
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
    QTimer::singleShot(100, [&] {
        QWidget* dialogo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("F_PesquisaGlobal5"))
                dialogo = w;
        if (!dialogo) {
            ADD_FAILURE() << "the company lookup did not open";
            return;
        }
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
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("F_PesquisaGlobal5")) {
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

TEST_F(RunTest, DemoReportMatchesTheStatements)
{
    QStringList codigos;
    for (double c : visiveis())
        codigos << QString::number(c);
    digitaEmpresas(codigos);
    marcaQuebra(true);
    ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
    const QString texto = textoPdf(arquivo);
    DemonstrativoExecucao& e = *janela->Execucao;

    for (const char* rotulo :
         {"Demonstrativo do Resultado do Exercício", "Empresa:", "Data Base:", "CTB003",
          "Quebrar por Objeto de Custo", "DEMONSTRATIVO POR FAMILIA E GRUPO",
          "DEMONSTRATIVO DE DESPESAS", "Emissão:", "Página:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;
    for (const char* rotulo : lirva::reports::test::kRotulosDoDemonstrativo)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;

    // The header's company line names every company of the run, and the period.
    for (int r = 0; r < janela->Q_Empresa.recordCount(); ++r) {
        const QString nome = QString::fromStdString(db::variantText(
            janela->Q_Empresa.valueAt(r, janela->Q_Empresa.fieldByName("RAZAO_SOCIAL").index())));
        EXPECT_TRUE(texto.contains(nome)) << nome.toStdString();
    }
    EXPECT_TRUE(texto.contains(
        dataDoSistema(DemoDatabase::summary().firstDay).toString(QStringLiteral("dd/MM/yyyy")) +
        QStringLiteral(" a ") +
        dataDoSistema(DemoDatabase::summary().lastDay).toString(QStringLiteral("dd/MM/yyyy"))));

    // Every figure of the statement, as the statements computed it.
    const report::FormatLocale locale = report::FormatLocale::current();
    auto figura = [&](db::Query& q, const char* coluna) {
        return report::formatNumber(q.fieldByName(coluna).asFloat(), QStringLiteral("##,#0.00"),
                                    locale);
    };
    ASSERT_EQ(e.Qr_LucroBrutoAtualizado.recordCount(), 1);
    for (const char* coluna : {"RECEITAS_VENDAS",
                               "DEVOLUCAO_VENDAS",
                               "RECEITA_LIQUIDA",
                               "ESTOQUE_INICIAL",
                               "COMPRAS",
                               "DEVOLUCAO_COMPRAS",
                               "ESTOQUE_FINAL",
                               "CMV",
                               "LUCRO_BRUTO",
                               "DESCONTOS_CONCEDIDOS",
                               "JUROS_COBRADOS",
                               "ABATIMENTO_CONCEDIDO",
                               "ABATIMENTO_ACORDO",
                               "BAIXA_CANCELAMENTO",
                               "BAIXA_CANCELAMENTO_PAGAR",
                               "DESCONTOS_OBTIDOS",
                               "JUROS_PAGOS",
                               "RECEITAS_DIVERSAS",
                               "AJUSTES_CC",
                               "LUCRO_BRUTO_ATUALIZADO"})
        EXPECT_TRUE(texto.contains(figura(e.Qr_LucroBrutoAtualizado, coluna))) << coluna;
    if (!e.Qr_DespesaContabil.isEmpty()) {
        EXPECT_TRUE(texto.contains(figura(e.Qr_DespesaContabil, "VALOR_TOTAL")));
    }
    EXPECT_TRUE(texto.contains(figura(e.Qr_LucroLiquido, "LUCRO_LIQUIDO")));
    EXPECT_TRUE(texto.contains(figura(e.Qr_LucroLiquido, "PERC_SOBRE_FATURAMENTO")));

    // The chain: each statement fed with the one before.
    EXPECT_DOUBLE_EQ(e.Qr_LucroLiquido.fieldByName("LUCRO_BRUTO").asFloat(),
                     e.Qr_LucroBrutoAtualizado.fieldByName("LUCRO_BRUTO_ATUALIZADO").asFloat());
    EXPECT_DOUBLE_EQ(e.Qr_LucroBrutoAtualizado.fieldByName("RECEITAS_VENDAS").asFloat(),
                     e.Qr_Relatorio.fieldByName("RECEITAS_VENDAS").asFloat());

    // The lists: every group and every account of the statements.
    for (int r = 0; r < e.Qr_Relatorio.recordCount(); ++r) {
        const QString grupo = QString::fromStdString(db::variantText(
            e.Qr_Relatorio.valueAt(r, e.Qr_Relatorio.fieldByName("NOME_GRUPO").index())));
        EXPECT_TRUE(texto.contains(grupo.left(30))) << grupo.toStdString();
    }
    const int conta = e.Qr_DespesaContabil.isEmpty()
                          ? -1
                          : e.Qr_DespesaContabil.fieldByName("CONTA_CONTABIL").index();
    for (int r = 0; conta >= 0 && r < e.Qr_DespesaContabil.recordCount(); ++r) {
        const QString nome =
            QString::fromStdString(db::variantText(e.Qr_DespesaContabil.valueAt(r, conta)));
        EXPECT_TRUE(texto.contains(nome.left(30))) << nome.toStdString();
    }
    if (HasFailure())
        std::cout << texto.toStdString();
}

// The year of the demo's companies reads as a distributor's in the PDF, and
// every text of the report stands at its designed size inside its item, on
// no other text: both with and without the cost-object columns.
void RunTest::verificaAnoDeDistribuidora(const QStringList& codigos)
{
    for (const bool quebrar : {true, false}) {
        SCOPED_TRACE(quebrar ? "by cost object" : "by account");
        digitaEmpresas(codigos);
        marcaQuebra(quebrar);
        ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
        lirva::reports::test::esperaAnoDeDistribuidora(textoPdf(arquivo));

        report::ScreenDevice paginas;
        janela->Execucao->ppReport.generate(paginas);
        ASSERT_GT(paginas.pageCount(), 0);
        for (int n = 1; n <= paginas.pageCount(); ++n) {
            const report::Page& pagina = *paginas.page(n);
            std::vector<const report::DisplayItem*> textos;
            for (const report::DisplayItem& item : pagina.items) {
                if (item.kind != report::DisplayItem::Kind::Text)
                    continue;
                textos.push_back(&item);
                const auto* fonte = dynamic_cast<const report::TextItem*>(item.source);
                ASSERT_NE(fonte, nullptr);
                EXPECT_TRUE(!item.clipped && pagina.fonts[item.font] == fonte->font())
                    << "page " << n << ": " << fonte->name().toStdString() << " \""
                    << item.text.toStdString() << "\" does not fit its " << item.rect.width()
                    << " mm";
            }
            for (std::size_t i = 0; i < textos.size(); ++i)
                for (std::size_t j = i + 1; j < textos.size(); ++j) {
                    // Boxes that merely touch do not overlap.
                    const QRectF a = textos[i]->drawnRect().adjusted(0.01, 0.01, -0.01, -0.01);
                    EXPECT_FALSE(a.intersects(textos[j]->drawnRect()))
                        << "page " << n << ": \"" << textos[i]->text.toStdString() << "\" and \""
                        << textos[j]->text.toStdString() << "\"";
                }
        }
    }
}

TEST_F(RunTest, DemoYearReadsAsADistributorsAndEveryTextFitsItsColumn)
{
    QStringList codigos;
    for (double c : visiveis())
        codigos << QString::number(c);
    verificaAnoDeDistribuidora(codigos);
}

// The demo as the demo script runs it: the medium scale, company 1, its year.
class DemoMedioTest : public RunTest
{
protected:
    static const std::pair<QString, suite::DemoSummary>& medio()
    {
        static QTemporaryDir dir;
        static const std::pair<QString, suite::DemoSummary> feito = [] {
            const QString pasta = dir.filePath(QStringLiteral("medio"));
            suite::createDatabase(pasta.toStdString(), "ADMIN", "admin-pw");
            return std::make_pair(pasta, suite::fillDemo(pasta.toStdString(), "medium"));
        }();
        return feito;
    }
    QString pasta() const override { return medio().first; }
    const suite::DemoSummary& resumo() const override { return medio().second; }

public:
    static QString pastaMedio() { return medio().first; }
    static const suite::DemoSummary& resumoMedio() { return medio().second; }
};

TEST_F(DemoMedioTest, DemoYearReadsAsADistributorsAndEveryTextFitsItsColumn)
{
    verificaAnoDeDistribuidora({QStringLiteral("1")});
}

// The rows behind every figure that opens in the preview add up to the
// figure as printed, to the cent: every page of the report is generated,
// every printed entry that carries a drill key is opened, and its rows'
// total is printed with the same picture and compared with the entry's text.
// The statement's figures must all be among them.
class DetalheTest : public RunTest
{
protected:
    void verificaFiguras(bool quebrar)
    {
        digitaEmpresa(1);
        marcaQuebra(quebrar);
        ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
        DemonstrativoExecucao& execucao = *janela->Execucao;
        report::ScreenDevice paginas;
        execucao.ppReport.generate(paginas);
        ASSERT_GT(paginas.pageCount(), 0);

        const report::FormatLocale local = report::FormatLocale::current();
        QSet<QString> abertas;
        int despesas = 0, grupos = 0;
        for (int n = 1; n <= paginas.pageCount(); ++n)
            for (const report::DisplayItem& item : paginas.page(n)->items) {
                if (item.drillKey.isEmpty() || abertas.contains(item.drillKey))
                    continue;
                abertas.insert(item.drillKey);
                const auto chave = ChaveDetalhe::le(item.drillKey);
                ASSERT_TRUE(chave) << item.drillKey.toStdString();
                despesas += chave->porConta;
                grupos += chave->porGrupo;
                db::Query linhas;
                DetalheFigura::abre(linhas, *chave, execucao.execucaoDetalhe());
                const double total = DetalheFigura::total(linhas);
                // The entries print money, except the expense list's
                // description, which opens the same rows as its amounts.
                if (item.source && item.source->name() == QLatin1String("ppDBTextDescricaoConta"))
                    continue;
                EXPECT_EQ(report::formatNumber(total, QStringLiteral("##,#0.00"), local), item.text)
                    << item.drillKey.toStdString() << " on page " << n << ", "
                    << linhas.recordCount() << " rows";
                // A figure that is not a total lists its source rows.
                if (std::abs(total) >= 0.005) {
                    EXPECT_GT(linhas.recordCount(), 0) << item.drillKey.toStdString();
                }
            }
        for (const char* nome : NomesFiguras) {
            // A figure without value prints blank and has nothing to open.
            const db::Query& bruto = execucao.Qr_LucroBrutoAtualizado;
            const std::string coluna = nome;
            bool semValor = false;
            for (const db::Field& f : bruto.fields())
                if (f.fieldName() == coluna)
                    semValor = bruto.valueAt(0, f.index()).isEmptyOrNull();
            if (!semValor) {
                EXPECT_TRUE(abertas.contains(QString::fromLatin1(nome))) << nome;
            }
        }
        EXPECT_GT(grupos, 4);
        EXPECT_GT(despesas, 1);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    }
};

TEST_F(DetalheTest, EveryFigureOfTheSmallDemoEqualsItsRows)
{
    verificaFiguras(false);
}

TEST_F(DetalheTest, EveryFigureOfTheSmallDemoWithTheCostObjectsEqualsItsRows)
{
    verificaFiguras(true);
}

class DetalheMedioTest : public DetalheTest
{
protected:
    QString pasta() const override { return DemoMedioTest::pastaMedio(); }
    const suite::DemoSummary& resumo() const override { return DemoMedioTest::resumoMedio(); }
};

TEST_F(DetalheMedioTest, EveryFigureOfTheMediumDemoEqualsItsRows)
{
    verificaFiguras(false);
}

TEST_F(DetalheMedioTest, EveryFigureOfTheMediumDemoWithTheCostObjectsEqualsItsRows)
{
    verificaFiguras(true);
}

TEST(DetalheChave, KeysReadBackAndStrangersOpenNothing)
{
    const struct
    {
        const char* texto;
        bool abre;
    } casos[] = {
        {"RECEITAS_VENDAS", true},
        {"CMV", true},
        {"COMPRAS|3|12", true},
        {"RECEITAS_VENDAS||", true}, // the untied titles: no family, no group
        {"DESPESA|4101|", true},     // without cost object
        {"DESPESA|4101|7", true},
        {"DESPESA", false},     // an expense line needs its account
        {"CMV|1|2", false},     // a total has no rows by group
        {"COMPRAS|x|2", false}, // codes are numbers
        {"COMPRAS|1", false},
        {"'; drop table x --", false}, // nothing of the text reaches a statement
        {"", false},
    };
    for (const auto& caso : casos) {
        const auto chave = ChaveDetalhe::le(QString::fromUtf8(caso.texto));
        EXPECT_EQ(chave.has_value(), caso.abre) << caso.texto;
        if (chave) {
            EXPECT_EQ(chave->texto(), QString::fromUtf8(caso.texto));
        }
    }
}

// In the preview, as a person: a double-click on a figure opens its rows, a
// header click sorts them with the total kept last, Esc comes back to the
// same page; Tab selects a figure and Enter opens it.
TEST_F(RunTest, AFigureOpensIntoItsRowsByMouseAndByKeyboard)
{
    digitaEmpresa(1);
    QStringList vistos;
    int paginaAntes = 0, paginaDepois = 0;
    double totalVisto = 0;
    bool totalPorUltimo = false, fechou = false;

    // Inside the detail window: looks, sorts by a header click, leaves with Esc.
    auto noDetalhe = [&] {
        auto* detalhe = qobject_cast<TF_DetalheFigura*>(QApplication::activeModalWidget());
        if (!detalhe) {
            vistos << QStringLiteral("no detail window");
            return;
        }
        vistos << detalhe->windowTitle();
        totalVisto = detalhe->total();
        QHeaderView* cabecalho = detalhe->Grade->horizontalHeader();
        const int ultima = cabecalho->count() - 1;
        QTest::mouseClick(
            cabecalho->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(cabecalho->sectionViewportPosition(ultima) + 5, cabecalho->height() / 2));
        QAbstractItemModel* m = detalhe->Grade->model();
        const int linhas = m->rowCount();
        // Sorted by the amounts, the total still last.
        auto valor = [&](int linha) {
            return m->data(m->index(linha, ultima))
                .toString()
                .remove(u'.')
                .replace(u',', u'.')
                .toDouble();
        };
        bool crescente = true;
        for (int r = 1; r + 1 < linhas; ++r)
            crescente = crescente && valor(r - 1) <= valor(r);
        totalPorUltimo =
            m->headerData(linhas - 1, Qt::Vertical).toString() == QStringLiteral("TOTAL") &&
            cabecalho->sortIndicatorSection() == ultima && crescente && linhas > 2;
        QTest::keyClick(detalhe->Grade, Qt::Key_Escape);
    };

    std::function<void()> naVisualizacao = [&] {
        framework::TF_Preview* vista = F_Preview;
        ASSERT_NE(vista, nullptr);
        report::ReportViewer* v = vista->ppViewer1;
        if (v->isGenerating() || v->pageCount() == 0) {
            QTimer::singleShot(100, naVisualizacao);
            return;
        }
        paginaAntes = v->absolutePageNo();
        const QPoint ponto = v->drillItemPosition(QStringLiteral("RECEITAS_VENDAS"));
        QTest::mouseMove(v->viewport(), ponto);
        EXPECT_EQ(v->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTimer::singleShot(0, noDetalhe);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
        paginaDepois = v->absolutePageNo();

        // By keyboard: into the pages, Tab to the first figure, Enter.
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Tab);
        const QString escolhida = v->selectedDrillKey();
        vistos << escolhida;
        QTimer::singleShot(0, noDetalhe);
        QTest::keyClick(v, Qt::Key_Return);
        fechou = true;
        vista->close();
    };
    QTimer::singleShot(200, naVisualizacao);
    clicaVisualiza();

    ASSERT_TRUE(fechou);
    ASSERT_EQ(vistos.size(), 3) << vistos.join(u'\n').toStdString();
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("Receitas de Vendas")))
        << vistos[0].toStdString();
    EXPECT_FALSE(vistos[1].isEmpty());
    EXPECT_TRUE(totalPorUltimo);
    EXPECT_EQ(paginaAntes, paginaDepois);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The rows of a figure leave through the report windows' exports, every row
// with its titled columns (the file dialog of the buttons is left out).
TEST_F(RunTest, TheRowsOfAFigureExportToCsvAndXlsx)
{
    digitaEmpresa(1);
    const QString csv = m_dir.filePath(QStringLiteral("compras.csv"));
    const QString xlsx = m_dir.filePath(QStringLiteral("compras.xlsx"));
    int linhas = -1;
    bool feito = false;

    auto noDetalhe = [&] {
        auto* detalhe = qobject_cast<TF_DetalheFigura*>(QApplication::activeModalWidget());
        ASSERT_NE(detalhe, nullptr);
        linhas = detalhe->linhas().recordCount();
        // The buttons' exports after their file dialog.
        detalhe->exportaCsv(csv);
        detalhe->exportaXlsx(xlsx);
        QTest::keyClick(detalhe->Grade, Qt::Key_Escape);
    };
    std::function<void()> naVisualizacao = [&] {
        framework::TF_Preview* vista = F_Preview;
        ASSERT_NE(vista, nullptr);
        report::ReportViewer* v = vista->ppViewer1;
        if (v->isGenerating() || v->pageCount() == 0) {
            QTimer::singleShot(100, naVisualizacao);
            return;
        }
        const QPoint ponto = v->drillItemPosition(QStringLiteral("COMPRAS"));
        QTimer::singleShot(0, noDetalhe);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
        feito = true;
        vista->close();
    };
    QTimer::singleShot(200, naVisualizacao);
    clicaVisualiza();
    ASSERT_TRUE(feito);
    ASSERT_GT(linhas, 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringList texto = QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"));
    texto.removeAll(QString());
    ASSERT_EQ(texto.size(), linhas + 1); // the titles, then one line a row
    EXPECT_TRUE(texto.first().contains(QStringLiteral("Valor;")));

    const auto folhas = exporttest::lePlanilha(xlsx);
    // The rows are on the export's sheet "Relatório".
    int linhasDaFolha = -1;
    for (const auto& folha : folhas)
        if (folha.nome == QString::fromUtf8("Relatório"))
            linhasDaFolha = int(folha.linhas.size());
    EXPECT_EQ(linhasDaFolha, linhas + 1);
}

} // namespace
