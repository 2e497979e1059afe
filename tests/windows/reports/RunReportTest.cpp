// The income statement's report on the demo data: the figures of the PDF
// against the chain of statements' rows, the distributor's year and every
// text at its designed size inside its item, on the small and the medium
// demo.

#include "RunFixture.h"

namespace runtest {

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
    for (const lirva::reports::LinhaDemonstrativo& l : lirva::reports::linhasDoDemonstrativo())
        EXPECT_TRUE(texto.contains(l.texto())) << l.rotulo;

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
    for (const lirva::reports::LinhaDemonstrativo& l : lirva::reports::linhasDoDemonstrativo()) {
        if (l.origem == lirva::reports::OrigemLinha::LucroBruto) {
            EXPECT_TRUE(texto.contains(figura(e.Qr_LucroBrutoAtualizado, l.campo))) << l.campo;
        }
    }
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
                // The chart's texts may be drawn smaller to fit their column.
                const bool grafico = dynamic_cast<const report::BarChart*>(item.source);
                ASSERT_TRUE(fonte || grafico);
                EXPECT_TRUE(!item.clipped && (grafico || pagina.fonts[item.font] == fonte->font()))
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

TEST_F(DemoMedioTest, DemoYearReadsAsADistributorsAndEveryTextFitsItsColumn)
{
    verificaAnoDeDistribuidora({QStringLiteral("1")});
}

} // namespace runtest
