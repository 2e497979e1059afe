// The export operations of the report window base on a small fixed table
// holding every field type and nulls: workbooks read back with openpyxl,
// the ";"-separated text byte by byte, PDFs through pdftotext.

#include "PdfCheck.h"
#include "Planilha.h"
#include "TabelaFixa.h"

#include "../report/ReportFixture.h"

#include "framework/C_Print_Form5.h"
#include "platform/db/FormatSettings.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using exporttest::lePlanilha;
using lirva::db::ColumnInfo;
using lirva::db::FieldType;
using lirva::db::Query;
using lirva::db::Variant;
using lirva::ui::MessageRequest;
using lirva::ui::MsgButton;
using lirva::ui::MsgType;

// Texts the export methods pass to the message box; the tests compare them exactly, accents
// included.
const QString kSucesso = QString::fromUtf8("Relatório exportado com sucesso");
const QString kErroPlanilha = QString::fromUtf8("Erro ao Gerar Arquivo! Por favor verifique se "
                                                "esta instalado o programa: Office ou OpenOffice.");

// One column per field type, plus GRANDE, an Integer column whose first value, 5000000000, does
// not fit in 32 bits.
std::vector<ColumnInfo> colunas()
{
    return {{"CODIGO", FieldType::Integer}, {"NOME", FieldType::String},
            {"VALOR", FieldType::Float},    {"DATA", FieldType::DateTime},
            {"FOTO", FieldType::Blob},      {"GRANDE", FieldType::Integer}};
}

// 45292 is 01/01/2024.
void registraTabelas()
{
    const Variant nulo = Variant::null();
    // Four rows are chosen for edge cases: a ';' inside text and a CRLF for the CSV rules, nulls
    // in every column, and the text "00123" that looks like a number. They also hold times of
    // 00:00 and 12:00 on 01/01/2024 (45292.0 and 45292.5) and 45300, which is 09/01/2024.
    lirva::testdb::tabelasFixas()["FIXTURE"] = {
        colunas(),
        {{Variant::fromInt64(1), Variant::fromString("Caneta; azul"), Variant::fromDouble(12.5),
          Variant::fromDateTime(45292.0), Variant::fromBlob("xy"), Variant::fromInt64(5000000000)},
         {Variant::fromInt64(2), Variant::fromString("Linha\r\nquebrada"), nulo,
          Variant::fromDateTime(45292.5), nulo, nulo},
         {nulo, nulo, Variant::fromDouble(-3.25), nulo, nulo, Variant::fromInt64(7)},
         {Variant::fromInt64(4), Variant::fromString("00123"), Variant::fromDouble(1000000.0),
          Variant::fromDateTime(45300.0), nulo, Variant::fromInt64(8)}},
        0,
        {}};
    // Same columns and no rows, for the empty-query paths.
    lirva::testdb::tabelasFixas()["VAZIA"] = {colunas(), {}, 0, {}};
}

// A missing file gives a marker text instead of an empty array, so a comparison with expected
// bytes fails visibly.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return "<sem arquivo>";
    return f.readAll();
}

