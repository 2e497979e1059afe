// The printed income statement on a small fixture: every label, the figures
// of the statements, the cost-object switches and subtotals, read back from
// the PDF text.

#include "reports/DemonstrativoLayout.h"
#include "../../unit/exports/Planilha.h"
#include "../../unit/lookup/MemoryDriver.h"
#include "PdfCheck.h"
#include "RunProgram.h"
#include "platform/report/Label.h"
#include "platform/report/TextFit.h"
#include "reports/DemonstrativoComparativo.h"
#include "reports/DemonstrativoPlanilha.h"
#include "reports/LinhasDemonstrativo.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>
#include <map>
#include <string_view>

#include <gtest/gtest.h>

using namespace lirva;
using namespace lirva::reports;

namespace {

class DemonstrativoLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = testdb::memoryDatabase({});
        Q_Empresa.setSqlText("SELECT 1 AS CODIGO_EMPRESA, 'ALFA' AS DESCRICAO,"
                             " '(01) ALFA COMERCIO' AS RAZAO_SOCIAL");
        Qr_Relatorio.setSqlText(
            "SELECT 1 AS CODIGO_FAMILIA, 10 AS CODIGO_GRUPO, 'PARAFUSOS' AS NOME_GRUPO,"
            " 1500 AS QUANTIDADE_ESTOQUE_INICIAL, 12.5 AS PESO_ESTOQUE_INICIAL,"
            " 3000 AS VALOR_ESTOQUE_INICIAL, 0 AS COMPRA_QUANTIDADE, 0 AS COMPRA_PESO,"
            " 0 AS COMPRA_VALOR, 20 AS VENDA_QUANTIDADE, 1.25 AS VENDA_PESO,"
            " 400 AS VENDA_VALOR, 1480.5 AS QUANTIDADE_ESTOQUE_FINAL, 11.25 AS PESO_ESTOQUE_FINAL,"
            " 2600 AS VALOR_ESTOQUE_FINAL, 1400 AS RECEITAS_VENDAS, 700 AS COMPRAS,"
            " 3500 AS ESTOQUE_INICIAL, 3100 AS ESTOQUE_FINAL"
            " UNION ALL SELECT 2, 20, 'PORCAS', 0, 0, 500, 10, 0.5, 700, 30, 1.5, 1000, 0, 0,"
            " 500, 1400, 700, 3500, 3100");
        Qr_DespesaContabil.setSqlText(
            "SELECT * FROM (SELECT 101 AS CODIGO_EMPENHO, 'ALUGUEL' AS CONTA_CONTABIL,"
            " 7 AS CODIGO_OBJETO_CUSTO, 'LOJA CENTRO' AS DESCRICAO_OBJETO_CUSTO, 0 AS CREDITO,"
            " 300 AS DEBITO, -300 AS SALDO, -450 AS VALOR_TOTAL, 66.66667 AS PERCENTUAL,"
            " 2 AS LINHA_OBJETO_CUSTO, 100 AS PERCENTUAL_OBJETO_CUSTO"
            " UNION ALL SELECT 102, 'ENERGIA', 7, 'LOJA CENTRO', 0, 100, -100, -450, 22.22222, 1,"
            " 100"
            " UNION ALL SELECT 103, 'FRETES', 8, 'DEPOSITO', 0, 50, -50, -450, 11.11111, 1, 11)");
        Qr_LucroBrutoAtualizado.setSqlText(
            "SELECT 1400 AS RECEITAS_VENDAS, 15.5 AS DEVOLUCAO_VENDAS, 1384.5 AS RECEITA_LIQUIDA,"
            " 3500 AS ESTOQUE_INICIAL, 700 AS COMPRAS, 25 AS DEVOLUCAO_COMPRAS,"
            " 3100 AS ESTOQUE_FINAL, 1075 AS CMV, 309.5 AS LUCRO_BRUTO,"
            " 11 AS DESCONTOS_CONCEDIDOS, 12 AS JUROS_COBRADOS, 13 AS ABATIMENTO_CONCEDIDO,"
            " 14 AS ABATIMENTO_ACORDO, 15 AS BAIXA_CANCELAMENTO, 16 AS BAIXA_CANCELAMENTO_PAGAR,"
            " 17 AS DESCONTOS_OBTIDOS, 18 AS JUROS_PAGOS, 19 AS RECEITAS_DIVERSAS,"
            " 1234.56 AS AJUSTES_CC, 1543.06 AS LUCRO_BRUTO_ATUALIZADO");
        Qr_LucroLiquido.setSqlText("SELECT 1543.06 AS LUCRO_BRUTO, 1093.06 AS LUCRO_LIQUIDO,"
                                   " 1093.06 AS TRANSF_LUCROS_PREJUIZOS,"
                                   " 0 AS SALDO_APURADO_PERIODO, 78.075 AS PERC_SOBRE_FATURAMENTO");
        for (db::Query* q : {&Q_Empresa, &Qr_Relatorio, &Qr_DespesaContabil,
                             &Qr_LucroBrutoAtualizado, &Qr_LucroLiquido})
            q->open();

