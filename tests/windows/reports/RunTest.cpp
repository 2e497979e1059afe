// The income statement window's run on the demo database, driven as a person
// drives it (typed dates and codes, clicks on the box and the buttons): the
// period checks, the selection lists from the memo, the no-data message, the
// cost-object switches and the messages in the user's language. The
// window's keys, lookups and preview are in RunWindowTest.cpp, the report's
// PDF against the statements' rows in RunReportTest.cpp.

#include "RunFixture.h"

namespace {

using namespace runtest;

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

// The same period a year earlier, 29 February and months' ends included.
TEST(RunHelpers, ThePreviousYearsPeriod)
{
    const struct
    {
        const char *de, *ate, *deAntes, *ateAntes;
    } casos[] = {
        {"2025-03-01", "2025-03-31", "2024-03-01", "2024-03-31"},
        {"2024-02-01", "2024-02-29", "2023-02-01", "2023-02-28"}, // no 29th in 2023
        {"2025-02-01", "2025-02-28", "2024-02-01", "2024-02-29"}, // February whole
        {"2024-02-29", "2024-03-15", "2023-02-28", "2023-03-15"},
        {"2025-01-15", "2025-02-14", "2024-01-15", "2024-02-14"},
        {"2025-01-01", "2025-12-31", "2024-01-01", "2024-12-31"},
        {"2025-02-10", "2025-02-27", "2024-02-10", "2024-02-27"},
    };
    for (const auto& c : casos) {
        const Periodo antes =
            periodoAnterior({QDate::fromString(QLatin1String(c.de), Qt::ISODate),
                             QDate::fromString(QLatin1String(c.ate), Qt::ISODate)});
        EXPECT_EQ(antes.inicio.toString(Qt::ISODate), QLatin1String(c.deAntes)) << c.de;
        EXPECT_EQ(antes.fim.toString(Qt::ISODate), QLatin1String(c.ateAntes)) << c.ate;
    }
}

// The difference and its percentage: blank without both figures, and the
// percentage blank over a previous zero; measured on the previous figure's
// size, so a loss that shrinks reads as a rise.
TEST(RunHelpers, TheComparisonsDifferenceAndPercentage)
{
    const LinhaDemonstrativo& l = secoesDoDemonstrativo().front().linhas.front();
    const struct
    {
        std::optional<double> atual, anterior, diferenca, percentual;
    } casos[] = {
        {150.0, 100.0, 50.0, 50.0},
        {50.0, 100.0, -50.0, -50.0},
        {-50.0, -100.0, 50.0, 50.0},
        {10.0, 0.0, 10.0, std::nullopt},
        {10.0, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, 10.0, std::nullopt, std::nullopt},
    };
    for (const auto& c : casos) {
        const LinhaComparada comparada{l, c.atual, c.anterior};
        EXPECT_EQ(comparada.diferenca(), c.diferenca);
        EXPECT_EQ(comparada.percentual(), c.percentual);
    }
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

// The comparison box is reached by Tab from the cost-object box and ticked
// and unticked with the space bar; ticked, the run adds the previous year
// (the demo's first year has none: every previous figure blank) and its page.
TEST_F(RunTest, TheComparisonBoxByKeyboard)
{
    digitaEmpresa(visiveis().front());
    ASSERT_TRUE(executaPdf(QStringLiteral("simples.pdf")));
    EXPECT_FALSE(janela->Execucao->comparativo.has_value());
    const int paginas = lirva::test::readPdf(arquivo).pages;

    janela->ChkBxQuebrarObjetoCusto->setFocus(Qt::TabFocusReason);
    QTest::keyClick(janela->ChkBxQuebrarObjetoCusto, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), janela->ChkBxCompararAnoAnterior);
    EXPECT_EQ(janela->ChkBxCompararAnoAnterior->accessibleName(),
              QString::fromUtf8("Comparar com o mesmo período do ano anterior"));
    QTest::keyClick(janela->ChkBxCompararAnoAnterior, Qt::Key_Space);
    ASSERT_TRUE(janela->ChkBxCompararAnoAnterior->isChecked());

    ASSERT_TRUE(executaPdf(QStringLiteral("comparado.pdf")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_TRUE(janela->Execucao->comparativo.has_value());
    const Comparativo& c = *janela->Execucao->comparativo;
    EXPECT_EQ(c.linhas.size(), 23u);
    for (const LinhaComparada& l : c.linhas) {
        EXPECT_TRUE(l.atual.has_value()) << l.linha.campo;
        EXPECT_FALSE(l.anterior.has_value()) << l.linha.campo;
    }
    const lirva::test::PdfDocument comparado = lirva::test::readPdf(arquivo);
    EXPECT_EQ(comparado.pages, paginas + 1);
    EXPECT_EQ(textoPdf(arquivo).count(QString::fromUtf8("COMPARATIVO COM O MESMO PERÍODO")), 1);

    QTest::keyClick(janela->ChkBxCompararAnoAnterior, Qt::Key_Space);
    ASSERT_FALSE(janela->ChkBxCompararAnoAnterior->isChecked());
    ASSERT_TRUE(executaPdf(QStringLiteral("de-novo.pdf")));
    EXPECT_FALSE(janela->Execucao->comparativo.has_value());
    EXPECT_EQ(lirva::test::readPdf(arquivo).pages, paginas);
}

} // namespace