// Plants an old file whose bytes must survive a refused, failed or cancelled export.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Exportacao : public ::testing::Test
{
protected:
    // Suite-wide setup. The ',' given first in the format settings yields the "12,5" decimals seen
    // in the CSV. The database from tabelaDatabase lives for the whole suite and is deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite()
    {
        lirva::db::formatSettings() = {',', '.'};
        registraTabelas();
        s_database = lirva::testdb::tabelaDatabase().release();
    }
    static void TearDownTestSuite()
    {
        delete s_database;
        s_database = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Records every message and answers resposta only when the box offers Yes; other boxes get
        // OK. resposta starts as No, so questions are refused unless a test changes it.
        m_anterior = lirva::ui::setMessageInterceptor([this](const MessageRequest& r) {
            mensagens.push_back(r);
            if (r.buttons.contains(MsgButton::Yes))
                return resposta;
            return MsgButton::OK;
        });
        // Both openers of a saved workbook are replaced by fakes that log "padrao:" or
        // "escritorio:" plus the file name. They report success as padraoAbre and escritorioAbre
        // say, and the previous openers are kept and put back in TearDown.
        m_abridores =
            TF_Print_Form5::setAbridoresPlanilha({[this](const QString& f) {
                                                      abertos << QStringLiteral("padrao:") + f;
                                                      return padraoAbre;
                                                  },
                                                  [this](const QString& f) {
                                                      abertos << QStringLiteral("escritorio:") + f;
                                                      return escritorioAbre;
                                                  }});
    }
    void TearDown() override
    {
        lirva::ui::setMessageInterceptor(m_anterior);
        TF_Print_Form5::setAbridoresPlanilha(m_abridores);
    }

    QString caminho(const char* nome) const { return dir.filePath(QString::fromUtf8(nome)); }
    // Hidden files are listed too, so a temporary file left behind by an export would show up.
    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // The SQL text is just the name under which registraTabelas stored the table, FIXTURE or
    // VAZIA.
    void abre(Query& q, const char* tabela)
    {
        q.setSqlText(tabela);
        q.open();
    }

    static lirva::db::Database* s_database;
    QTemporaryDir dir;
    TF_Print_Form5 form;
    std::vector<MessageRequest> mensagens;
    MsgButton resposta = MsgButton::No;
    QStringList abertos;
    bool padraoAbre = true;
    bool escritorioAbre = true;

private:
    lirva::ui::MessageInterceptor m_anterior;
    TF_Print_Form5::AbridoresPlanilha m_abridores;
};

lirva::db::Database* Exportacao::s_database = nullptr;

// The prefix letters tag the cell type that lePlanilha reads back: s text, i integer, f float, d
// date-time, t time. A "-" entry stands for no cell.
const QStringList kTitulos{"s:CODIGO", "s:NOME", "s:VALOR", "s:DATA", "s:FOTO", "s:GRANDE"};

// exportar_excel2 writes from the first row even after moveTo(3) and leaves the query at eof. With
// resposta still No, the "view it?" question opens nothing.
TEST_F(Exportacao, Excel2WritesEveryFieldTypeFromTheFirstRowAndAddsASheetPerExport)
{
    Query q;
    abre(q, "FIXTURE");
    q.moveTo(3); // the workbook starts at the first row all the same
    form.exportar_excel2(q, caminho("rel.xlsx"));
    EXPECT_TRUE(q.eof());

    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].type, MsgType::Confirmation);
    EXPECT_EQ(mensagens[0].title, QString::fromUtf8(".:: Processo Concluído ::."));
    EXPECT_EQ(mensagens[0].text,
              QString::fromUtf8("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    EXPECT_TRUE(abertos.isEmpty()); // answered No

    auto folhas = lePlanilha(caminho("rel.xlsx"));
    ASSERT_EQ(folhas.size(), 2u);
    EXPECT_EQ(folhas[0].nome, QString::fromUtf8("Relatório"));
    EXPECT_EQ(folhas[1].nome, "Sheet2");
    EXPECT_TRUE(folhas[1].linhas.empty());
    const std::vector<QStringList> esperado{
        kTitulos,
        // A 64-bit integer is written as its text; a blob as "(BLOB)".
        {"i:1", "s:Caneta; azul", "f:12.5", "d:2024-01-01T00:00:00", "s:(BLOB)", "s:5000000000"},
        // Null numbers are 0, a null text or blob no cell.
        {"i:2", "s:Linha\r\nquebrada", "i:0", "d:2024-01-01T12:00:00", "-", "i:0"},
        // A null date is the zero date-time.
        {"i:0", "-", "f:-3.25", "t:00:00:00", "-", "i:7"},
        {"i:4", "s:00123", "i:1000000", "d:2024-01-09T00:00:00", "-", "i:8"}};
    EXPECT_EQ(folhas[0].linhas, esperado);
    // A date-time without a time part gets the date-only format, while D3, at 12:00, keeps hours,
    // minutes and seconds.
    EXPECT_EQ(folhas[0].formatos["D2"].toString(), "dd/mm/yyyy");
    EXPECT_EQ(folhas[0].formatos["D3"].toString(), "dd/mm/yyyy hh:mm:ss");

    // The window keeps its writer: one more empty sheet each time.
    form.exportar_excel2(q, caminho("rel2.xlsx"));
    // The second export on the same form gives three sheets, with the data sheet unchanged.
    folhas = lePlanilha(caminho("rel2.xlsx"));
    ASSERT_EQ(folhas.size(), 3u);
    EXPECT_EQ(folhas[0].nome, QString::fromUtf8("Relatório"));
    EXPECT_EQ(folhas[2].nome, "Sheet3");
    EXPECT_EQ(folhas[0].linhas, esperado);
}

// Fields are walked in table order and each is kept when ",NAME," occurs in pFields. So
// ",VALOR,CODIGO," gives CODIGO then VALOR, and the kept columns close up with no blank columns
// between them.
TEST_F(Exportacao, FieldFilterTakesCommaFramedNamesInFieldOrderWithoutGaps)
{
    struct Caso
    {
        const char* pFields;
        QStringList titulos;
        QStringList primeiraLinha;
    };
    const Caso casos[] = {
        {",VALOR,CODIGO,", {"s:CODIGO", "s:VALOR"}, {"i:1", "f:12.5"}},
        {",DATA,FOTO,GRANDE,",
         {"s:DATA", "s:FOTO", "s:GRANDE"},
         {"d:2024-01-01T00:00:00", "s:(BLOB)", "s:5000000000"}},
        // Without the framing commas the first and last names never match.
        {"CODIGO,NOME,VALOR", {"s:NOME"}, {"s:Caneta; azul"}},
        {",codigo,", {}, {}},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pFields);
        Query q;
        abre(q, "FIXTURE");
        const QString arquivo = caminho("filtro") + QString::number(++n) + ".xlsx";
        form.exportar_excel_filtro_fields(q, QString::fromUtf8(caso.pFields), arquivo);
        const auto folhas = lePlanilha(arquivo);
        ASSERT_FALSE(folhas.empty());
        // ",codigo," matches nothing because matching keeps case, so the sheet holds only empty
        // rows.
        if (caso.titulos.isEmpty()) {
            for (const QStringList& linha : folhas[0].linhas)
                EXPECT_TRUE(linha.isEmpty());
            continue;
        }
        // The title row plus the four data rows.
        ASSERT_EQ(folhas[0].linhas.size(), 5u);
        EXPECT_EQ(folhas[0].linhas[0], caso.titulos);
        EXPECT_EQ(folhas[0].linhas[1], caso.primeiraLinha);
    }
}