        layout = std::make_unique<DemonstrativoLayout>(DemonstrativoLayout::Consultas{
            Q_Empresa, Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado, Qr_LucroLiquido});
        layout->logotipo = [this] {
            ++buscasLogo;
            throw std::runtime_error("sem logotipo");
            return QImage();
        };
        layout->usuario = [] { return QStringLiteral("USUARIO_TESTE"); };
        layout->textoDataInicial = [] { return QStringLiteral("01/01/2024"); };
        layout->textoDataFinal = [] { return QStringLiteral("31/01/2024"); };
        layout->empresasDaExecucao = {QStringLiteral("(01) ALFA COMERCIO")};
    }

    // The report's text, as a reader of the PDF gets it.
    QString imprime()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("dre.pdf"));
        layout->ppReport.setDeviceType(QStringLiteral("PDFFile"));
        layout->ppReport.setShowPrintDialog(false);
        layout->ppReport.setTextFileName(arquivo);
        EXPECT_TRUE(layout->ppReport.print());
        EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
        return lirva::test::pdfText(arquivo);
    }

    // The text of one page of the last PDF printed.
    QString textoDaPagina(int pagina)
    {
        return lirva::test::pdfText(m_dir.filePath(QStringLiteral("dre.pdf")), pagina, pagina);
    }

    std::unique_ptr<db::Database> m_db;
    db::Query Q_Empresa, Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado, Qr_LucroLiquido;
    std::unique_ptr<DemonstrativoLayout> layout;
    int buscasLogo = 0;
    QTemporaryDir m_dir;
};

