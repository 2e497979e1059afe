// lirva-host's batch mode, run as a user runs it: exit codes, the report's
// PDF, the statements' rows as JSON, the messages on stderr.

#include "../../unit/exports/Planilha.h"
#include "PdfCheck.h"
#include "RunProgram.h"

#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Outcome of one host run: the exit code (left at -1 until filled), stdout, and stderr kept apart
// from stdout.
struct Resultado
{
    int codigo = -1;
    QString saida;
    QString erros;
};

class BatchModeTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite: it creates the database, reads its role password and fills it
    // with the small demo. It also stores the demo's first and last days as the default period.
    // The settings variable has to be set before the database is created, and the role password
    // can only be read after creation.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // No user's settings file; the role password is the one the new
        // database keeps unless the environment sets one.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        lirva::suite::registerEmbeddedServer();
        lirva::suite::createDatabase(pasta().toStdString(), "ADMIN", "admin-pw");
        // The last argument 0 keeps a role password that is already in the environment; only when
        // none is set does the new database's own password apply.
        setenv("LIRVA_ROLE_PASSWORD",
               lirva::suite::rolePasswordSetting(pasta().toStdString()).c_str(), 0);
        const lirva::suite::DemoSummary resumo =
            lirva::suite::fillDemo(pasta().toStdString(), "small");
        // The summary gives its days as day counts; each is turned once into the dd/MM/yyyy text
        // that --from and --to take.
        s_inicio = data(resumo.firstDay);
        s_fim = data(resumo.lastDay);
    }
    // Deleting the QTemporaryDir also removes the folder, and the demo database inside it, from
    // disk.
    static void TearDownTestSuite() { delete s_dir; }

    static QString pasta() { return s_dir->filePath(QStringLiteral("demo")); }
    // Turns a day count into dd/MM/yyyy counted from the fixed base day in the code, with
    // std::floor dropping any fraction of a day. For example, 3.9 and 3.0 both give the third day
    // after the base day.
    static QString data(double dias)
    {
        return QDate(1899, 12, 30)
            .addDays(static_cast<qint64>(std::floor(dias)))
            .toString(QStringLiteral("dd/MM/yyyy"));
    }

    // Runs the built lirva-host with the demo database: --db and its folder are prepended, so each
    // test's list starts with the host's own options. The process gets the demo password, DISPLAY
    // listed with no value and the offscreen platform, so it runs without a screen.
    Resultado host(QStringList argumentos)
    {
        lirva::test::ProgramOptions opcoes;
        opcoes.env = {{QStringLiteral("LIRVA_PASSWORD"),
                       QString::fromStdString(lirva::suite::demoPasswordSetting())},
                      {QStringLiteral("DISPLAY"), std::nullopt},
                      {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        // stderr is kept apart from stdout because the tests check the messages on stderr and the
        // help text on stdout separately.
        opcoes.mergeErrors = false;
        argumentos.prepend(pasta());
        argumentos.prepend(QStringLiteral("--db"));
        const lirva::test::ProgramRun r = lirva::test::runProgram(
            lirva::test::builtProgram(QStringLiteral("lirva-host")), argumentos, opcoes);
        return {r.status, r.out, r.err};
    }

    // Shared by every test of the suite: created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_inicio;
    static inline QString s_fim;
    // A fresh temporary folder for each test, so one test's output files never meet another's and
    // listings of the folder are exact.
    QTemporaryDir m_saida;
};

TEST_F(BatchModeTest, WritesThePdfAndTheStatementsRows)
{
    const QString pdf = m_saida.filePath(QStringLiteral("dre.pdf"));
    const QString json = m_saida.filePath(QStringLiteral("dre.json"));
    const Resultado r = host({"--companies", "1", "--from", s_inicio, "--to", s_fim,
                              "--cost-objects", "--pdf", pdf, "--json", json});
    // The host's stderr is printed when the exit code is wrong, so a failure shows why the run
    // failed.
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(lirva::test::pdfChecks(pdf));

    const QString conteudo = lirva::test::pdfText(pdf);
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Demonstrativo do Resultado do Exercício")));
    // The period is printed as the start, " a ", then the end.
    EXPECT_TRUE(conteudo.contains(s_inicio + QStringLiteral(" a ") + s_fim));

    QFile arquivo(json);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QJsonObject raiz = QJsonDocument::fromJson(arquivo.readAll()).object();
    // Each statement the run executes shows up in the JSON as a key under its own name.
    for (const char* nome : {"Q_Empresa", "Q_ParamEmpresa", "Qr_Relatorio", "Qr_DespesaContabil",
                             "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"})
        EXPECT_TRUE(raiz.contains(QLatin1String(nome))) << nome;
    const QJsonObject bruto = raiz.value(QStringLiteral("Qr_LucroBrutoAtualizado")).toObject();
    const QJsonArray colunas = bruto.value(QStringLiteral("columns")).toArray();
    ASSERT_FALSE(colunas.isEmpty());
    // The JSON columns keep the server's field names, in upper case.
    EXPECT_EQ(colunas.first().toString(), "RECEITAS_VENDAS"); // as the server names it
    const QJsonArray linhas = bruto.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first().toObject().value(QStringLiteral("RECEITAS_VENDAS")).isDouble());
    // The figure in the PDF is the figure of the row.
    const double vendas =
        linhas.first().toObject().value(QStringLiteral("RECEITAS_VENDAS")).toDouble();
    // Two decimals with a decimal comma. Only the last six characters are compared because
    // QString::number adds no thousands separator: 12345.6 gives "12345,60", whose right(6)
    // "345,60" is found inside the printed "12.345,60".
    QString esperado = QString::number(vendas, 'f', 2).replace(u'.', u',');
    EXPECT_TRUE(conteudo.contains(esperado.right(6))) << esperado.toStdString();
}

// Each case runs the host with one list of companies and compares the "Empresa:" line of its PDF
// with the header expected for that list.
TEST_F(BatchModeTest, TheHeaderNamesTheCompaniesOfTheRun)
{
    // Company 1 is the first the demo user may see; a report of company 2
    // must not carry its name.
    const QString uma = QStringLiteral("( 01) Distribuidora São João de Alimentos Ltda");
    const QString outra = QStringLiteral("( 02) Comercial Paraná Distribuição S/A");
    struct Caso
    {
        const char* empresas;
        QString cabecalho;
    };
    // "2,1" is given out of order, yet the header lists company 01 first: the header goes by code,
    // not by the order on the command line.
    const Caso casos[] = {
        {"2", outra}, {"2,1", uma + QStringLiteral("; ") + outra}, // in code order
    };
    for (const Caso& caso : casos) {
        const QString pdf = m_saida.filePath(QStringLiteral("empresa.pdf"));
        const Resultado r =
            host({"--companies", caso.empresas, "--from", s_inicio, "--to", s_fim, "--pdf", pdf});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_TRUE(lirva::test::pdfChecks(pdf));
        const QString conteudo = lirva::test::pdfText(pdf);
        QString linha;
        // Only the first line that holds "Empresa:" is taken; simplified() collapses the layout's
        // runs of spaces so the comparison does not depend on column positions.
        for (const QString& l : conteudo.split(u'\n'))
            if (l.contains(QStringLiteral("Empresa:"))) {
                linha = l.simplified();
                break;
            }
        EXPECT_EQ(linha, QStringLiteral("Empresa: ") + caso.cabecalho) << caso.empresas;
    }
}