// The active language picks the title, the text and the Yes button's label, accelerator '&'
// included, which buttonTexts gives first. The cases end on 1, the language of the texts the other
// tests check.
TEST_F(Exportacao, MessagesFollowTheLanguage)
{
    const struct
    {
        int idioma;
        const char *titulo, *texto, *botaoSim;
    } casos[] = {
        {2, ".:: Proceso Concluido ::.",
         "¡Exportación concluida! \r\n¿Desea ver la hoja de cálculo?", "&Sí"},
        {3, ".:: Process Finished ::.", "Export finished! \r\nDo you want to open the workbook?",
         "&Yes"},
        {1, ".:: Processo Concluído ::.", "Exportação concluída! \r\nDeseja visualizar a planilha?",
         "&Sim"},
    };
    lirva::ui::LangDispatcher idiomas;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.idioma);
        idiomas.setActiveLanguage(caso.idioma);
        mensagens.clear();
        Query q;
        abre(q, "FIXTURE");
        form.exportar_excel2(q, caminho("idioma.xlsx"));
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].title, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(mensagens[0].text, QString::fromUtf8(caso.texto));
        EXPECT_EQ(mensagens[0].buttonTexts.value(0), QString::fromUtf8(caso.botaoSim));
    }
}

// The file's folder does not exist, so saving fails. The method absorbs the failure, shows
// kErroPlanilha as an information box and leaves no file.
TEST_F(Exportacao, WorkbookFailureEndsWithTheMessageAndNoFile)
{
    Query q;
    abre(q, "FIXTURE");
    const QString arquivo = caminho("nao-existe/rel.xlsx");
    EXPECT_NO_THROW(form.exportar_excel2(q, arquivo));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].text, kErroPlanilha);
    EXPECT_EQ(mensagens[0].type, MsgType::Information);
    EXPECT_FALSE(QFile::exists(arquivo));
}

