// The income statement window's run on the demo database: the selection
// lists from the memo, the chain of statements, the no-data message, the
// cost-object switches, the click guard, and the report's PDF against the
// statements' rows.

#include "../../unit/exports/Planilha.h"
#include "RotulosDemonstrativo.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/db/Database.h"
#include "platform/db/NameMatch.h"
#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/MessageBox.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "session/U_Datamodule_Library.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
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
        // The demo's role password unless the environment sets one, and no
        // user's settings file.
        setenv("LIRVA_ROLE_PASSWORD", lirva::suite::rolePasswordSetting().c_str(), 0);
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        suite::registerEmbeddedServer();
        const std::string pasta = folder().toStdString();
        suite::createDatabase(pasta, "ADMIN", "admin-pw");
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
        for (const auto& [nome, valor] :
             suite::connectionParams(DemoDatabase::folder().toStdString(), suite::demoUserName(),
                                     suite::demoPasswordSetting()))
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
        janela->Edt_DataInicial->setDate(dataDoSistema(DemoDatabase::summary().firstDay));
        janela->Edt_DataFinal->setDate(dataDoSistema(DemoDatabase::summary().lastDay));
    }
    void TearDown() override
    {
        janela.reset();
        ui::setMessageInterceptor(interceptorAnterior);
        ui::setExceptionHandler(anterior);
        modulo.reset();
    }

    // Runs the report into a PDF file; true when it was written.
    bool executaPdf(const QString& nome = QStringLiteral("dre.pdf"))
    {
        arquivo = m_dir.filePath(nome);
        janela->setProperty("lirvaArquivoPdf", arquivo);
        janela->setProperty("lirvaRelatorioGravado", false);
        janela->B_Visualiza->click();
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

TEST_F(RunTest, TypedCodesBlankLinesSpacesHiddenCodesAndDuplicates)
{
    const std::vector<double> vistas = visiveis();
    ASSERT_FALSE(vistas.empty());
    const double primeira = vistas.front();
    // The demo keeps its highest company from the demo user.
    const double escondida = vistas.back() + 1;

    janela->MemoEmpresa->setPlainText(
        QStringLiteral("  %1 \n\n   \n%2\n%1\n").arg(primeira).arg(escondida));
    ASSERT_TRUE(executaPdf()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(lista(1), (std::vector<double>{primeira, primeira}));
    EXPECT_FALSE(lista(2).empty());
    const double lucroDuplicado =
        janela->Execucao->Qr_LucroLiquido.fieldByName("LUCRO_LIQUIDO").asFloat();

    // The same code once gives the same result as twice.
    janela->MemoEmpresa->setPlainText(QString::number(primeira));
    ASSERT_TRUE(executaPdf());
    EXPECT_EQ(lista(1), (std::vector<double>{primeira}));
    EXPECT_DOUBLE_EQ(janela->Execucao->Qr_LucroLiquido.fieldByName("LUCRO_LIQUIDO").asFloat(),
                     lucroDuplicado);
}

TEST_F(RunTest, NoDataMessageAndSilentEnd)
{
    const double escondida = visiveis().back() + 1;
    for (const QString& memo : {QString(), QStringLiteral("\n  \n"), QString::number(escondida)}) {
        mensagens.clear();
        janela->MemoEmpresa->setPlainText(memo);
        EXPECT_FALSE(executaPdf());
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(DemonstrativoExecucao::SemDados)});
        EXPECT_TRUE(erros.isEmpty()); // no error dialog
        EXPECT_TRUE(lista(1).empty());
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

TEST_F(RunTest, ALineThatIsNoNumberStopsTheRun)
{
    janela->MemoEmpresa->setPlainText(QStringLiteral("%1\nabc\n").arg(visiveis().front()));
    EXPECT_FALSE(executaPdf());
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QStringLiteral("abc")));
    EXPECT_EQ(lista(1), (std::vector<double>{visiveis().front()}));
    // The guard is free again after the failure.
    janela->MemoEmpresa->setPlainText(QString::number(visiveis().front()));
    EXPECT_TRUE(executaPdf());
}