// A period that is valid but has no rows gives exit code 3, the window's no-data message on
// stderr, and no PDF at all.
TEST_F(BatchModeTest, NoDataExitsWithThree)
{
    const QString pdf = m_saida.filePath(QStringLiteral("vazio.pdf"));
    // No sales, purchases or stock in a period before the data starts.
    const Resultado r =
        host({"--companies", "1", "--from", "01/01/1990", "--to", "31/01/1990", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 3) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Não há dados para a Impressão do Relatório")));
    EXPECT_FALSE(QFile::exists(pdf));
}

// A figure as the report prints it: thousands with ".", decimals with ",".
QString impresso(double valor, int casas)
{
    const double escala = std::pow(10.0, casas);
    double arredondado = std::round(valor * escala) / escala;
    // -0.0 compares equal to 0, so assigning 0 replaces a negative zero with a positive one before
    // formatting.
    if (arredondado == 0)
        arredondado = 0; // no "-0,00"
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(arredondado, 'f', casas);
}

// Number of decimals in a number format: the characters after the first '.'. "#,##0.000" gives 3,
// while "#,##0" and "General" give 0.
int casasDoFormato(const QString& formato)
{
    const int ponto = formato.indexOf(u'.');
    return ponto < 0 ? 0 : int(formato.size() - ponto - 1);
}

// Spreadsheet column letters as a 0-based index, in base 26 with no zero digit. "A" gives 0, "Z"
// gives 25 and "AA" gives 1*26+1-1 = 26. Only upper-case letters are expected.
int indiceColuna(const QString& letras)
{
    int c = 0;
    for (const QChar l : letras)
        c = c * 26 + (l.unicode() - 'A' + 1);
    return c - 1;
}

// Each outline entry of the PDF must point to the first page where its part's text appears, both
// with and without the cost-object break.
TEST_F(BatchModeTest, PdfOutlineOpensEachPartOnThePageWhereItStarts)
{
    // pdfText with the same first and last page gives the text of that one page.
    const auto textoDaPagina = [](const QString& pdf, int pagina) {
        return lirva::test::pdfText(pdf, pagina, pagina);
    };
    for (const bool quebrar : {false, true}) {
        SCOPED_TRACE(quebrar);
        const QString pdf = m_saida.filePath(QStringLiteral("partes.pdf"));
        QStringList argumentos{"--companies", "1,2", "--from", s_inicio,
                               "--to",        s_fim, "--pdf",  pdf};
        if (quebrar)
            argumentos << QStringLiteral("--cost-objects");
        const Resultado r = host(argumentos);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        ASSERT_TRUE(lirva::test::pdfChecks(pdf));
        const lirva::test::PdfDocument documento = lirva::test::readPdf(pdf);
        // The text of each page is read once; paginas[i-1] holds page i.
        std::vector<QString> paginas;
        for (int i = 1; i <= documento.pages; ++i)
            paginas.push_back(textoDaPagina(pdf, i));

        QStringList partes;
        int objetos = 0;
        // Level-0 entries are the report's parts and are collected by title; deeper entries are
        // cost objects and are only counted.
        for (const auto& marca : documento.outline) {
            if (marca.level == 0)
                partes << marca.title;
            else
                ++objetos;
            ASSERT_GE(marca.page, 1) << marca.title.toStdString();
            // The part's own text shows first on the page the entry opens: its
            // title for the lists; for a cost object, the line that starts
            // its rows with its code and description.
            if (marca.level == 0 && marca.page == 1 && partes.size() == 1)
                continue; // the statement: its title heads every page
            // The title is escaped to be matched literally. For a cost object, the escaped " - "
            // between code and description becomes \s+, anchored at the start of a line and
            // followed by white space: "12 - X" gives "^\s*12\s+X\s".
            QString linha = QRegularExpression::escape(marca.title);
            if (marca.level == 1)
                linha = QStringLiteral("^\\s*") +
                        linha.replace(QStringLiteral("\\ \\-\\ "), QStringLiteral("\\s+")) +
                        QStringLiteral("\\s");
            const QRegularExpression procurado(linha, QRegularExpression::MultilineOption);
            // No earlier page may contain the entry's text, so the page the entry points to is the
            // first page where that text appears.
            for (int i = 1; i < marca.page; ++i)
                EXPECT_FALSE(paginas[std::size_t(i - 1)].contains(procurado))
                    << marca.title.toStdString() << " on page " << i;
            EXPECT_TRUE(paginas[std::size_t(marca.page - 1)].contains(procurado))
                << marca.title.toStdString() << " not on page " << marca.page << ":\n"
                << paginas[std::size_t(marca.page - 1)].toStdString();
        }
        // Four parts in this order: the statement, the list by family and group, the expense list,
        // and the chart.
        EXPECT_EQ(partes, QStringList({QString::fromUtf8("Demonstrativo do Resultado do Exercício"),
                                       QStringLiteral("DEMONSTRATIVO POR FAMILIA E GRUPO"),
                                       QStringLiteral("DEMONSTRATIVO DE DESPESAS"),
                                       QStringLiteral("Resultado em cascata")}));
        // The chart is the last page, alone.
        EXPECT_EQ(documento.outline.back().page, documento.pages);
        // Index pages-2 is the next-to-last page: the chart's title must not appear there, so the
        // chart is alone on the last page.
        EXPECT_FALSE(paginas[std::size_t(documento.pages - 2)].contains(
            QStringLiteral("Resultado em cascata")));
        // Entries for cost objects appear only when the break is asked for, and then there is more
        // than one.
        if (quebrar)
            EXPECT_GT(objetos, 1);
        else
            EXPECT_EQ(objetos, 0);
        EXPECT_EQ(documento.outline.front().page, 1);
        // The PDF's metadata carries an author and the document language.
        EXPECT_FALSE(documento.author.isEmpty());
        EXPECT_EQ(documento.language, QStringLiteral("pt-BR"));
    }
}

// Checks the workbook against the PDF of the same run: every printed figure with decimals is found
// among the sheet's numbers, every SUM adds up its ranges, and the statement's own formulas
// compute their stored results.
TEST_F(BatchModeTest, StatementWorkbookHoldsEveryPrintedFigureWithTotalsAsFormulas)
{
    const QString pdf = m_saida.filePath(QStringLiteral("dre.pdf"));
    const QString xlsx = m_saida.filePath(QStringLiteral("dre.xlsx"));
    const Resultado r = host({"--companies", "1", "--from", s_inicio, "--to", s_fim,
                              "--cost-objects", "--pdf", pdf, "--xlsx", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(lirva::test::pdfChecks(pdf));

    const QString conteudo = lirva::test::pdfText(pdf);

    // Cells are read as prefixed text, going by the checks below: "s:" for text, "f:" or "i:" for
    // numbers, "=" for formulas, whose stored results are in resultados under the cell's name.
    // Number formats are in formatos under the cell's name.
    const auto folhas = exporttest::lePlanilha(xlsx);
    // Seven sheets: the statement first, then one sheet for each of the six statements, in the
    // order checked below.
    ASSERT_EQ(folhas.size(), 7u);
    const exporttest::Folha& d = folhas[0];
    EXPECT_EQ(d.nome, "Demonstrativo");
    const QStringList brutas{"Q_Empresa",          "Q_ParamEmpresa",          "Qr_Relatorio",
                             "Qr_DespesaContabil", "Qr_LucroBrutoAtualizado", "Qr_LucroLiquido"};
    for (int i = 0; i < brutas.size(); ++i) {
        EXPECT_EQ(folhas[std::size_t(i) + 1].nome, brutas[i]);
        EXPECT_GE(folhas[std::size_t(i) + 1].linhas.size(), 2u) << brutas[i].toStdString();
    }
    // The first four rows stay in view when scrolling, and the sheet prints in landscape.
    EXPECT_EQ(d.congela, "A5");
    EXPECT_EQ(d.orientacao, "landscape");
    EXPECT_TRUE(d.linhas[2].join(u'|').contains(s_inicio + QStringLiteral(" a ") + s_fim));

    // The numbers of the sheet, and the figures they print as in their formats.
    std::map<QString, double> valores; // "E12" -> value (a formula's stored result)
    std::set<QString> figuras;
    int formulas = 0;
    int fracoes = 0;
    // The list by family and group: its title row and its total.
    int fam = -1;
    int famTotal = -1;
    for (int l = 0; l < int(d.linhas.size()); ++l) {
        if (fam < 0 && d.linhas[std::size_t(l)].value(0) == "s:Fam")
            fam = l;
        else if (fam >= 0 && famTotal < 0 && d.linhas[std::size_t(l)].value(0) == "s:TOTAL")
            famTotal = l;
    }
    ASSERT_GT(famTotal, fam);
    struct Formula
    {
        int linha, coluna;
        QString texto;
    };
    std::vector<Formula> doDemonstrativo;
    // If no chart table is found, the default is the row count, so every formula row counts as
    // part of the statement; otherwise the last matching row is taken.
    int tabelaDoGrafico = int(d.linhas.size());
    for (std::size_t l = 0; l < d.linhas.size(); ++l)
        if (d.linhas[l].value(0) == QString::fromUtf8("s:Gráfico do resultado: as barras"))
            tabelaDoGrafico = int(l);
    EXPECT_LT(tabelaDoGrafico, int(d.linhas.size()));
    // First pass: every numeric or formula cell gets a name, and its value is recorded together
    // with the text it prints as.
    for (std::size_t l = 0; l < d.linhas.size(); ++l)
        for (int c = 0; c < d.linhas[l].size(); ++c) {
            const QString cel = d.linhas[l][c];
            QString nome;
            // Column name in bijective base 26: for 0-based column c=27, n=28 gives (27%26)=1 for
            // 'B', then n=1 gives 'A', so the name is "AB".
            for (int n = c + 1; n > 0; n = (n - 1) / 26)
                nome.prepend(QChar(u'A' + (n - 1) % 26));
            nome += QString::number(l + 1);
            // A formula takes its stored result, a number cell its own value; a text cell is
            // skipped.
            double v = 0;
            if (cel.startsWith(u'='))
                v = d.resultados[nome].toDouble();
            else if (cel.startsWith(QStringLiteral("f:")) || cel.startsWith(QStringLiteral("i:")))
                v = cel.mid(2).toDouble();
            else
                continue;
            valores[nome] = v;
            const QString formato = d.formatos[nome].toString();
            // Cells in "General" format print with up to 15 significant digits and a decimal
            // comma; the others print through impresso with the decimals of their format.
            figuras.insert(formato == "General" ? QString::number(v, 'g', 15).replace(u'.', u',')
                                                : impresso(v, casasDoFormato(formato)));
        }

    // Every figure with decimals that the report prints is in the workbook.
    static const QRegularExpression numero(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d{2,3}\\b"));
    int impressos = 0;
    for (auto it = numero.globalMatch(conteudo); it.hasNext();) {
        const QString f = it.next().captured(0);
        ++impressos;
        EXPECT_TRUE(figuras.count(f)) << f.toStdString();
    }
    // More than 50 matches, so the loop is sure to have compared a real set of figures.
    EXPECT_GT(impressos, 50);

    // Every total is a SUM whose stored result is the sum of its ranges, and
    // it prints as the report prints it.
    static const QRegularExpression faixa(QStringLiteral("([A-Z]+)(\\d+):([A-Z]+)(\\d+)"));
    // Second pass, over formulas only. Any other formula above the chart table is kept for the
    // statement checks below; each SUM is checked here.
    for (std::size_t l = 0; l < d.linhas.size(); ++l)
        for (int c = 0; c < d.linhas[l].size(); ++c) {
            const QString cel = d.linhas[l][c];
            if (!cel.startsWith(u'='))
                continue;
            if (!cel.startsWith(QStringLiteral("=SUM("))) {
                // The chart's table of bars below the lists has formulas of
                // its own (tested with the layout).
                if (int(l) < tabelaDoGrafico)
                    doDemonstrativo.push_back({int(l), c, cel});
                continue;
            }
            ++formulas;
            double soma = 0;
            // Every range must lie in the formula's own column and end above its row (captured(4)
            // is 1-based, l is 0-based). No cell inside a range may be a formula, so no total is
            // counted twice. Empty cells count as 0.
            for (auto it = faixa.globalMatch(cel); it.hasNext();) {
                const auto m = it.next();
                const int col = indiceColuna(m.captured(1));
                EXPECT_EQ(col, c);
                EXPECT_LT(m.captured(4).toInt(), int(l) + 1); // rows above
                for (int lin = m.captured(2).toInt(); lin <= m.captured(4).toInt(); ++lin) {
                    QString nome = m.captured(1) + QString::number(lin);
                    EXPECT_FALSE(d.linhas[std::size_t(lin) - 1].value(c).startsWith(u'='))
                        << "a total inside " << cel.toStdString();
                    soma += valores.count(nome) ? valores[nome] : 0.0;
                }
            }
            QString nome;
            for (int n = c + 1; n > 0; n = (n - 1) / 26)
                nome.prepend(QChar(u'A' + (n - 1) % 26));
            nome += QString::number(l + 1);
            // The tolerance is relative: 1e-6 times the sum, but never below 1e-6.
            EXPECT_NEAR(valores[nome], soma, 1e-6 * std::max(1.0, std::fabs(soma)))
                << cel.toStdString();
            const QString figura =
                impresso(valores[nome], casasDoFormato(d.formatos[nome].toString()));
            // A quantity with a fraction shows it; the report prints it whole.
            const bool quantidade = int(l) > fam && int(l) <= famTotal &&
                                    d.linhas[std::size_t(fam)].value(c) == "s:Qtd";
            // Only non-zero totals are looked up in the PDF text; a quantity may also be found
            // rounded to a whole number.
            if (valores[nome] != 0) {
                EXPECT_TRUE(conteudo.contains(figura) ||
                            (quantidade && conteudo.contains(impresso(valores[nome], 0))))
                    << cel.toStdString() << " " << figura.toStdString();
            }
            // A quantity total with a fraction must use the three-decimal format, so the workbook
            // shows the fraction.
            if (quantidade && valores[nome] != std::trunc(valores[nome])) {
                EXPECT_EQ(d.formatos[nome].toString(), "#,##0.000") << cel.toStdString();
                ++fracoes;
            }
        }
    // The demo sells goods by weight too: some quantity totals have fractions.
    EXPECT_GT(fracoes, 0);
    // More than 16 SUM formulas were checked.
    EXPECT_GT(formulas, 16); // the two lists' totals and the cost objects' subtotals

    // The statement's results add up its lines with their signs ("=B6-B7"),
    // the expense line repeats the expense list's total and the share of
    // the sales divides by them; each stored result is what it computes.
    static const QRegularExpression termos(QStringLiteral("^=([+-]?[A-Z]+\\d+)+$"));
    static const QRegularExpression termo(QStringLiteral("([+-]?)([A-Z]+\\d+)"));
    // The share formula: "=IF(X<>0,Y/X*100,0)", where the back-reference \1 requires the divisor
    // to be the same cell that is tested for zero. The expected result is Y/X*100, or 0 when X is
    // 0.
    static const QRegularExpression parte(
        QStringLiteral("^=IF\\(([A-Z]+\\d+)<>0,([A-Z]+\\d+)/\\1\\*100,0\\)$"));
    // Same column naming as above, from 0-based row and column.
    auto nomeDe = [](int l, int c) {
        QString nome;
        for (int n = c + 1; n > 0; n = (n - 1) / 26)
            nome.prepend(QChar(u'A' + (n - 1) % 26));
        return nome + QString::number(l + 1);
    };
    int somas = 0;
    for (const auto& [l, c, cel] : doDemonstrativo) {
        SCOPED_TRACE(cel.toStdString());
        const double guardado = valores[nomeDe(l, c)];
        if (const auto m = parte.match(cel); m.hasMatch()) {
            const double vendas = valores[m.captured(1)];
            EXPECT_NEAR(guardado, vendas != 0 ? valores[m.captured(2)] / vendas * 100 : 0, 1e-6);
            continue;
        }
        ASSERT_TRUE(termos.match(cel).hasMatch());
        double soma = 0;
        for (auto it = termo.globalMatch(cel); it.hasNext();) {
            const auto m = it.next();
            // Every cell a formula refers to must be a numeric or formula cell seen in the first
            // pass; a reference to text or to an empty cell fails here.
            ASSERT_TRUE(valores.count(m.captured(2))) << m.captured(2).toStdString();
            soma += (m.captured(1) == u"-" ? -1 : 1) * valores[m.captured(2)];
        }
        EXPECT_NEAR(guardado, soma, 1e-6 * std::max(1.0, std::fabs(soma)));
        ++somas;
    }
    // Net revenue, cost of goods, gross profit, updated gross profit,
    // expenses, net profit; and the share of the sales.
    EXPECT_EQ(somas, 6);
    // Seven formulas in the statement: the six sums plus the share of the sales.
    EXPECT_EQ(doDemonstrativo.size(), 7u);
    // Row 4 of the statement sheet answers the cost-object question; this run gave --cost-objects,
    // so the answer is "Sim".
    EXPECT_TRUE(d.linhas[3].join(u'|').contains(QStringLiteral("s:Sim")))
        << d.linhas[3].join(u'|').toStdString();

    // The statements' own sheets: captions to read, the report's formats,
    // no binary-fraction noise in any number.
    const exporttest::Folha& despesas = folhas[4];
    EXPECT_EQ(despesas.linhas[0].value(0), QString::fromUtf8("s:Código empenho"));
    EXPECT_TRUE(despesas.linhas[0].contains(QStringLiteral("s:Saldo")));
    const int saldo = int(despesas.linhas[0].indexOf(QStringLiteral("s:Saldo")));
    QString celSaldo;
    // Column letters of the "Saldo" column; row 2 is the first data row under the captions.
    for (int n = saldo + 1; n > 0; n = (n - 1) / 26)
        celSaldo.prepend(QChar(u'A' + (n - 1) % 26));
    EXPECT_EQ(despesas.formatos[celSaldo + QStringLiteral("2")].toString(), "#,##0.00");
    // A stored number with seven or more decimals, such as a binary-fraction leftover like
    // 0.30000000000000004, fails this check on every sheet.
    static const QRegularExpression ruido(QStringLiteral("^f:-?\\d+\\.\\d{7,}"));
    for (const exporttest::Folha& f : folhas)
        for (const QStringList& linha : f.linhas)
            for (const QString& cel : linha)
                EXPECT_FALSE(ruido.match(cel).hasMatch())
                    << f.nome.toStdString() << " " << cel.toStdString();
}

// The workbook's statement texts stay as printed; the answer to the
// cost-object question is the user's.
TEST_F(BatchModeTest, WorkbookAnswersTheCostObjectQuestionInTheUsersLanguage)
{
    // Language 2 with the break answers "Sí"; language 3 answers "No" without the break and "Yes"
    // with it.
    const struct
    {
        const char *idioma, *resposta;
        bool quebra;
    } casos[] = {{"2", "s:Sí", true}, {"3", "s:No", false}, {"3", "s:Yes", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.resposta);
        // The file names carry the expected answer, so each case writes its own files.
        const QString xlsx = m_saida.filePath(QStringLiteral("dre-%1.xlsx").arg(caso.resposta));
        const QString pdf = m_saida.filePath(QStringLiteral("dre-%1.pdf").arg(caso.resposta));
        QStringList argumentos{"--companies", "1",         "--from", s_inicio, "--to",  s_fim,
                               "--language",  caso.idioma, "--xlsx", xlsx,     "--pdf", pdf};
        if (caso.quebra)
            argumentos << "--cost-objects";
        const Resultado r = host(argumentos);
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        const auto folhas = exporttest::lePlanilha(xlsx);
        ASSERT_FALSE(folhas.empty());
        const QStringList linha = folhas[0].linhas[3];
        // The question keeps the statement's printed Portuguese text whatever the language; only
        // the answer follows --language.
        EXPECT_EQ(linha.value(0), QString::fromUtf8("s:Quebrar por Objeto de Custo"));
        EXPECT_EQ(linha.value(1), QString::fromUtf8(caso.resposta));
    }
}

// The output files are replaced together when the run succeeds and not at
// all otherwise; what is not a regular file is never written.
TEST_F(BatchModeTest, OutputsAreReplacedTogetherOrNotAtAll)
{
    // An unreadable file yields a fixed marker instead of an empty array, so a missing file can
    // never pass as an empty one.
    auto conteudo = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    };
    auto grava = [](const QString& caminho, const QByteArray& dados) {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
    };
    // lstat does not follow symbolic links, so this gives the type bits of the path itself; a
    // missing path gives 0.
    auto tipo = [](const QString& caminho) {
        struct stat st
        {
        };
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? (st.st_mode & S_IFMT)
                                                                         : 0u;
    };
    const QString pdf = m_saida.filePath(QStringLiteral("dre.pdf"));
    const QString json = m_saida.filePath(QStringLiteral("dre.json"));
    ASSERT_TRUE(grava(pdf, "PDF anterior"));
    ASSERT_TRUE(grava(json, "JSON anterior"));
    const QString fifo = m_saida.filePath(QStringLiteral("fila"));
    // A FIFO, /dev/null and a folder stand for targets that are not regular files; each must be
    // refused with exit code 1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pasta = m_saida.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkdir(pasta));
    const QStringList periodo{"--companies", "1", "--from", s_inicio, "--to", s_fim};

    // Every case pairs a bad PDF target with the valid JSON path, so the checks below also show
    // that the valid output was left untouched.
    const struct
    {
        const char* caso;
        QStringList saidas;
        int codigo;
        const char* mensagem;
    } falhas[] = {
        {"a FIFO", {"--pdf", fifo, "--json", json}, 1, "FIFO"},
        {"a device", {"--pdf", "/dev/null", "--json", json}, 1, "a device"},
        {"a folder", {"--pdf", pasta, "--json", json}, 1, "a folder"},
        {"one file twice", {"--pdf", json, "--json", json}, 1, "--pdf too"},
        {"a missing folder",
         {"--pdf", m_saida.filePath("nada/dre.pdf"), "--json", json},
         1,
         "does not exist"},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.caso);
        const Resultado r = host(periodo + f.saidas);
        EXPECT_EQ(r.codigo, f.codigo) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QLatin1String(f.mensagem))) << r.erros.toStdString();
    }
    // A run that finds no data fails after the window ran.
    const Resultado vazio = host({"--companies", "1", "--from", "01/01/1990", "--to", "31/01/1990",
                                  "--pdf", pdf, "--json", json});
    EXPECT_EQ(vazio.codigo, 3) << vazio.erros.toStdString();

    // Everything as it was, and nothing left beside it.
    EXPECT_EQ(conteudo(pdf), "PDF anterior");
    EXPECT_EQ(conteudo(json), "JSON anterior");
    EXPECT_EQ(tipo(fifo), unsigned(S_IFIFO));
    EXPECT_EQ(tipo(pasta), unsigned(S_IFDIR));
    EXPECT_EQ(tipo(QStringLiteral("/dev/null")), unsigned(S_IFCHR));
    // QDir sorts the listing by name; the exact match shows that no temporary or partial file was
    // left beside the targets.
    const QStringList antes{"dre.json", "dre.pdf", "fila", "pasta"};
    EXPECT_EQ(QDir(m_saida.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              antes);

    // A run that succeeds replaces both.
    const Resultado certo = host(periodo + QStringList{"--pdf", pdf, "--json", json});
    ASSERT_EQ(certo.codigo, 0) << certo.erros.toStdString();
    EXPECT_TRUE(conteudo(pdf).startsWith("%PDF"));
    EXPECT_TRUE(conteudo(json).startsWith("{"));
    EXPECT_EQ(QDir(m_saida.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              antes);
}

// Files that are not the user's to replace, and names up to the file
// system's limit (the temporaries beside them stay within it).
TEST_F(BatchModeTest, OutputsNeverGoWhereTheyMustNot)
{
    auto conteudo = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    };
    const QStringList periodo{"--companies", "1", "--from", s_inicio, "--to", s_fim};
    // The database file's bytes before any refused run, compared at the end to show it was not
    // written.
    const QByteArray banco = conteudo(pasta() + "/main.db");

    // In a folder others may write, a link planted by another user onto a
    // file only the running user may read.
    const QString comum = m_saida.filePath(QStringLiteral("comum"));
    ASSERT_TRUE(QDir().mkdir(comum));
    ::chmod(QFile::encodeName(comum).constData(), 01777);
    const QString segredo = m_saida.filePath(QStringLiteral("segredo"));
    {
        QFile f(segredo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segredo");
    }
    ::chmod(QFile::encodeName(segredo).constData(), 0600);
    const QString plantado = comum + QStringLiteral("/report.pdf");
    ASSERT_EQ(
        ::symlink(QFile::encodeName(segredo).constData(), QFile::encodeName(plantado).constData()),
        0);
    // Only root can give the link another owner, so the case of a link owned by another user is
    // added only when running as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::lchown(QFile::encodeName(plantado).constData(), nobody->pw_uid, nobody->pw_gid),
                  0);
    }

    struct Recusa
    {
        const char* caso;
        QStringList saidas;
        QString mensagem;
    };
    // The database's own file, its journal name (which must not be created either) and a link of
    // the user's own that points to the database file are all refused with exit 1.
    std::vector<Recusa> recusas{
        {"the database's own file",
         {"--pdf", pasta() + "/main.db"},
         QStringLiteral("is a file of the database")},
        {"a journal of the database",
         {"--pdf", pasta() + "/main.db-journal", "--json", m_saida.filePath("dre.json")},
         QStringLiteral("is a file of the database")},
        {"the database through a link of the user's own",
         {"--json", m_saida.filePath("banco.json"), "--pdf", m_saida.filePath("ok.pdf")},
         QStringLiteral("is a file of the database")},
    };
    // The link to the database is created before the loop, so the third case meets it when it
    // runs.
    ASSERT_EQ(::symlink(QFile::encodeName(pasta() + "/main.db").constData(),
                        QFile::encodeName(m_saida.filePath("banco.json")).constData()),
              0);
    if (root)
        recusas.push_back({"a link planted by another user",
                           {"--pdf", plantado},
                           plantado + QStringLiteral(" is a symbolic link of another user")});
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.caso);
        const Resultado res = host(periodo + r.saidas);
        EXPECT_EQ(res.codigo, 1) << res.erros.toStdString();
        EXPECT_TRUE(res.erros.contains(r.mensagem)) << res.erros.toStdString();
    }
    // Nothing was written through any refused target, and ok.pdf is absent: a run with one refused
    // output writes none of its outputs.
    EXPECT_EQ(conteudo(segredo), "segredo");
    EXPECT_EQ(conteudo(pasta() + "/main.db"), banco);
    EXPECT_FALSE(QFile::exists(pasta() + "/main.db-journal"));
    EXPECT_FALSE(QFile::exists(m_saida.filePath("ok.pdf")));
    EXPECT_FALSE(QFile::exists(m_saida.filePath("dre.json")));

    // Names of 247, 248 and 255 bytes: written, nothing else left beside them.
    const QString nomes = m_saida.filePath(QStringLiteral("nomes"));
    ASSERT_TRUE(QDir().mkdir(nomes));
    // Each name is exactly that many bytes: tamanho-4 'p' characters plus ".pdf", tamanho-5 'j'
    // characters plus ".json". 255 bytes is the usual file name limit on Linux file systems, so
    // any temporary beside a target must use a name that fits within it.
    for (const int tamanho : {247, 248, 255}) {
        SCOPED_TRACE(tamanho);
        const QString pdf = QString(tamanho - 4, u'p') + QStringLiteral(".pdf");
        const QString json = QString(tamanho - 5, u'j') + QStringLiteral(".json");
        const Resultado res =
            host(periodo + QStringList{"--pdf", nomes + "/" + pdf, "--json", nomes + "/" + json});
        EXPECT_EQ(res.codigo, 0) << res.erros.toStdString();
        EXPECT_TRUE(conteudo(nomes + "/" + pdf).startsWith("%PDF"));
        EXPECT_TRUE(conteudo(nomes + "/" + json).startsWith("{"));
        EXPECT_EQ(QDir(nomes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({json, pdf}));
        // The folder is emptied and made again between sizes, so each listing holds only that
        // size's two files.
        QDir(nomes).removeRecursively();
        QDir().mkdir(nomes);
    }
}