TEST_F(DemonstrativoLayoutTest, EveryLabelAndTheStatementsFigures)
{
    layout->ajustaObjetoCusto(true);
    const QString texto = imprime();
    for (const char* rotulo : {"Demonstrativo do Resultado do Exercício",
                               "Empresa:",
                               "(01) ALFA COMERCIO",
                               "Data Base:",
                               "01/01/2024 a 31/01/2024",
                               "Quebrar por Objeto de Custo",
                               "CTB003",
                               "DEMONSTRATIVO POR FAMILIA E GRUPO",
                               "Grupos",
                               "Fam",
                               "Grupo",
                               "Estoque Inicial",
                               "Compras",
                               "Vendas",
                               "Estoque Final",
                               "Qtd",
                               "Peso",
                               "Valor",
                               "DEMONSTRATIVO DE DESPESAS",
                               "Código",
                               "Objeto de Custo",
                               "Conta Contábil",
                               "Créditos",
                               "Débitos",
                               "Saldo",
                               "Proporção (%)",
                               "TOTAL",
                               "USUARIO_TESTE",
                               "Emissão:",
                               "Página:",
                               "(+)",
                               "(-)",
                               "(=)"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;
    for (const lirva::reports::LinhaDemonstrativo& l : lirva::reports::linhasDoDemonstrativo())
        EXPECT_TRUE(texto.contains(l.texto())) << l.rotulo;
    // The printed labels are the list's, as they have always printed (the
    // trailing space of "Abatimentos Concedidos " included).
    const auto* abatimentos = dynamic_cast<const lirva::report::Label*>(
        layout->ppReport.detail().findItem(QStringLiteral("ppLblABATIMENTO_CONCEDIDO")));
    ASSERT_NE(abatimentos, nullptr);
    EXPECT_EQ(abatimentos->text(), QStringLiteral("Abatimentos Concedidos "));

    // The statement's figures, grouped with the locale's separators.
    for (const char* valor :
         {"1.400,00", "15,50", "1.384,50", "3.500,00", "700,00", "25,00", "3.100,00", "1.075,00",
          "309,50", "1.234,56", "1.543,06", "-450,00", "1.093,06", "78,08"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(valor))) << valor;
    // Family list: weights with 3 decimals, the closing-stock quantity in
    // plain text, quantity totals without decimals.
    for (const char* valor : {"1.500", "12,500", "1480,5", "11,250", "PARAFUSOS", "PORCAS", "1.481",
                              "2,750", "3.500,00"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(valor))) << valor;
    // Expense list: the cost objects, their accounts, percentages with 3 decimals.
    for (const char* valor : {"LOJA CENTRO", "DEPOSITO", "ALUGUEL", "ENERGIA", "FRETES", "66,667",
                              "22,222", "11,111", "-400,00", "88,889", "100,000"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(valor))) << valor;
    // A cost object's code and description print on its first line only.
    EXPECT_EQ(texto.count(QStringLiteral("LOJA CENTRO")), 1);
    // Subtotals follow the cost object of two lines, not the one of one line:
    // "-400,00" (its balance) and "88,889" appear, "-50,00" only on its line.
    EXPECT_EQ(texto.count(QStringLiteral("-50,00")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("88,889")), 1);
    if (HasFailure())
        std::cout << texto.toStdString();
}

TEST_F(DemonstrativoLayoutTest, CostObjectSwitchesBackAndForth)
{
    layout->ajustaObjetoCusto(true);
    EXPECT_NEAR(layout->ppDBTextCodigoConta->geometryMm().left(), 89.30, 0.01);
    EXPECT_NEAR(layout->ppDBTextDescricaoConta->geometryMm().left(), 100.19, 0.01);
    EXPECT_TRUE(layout->myCheckBoxQuebrarObjetoCusto->isChecked());
    EXPECT_TRUE(layout->ppGroupFooterBand3->isVisible());
    EXPECT_TRUE(layout->ppGroupHeaderBand2->isVisible());
    imprime();

    layout->ajustaObjetoCusto(false);
    EXPECT_NEAR(layout->ppLblCodigoConta->geometryMm().left(), 2.38, 0.01);
    EXPECT_NEAR(layout->ppLblDescricaoConta->geometryMm().left(), 13.27, 0.01);
    EXPECT_NEAR(layout->ppDBTextCodigoConta->geometryMm().left(), 2.38, 0.01);
    EXPECT_NEAR(layout->ppDBTextDescricaoConta->geometryMm().left(), 13.27, 0.01);
    EXPECT_FALSE(layout->myCheckBoxQuebrarObjetoCusto->isChecked());
    EXPECT_FALSE(layout->ppGroupFooterBand3->isVisible());
    for (report::ReportItem* item : std::initializer_list<report::ReportItem*>{
             layout->pplblCodigoObjetoCusto, layout->pplblDescricaoObjetoCusto,
             layout->ppDBTextCodigoObjetoCusto, layout->ppDBTextDescricaoObjetoCusto})
        EXPECT_FALSE(item->isVisible());
    const QString texto = imprime();
    EXPECT_FALSE(texto.contains(QStringLiteral("LOJA CENTRO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Objeto de Custo\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("-400,00"))); // no subtotal lines
    EXPECT_TRUE(texto.contains(QStringLiteral("ALUGUEL")));
}

TEST_F(DemonstrativoLayoutTest, PdfOutlineHasEachPartAndWithTheBreakdownEachCostObject)
{
    struct Caso
    {
        bool quebrar;
        QStringList esboco; // level, title, page
        const char* palavras;
    } casos[] = {
        {false,
         {QString::fromUtf8("0 Demonstrativo do Resultado do Exercício 1"),
          QStringLiteral("0 DEMONSTRATIVO POR FAMILIA E GRUPO 1"),
          QStringLiteral("0 DEMONSTRATIVO DE DESPESAS 1"),
          QStringLiteral("0 Resultado em cascata 2")},
         "Demonstrativo do Resultado do Exercício; DRE; CTB003; (01) ALFA COMERCIO"},
        {true,
         {QString::fromUtf8("0 Demonstrativo do Resultado do Exercício 1"),
          QStringLiteral("0 DEMONSTRATIVO POR FAMILIA E GRUPO 1"),
          QStringLiteral("0 DEMONSTRATIVO DE DESPESAS 1"), QStringLiteral("1 7 - LOJA CENTRO 1"),
          QStringLiteral("1 8 - DEPOSITO 1"), QStringLiteral("0 Resultado em cascata 2")},
         "Demonstrativo do Resultado do Exercício; DRE; CTB003; (01) ALFA COMERCIO; "
         "Objeto de Custo"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.quebrar);
        layout->ajustaObjetoCusto(caso.quebrar);
        imprime();
        const auto pdf = lirva::test::readPdf(m_dir.filePath(QStringLiteral("dre.pdf")));
        QStringList esboco;
        double acima = pdf.pageHeightPt + 1;
        int pagina = 1;
        for (const auto& marca : pdf.outline) {
            esboco << QStringLiteral("%1 %2 %3").arg(marca.level).arg(marca.title).arg(marca.page);
            // Within a page, each part starts below the one before.
            if (marca.page != pagina) {
                pagina = marca.page;
                acima = pdf.pageHeightPt + 1;
            }
            EXPECT_LT(marca.topPt, acima) << marca.title.toStdString();
            acima = marca.topPt;
        }
        EXPECT_EQ(esboco, caso.esboco);
        EXPECT_EQ(pdf.title, QString::fromUtf8("Demonstrativo do Resultado do Exercício"));
        EXPECT_EQ(pdf.author, QStringLiteral("USUARIO_TESTE"));
        EXPECT_EQ(
            pdf.subject,
            QString::fromUtf8("Empresa: (01) ALFA COMERCIO — Data Base: 01/01/2024 a 31/01/2024"));
        EXPECT_EQ(pdf.keywords, QString::fromUtf8(caso.palavras));
        EXPECT_EQ(pdf.language, QStringLiteral("pt-BR"));
    }
}

TEST_F(DemonstrativoLayoutTest, HeaderNamesTheCompaniesOfTheRunShortenedToFit)
{
    const QFont fonte = layout->ppEmpresa->font();
    const double largura = layout->ppEmpresa->geometryMm().width();
    auto nomes = [](int n) {
        QStringList lista;
        for (int i = 1; i <= n; ++i)
            lista << QStringLiteral("( %1) Distribuidora Número %1 de Alimentos Ltda")
                         .arg(i, 2, 10, QChar(u'0'));
        return lista;
    };
    const QString longo = QStringLiteral("( 01) ") + QString(200, u'W');
    struct Caso
    {
        const char* oQue;
        QStringList nomes;
        QString esperado;
    };
    const Caso casos[] = {
        {"none", {}, QString()},
        {"one", nomes(1), nomes(1).first()},
        {"two that fit, joined", nomes(2), nomes(2).join(QStringLiteral("; "))},
        // Three of these names fill the line: two and the count of the others.
        {"six", nomes(6),
         nomes(2).join(QStringLiteral("; ")) + QStringLiteral(" e mais 4 empresas")},
        {"three: one more", nomes(3),
         nomes(2).join(QStringLiteral("; ")) + QStringLiteral(" e mais 1 empresa")},
        {"a first name too long for the line",
         {longo, nomes(2).last()},
         longo + QStringLiteral(" e mais 1 empresa")},
    };
    ASSERT_LE(report::textWidthMm(fonte, nomes(2).join(QStringLiteral("; "))), largura);
    ASSERT_GT(report::textWidthMm(fonte, nomes(3).join(QStringLiteral("; "))), largura);
    for (const Caso& c : casos) {
        const QString texto = DemonstrativoLayout::textoEmpresas(c.nomes, fonte, largura);
        EXPECT_EQ(texto, c.esperado) << c.oQue;
        if (c.nomes.size() > 1 && c.nomes.first() != longo) {
            EXPECT_LE(report::textWidthMm(fonte, texto), largura) << c.oQue;
        }
    }

    // Printed: the companies of the run, not the first company listed.
    layout->empresasDaExecucao = nomes(2);
    layout->ajustaObjetoCusto(false);
    const QString texto = imprime();
    EXPECT_TRUE(texto.contains(nomes(2).join(QStringLiteral("; ")))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("ALFA COMERCIO")));
}

TEST_F(DemonstrativoLayoutTest, LogoIsFetchedOnceAndAFailureIsSwallowed)
{
    layout->ajustaObjetoCusto(false);
    imprime();
    imprime();
    EXPECT_EQ(buscasLogo, 1);
    EXPECT_TRUE(layout->ppImage1->picture().isNull());
}

TEST_F(DemonstrativoLayoutTest, ClosingBandHeightFollowsTheLastLine)
{
    // The last expense line is the first of its cost object: the short space.
    layout->ajustaObjetoCusto(true);
    imprime();
    EXPECT_NEAR(layout->ppGroupFooterBand1->heightMm(), 0.065966666 * 25.4, 0.01);
}

TEST_F(DemonstrativoLayoutTest, NoExpenseRows)
{
    Qr_DespesaContabil.close();
    Qr_DespesaContabil.setSqlText(Qr_DespesaContabil.sqlText() + " WHERE 1 = 0");
    Qr_DespesaContabil.open();
    layout->ajustaObjetoCusto(false);
    const QString texto = imprime();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DESPESAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DEMONSTRATIVO DE DESPESAS")) ||
                !texto.contains(QStringLiteral("ALUGUEL")));
    EXPECT_FALSE(texto.contains(QStringLiteral("-450,00")));
}

TEST_F(DemonstrativoLayoutTest, ChartPageAfterTheStatementShowsItsFiguresOnTheBars)
{
    layout->ajustaObjetoCusto(false);
    imprime();
    const QString grafico = textoDaPagina(2);
    // The page header frames it as every page; the steps' titles below the
    // bars, their values on them in the statement's format, the axis in
    // whole amounts with the locale's grouping.
    for (const char* texto : {"Demonstrativo do Resultado do Exercício",
                              "Resultado em cascata",
                              "Receita",
                              "CMV",
                              "Lucro Bruto",
                              "Juros Pagos",
                              "Ajustes C/C",
                              "Atualizado",
                              "Despesas",
                              "Lucro Líquido",
                              "Aumento",
                              "Redução",
                              "Total",
                              "1.384,50",
                              "-1.075,00",
                              "309,50",
                              "-11,00",
                              "12,00",
                              "1.234,56",
                              "1.543,06",
                              "-450,00",
                              "1.093,06",
                              "1.200",
                              "1.600"})
        EXPECT_TRUE(grafico.contains(QString::fromUtf8(texto))) << texto << "\n"
                                                                << grafico.toStdString();
    // The statement and its lists stay on the first page.
    EXPECT_FALSE(textoDaPagina(1).contains(QStringLiteral("Resultado em cascata")));
    EXPECT_EQ(lirva::test::readPdf(m_dir.filePath(QStringLiteral("dre.pdf"))).pages, 2);
}

// The chart's bars from the statement's figures, through the layout's steps
// and the chart's geometry, as pure functions.
TEST(GraficoDoDemonstrativoTest, BarsStandAtTheStatementsFigures)
{
    using Figuras = std::map<std::string, double>;
    struct Caso
    {
        const char* nome;
        Figuras figuras;
    } casos[] = {
        {"lucro",
         {{"RECEITA_LIQUIDA", 1384.5},
          {"CMV", 1075},
          {"LUCRO_BRUTO", 309.5},
          {"DESCONTOS_CONCEDIDOS", 11},
          {"JUROS_COBRADOS", 12},
          {"AJUSTES_CC", 1234.56},
          {"LUCRO_BRUTO_ATUALIZADO", 1545.06},
          {"VALOR_TOTAL", -450},
          {"LUCRO_LIQUIDO", 1095.06}}},
        // The net profit bar hangs below the zero line.
        {"prejuizo",
         {{"RECEITA_LIQUIDA", 1000},
          {"CMV", 700},
          {"LUCRO_BRUTO", 300},
          {"JUROS_PAGOS", 50},
          {"LUCRO_BRUTO_ATUALIZADO", 250},
          {"VALOR_TOTAL", -400},
          {"LUCRO_LIQUIDO", -150}}},
        // No sales: the first bars have no height, the expenses make a loss.
        {"sem receita", {{"VALOR_TOTAL", -120}, {"LUCRO_LIQUIDO", -120}}},
        // Nothing at all: an axis still, no bar of any height.
        {"tudo zero", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto figura = [&](const char* campo) {
            const auto it = caso.figuras.find(campo);
            return it == caso.figuras.end() ? 0.0 : it->second;
        };
        const auto passos = DemonstrativoLayout::passosDoGrafico(figura);
        const auto categorias = DemonstrativoLayout::categoriasDoGrafico({passos});
        ASSERT_EQ(categorias.size(), 16u);
        report::ChartRoom sala;
        const report::ChartGeometry g =
            report::chartGeometry(categorias, QRectF(0, 0, 266, 148), sala);
        ASSERT_GT(g.axis.maximum - g.axis.minimum, 0);
        const double escala = g.plot.height() / (g.axis.maximum - g.axis.minimum);

        // The totals stand on zero at their figures.
        const std::pair<std::size_t, const char*> totais[] = {{0, "RECEITA_LIQUIDA"},
                                                              {2, "LUCRO_BRUTO"},
                                                              {13, "LUCRO_BRUTO_ATUALIZADO"},
                                                              {15, "LUCRO_LIQUIDO"}};
        for (const auto& [i, campo] : totais) {
            SCOPED_TRACE(campo);
            const double valor = figura(campo);
            const QRectF& barra = g.bars[i][0];
            EXPECT_TRUE(passos[i].total);
            EXPECT_DOUBLE_EQ(categorias[i].bars[0].value, valor);
            EXPECT_NEAR(barra.height(), std::fabs(valor) * escala, 1e-6);
            EXPECT_NEAR(valor >= 0 ? barra.bottom() : barra.top(), g.zeroY, 1e-6);
            EXPECT_GE(barra.top(), g.plot.top() - 1e-6);
            EXPECT_LE(barra.bottom(), g.plot.bottom() + 1e-6);
        }
        // Cost of goods and the expenses go down from the total before.
        EXPECT_DOUBLE_EQ(categorias[1].bars[0].from, figura("RECEITA_LIQUIDA"));
        EXPECT_DOUBLE_EQ(categorias[1].bars[0].value, -figura("CMV"));
        EXPECT_DOUBLE_EQ(categorias[14].bars[0].from, figura("LUCRO_BRUTO_ATUALIZADO"));
        EXPECT_DOUBLE_EQ(categorias[14].bars[0].to,
                         figura("LUCRO_BRUTO_ATUALIZADO") + figura("VALOR_TOTAL"));
        EXPECT_NEAR(g.bars[14][0].height(), std::fabs(figura("VALOR_TOTAL")) * escala, 1e-6);
        // The financial lines by their signs: a discount granted lowers the
        // result, interest charged raises it.
        EXPECT_DOUBLE_EQ(categorias[3].bars[0].value, -figura("DESCONTOS_CONCEDIDOS"));
        EXPECT_DOUBLE_EQ(categorias[4].bars[0].value, figura("JUROS_COBRADOS"));
        EXPECT_DOUBLE_EQ(categorias[8].bars[0].value, -figura("JUROS_PAGOS"));
        // In consistent figures the financial lines end at the updated
        // gross profit.
        EXPECT_NEAR(categorias[12].bars[0].to, figura("LUCRO_BRUTO_ATUALIZADO"), 1e-9);
        // A fall is red, a rise green, a total blue.
        for (const auto& c : categorias) {
            const auto& barra = c.bars[0];
            if (&c == &categorias[0] || &c == &categorias[2] || &c == &categorias[13] ||
                &c == &categorias[15])
                EXPECT_EQ(barra.fill, QColor(41, 98, 163));
            else
                EXPECT_EQ(barra.fill, barra.value < 0 ? QColor(192, 57, 43) : QColor(46, 139, 87));
        }
    }
}

TEST(GraficoDoDemonstrativoTest, TwoPeriodsStandSideBySide)
{
    const auto anterior = DemonstrativoLayout::passosDoGrafico(
        [](const char* campo) { return std::string_view(campo) == "LUCRO_LIQUIDO" ? -10.0 : 0.0; });
    const auto atual = DemonstrativoLayout::passosDoGrafico(
        [](const char* campo) { return std::string_view(campo) == "LUCRO_LIQUIDO" ? 25.0 : 0.0; });
    const auto categorias = DemonstrativoLayout::categoriasDoGrafico({anterior, atual});
    ASSERT_EQ(categorias.size(), 16u);
    for (const auto& c : categorias)
        ASSERT_EQ(c.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(categorias[15].bars[0].value, -10);
    EXPECT_DOUBLE_EQ(categorias[15].bars[1].value, 25);
    // The earlier period in lighter colours.
    EXPECT_GT(categorias[15].bars[0].fill.lightness(), categorias[15].bars[1].fill.lightness());
}

// The workbook's chart is built from the sheet's cells: its series are
// ranges of a table of formulas that refer to the statement's figures.
// The columns of a chart's series, in order; each must span the step
// table's rows primeira..ultima (0-based; 1-based in the A1 reference).
QStringList colunasDasSeries(const QString& xml, int primeira, int ultima)
{
    static const QRegularExpression faixa(QStringLiteral(
        "<c:val><c:numRef><c:f>Demonstrativo!\\$([A-Z]+)\\$(\\d+):\\$([A-Z]+)\\$(\\d+)</c:f>"));
    QStringList colunas;
    for (auto it = faixa.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(2).toInt(), primeira + 1);
        EXPECT_EQ(m.captured(4).toInt(), ultima + 1);
        colunas << m.captured(1);
    }
    return colunas;
}

TEST_F(DemonstrativoLayoutTest, WorkbookChartSeriesReferToTheStatementsCells)
{
    const QString arquivo = m_dir.filePath(QStringLiteral("dre.xlsx"));
    gravaPlanilhaDemonstrativo({*layout, false, {}}, arquivo);

    const QString xml =
        exporttest::parteDaPlanilha(arquivo, QStringLiteral("xl/charts/chart1.xml"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains(QStringLiteral("<c:grouping val=\"stacked\"/>")));
    EXPECT_EQ(xml.count(QStringLiteral("<c:ser>")), 8);
    // The two bases (above and below zero) are drawn invisible.
    EXPECT_EQ(xml.count(QStringLiteral("<c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr>")), 2);
    // The legend names rise, fall and total once: the bases and the parts
    // below zero are left out of it.
    static const QRegularExpression deixados(
        QStringLiteral("<c:legendEntry><c:idx val=\"(\\d+)\"/><c:delete val=\"1\"/>"));
    QStringList fora;
    for (auto it = deixados.globalMatch(xml); it.hasNext();)
        fora << it.next().captured(1);
    EXPECT_EQ(fora, QStringList({"0", "1", "3", "5", "7"}));

    const auto folhas = exporttest::lePlanilha(arquivo);
    const auto& linhas = folhas.at(0).linhas;
    const auto celula = [&](int linha, int coluna) { return linhas.at(linha).value(coluna); };
    int titulo = -1;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].value(0) == QString::fromUtf8("s:Gráfico do resultado: as barras"))
            titulo = int(i);
    ASSERT_GE(titulo, 0);
    const int primeira = titulo + 2, ultima = primeira + 15; // 16 steps
    // Every series is a column of those rows.
    EXPECT_EQ(colunasDasSeries(xml, primeira, ultima),
              QStringList({"E", "F", "G", "H", "I", "J", "K", "L"}));
    // The steps' titles name the columns (a reference without cached
    // values: the writer keeps no cells in constant-memory mode).
    EXPECT_EQ(xml.count(QStringLiteral("<c:cat><c:numRef><c:f>Demonstrativo!$A$%1:$A$%2</c:f>")
                            .arg(primeira + 1)
                            .arg(ultima + 1)) +
                  xml.count(QStringLiteral("<c:cat><c:strRef><c:f>Demonstrativo!$A$%1:$A$%2</c:f>")
                                .arg(primeira + 1)
                                .arg(ultima + 1)),
              8);

    // Each step's value is a formula over the statement's cell of its figure,
    // by its sign; the statement's label on that row names the figure.
    struct Passo
    {
        int indice;
        const char* etapa;
        const char* rotulo; // on the statement's row the formula refers to
        const char* sinal;
        double valor;
    } passos[] = {
        {0, "Receita Líquida", "RECEITA LIQUIDA", "=", 1384.5},
        {1, "CMV", "CMV", "=-", -1075},
        {3, "Descontos Concedidos a Clientes", "Descontos Concedidos a Clientes", "=-", -11},
        {14, "Despesas", "TOTAL DESPESAS", "=", -450},
        {15, "Lucro Líquido", "LUCRO LIQUIDO", "=", 1093.06},
    };
    const QJsonObject& resultados = folhas[0].resultados;
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.etapa);
        const int linha = primeira + p.indice;
        EXPECT_EQ(celula(linha, 0), QStringLiteral("s:") + QString::fromUtf8(p.etapa));
        const QString formula = celula(linha, 1);
        ASSERT_TRUE(formula.startsWith(QString::fromLatin1(p.sinal) + QStringLiteral("B")))
            << formula.toStdString();
        const int referida = formula.mid(int(strlen(p.sinal)) + 1).toInt() - 1;
        EXPECT_EQ(celula(referida, 0), QStringLiteral("s:") + QString::fromUtf8(p.rotulo));
        EXPECT_NEAR(resultados[QStringLiteral("B%1").arg(linha + 1)].toDouble(), p.valor, 1e-9);
        // The bars' columns are formulas over the step, not constants.
        for (const char* coluna : {"D", "E", "F"})
            EXPECT_TRUE(celula(linha, QChar::fromLatin1(*coluna).unicode() - 'A').startsWith(u'='))
                << coluna;
    }
    // The net profit's total stands from zero up to it; the expenses fall
    // from the updated gross profit (1.543,06) to it.
    EXPECT_NEAR(resultados[QStringLiteral("K%1").arg(ultima + 1)].toDouble(), 1093.06, 1e-9);
    EXPECT_NEAR(resultados[QStringLiteral("E%1").arg(ultima)].toDouble(), 1093.06, 1e-9);
    EXPECT_NEAR(resultados[QStringLiteral("I%1").arg(ultima)].toDouble(), 450, 1e-9);
    EXPECT_EQ(celula(ultima - 1, 8),
              QStringLiteral("=IF(B%1<0,MAX(MAX(C%1,D%1),0)-MAX(MIN(C%1,D%1),0),0)").arg(ultima));
}

// With the comparison, the previous year's waterfall stands beside this
// year's: its own table of bars whose steps refer to the previous year's
// figures on "Comparativo", and both charts on one value axis. A previous
// year without figures has no chart, not one of zeros.
TEST_F(DemonstrativoLayoutTest, WorkbookWithTheComparisonChartsThePreviousYearBeside)
{
    ConsultasDoPeriodo periodo{Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado,
                               Qr_LucroLiquido};
    const QString texto = QStringLiteral("01/01/2024 a 31/01/2024");
    const QString textoAnterior = QStringLiteral("01/01/2023 a 31/01/2023");
    const auto grafico = [](const QString& arquivo, int n) {
        return exporttest::parteDaPlanilha(arquivo, QStringLiteral("xl/charts/chart%1.xml").arg(n));
    };
    const QString titulo = QString::fromUtf8("s:Gráfico do período anterior: as barras");

    {
        SCOPED_TRACE("no previous figures");
        const Comparativo vazio = comparaPeriodos(periodo, nullptr, texto, textoAnterior);
        const QString arquivo = m_dir.filePath(QStringLiteral("sem.xlsx"));
        gravaPlanilhaDemonstrativo({*layout, false, {}, &vazio}, arquivo);
        EXPECT_FALSE(grafico(arquivo, 1).isEmpty());
        EXPECT_TRUE(grafico(arquivo, 2).isEmpty());
        for (const QStringList& l : exporttest::lePlanilha(arquivo).at(0).linhas)
            EXPECT_NE(l.value(0), titulo);
    }

    // The previous year: the statement's figures, halved and less 1000 so
    // that some results fall below zero; without expense rows, its expense
    // line is blank (a step of zero, as the blank cell reads).
    Comparativo c = comparaPeriodos(periodo, &periodo, texto, textoAnterior);
    for (LinhaComparada& l : c.linhas)
        l.anterior = std::string_view(l.linha.campo) == "VALOR_TOTAL"
                         ? std::nullopt
                         : std::optional<double>(*l.anterior / 2 - 1000);
    const QString arquivo = m_dir.filePath(QStringLiteral("compara.xlsx"));
    gravaPlanilhaDemonstrativo({*layout, false, {}, &c}, arquivo);
    const QString atual = grafico(arquivo, 1), anterior = grafico(arquivo, 2);
    ASSERT_FALSE(anterior.isEmpty());
    EXPECT_TRUE(atual.contains(QStringLiteral("Resultado em cascata: ") + texto));
    EXPECT_TRUE(anterior.contains(QString::fromUtf8("Período anterior: ") + textoAnterior));
    EXPECT_EQ(anterior.count(QStringLiteral("<c:ser>")), 8);

    // One value axis for both, wide enough for either year's bars.
    static const QRegularExpression limite(QStringLiteral("<c:(min|max) val=\"(-?[0-9.]+)\"/>"));
    const auto limites = [&](const QString& xml) {
        std::map<QString, double> l;
        for (auto it = limite.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            l[m.captured(1)] = m.captured(2).toDouble();
        }
        return l;
    };
    const auto eixo = limites(atual);
    ASSERT_EQ(eixo.size(), 2u);
    EXPECT_EQ(limites(anterior), eixo);

    const auto folhas = exporttest::lePlanilha(arquivo);
    const auto& linhas = folhas.at(0).linhas;
    const auto& comparadas = folhas.at(1).linhas;
    ASSERT_EQ(folhas.at(1).nome, QStringLiteral("Comparativo"));
    int inicio = -1;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].value(0) == titulo)
            inicio = int(i);
    ASSERT_GE(inicio, 0);
    const int primeira = inicio + 2, ultima = primeira + 15; // 16 steps
    // Every series of the second chart is a column of the new table; this
    // year's chart keeps its own table, just above it.
    EXPECT_EQ(colunasDasSeries(anterior, primeira, ultima),
              QStringList({"E", "F", "G", "H", "I", "J", "K", "L"}));
    EXPECT_EQ(colunasDasSeries(atual, inicio - 17, inicio - 2).size(), 8);

    // Each step refers to the previous year's cell of its line, by its
    // sign, and stores that figure.
    const auto passos = DemonstrativoLayout::passosDoGrafico();
    ASSERT_EQ(passos.size(), 16u);
    const QJsonObject& resultados = folhas[0].resultados;
    const QRegularExpression referencia(QStringLiteral("^(=-?)Comparativo!C(\\d+)$"));
    for (std::size_t i = 0; i < passos.size(); ++i) {
        const auto& p = passos[i];
        SCOPED_TRACE(p.campo);
        const int linha = primeira + int(i);
        const auto r = referencia.match(linhas.at(std::size_t(linha)).value(1));
        ASSERT_TRUE(r.hasMatch()) << linhas.at(std::size_t(linha)).value(1).toStdString();
        EXPECT_EQ(r.captured(1), QLatin1String(p.sinal < 0 ? "=-" : "="));
        const int referida = r.captured(2).toInt() - 1;
        const auto l = std::find_if(c.linhas.begin(), c.linhas.end(), [&](const LinhaComparada& l) {
            return std::string_view(l.linha.campo) == p.campo;
        });
        ASSERT_NE(l, c.linhas.end());
        EXPECT_EQ(comparadas.at(std::size_t(referida)).value(0),
                  QStringLiteral("s:") + l->linha.texto());
        EXPECT_NEAR(resultados[QStringLiteral("B%1").arg(linha + 1)].toDouble(),
                    p.sinal * l->anterior.value_or(0.0), 1e-6);
        for (const char* coluna : {"D", "E", "F"})
            EXPECT_TRUE(linhas.at(std::size_t(linha))
                            .value(QChar::fromLatin1(*coluna).unicode() - 'A')
                            .startsWith(u'='))
                << coluna;
    }
    // The previous net profit stands from zero to its (negative) figure,
    // under zero, within the shared axis.
    const double lucro = *std::find_if(c.linhas.begin(), c.linhas.end(), [](const auto& l) {
                              return std::string_view(l.linha.campo) == "LUCRO_LIQUIDO";
                          })->anterior;
    ASSERT_LT(lucro, 0);
    EXPECT_NEAR(resultados[QStringLiteral("L%1").arg(ultima + 1)].toDouble(), lucro, 1e-6);
    EXPECT_LE(eixo.at(QStringLiteral("min")), lucro);
    EXPECT_GE(eixo.at(QStringLiteral("max")), 1543.06);
}

} // namespace
