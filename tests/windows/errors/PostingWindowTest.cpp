// The error dialog's posting branch and the posting inconsistency window on
// the suite's embedded server: the package stages the inconsistencies, a
// posting fails inside a button's handler, and the user meets the window
// (keys and clicks); its report is printed to a PDF and read back.

#include "PdfCheck.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/ReportItem.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "suite/EmbeddedServer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace lirva;
using errors::TF_ProcessarContabilizacaoInconsistencia;

namespace {

// The user the test database is made for; the PDF's author must be this name.
const char* const Usuario = "ANA";
const char* const Senha = "senha-da-ana";

// One database per test binary: creating it is the slow part.
const std::string& databaseFolder()
{
    // Static, so the directory and its database last for every test of the binary.
    static QTemporaryDir dir;
    // The lambda runs on the first call only; later calls return the same folder.
    static const std::string folder = [] {
        const std::string f = dir.path().toStdString() + "/db";
        // Registers the server, creates the database for the user, and adds company 1, the company
        // SetUp selects and the report heads.
        suite::registerEmbeddedServer();
        suite::createDatabase(f, Usuario, Senha);
        suite::executeNativeScript(f, "INSERT INTO lirva_fis.empresa (codigo_empresa, razao_social)"
                                      " VALUES (1, 'Distribuidora Ação Ltda')");
        return f;
    }();
    return folder;
}

// Watches the modal windows that open while a step runs, hands each to
// `aoAbrir` (which closes it as a user would) and keeps their names.
class Observador
{
public:
    explicit Observador(std::function<void(QWidget*)> aoAbrir) : m_aoAbrir(std::move(aoAbrir))
    {
        // The timer also fires inside any modal loop that a step opens, so it sees each window
        // that step opens.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* janela = QApplication::activeModalWidget();
            // m_ultima stops one window from being handled on every tick; QPointer clears itself
            // on deletion, so a new window at the same address is still seen.
            if (!janela || !janela->isVisible() || janela == m_ultima)
                return;
            m_ultima = janela;
            abertas << janela->objectName();
            m_aoAbrir(janela);
            // If aoAbrir left the window open, it is closed so the step does not stay blocked.
            if (janela->isVisible())
                janela->close();
        });
        m_timer.start(10);
    }
    QStringList abertas;

private:
    std::function<void(QWidget*)> m_aoAbrir;
    QTimer m_timer;
    QPointer<QWidget> m_ultima;
};

QString textoPdf(const QString& arquivo)
{
    // EXPECT records a malformed file without stopping, so the text is still returned and checked.
    EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
    return lirva::test::pdfText(arquivo);
}

class PostingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test uses the one database; TearDown rolls back what each one writes.
        m_db.setParams(suite::connectionParams(databaseFolder(), Usuario, Senha));
        m_db.open();
        // The role password is read from the settings of the database folder.
        run("SET ROLE LIRVA_USER IDENTIFIED BY " + suite::rolePasswordSetting(databaseFolder()));
        run("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
        run("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(1); END;");
        m_handler =
            ui::setExceptionHandler([this](std::exception_ptr e) { m_erro.Translate(nullptr, e); });
        // Records message texts and answers OK; every test expects none.
        m_interceptor = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            caixas << r.text;
            return ui::MsgButton::OK;
        });

        // The posting, as a window of the suite runs it: its failure escapes
        // the button's handler.
        ui::connectGuarded(&m_contabiliza, &QPushButton::clicked, &m_contabiliza, [this] {
            // The package's failing procedure; under connectGuarded its error reaches m_erro
            // through the handler.
            run("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.simula_falha; END;");
        });
        m_contabiliza.show();
    }
    void TearDown() override
    {
        ui::setExceptionHandler(m_handler);
        ui::setMessageInterceptor(m_interceptor);
        // Undoes this test's inserts so the next test starts with an empty table.
        m_db.connection().rollback();
    }

    void run(const std::string& sql)
    {
        // "Data_Base" is the name given to m_db, so the query runs on that connection.
        db::Query q("Data_Base");
        q.setSqlText(sql);
        q.execSql();
    }
    std::string valor(const std::string& sql)
    {
        db::Query q("Data_Base");
        q.setSqlText(sql);
        q.open();
        // The first column of the first row, as text; a count comes back as, for example, "3".
        return q.field(0).asString();
    }
    void registra(const std::string& data, int chave, const std::string& especie,
                  const std::string& documento, const std::string& descricao)
    {
        db::Query q("Data_Base");
        // The company is fixed at 1, the one SetUp selected.
        q.setSqlText("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                     "1, :data, :chave, :especie, :documento, :descricao); END;");
        q.setParamString("data", data);
        q.setParamInteger("chave", chave);
        q.setParamString("especie", especie);
        q.setParamString("documento", documento);
        q.setParamString("descricao", descricao);
        q.execSql();
    }
    std::string linhasNaTabela()
    {
        return valor("select count(*) from lirva_fis.inconsistencia_contabilizacao");
    }
    std::string pendentes()
    {
        // The count the package still holds: registra adds to it, while the table fills only when
        // the rows are written, as grava_inconsistencia does.
        return valor("select LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.quantidade_inconsistencias "
                     "from dual");
    }

    static QStringList linhasDaGrade(const QTableView* grade)
    {
        QStringList out;
        const QAbstractItemModel* m = grade->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                celulas << m->index(r, c).data().toString().left(12);
            // Cells are joined with '|', giving for example
            // "1|04/03/2024|78|DUPLICATA|D-9|Histórico pa".
            out << celulas.join(QLatin1Char('|'));
        }
        return out;
    }

    db::Database m_db{"Data_Base"};
    errors::TF_Erro m_erro;
    QPushButton m_contabiliza{QStringLiteral("Contabilizar")};
    QStringList caixas;
    ui::ExceptionHandler m_handler;
    ui::MessageInterceptor m_interceptor;
};