// SIGINT or SIGTERM in the middle of a run: no temporary beside the targets,
// no runtime folder left in the temporary folder. SIGINT (Ctrl+C) ends the
// run the orderly way, exit code 130 and a message; SIGTERM ends the process.
TEST_F(BatchModeTest, AnInterruptedRunLeavesNothingBehind)
{
    // Each signal gets fresh temporary and output folders, so one signal's leftovers cannot affect
    // the other's checks.
    for (const int sinal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir temporarios;
        QTemporaryDir saida;
        bool interrompido = false;
        // The run may end before the signal reaches it; then it is tried again.
        for (int tentativa = 0; tentativa < 5 && !interrompido; ++tentativa) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LIRVA_PASSWORD"),
                       QString::fromStdString(lirva::suite::demoPasswordSetting()));
            env.remove(QStringLiteral("DISPLAY"));
            // Without XDG_RUNTIME_DIR, and with TMPDIR pointing at the test's own folder, any
            // runtime folder or temporary the host creates lands where the test can check that it
            // is empty afterwards.
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), temporarios.path());
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(LIRVA_BINARY_DIR "/bin/lirva-host"),
                    {"--db", pasta(), "--companies", "1", "--from", s_inicio, "--to", s_fim,
                     "--pdf", saida.filePath("dre.pdf"), "--json", saida.filePath("dre.json"),
                     "--xlsx", saida.filePath("dre.xlsx")});
            ASSERT_TRUE(p.waitForStarted());
            // Signalled once its temporaries exist beside the targets.
            while (p.state() == QProcess::Running &&
                   QDir(saida.path()).entryList(QDir::Hidden | QDir::Files).isEmpty())
                p.waitForFinished(5);
            // If the run already ended, nothing was interrupted; the outputs are cleared below and
            // the run is tried again.
            if (p.state() == QProcess::Running) {
                ::kill(pid_t(p.processId()), sinal);
                interrompido = true;
            }
            ASSERT_TRUE(p.waitForFinished(60000));
            // SIGINT must end the run normally with exit code 130 and a message; SIGTERM must end
            // it by the signal, which QProcess reports as a crash exit.
            if (interrompido && sinal == SIGINT) {
                const QString erros = QString::fromLocal8Bit(p.readAllStandardError());
                EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erros.toStdString();
                EXPECT_EQ(p.exitCode(), 130) << erros.toStdString();
                EXPECT_TRUE(erros.contains(QStringLiteral("interrupted"))) << erros.toStdString();
            } else if (interrompido) {
                EXPECT_EQ(p.exitStatus(), QProcess::CrashExit)
                    << p.readAllStandardError().toStdString();
            }
            // Checked after every try, interrupted or not.
            EXPECT_EQ(QDir(temporarios.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
            // After a completed run, the output folder is emptied so the next try's polling waits
            // again for new temporaries.
            if (!interrompido) {
                QDir(saida.path()).removeRecursively();
                QDir().mkpath(saida.path());
            }
        }
        EXPECT_TRUE(interrompido);
        // After the interruption, the output folder is empty: no temporary and no partial target.
        EXPECT_EQ(
            QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }
}