// With Yes to "view it?", the default desktop opener is tried first. The office opener is tried
// only when the first fails, and a warning follows only when both fail, so the attempts are 1, 2
// and 2.
TEST_F(Exportacao, SavedWorkbookOpensInTheDesktopApplicationThenTheOfficeSuiteThenWarns)
{
    struct Caso
    {
        bool padrao, escritorio;
        int tentativas;
        bool aviso;
    };
    const Caso casos[] = {{true, true, 1, false}, {false, true, 2, false}, {false, false, 2, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tentativas);
        mensagens.clear();
        abertos.clear();
        padraoAbre = caso.padrao;
        escritorioAbre = caso.escritorio;
        resposta = MsgButton::Yes;
        Query q;
        abre(q, "FIXTURE");
        const QString arquivo = caminho("abre.xlsx");
        form.exportar_excel2(q, arquivo);
        ASSERT_EQ(abertos.size(), caso.tentativas);
        EXPECT_EQ(abertos[0], "padrao:" + arquivo);
        if (caso.tentativas == 2) {
            EXPECT_EQ(abertos[1], "escritorio:" + arquivo);
        }
        ASSERT_EQ(mensagens.size(), caso.aviso ? 2u : 1u);
        if (caso.aviso) {
            EXPECT_EQ(mensagens[1].title, QString::fromUtf8(".:: Advertência ::."));
            EXPECT_EQ(mensagens[1].type, MsgType::Warning);
            EXPECT_EQ(
                mensagens[1].text,
                QString::fromUtf8("Não foi possível abrir a planilha: nem o aplicativo padrão da "
                                  "área de trabalho nem o LibreOffice puderam ser iniciados."));
        }
    }
}