TEST_F(PostingWindowTest, FailedPostingListsItsRowsAndClearsThemAfterwards)
{
    // 29 + 260 + 4 = 293 characters, more than the grid keeps.
    const std::string longa = "Histórico padrão inexistente " + std::string(260, 'x') + " FIM";
    registra("05/03/2024", 77, "NF ENTRADA", "000123", "Conta contábil não informada");
    // Dated a day before the others, so it sorts first.
    registra("04/03/2024", 78, "DUPLICATA", "D-9", longa);
    registra("05/03/2024", 79, "DEVOLUCAO", "X1", "Centro de custo não informado");

    QPointer<QWidget> janela;
    QStringList grade;
    QString rodape;
    QString descricao;
    QString dica;
    std::string enquantoAberta;
    // Runs inside the modal loop of the window opened by the failed posting, so every read happens
    // while that window is open.
    Observador observador([&](QWidget* w) {
        auto* j = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        // An ASSERT inside the lambda returns only from the lambda; the Observador then closes the
        // window.
        ASSERT_TRUE(j);
        janela = j;
        EXPECT_EQ(j->windowTitle(), "Inconsistências Contábeis");
        grade = linhasDaGrade(j->cxGrid1);
        rodape = j->cxGrid1Rodape->texto();
        descricao = j->cxGrid1->model()->index(0, 5).data().toString();
        dica = j->cxGrid1->model()->index(0, 5).data(Qt::ToolTipRole).toString();
        // While the window is open the rows are in the table.
        enquantoAberta = linhasNaTabela();
        // The user closes it with Esc.
        QTest::keyClick(j->cxGrid1, Qt::Key_Escape);
        EXPECT_FALSE(j->isVisible());
    });
    // The click runs the guarded posting, and the call returns only after the modal window has
    // closed.
    QTest::mouseClick(&m_contabiliza, Qt::LeftButton);

    EXPECT_EQ(observador.abertas, QStringList({"F_ProcessarContabilizacaoInconsistencia"}));
    // By date, then by kind; the grid cuts the description at 250 characters.
    EXPECT_EQ(grade, QStringList({"1|04/03/2024|78|DUPLICATA|D-9|Histórico pa",
                                  "1|05/03/2024|79|DEVOLUCAO|X1|Centro de cu",
                                  "1|05/03/2024|77|NF ENTRADA|000123|Conta contáb"}));
    // 293 characters were registered, and the grid keeps 250.
    EXPECT_EQ(descricao.size(), 250);
    // The column shows its start; the tip reads it whole.
    EXPECT_EQ(dica, descricao);
    EXPECT_EQ(rodape, "Total:3");
    EXPECT_EQ(enquantoAberta, "3");
    // Afterwards the package holds nothing and the table is empty.
    EXPECT_EQ(linhasNaTabela(), "0");
    EXPECT_EQ(pendentes(), "0");
    EXPECT_TRUE(caixas.isEmpty());
    // The message branch did not run, so no technical message was kept.
    EXPECT_TRUE(m_erro.mensagemTecnica().isEmpty());
    // The window goes once control is back in the event loop.
    EXPECT_TRUE(janela);
    // Delivering DeferredDelete destroys the window and clears the global pointer to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
    EXPECT_EQ(errors::F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(PostingWindowTest, FailedPostingWithoutRowsShowsNothing)
{
    Observador observador([](QWidget*) {});
    QTest::mouseClick(&m_contabiliza, Qt::LeftButton);
    // Gives the 10 ms observer time to catch any window that would open.
    QTest::qWait(50);
    EXPECT_TRUE(observador.abertas.isEmpty());
    EXPECT_EQ(linhasNaTabela(), "0");
    EXPECT_EQ(pendentes(), "0");
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_F(PostingWindowTest, MarkerInLowerCaseTakesTheMessageBranch)
{
    registra("05/03/2024", 77, "NF ENTRADA", "000123", "Conta contábil não informada");
    QString mostrada;
    Observador observador([&](QWidget* w) {
        ASSERT_EQ(w, &m_erro);
        mostrada = m_erro.Memo1->toPlainText();
        m_erro.Memo1->setFocus();
        // Return is pressed in the memo as a user would; the Observador closes the dialog if it
        // stays open.
        QTest::keyClick(m_erro.Memo1, Qt::Key_Return);
    });
    // The marker is in lower case, so Translate shows F_Erro with the message and does not open
    // the posting window.
    ui::handleException(std::make_exception_ptr(std::runtime_error("ORA-20100: ctb_online - x")));
    EXPECT_EQ(observador.abertas, QStringList({"F_Erro"}));
    EXPECT_FALSE(mostrada.isEmpty());
    // The posting branch did not run: the package still holds the row.
    EXPECT_EQ(pendentes(), "1");
    EXPECT_EQ(linhasNaTabela(), "0");
}

TEST_F(PostingWindowTest, ReportPrintsEveryRowWithItsWholeDescription)
{
    const std::string longa = "Histórico padrão inexistente para a categoria da nota: "
                              "o lançamento de contrapartida não pôde ser montado porque a "
                              "categoria de entrada não tem histórico padrão cadastrado nem "
                              "conta de contrapartida definida no plano de contas da empresa, "
                              "o que impede a contabilização do período inteiro até que "
                              "alguém cadastre o histórico e refaça a operação ULTIMAPALAVRA";
    // One long description dated 04/03, then 69 rows dated 05/03, for 70 rows in all.
    registra("04/03/2024", 1, "DUPLICATA", "D-1", longa);
    for (int i = 2; i <= 70; ++i)
        registra("05/03/2024", i, "NF ENTRADA", "DOC-" + std::to_string(i),
                 "Conta contábil não informada");
    // Writes the held rows into the table, where the window reads them.
    run("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");

    // The window is made directly, without a failed posting.
    TF_ProcessarContabilizacaoInconsistencia janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.cxGrid1Rodape->texto(), "Total:70");

    // The preview: its pages are there, and Esc closes it. The pages are
    // generated between events, so the watch looks again on each tick
    // rather than waiting inside one.
    int paginas = 0;
    bool viuPreview = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<framework::TF_Preview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        if (!viuPreview)
            QApplication::setActiveWindow(preview);
        viuPreview = true;
        // Waits until the preview has run and finished generating pages, so that pageCount is
        // final.
        if (!preview->executed() || preview->ppViewer1->isGenerating())
            return;
        // Stopped before Esc, so no later tick reads a preview that is closing.
        vigia.stop();
        paginas = preview->ppViewer1->pageCount();
        QTest::keyClick(preview, Qt::Key_Escape);
    });
    vigia.start(20);
    QTest::mouseClick(janela.B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(viuPreview);
    // The 70 rows take two pages.
    EXPECT_EQ(paginas, 2);

    // Printing, with the printer writing into a PDF file instead of a sheet.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("inconsistencias.pdf"));
    // With no print dialog, the click prints straight to the PDF file set below.
    janela.Relatorio.setShowPrintDialog(false);
    janela.Relatorio.printer().setOutputFormat(QPrinter::PdfFormat);
    janela.Relatorio.printer().setOutputFileName(pdf);
    QTest::mouseClick(janela.B_Imprime, Qt::LeftButton);
    const QString texto = textoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());

    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The title appears once per page, so twice.
    EXPECT_EQ(texto.count(QStringLiteral("Relação Inconsistências Contabilização")), 2)
        << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QRegularExpression(QStringLiteral("Empresa: +DISTRIBUIDORA AÇÃO LTDA"))))
        << texto.toStdString();
    // Both ends of the period are today's date: %1 is filled with hoje twice.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Período: +%1 a %1").arg(hoje))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("Empresa +Data +Chave +Espécie +Documento +Descrição"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("1 +04/03/2024 +1 +DUPLICATA +D-1 +Histórico padrão"))))
        << texto.toStdString();
    // The whole description, wrapped over several lines.
    EXPECT_TRUE(texto.contains(QStringLiteral("ULTIMAPALAVRA")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("70 +NF ENTRADA +DOC-70"))));
    EXPECT_TRUE(
        texto.contains(QRegularExpression(QStringLiteral("Emissão: +%1 +Pag\\.: +1").arg(hoje))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Pag\\.: +2"))));
    EXPECT_TRUE(caixas.isEmpty());

    // The file's outline, read back: the list, and each day of postings
    // under it where its first row is; and the document information.
    const test::PdfDocument documento = test::readPdf(pdf);
    // One top entry for the list and one per distinct date, two dates.
    ASSERT_EQ(documento.outline.size(), 3u);
    const struct
    {
        const char* titulo;
        int nivel;
        int pagina;
    } marcas[] = {
        {"Relação Inconsistências Contabilização", 0, 1},
        {"04/03/2024", 1, 1},
        {"05/03/2024", 1, 1},
    };
    for (std::size_t i = 0; i < documento.outline.size(); ++i) {
        EXPECT_EQ(documento.outline[i].title, QString::fromUtf8(marcas[i].titulo)) << i;
        EXPECT_EQ(documento.outline[i].level, marcas[i].nivel) << i;
        EXPECT_EQ(documento.outline[i].page, marcas[i].pagina) << i;
    }
    // PDF coordinates grow upward, so a larger top means higher on the page.
    EXPECT_GT(documento.outline[1].topPt, documento.outline[2].topPt)
        << "the second day starts lower on the page";
    EXPECT_EQ(documento.title, QStringLiteral("Relação Inconsistências Contabilização"));
    // The author is the connected user.
    EXPECT_EQ(documento.author, QString::fromLatin1(Usuario));
    EXPECT_TRUE(documento.subject.contains(QStringLiteral("DISTRIBUIDORA AÇÃO LTDA")))
        << documento.subject.toStdString();
    // The window was made while Portuguese was the language.
    EXPECT_EQ(documento.language, QStringLiteral("pt-BR"));
}

// Neighbouring columns of the report keep a gap: the key is right-aligned
// and the species left-aligned, so their texts would meet at the border.
TEST_F(PostingWindowTest, ReportKeyAndSpeciesColumnsKeepAGap)
{
    TF_ProcessarContabilizacaoInconsistencia janela;
    const report::Band& detalhe = janela.Relatorio.detail();
    const report::Band& cabecalho = janela.Relatorio.pageHeader();
    const struct
    {
        const report::Band& banda;
        const char *esquerda, *direita;
    } pares[] = {
        {detalhe, "ppDBTextChave", "ppDBTextEspecie"},
        {cabecalho, "ppLblCHAVE", "ppLblESPECIE"},
    };
    for (const auto& par : pares) {
        const report::ReportItem* a = par.banda.findItem(QString::fromLatin1(par.esquerda));
        const report::ReportItem* b = par.banda.findItem(QString::fromLatin1(par.direita));
        ASSERT_TRUE(a && b) << par.esquerda;
        // The right column starts at least 2 mm after the left column ends, in both the detail
        // band and the page header.
        EXPECT_GE(b->geometryMm().left() - a->geometryMm().right(), 2.0) << par.esquerda;
    }
}

TEST_F(PostingWindowTest, TextsFollowTheLanguage)
{
    struct Caso
    {
        int idioma;
        const char* titulo;
        const char* imprime;
        const char* empresa;
        const char* lingua; // the /Lang of a PDF of a window made in it
    };
    // Ends with 1, so Portuguese is active again when the dispatcher goes.
    const Caso casos[] = {
        {2, "Inconsistencias Contables", "&Imprime", "Empresa", "es"},
        {3, "Accounting Inconsistencies", "&Print", "Company", "en"},
        {1, "Inconsistências Contábeis", "&Imprime", "Empresa", "pt-BR"},
    };
    ui::LangDispatcher idiomas;
    TF_ProcessarContabilizacaoInconsistencia janela;
    for (const Caso& caso : casos) {
        idiomas.setActiveLanguage(caso.idioma);
        // Language changes arrive as posted events; delivering them now makes the window
        // retranslate before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(janela.windowTitle(), caso.titulo);
        EXPECT_EQ(janela.B_Imprime->text(), caso.imprime);
        // Column 0's header, the company.
        EXPECT_EQ(janela.cxGrid1->model()->headerData(0, Qt::Horizontal).toString(), caso.empresa);
        // The printed list keeps the language of the window's making.
        TF_ProcessarContabilizacaoInconsistencia nova;
        // A window made after the switch records the language then active: es, en or pt-BR.
        EXPECT_EQ(nova.Relatorio.documentInfo().language, caso.lingua);
        // The window made before any switch keeps pt-BR.
        EXPECT_EQ(janela.Relatorio.documentInfo().language, "pt-BR");
    }
}

} // namespace