// The statements' progress on stderr (--progress, stderr being no terminal
// here), and Ctrl+C while they run: the running statement is stopped, the
// process says so and exits with 130, and no file is left.
TEST_F(BatchModeTest, ProgressGoesToStderrAndCtrlCStopsTheStatements)
{
    // --compare-previous-year adds the previous year's statements to the count the progress shows.
    const Resultado r = host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--progress",
                              "--pdf", m_saida.filePath("dre.pdf"), "--compare-previous-year"});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    QStringList linhas = r.erros.split(u'\n', Qt::SkipEmptyParts);
    linhas = linhas.filter(QStringLiteral("Executando consultas"));
    ASSERT_FALSE(linhas.isEmpty()) << r.erros.toStdString();
    // One line a statement, in order; the previous year has no data in the
    // small demo, so its last three statements do not run.
    QStringList esperadas;
    // The count is 8 with the comparison; five statements run, so the lines go from "1 de 8" to "5
    // de 8".
    for (int passo = 1; passo <= 5; ++passo)
        esperadas << QStringLiteral("Executando consultas… %1 de 8").arg(passo);
    EXPECT_EQ(linhas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    // Without --progress, off a terminal, stderr stays quiet.
    const Resultado quieto = host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--pdf",
                                   m_saida.filePath("dre2.pdf")});
    ASSERT_EQ(quieto.codigo, 0) << quieto.erros.toStdString();
    EXPECT_FALSE(quieto.erros.contains(QStringLiteral("Executando"))) << quieto.erros.toStdString();

    // Ctrl+C as the first statement begins.
    QTemporaryDir saida;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LIRVA_PASSWORD"),
               QString::fromStdString(lirva::suite::demoPasswordSetting()));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LIRVA_BINARY_DIR "/bin/lirva-host"),
            {"--db", pasta(), "--companies", "1", "--from", s_inicio, "--to", s_fim, "--progress",
             "--pdf", saida.filePath("dre.pdf"), "--json", saida.filePath("dre.json")});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray erros;
    // Without the comparison the count is 4, so "1 de 4" marks the start of the first statement;
    // stderr is read in 5 ms steps until it appears.
    while (p.state() == QProcess::Running && !erros.contains("1 de 4")) {
        p.waitForReadyRead(5);
        erros += p.readAllStandardError();
    }
    // If the run ends before the marker shows, the test fails instead of sending a signal to a
    // finished process.
    ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    erros += p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erros.toStdString();
    EXPECT_EQ(p.exitCode(), 130) << erros.toStdString();
    EXPECT_TRUE(erros.contains("interrupted: the run was stopped and no file was written"))
        << erros.toStdString();
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// A start after the end gives exit code 2 and the window's validation message on stderr, with no
// PDF.
TEST_F(BatchModeTest, APeriodThatStartsAfterItEndsExitsWithTwo)
{
    const QString pdf = m_saida.filePath(QStringLiteral("periodo.pdf"));
    const Resultado r =
        host({"--companies", "1", "--from", "01/02/2024", "--to", "31/01/2024", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    // The window's own message, as a person at the window reads it.
    EXPECT_TRUE(r.erros.contains(QStringLiteral(
        "A data inicial do período (01/02/2024) é posterior à data final (31/01/2024).")))
        << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // In the language the host hands over.
    const Resultado es = host({"--language", "2", "--companies", "1", "--from", "01/02/2024",
                               "--to", "31/01/2024", "--pdf", pdf});
    EXPECT_EQ(es.codigo, 2) << es.erros.toStdString();
    EXPECT_TRUE(es.erros.contains(QStringLiteral("es posterior a la fecha final")))
        << es.erros.toStdString();
}

// One unknown company in the list fails the whole run with exit code 2, names that company, and
// writes no PDF.
TEST_F(BatchModeTest, AnUnknownCompanyExitsWithTwoNamingIt)
{
    const QString pdf = m_saida.filePath(QStringLiteral("empresa.pdf"));
    const Resultado r =
        host({"--companies", "1,99", "--from", "01/01/2024", "--to", "31/01/2024", "--pdf", pdf});
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(
        QStringLiteral("A empresa 99 não existe ou não está liberada para o usuário ")))
        << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// Usage mistakes exit with 64 and name the option involved: a date that does not exist, a company
// that is not a number, no --pdf, a blank --xlsx, an unknown option, and --pdf with no value.
TEST_F(BatchModeTest, AWrongCommandLineExitsWith64AndAFailedRunWithOne)
{
    const struct
    {
        QStringList argumentos;
        const char* mensagem;
    } casos[] = {
        {{"--companies", "1", "--from", "31/02/2024", "--to", "31/03/2024", "--pdf", "x.pdf"},
         "--from"},
        {{"--companies", "1,a", "--from", "01/01/2024", "--to", "31/03/2024", "--pdf", "x.pdf"},
         "--companies"},
        {{"--companies", "1", "--from", "01/01/2024", "--to", "31/03/2024"}, "--pdf"},
        {{"--companies", "1", "--from", "01/01/2024", "--to", "31/03/2024", "--pdf", "x.pdf",
          "--xlsx", " "},
         "--xlsx"},
        {{"--bogus", "--companies", "1", "--from", "01/01/2024", "--to", "31/03/2024", "--pdf",
          "x.pdf"},
         "bogus"},
        {{"--companies", "1", "--from", "01/01/2024", "--to", "31/03/2024", "--pdf"}, "--pdf"},
    };
    for (const auto& caso : casos) {
        const Resultado r = host(caso.argumentos);
        EXPECT_EQ(r.codigo, 64) << caso.mensagem;
        EXPECT_TRUE(r.erros.contains(QLatin1String(caso.mensagem))) << r.erros.toStdString();
    }

    // A PDF that cannot be written: the error dialog's message on stderr,
    // and no workbook either.
    const QString xlsx = m_saida.filePath(QStringLiteral("dre.xlsx"));
    // A PDF path in a folder that does not exist fails with exit 1; the workbook of the same run
    // is not written either, and the output folder stays empty.
    const Resultado r = host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--pdf",
                              "/nonexistent/folder/dre.pdf", "--xlsx", xlsx});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_FALSE(r.erros.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_TRUE(QDir(m_saida.path()).isEmpty());
}

// --detail: the rows behind one figure as CSV, their VALOR adding up to
// the figure of the same run's rows; its command-line mistakes exit with 64,
// a key that names no figure with 1, and --help lists the figures.
TEST_F(BatchModeTest, DetailWritesTheRowsOfAFigureAsCsv)
{
    const QString json = m_saida.filePath(QStringLiteral("dre.json"));
    const QString pdf = m_saida.filePath(QStringLiteral("dre.pdf"));
    // A normal run first, to have the JSON figures that each --detail CSV must add up to.
    ASSERT_EQ(
        host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--pdf", pdf, "--json", json})
            .codigo,
        0);
    QFile arquivo(json);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QJsonObject bruto = QJsonDocument::fromJson(arquivo.readAll())
                                  .object()
                                  .value(QStringLiteral("Qr_LucroBrutoAtualizado"))
                                  .toObject()
                                  .value(QStringLiteral("rows"))
                                  .toArray()
                                  .first()
                                  .toObject();

    for (const char* figura : {"COMPRAS", "ESTOQUE_FINAL", "CMV"}) {
        const QString csv = m_saida.filePath(QStringLiteral("%1.csv").arg(QLatin1String(figura)));
        const Resultado r = host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--detail",
                                  figura, "--csv", csv});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.contains(csv)) << r.saida.toStdString();
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Lines end in CRLF; the header loses its byte-order mark and is split on ';'. Each VALOR
        // is read with its decimal comma turned into a dot, and empty lines, such as the one after
        // the final CRLF, are skipped.
        QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GT(linhas.size(), 2) << figura;
        const QStringList cabecalho = linhas.takeFirst().remove(QChar(0xFEFF)).split(u';');
        const qsizetype coluna = cabecalho.indexOf(QStringLiteral("Valor"));
        ASSERT_GE(coluna, 0) << cabecalho.join(u'|').toStdString();
        double total = 0;
        for (const QString& linha : linhas)
            if (!linha.isEmpty())
                total += linha.split(u';').value(coluna).replace(u',', u'.').toDouble();
        // The tolerance of 0.005 is half a cent.
        EXPECT_NEAR(total, bruto.value(QLatin1String(figura)).toDouble(), 0.005) << figura;
    }

    // --detail needs --csv and cannot be combined with --pdf, and --csv needs --detail: all three
    // exit with 64. A key that names no figure exits with 1 and leaves no CSV.
    const struct
    {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{"--detail", "CMV"}, 64, "--csv"},
        {{"--detail", "CMV", "--csv", "x.csv", "--pdf", "x.pdf"}, 64, "--detail"},
        {{"--csv", "x.csv", "--pdf", "x.pdf"}, 64, "--detail"},
        {{"--detail", "NADA", "--csv", m_saida.filePath(QStringLiteral("nada.csv"))}, 1, "NADA"},
    };
    for (const auto& caso : casos) {
        const Resultado r = host(
            QStringList{"--companies", "1", "--from", s_inicio, "--to", s_fim} + caso.argumentos);
        EXPECT_EQ(r.codigo, caso.codigo) << caso.mensagem;
        EXPECT_TRUE(r.erros.contains(QLatin1String(caso.mensagem))) << r.erros.toStdString();
    }
    EXPECT_FALSE(QFile::exists(m_saida.filePath(QStringLiteral("nada.csv"))));

    // --help is run directly, without a database or any environment, and must list the figure keys
    // on stdout.
    QProcess ajuda;
    ajuda.start(QStringLiteral(LIRVA_BINARY_DIR "/bin/lirva-host"), {QStringLiteral("--help")});
    ASSERT_TRUE(ajuda.waitForFinished(60000));
    const QString texto = QString::fromUtf8(ajuda.readAllStandardOutput()).simplified();
    for (const char* figura : {"RECEITAS_VENDAS", "LUCRO_BRUTO_ATUALIZADO", "TOTAL_DESPESAS"})
        EXPECT_TRUE(texto.contains(QLatin1String(figura))) << figura;
}

} // namespace

