// The rows behind the report's figures (the drill-down): every figure that
// opens adds up to what is printed, on the small and the medium demo, with and
// without the cost objects; the keys; opening by mouse and keyboard in the
// preview; the rows' exports.

#include "RunFixture.h"
#include "platform/report/ReportViewer.h"
#include "reports/DetalheFigura.h"
#include "reports/FigurasDetalhe.h"
#include "reports/U_DetalheFigura.h"
#include "reports/U_RDemonstrativoResultadoExercicioRun.h"

#include <QHeaderView>
#include <QSet>
#include <QTableView>

namespace runtest {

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

} // namespace runtest