// Unlike exportar_excel2, exportar_excel converts texts that read as numbers or dates ("00123"
// becomes 123), writes a blob's bytes as text ("xy") and writes no cell for a null. Its third
// argument limits the number of fields, with 0 meaning all.
TEST_F(Exportacao, ExcelWritesTextsThatReadAsNumbersOrDatesAsSuchAndSizesColumns)
{
    Query q;
    abre(q, "FIXTURE");
    const QString arquivo = caminho("auto.xlsx");
    form.exportar_excel(q, arquivo, 0);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].text, kSucesso);

    const auto folhas = lePlanilha(arquivo);
    ASSERT_EQ(folhas.size(), 1u);
    const std::vector<QStringList> esperado{
        kTitulos,
        {"i:1", "s:Caneta; azul", "f:12.5", "d:2024-01-01T00:00:00", "s:xy", "i:5000000000"},
        {"i:2", "s:Linha\r\nquebrada", "-", "d:2024-01-01T12:00:00"},
        {"-", "-", "f:-3.25", "-", "-", "i:7"},
        // The text 00123 reads as a number.
        {"i:4", "i:123", "i:1000000", "d:2024-01-09T00:00:00", "-", "i:8"}};
    EXPECT_EQ(folhas[0].linhas, esperado);
    // A value longer than the column widens it to its length + 10.
    EXPECT_NEAR(folhas[0].larguras["B"].toDouble(), 22.0, 1.0); // "Caneta; azul"
    EXPECT_NEAR(folhas[0].larguras["D"].toDouble(), 20.0, 1.0); // "01/01/2024"
    EXPECT_NEAR(folhas[0].larguras["F"].toDouble(), 20.0, 1.0); // "5000000000"
    EXPECT_LT(folhas[0].larguras["A"].toDouble(), 10.0);

    // An existing file: the question; No keeps it and ends silently.
    const QByteArray antes = conteudo(arquivo);
    mensagens.clear();
    Query duas;
    abre(duas, "FIXTURE");
    // The existing file brings a warning question. No, the default answer, keeps its bytes, and no
    // other message follows.
    form.exportar_excel(duas, arquivo, 2);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].type, MsgType::Warning);
    EXPECT_EQ(mensagens[0].text, QString::fromUtf8("O Arquivo informado já existe. \r\n"
                                                   "Deseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(conteudo(arquivo), antes);
    // Yes replaces it: only the first two fields this time.
    resposta = MsgButton::Yes;
    form.exportar_excel(duas, arquivo, 2);
    EXPECT_EQ(lePlanilha(arquivo)[0].linhas[1], (QStringList{"i:1", "s:Caneta; azul"}));

    // More columns than fields: a failure for the caller, and no file.
    EXPECT_ANY_THROW(form.exportar_excel(duas, caminho("demais.xlsx"), 7));
    // A count of 7 exceeds the six fields, so the method throws before any file is created.
    EXPECT_FALSE(QFile::exists(caminho("demais.xlsx")));
}

// With no rows, exportar_excel2 still writes the title row and exportar_excel writes nothing. The
// CSV gets only the leading bytes and the title line, each title followed by ';' and the line
// ended by CRLF.
TEST_F(Exportacao, QueryWithoutRows)
{
    Query q;
    abre(q, "VAZIA");
    form.exportar_excel2(q, caminho("v2.xlsx"));
    EXPECT_EQ(lePlanilha(caminho("v2.xlsx"))[0].linhas, std::vector<QStringList>{kTitulos});
    form.exportar_excel(q, caminho("v.xlsx"), 0);
    EXPECT_TRUE(lePlanilha(caminho("v.xlsx"))[0].linhas.empty());
    form.exportar_csv_filtro_fields(q, caminho("v.csv"),
                                    R"([{"campo":"NOME","descricao":"Nome"}])");
    EXPECT_EQ(conteudo(caminho("v.csv")), QByteArray("\xEF\xBB\xBFNome;\r\n"));
}

// The list gives columns and titles in its own order. An unknown field ("NAO_EXISTE") and a
// wrong-case name ("codigo") are dropped with their titles, and a field listed twice is written
// twice.
TEST_F(Exportacao, CsvWritesTheListedColumnsFromTheCurrentRow)
{
    const char* lista = R"([{"campo":"NOME","descricao":"Nome"},
                            {"campo":"NAO_EXISTE","descricao":"Sumiu"},
                            {"campo":"VALOR","descricao":"Valor"},
                            {"campo":"DATA","descricao":"Data"},
                            {"campo":"codigo","descricao":"Caixa errada"},
                            {"campo":"NOME","descricao":"De novo"}])";
    const QByteArray titulo = "\xEF\xBB\xBFNome;Valor;Data;De novo;\r\n";
    const QByteArray linhas[] = {
        // The ";" of a value is dropped, its line break becomes a blank.
        "Caneta azul;12,5;01/01/2024;Caneta azul;\r\n",
        "Linha quebrada;;01/01/2024 12:00:00;Linha quebrada;\r\n",
        ";-3,25;;;\r\n",
        "00123;1000000;09/01/2024;00123;\r\n",
    };
    // From position 1 all four rows are written; from 3 only the third and fourth (linhas[2] and
    // linhas[3]). The query ends at eof either way, and the CSV export shows no message.
    for (const int posicao : {1, 3}) {
        SCOPED_TRACE(posicao);
        Query q;
        abre(q, "FIXTURE");
        q.moveTo(posicao);
        const QString arquivo = caminho("dados.csv");
        form.exportar_csv_filtro_fields(q, arquivo, QString::fromUtf8(lista));
        QByteArray esperado = titulo;
        for (int i = posicao - 1; i < 4; ++i)
            esperado += linhas[i];
        EXPECT_EQ(conteudo(arquivo), esperado);
        EXPECT_TRUE(q.eof());
    }
    EXPECT_TRUE(mensagens.empty());
}

// Each invalid list makes the export throw. Text that is not a JSON array fails without the
// prefix, while entries lacking "campo" or "descricao" fail with it. In every case the old file
// keeps its bytes and no other file is left.
TEST_F(Exportacao, CsvFailuresRaiseAndKeepTheExistingFile)
{
    struct Caso
    {
        const char* lista;
        bool comPrefixo; // a failure after the parse carries "Erro ao Gerar Arquivo!" and CR
    };
    const Caso casos[] = {
        {"nao e json", false},
        {R"({"campo":"NOME","descricao":"Nome"})", false},
        {R"([{"campo":"NOME","descricao":"Nome"},{"campo":"VALOR"}])", true},
        {R"([{"descricao":"Nome"}])", true},
    };
    const QString arquivo = caminho("antigo.csv");
    grava(arquivo, "antigo");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lista);
        Query q;
        abre(q, "FIXTURE");
        try {
            form.exportar_csv_filtro_fields(q, arquivo, QString::fromUtf8(caso.lista));
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Erro ao Gerar Arquivo!\r", 0) == 0,
                      caso.comPrefixo)
                << e.what();
        }
        EXPECT_EQ(conteudo(arquivo), "antigo");
    }
    EXPECT_EQ(arquivos(), QStringList{"antigo.csv"});
}