namespace {

// The statement's figure of a field in a run's JSON: the gross profit
// statement first (the net profit statement repeats LUCRO_BRUTO as the
// updated gross profit), then the expense total, then the net profit.
std::optional<double> figuraDoJson(const QJsonObject& raiz, const QString& campo)
{
    for (const char* nome : {"Qr_LucroBrutoAtualizado", "Qr_DespesaContabil", "Qr_LucroLiquido"}) {
        const QJsonObject q = raiz.value(QLatin1String(nome)).toObject();
        if (!q.value(QStringLiteral("columns")).toArray().contains(campo))
            continue;
        const QJsonArray linhas = q.value(QStringLiteral("rows")).toArray();
        if (linhas.isEmpty())
            return std::nullopt;
        return linhas.first().toObject().value(campo).toDouble();
    }
    ADD_FAILURE() << "no statement has " << campo.toStdString();
    return std::nullopt;
}

// A file that cannot be opened records a failure but still returns, giving an empty object, so the
// test goes on with its other checks.
QJsonObject leJson(const QString& caminho)
{
    QFile arquivo(caminho);
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return QJsonDocument::fromJson(arquivo.readAll()).object();
}

// Text of one page through pdftotext: -f and -l both set to that page, -layout keeps the column
// positions, and "-" sends the text to stdout.
QString textoPdf(const QString& pdf, int pagina)
{
    QProcess texto;
    const QString n = QString::number(pagina);
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                              QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texto.waitForFinished(60000));
    return QString::fromUtf8(texto.readAllStandardOutput());
}