TEST_F(RunTest, TickedThenUnticked)
{
    janela->MemoEmpresa->setPlainText(QString::number(visiveis().front()));
    DemonstrativoLayout& layout = janela->Execucao->layout;

    janela->ChkBxQuebrarObjetoCusto->setChecked(true);
    ASSERT_TRUE(executaPdf());
    EXPECT_NEAR(layout.ppLblCodigoConta->left(), 3.5158, 1e-6);
    EXPECT_NEAR(layout.ppDBTextDescricaoConta->left(), 3.9446, 1e-6);
    EXPECT_TRUE(layout.ppGroupFooterBand3->isVisible());
    EXPECT_TRUE(layout.pplblDescricaoObjetoCusto->isVisible());
    EXPECT_TRUE(layout.myCheckBoxQuebrarObjetoCusto->isChecked());
    EXPECT_TRUE(layout.ppGroupHeaderBand2->isVisible());
    const QString comQuebra = textoPdf(arquivo);
    EXPECT_TRUE(comQuebra.contains(QStringLiteral("Objeto de Custo")));

    janela->ChkBxQuebrarObjetoCusto->setChecked(false);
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
    janela->MemoEmpresa->setPlainText(QString::number(visiveis().front()));
    int previews = 0;
    QTimer::singleShot(200, [&] {
        ASSERT_NE(F_Preview, nullptr);
        previews = 1;
        // The run still holds the guard while its preview is open.
        janela->B_Visualiza->click();
        janela->B_Imprime->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("F_Preview") && w != F_Preview)
                ++previews;
        QWidget* aberto = F_Preview;
        aberto->close();
    });
    janela->B_Visualiza->click();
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
    QTimer::singleShot(300, [&] {
        ASSERT_NE(F_Preview, nullptr);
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
    });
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
    janela->Edt_DataInicial->setFocus();
    QTest::keyClick(janela->Edt_DataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->Edt_DataFinal)
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString() << " "
        << QApplication::focusWidget()->parent()->objectName().toStdString();
    QTest::keyClick(janela->Edt_DataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->MemoEmpresa);
    QTest::keyClicks(janela->MemoEmpresa, "1");
    QTest::keyClick(janela->MemoEmpresa, Qt::Key_Return);
    QTest::keyClicks(janela->MemoEmpresa, "2");
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(), "1\n2");
}

TEST_F(RunTest, CompanyButtonAppendsThePickedCompany)
{
    janela->MemoEmpresa->setPlainText(QStringLiteral("9"));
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
            identico->setChecked(true);
        if (busca) {
            busca->setText(nome);
            QTest::keyClick(busca, Qt::Key_Return); // one row: confirmed at once
        }
        // Several companies of that name: the first, under the cursor.
        if (dialogo->isVisible())
            if (auto* ok = dialogo->findChild<QToolButton*>(QStringLiteral("B_OK")))
                ok->click();
    });
    janela->b_filial->click();
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(),
              QStringLiteral("9\n%1").arg(janela->Q_Empresa.valueAt(0, 0).toDouble()));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(RunTest, DemoReportMatchesTheStatements)
{
    QStringList codigos;
    for (double c : visiveis())
        codigos << QString::number(c);
    janela->MemoEmpresa->setPlainText(codigos.join(u'\n'));
    janela->ChkBxQuebrarObjetoCusto->setChecked(true);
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

    // The header's company line and period.
    EXPECT_TRUE(texto.contains(
        QString::fromStdString(janela->Q_Empresa.fieldByName("RAZAO_SOCIAL").asString())));
    EXPECT_TRUE(texto.contains(janela->Edt_DataInicial->text() + QStringLiteral(" a ") +
                               janela->Edt_DataFinal->text()));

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

} // namespace