class ExportacaoPdf : public Exportacao
{
protected:
    // Each PDF test gets a fresh 20-row report with a 10 mm title holding a fixed label and a 5 mm
    // detail band printing NAME.
    void SetUp() override
    {
        Exportacao::SetUp();
        using namespace reporttest;
        setUpPage(report);
        linhas = numberedRows(20);
        // The report receives a raw pointer, so linhas must keep the pipeline alive while the
        // report uses it.
        report.setPipeline(linhas.get());
        report.detail().setHeightMm(5);
        report.title().setHeightMm(10);
        addLabel(report.title(), "titulo", "RELATORIO DE TESTE", 0);
        addField(report.detail(), "name", "NAME", 0);
    }
    QString textoPdf(const QString& arquivo)
    {
        // The file must pass pdfChecks before its text is extracted and returned.
        EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
        return lirva::test::pdfText(arquivo);
    }
    lirva::report::Report report;
    std::unique_ptr<lirva::report::MemoryPipeline> linhas;
};

// After an export the report is on the PDF device with no print dialog. An existing file then
// brings the warning question: No keeps it, and Yes replaces it and adds the success message,
// making two.
TEST_F(ExportacaoPdf, WritesTheReportAndAsksBeforeReplacingAFile)
{
    const QString arquivo = caminho("rel.pdf");
    form.exportar_pdf(report, arquivo);
    EXPECT_TRUE(textoPdf(arquivo).contains("RELATORIO DE TESTE"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].text, kSucesso);
    EXPECT_EQ(report.deviceType(), "PDFFile");
    EXPECT_FALSE(report.showPrintDialog());

    grava(arquivo, "antigo");
    mensagens.clear();
    form.exportar_pdf(report, arquivo); // answered No
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].type, MsgType::Warning);
    EXPECT_EQ(conteudo(arquivo), "antigo");

    resposta = MsgButton::Yes;
    mensagens.clear();
    form.exportar_pdf(report, arquivo);
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[1].text, kSucesso);
    EXPECT_TRUE(textoPdf(arquivo).contains("RELATORIO DE TESTE"));
}

TEST_F(ExportacaoPdf, CancelledExportLeavesNoFileAndKeepsTheOldOne)
{
    // The 1500 rows over about thirty pages at 60 ms a page take roughly 1.8 seconds, enough for
    // the 50 ms timer to find the progress dialog.
    linhas = reporttest::numberedRows(1500); // about thirty pages
    report.setPipeline(linhas.get());
    // Slow pages, so that the export runs well over a second.
    report.pageGenerated = [](int) { QThread::msleep(60); };
    const QString arquivo = caminho("longo.pdf");
    grava(arquivo, "antigo");
    resposta = MsgButton::Yes;

    bool cancelou = false;
    QTimer relogio;
    relogio.setInterval(50);
    // Fires while exportar_pdf is running. The first visible progress dialog must have exactly one
    // button, "Cancelar", which is clicked once; cancelou stops any further clicks.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* caixa = qobject_cast<QProgressDialog*>(w);
            if (!caixa || !caixa->isVisible() || cancelou)
                continue;
            const auto botoes = caixa->findChildren<QPushButton*>();
            // A failed ASSERT here returns only from the lambda, not from the test.
            ASSERT_EQ(botoes.size(), 1);
            EXPECT_EQ(botoes[0]->text(), "Cancelar");
            QTest::mouseClick(botoes[0], Qt::LeftButton);
            cancelou = true;
        }
    });
    relogio.start();
    // A cancelled export ends silently.
    EXPECT_THROW(form.exportar_pdf(report, arquivo), lirva::ui::SilentAbort);
    relogio.stop();

    EXPECT_TRUE(cancelou);
    // The old file keeps its bytes and no partial PDF remains. The one message is the overwrite
    // question answered Yes.
    EXPECT_EQ(conteudo(arquivo), "antigo");
    EXPECT_EQ(arquivos(), QStringList{"longo.pdf"});
    ASSERT_EQ(mensagens.size(), 1u); // the question only, no success
    // The report's own page hook is back.
    EXPECT_TRUE(bool(report.pageGenerated));
}

} // namespace