const QString kTituloComparativo =
    QString::fromUtf8("COMPARATIVO COM O MESMO PERÍODO DO ANO ANTERIOR");

} // namespace

// A period from the data's last month into the next year has data in both
// years (a year earlier it takes in the data's first month): the
// previous year's column equals a run of that period on its own, figure for
// figure; the workbook's "Comparativo" holds the lines with the difference
// and percentage as formulas; the PDF ends with the comparison page and its
// bookmark.
TEST_F(BatchModeTest, ComparisonWithThePreviousYearEqualsARunOfThatPeriod)
{
    // From the data's last month to a month past the data's first year's
    // end: a year earlier, that first month is in.
    const QDate fim = QDate::fromString(s_fim, QStringLiteral("dd/MM/yyyy"));
    // If inicio is the 1st of month M in year Y, ate is the last day of M in Y+1, and ateAntes is
    // the last day of M in Y; de and deAntes are the 1st of the data's last month in its own year
    // and in the year before.
    const QDate inicio = QDate::fromString(s_inicio, QStringLiteral("dd/MM/yyyy"));
    const auto texto = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QString de = texto(QDate(fim.year(), fim.month(), 1));
    const QString ate = texto(inicio.addYears(1).addMonths(1).addDays(-1));
    const QString deAntes = texto(QDate(fim.year() - 1, fim.month(), 1));
    const QString ateAntes = texto(inicio.addMonths(1).addDays(-1));
    const QString pdf = m_saida.filePath(QStringLiteral("compara.pdf"));
    const QString json = m_saida.filePath(QStringLiteral("compara.json"));
    const QString xlsx = m_saida.filePath(QStringLiteral("compara.xlsx"));
    // One run with the comparison, then a separate run over exactly the previous period, whose
    // figures the comparison column must repeat.
    Resultado r = host({"--companies", "1,2", "--from", de, "--to", ate, "--cost-objects",
                        "--compare-previous-year", "--pdf", pdf, "--json", json, "--xlsx", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString jsonAntes = m_saida.filePath(QStringLiteral("antes.json"));
    r = host({"--companies", "1,2", "--from", deAntes, "--to", ateAntes, "--cost-objects", "--pdf",
              m_saida.filePath(QStringLiteral("antes.pdf")), "--json", jsonAntes});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();

    const QJsonObject raiz = leJson(json);
    const QJsonObject antes = leJson(jsonAntes);
    EXPECT_FALSE(antes.contains(QStringLiteral("Comparativo"))); // only when asked for
    const QJsonObject c = raiz.value(QStringLiteral("Comparativo")).toObject();
    EXPECT_EQ(c.value(QStringLiteral("period")).toString(), de + QStringLiteral(" a ") + ate);
    EXPECT_EQ(c.value(QStringLiteral("previousPeriod")).toString(),
              deAntes + QStringLiteral(" a ") + ateAntes);
    const QJsonArray linhas = c.value(QStringLiteral("lines")).toArray();
    // One line for each figure of the statement: 23 in all.
    ASSERT_EQ(linhas.size(), 23); // every line with a figure
    int comPercentual = 0;
    for (const QJsonValue& v : linhas) {
        const QJsonObject l = v.toObject();
        const QString campo = l.value(QStringLiteral("field")).toString();
        SCOPED_TRACE(campo.toStdString());
        const std::optional<double> atual = figuraDoJson(raiz, campo);
        const std::optional<double> anterior = figuraDoJson(antes, campo);
        ASSERT_TRUE(atual && anterior);
        // Exact equality: the previous column must be the same number the separate run produced,
        // not merely a close one.
        EXPECT_EQ(l.value(QStringLiteral("current")).toDouble(), *atual);
        EXPECT_EQ(l.value(QStringLiteral("previous")).toDouble(), *anterior);
        EXPECT_DOUBLE_EQ(l.value(QStringLiteral("difference")).toDouble(), *atual - *anterior);
        // With a previous value of zero, the percentage is null. Otherwise the change is divided
        // by the absolute previous value: current 90 and previous -100 give 190/100*100 = 190%.
        if (*anterior == 0) {
            EXPECT_TRUE(l.value(QStringLiteral("percentage")).isNull());
        } else {
            ++comPercentual;
            EXPECT_NEAR(l.value(QStringLiteral("percentage")).toDouble(),
                        (*atual - *anterior) / std::fabs(*anterior) * 100, 1e-9);
        }
    }
    EXPECT_GT(comPercentual, 10);
    EXPECT_EQ(linhas.first().toObject().value(QStringLiteral("label")).toString(),
              QStringLiteral("Receitas de Vendas"));

    // The workbook: the statement, then the comparison, then the rows.
    const auto folhas = exporttest::lePlanilha(xlsx);
    // Eight sheets: the statement, the comparison, then the six statements' sheets.
    ASSERT_EQ(folhas.size(), 8u);
    EXPECT_EQ(folhas[0].nome, "Demonstrativo");
    const exporttest::Folha& f = folhas[1];
    ASSERT_EQ(f.nome, "Comparativo");
    ASSERT_GE(f.linhas.size(), 3u + 23u);
    // Row 3 holds the captions and line i is in row 4+i, so the formulas refer to their own row
    // number n.
    EXPECT_EQ(f.linhas[2],
              QStringList({"s:Linha", "s:" + de + " a " + ate, "s:" + deAntes + " a " + ateAntes,
                           QString::fromUtf8("s:Diferença"), QString::fromUtf8("s:Variação (%)")}));
    for (int i = 0; i < 23; ++i) {
        const QJsonObject l = linhas[i].toObject();
        const QStringList& celulas = f.linhas[std::size_t(3 + i)];
        const QString n = QString::number(4 + i);
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(celulas.value(0), "s:" + l.value(QStringLiteral("label")).toString());
        // The difference is blank when either value is blank; the percentage is also blank when
        // the previous value is 0, so there is no division by zero.
        EXPECT_EQ(celulas.value(3),
                  QStringLiteral("=IF(OR(B%1=\"\",C%1=\"\"),\"\",B%1-C%1)").arg(n));
        EXPECT_EQ(
            celulas.value(4),
            QStringLiteral("=IF(OR(B%1=\"\",C%1=\"\",C%1=0),\"\",(B%1-C%1)/ABS(C%1)*100)").arg(n));
        EXPECT_NEAR(f.resultados.value("D" + n).toDouble(),
                    l.value(QStringLiteral("difference")).toDouble(), 1e-6);
        if (l.value(QStringLiteral("percentage")).isNull())
            EXPECT_EQ(f.resultados.value("E" + n).toString(), QString());
        else
            EXPECT_NEAR(f.resultados.value("E" + n).toDouble(),
                        l.value(QStringLiteral("percentage")).toDouble(), 1e-6);
    }

    // The previous year's chart beside this year's: its steps refer to the
    // previous year's figures on "Comparativo".
    EXPECT_FALSE(
        exporttest::parteDaPlanilha(xlsx, QStringLiteral("xl/charts/chart1.xml")).isEmpty());
    EXPECT_TRUE(exporttest::parteDaPlanilha(xlsx, QStringLiteral("xl/charts/chart2.xml"))
                    .contains(QString::fromUtf8("Período anterior: ") + deAntes +
                              QStringLiteral(" a ") + ateAntes));
    // Column B of the statement sheet refers to the comparison's previous-year column once for
    // each chart step.
    int referencias = 0;
    for (const QStringList& l : folhas[0].linhas)
        if (l.value(1).contains(QStringLiteral("Comparativo!C")))
            ++referencias;
    EXPECT_EQ(referencias, 16); // one per step

    // The PDF: the comparison page comes last, on a page of its own, with
    // its bookmark after the lists'.
    ASSERT_TRUE(lirva::test::pdfChecks(pdf));
    const lirva::test::PdfDocument documento = lirva::test::readPdf(pdf);
    ASSERT_FALSE(documento.outline.empty());
    // The comparison's bookmark is the last one, at level 0, on the last page; the page before
    // does not show its title.
    const lirva::test::PdfBookmark& marca = documento.outline.back();
    EXPECT_EQ(marca.title, kTituloComparativo);
    EXPECT_EQ(marca.level, 0);
    EXPECT_EQ(marca.page, documento.pages);
    EXPECT_FALSE(textoPdf(pdf, documento.pages - 1).contains(kTituloComparativo));
    const QString pagina = textoPdf(pdf, documento.pages);
    EXPECT_TRUE(pagina.contains(kTituloComparativo));
    EXPECT_FALSE(pagina.contains(QStringLiteral("DEMONSTRATIVO DE DESPESAS")));
    EXPECT_TRUE(pagina.contains(deAntes + QStringLiteral(" a ") + ateAntes));
}

// The demo's data has no year before it: the previous column, the
// difference and the percentage stay blank (no zeros, no division), in the
// JSON, the workbook and the printed page.
TEST_F(BatchModeTest, APreviousYearWithoutDataLeavesItsColumnsBlank)
{
    // The demo has no earlier year, so the previous period finds nothing while the current one has
    // data.
    const QString pdf = m_saida.filePath(QStringLiteral("vazio.pdf"));
    const QString json = m_saida.filePath(QStringLiteral("vazio.json"));
    const QString xlsx = m_saida.filePath(QStringLiteral("vazio.xlsx"));
    const Resultado r =
        host({"--companies", "1", "--from", s_inicio, "--to", s_fim, "--compare-previous-year",
              "--pdf", pdf, "--json", json, "--xlsx", xlsx});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();

    const QJsonArray linhas = leJson(json)
                                  .value(QStringLiteral("Comparativo"))
                                  .toObject()
                                  .value(QStringLiteral("lines"))
                                  .toArray();
    ASSERT_EQ(linhas.size(), 23);
    for (const QJsonValue& v : linhas) {
        const QJsonObject l = v.toObject();
        SCOPED_TRACE(l.value(QStringLiteral("field")).toString().toStdString());
        EXPECT_TRUE(l.value(QStringLiteral("current")).isDouble());
        for (const char* chave : {"previous", "difference", "percentage"})
            EXPECT_TRUE(l.value(QLatin1String(chave)).isNull()) << chave;
    }

    const auto folhas = exporttest::lePlanilha(xlsx);
    ASSERT_GE(folhas.size(), 2u);
    const exporttest::Folha& f = folhas[1];
    ASSERT_EQ(f.nome, "Comparativo");
    for (int i = 0; i < 23; ++i) {
        const QStringList& celulas = f.linhas[std::size_t(3 + i)];
        const QString n = QString::number(4 + i);
        EXPECT_TRUE(celulas.value(1).startsWith(QStringLiteral("f:")) ||
                    celulas.value(1).startsWith(QStringLiteral("i:")))
            << celulas.join(u'|').toStdString();
        // The previous column holds only a dash, and the difference and percentage formulas store
        // empty results.
        EXPECT_EQ(celulas.value(2), QStringLiteral("-")); // empty
        EXPECT_TRUE(celulas.value(3).startsWith(QStringLiteral("=IF(")));
        EXPECT_EQ(f.resultados.value("D" + n).toString(), QString());
        EXPECT_EQ(f.resultados.value("E" + n).toString(), QString());
    }

    // No chart of zeros for the missing year: this year's only.
    EXPECT_FALSE(
        exporttest::parteDaPlanilha(xlsx, QStringLiteral("xl/charts/chart1.xml")).isEmpty());
    // Only the current year's chart exists; there is no second chart.
    EXPECT_TRUE(
        exporttest::parteDaPlanilha(xlsx, QStringLiteral("xl/charts/chart2.xml")).isEmpty());

    // On the page, each line shows its label and one figure only.
    ASSERT_TRUE(lirva::test::pdfChecks(pdf));
    const lirva::test::PdfDocument documento = lirva::test::readPdf(pdf);
    const QString pagina = textoPdf(pdf, documento.pages);
    ASSERT_TRUE(pagina.contains(kTituloComparativo));
    // Only the lines that start with these three labels are checked; each must hold exactly one
    // figure, the current one.
    const QRegularExpression numero(QStringLiteral("-?[\\d.]+,\\d\\d"));
    int vistas = 0;
    for (const QString& linha : pagina.split(u'\n')) {
        const QString t = linha.trimmed();
        if (!t.startsWith(QStringLiteral("Receitas de Vendas")) &&
            !t.startsWith(QStringLiteral("LUCRO LIQUIDO")) && !t.startsWith(QStringLiteral("CMV")))
            continue;
        ++vistas;
        int figuras = 0;
        // next() in the loop header moves to the next match, so each match is counted once.
        for (auto i = numero.globalMatch(t); i.hasNext(); i.next())
            ++figuras;
        EXPECT_EQ(figuras, 1) << t.toStdString();
    }
    EXPECT_EQ(vistas, 3);
}

TEST_F(BatchModeTest, HelpNamesTheComparison)
{
    // host prepends --db, so this also shows that --help works alongside other options.
    const Resultado r = host({"--help"});
    EXPECT_TRUE(r.saida.contains(QStringLiteral("--compare-previous-year")))
        << r.saida.toStdString();
}
