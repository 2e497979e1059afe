/*
 * Holds the run of the income statement: the statements and queries, a check of the window's
 * parameters, and the choice of output. executa always follows the same order: check the period,
 * check the companies, fill the server-side IN list 1 with company codes and list 2 with warehouse
 * codes, and read the request. Then it either hands the queries to a preview window as callbacks,
 * or runs them at once and writes the detail CSV, the PDF or the printout. Window properties named
 * "lirva…" choose the outputs, and the run writes its outcome back into others. The window owns
 * the run through a deleter defined here, next to its handlers.
 */
#include "reports/U_RDemonstrativoResultadoExercicioRun.h"

#include "framework/DateEdit.h"
#include "framework/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/LookupQuery.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DateQt.h"
#include "platform/db/Field.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/OutputFile.h"
#include "platform/report/ReportError.h"
#include "platform/ui/ConversionMessages.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/WorkbookFile.h"
#include "reports/Statements.h"
#include "reports/U_DetalheFigura.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "session/SharedRoutines.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

namespace lirva::reports {

namespace {

// A memo line trimmed as the company lookup trims what it searches.
constexpr auto* apara = &lookup::aparaBrancos;

// Translates under the class's context, so these free functions share DemonstrativoExecucao's
// translations.
QString tr(const char* texto)
{
    return QCoreApplication::translate("lirva::reports::DemonstrativoExecucao", texto);
}

// A date box's date as the system's date-time (checked not to be empty).
db::DateTime dataDe(const framework::TDateEdit* edit)
{
    // Callers run verificaPeriodo first, so the date is not null here.
    return db::fromQDate(edit->date());
}

// Empty and null values become JSON null; dates become "yyyy-MM-dd" text. NaN and infinity also
// become null, since JSON cannot hold them, and so does any kind not listed.
QJsonValue valorJson(const db::Variant& v)
{
    if (v.isEmptyOrNull())
        return QJsonValue(QJsonValue::Null);
    if (v.kind() == db::VariantKind::DateTime)
        return db::toQDate(v.doubleValue()).toString(QStringLiteral("yyyy-MM-dd"));
    if (v.isIntegral())
        return QJsonValue(static_cast<qint64>(v.intValue()));
    if (v.isFloating())
        return std::isfinite(v.doubleValue()) ? QJsonValue(v.doubleValue())
                                              : QJsonValue(QJsonValue::Null);
    if (v.isText())
        return QString::fromStdString(v.text());
    return QJsonValue(QJsonValue::Null);
}

// A closed query gives empty "columns" and "rows". Each row is an object keyed by column name, so
// a column name repeated within a row keeps only the later value.
QJsonObject consultaJson(const db::Query& q)
{
    QJsonArray colunas;
    QJsonArray linhas;
    if (q.active()) {
        for (const db::Field& f : q.fields())
            colunas.append(QString::fromStdString(f.fieldName()));
        for (int r = 0; r < q.recordCount(); ++r) {
            QJsonObject linha;
            for (int c = 0; c < q.fieldCount(); ++c)
                linha.insert(colunas.at(c).toString(), valorJson(q.valueAt(r, c)));
            linhas.append(linha);
        }
    }
    return QJsonObject{{QStringLiteral("columns"), colunas}, {QStringLiteral("rows"), linhas}};
}

} // namespace

// The line is trimmed before parsing, but the error message quotes it untrimmed.
double numeroDaLinha(const std::string& linha)
{
    const std::optional<double> numero = db::parseFloat(apara(linha));
    if (!numero)
        throw db::ConversionError(
            ui::notANumberMessage(QString::fromStdString(linha)).toStdString());
    return *numero;
}

// Splits a comma list and keeps one entry per item, in order. An item that does not parse or does
// not fit in an int becomes -1: "3,x" gives {3,-1}, and an empty text gives no entries.
std::vector<int> almoxarifados(const std::string& texto)
{
    std::vector<int> codigos;
    if (texto.empty())
        return codigos;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t virgula = texto.find(',', inicio);
        const std::string item = apara(texto.substr(
            inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio));
        const std::optional<long long> n = db::parseInteger(item);
        codigos.push_back(n && *n >= std::numeric_limits<int>::min() &&
                                  *n <= std::numeric_limits<int>::max()
                              ? int(*n)
                              : -1);
        if (virgula == std::string::npos)
            break;
        inicio = virgula + 1;
    }
    return codigos;
}

// Each "Anterior" query gets the same SQL as its counterpart; only the dates bound when the query
// is opened differ.
DemonstrativoExecucao::DemonstrativoExecucao(TF_RDemonstrativoResultadoExercicio& janela)
    : Q_ParamEmpresa("Data_Base"), Qr_Relatorio("Data_Base"), Qr_DespesaContabil("Data_Base"),
      Qr_LucroBrutoAtualizado("Data_Base"), Qr_LucroLiquido("Data_Base"),
      layout({janela.Q_Empresa, Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado,
              Qr_LucroLiquido}),
      ppReport(layout.ppReport), Qr_RelatorioAnterior("Data_Base"),
      Qr_DespesaContabilAnterior("Data_Base"), Qr_LucroBrutoAtualizadoAnterior("Data_Base"),
      Qr_LucroLiquidoAnterior("Data_Base"), m_janela(janela)
{
    Q_ParamEmpresa.setSql(statementLines(QStringLiteral("Q_ParamEmpresa")));
    Qr_Relatorio.setSql(statementLines(QStringLiteral("Qr_Relatorio")));
    Qr_DespesaContabil.setSql(statementLines(QStringLiteral("Qr_DespesaContabil")));
    Qr_LucroBrutoAtualizado.setSql(statementLines(QStringLiteral("Qr_LucroBrutoAtualizado")));
    Qr_LucroLiquido.setSql(statementLines(QStringLiteral("Qr_LucroLiquido")));
    Qr_RelatorioAnterior.setSql(Qr_Relatorio.sql());
    Qr_DespesaContabilAnterior.setSql(Qr_DespesaContabil.sql());
    Qr_LucroBrutoAtualizadoAnterior.setSql(Qr_LucroBrutoAtualizado.sql());
    Qr_LucroLiquidoAnterior.setSql(Qr_LucroLiquido.sql());

    // Read when the layout asks for them, so they show what the boxes hold at that time.
    layout.textoDataInicial = [this] { return m_janela.Edt_DataInicial->dateText(); };
    layout.textoDataFinal = [this] { return m_janela.Edt_DataFinal->dateText(); };

    // One handler for both report buttons, told apart by the sender.
    janela.setOnClick(janela.B_Imprime,
                      [&janela](QObject* sender) { janela.B_VisualizaClick(sender); });
    ui::connectGuarded(janela.b_filial, &QToolButton::clicked, &janela,
                       [&janela] { janela.b_filialClick(janela.b_filial); });
}

QString DemonstrativoExecucao::mensagemSemDados()
{
    return tr(SemDados);
}

// Clears the refusal flag, then stops at the first problem and sets the flag back to true. A box
// that rejects its text stops the run without a message. Otherwise the checks run in this order:
// missing start, missing end, start after end. A start later than the end names and focuses the
// start box.
void DemonstrativoExecucao::verificaPeriodo()
{
    m_janela.setProperty("lirvaPeriodoRecusado", false);
    framework::TDateEdit* inicio = m_janela.Edt_DataInicial;
    framework::TDateEdit* fim = m_janela.Edt_DataFinal;
    // A box with a wrong date refused to be left when the click took the
    // focus from it, and said why.
    for (framework::TDateEdit* caixa : {inicio, fim})
        if (!caixa->aceitaTexto(false)) {
            m_janela.setProperty("lirvaPeriodoRecusado", true);
            ui::abortSilently();
        }
    QString mensagem;
    framework::TDateEdit* culpada = nullptr;
    if (inicio->date().isNull()) {
        mensagem = tr("Informe a data inicial do período.");
        culpada = inicio;
    } else if (fim->date().isNull()) {
        mensagem = tr("Informe a data final do período.");
        culpada = fim;
    } else if (inicio->date() > fim->date()) {
        mensagem = tr("A data inicial do período (%1) é posterior à data final (%2).")
                       .arg(inicio->dateText(), fim->dateText());
        culpada = inicio;
    }
    if (!culpada)
        return;
    m_janela.setProperty("lirvaPeriodoRecusado", true);
    ui::messageDlg(mensagem, ui::MsgType::Warning, ui::MsgButton::OK, &m_janela);
    culpada->setFocus(Qt::OtherFocusReason);
    ui::abortSilently();
}

// A linear search of the company query, compared as doubles. Returns -1 when the query is closed
// or no row holds the code.
int DemonstrativoExecucao::linhaDaEmpresa(double codigo)
{
    db::Query& empresas = m_janela.Q_Empresa;
    if (!empresas.active())
        return -1;
    const int coluna = empresas.fieldByName("CODIGO_EMPRESA").index();
    for (int r = 0; r < empresas.recordCount(); ++r)
        if (empresas.valueAt(r, coluna).toDouble() == codigo)
            return r;
    return -1;
}

// Writes one line per memo line, so the two memos stay aligned: a blank stays blank, and a bad
// code gets a reason. Nothing is written while Q_Empresa is closed. The text is replaced only when
// it changed, and the scroll position is then copied from the memo again, so the lines stay side
// by side.
void DemonstrativoExecucao::nomeiaEmpresas()
{
    QPlainTextEdit* nomes = m_janela.MemoNomesEmpresas;
    db::Query& empresas = m_janela.Q_Empresa;
    if (!nomes || !empresas.active())
        return;
    const int nome = empresas.fieldByName("DESCRICAO").index();
    QStringList linhas;
    for (const QString& linha : m_janela.MemoEmpresa->toPlainText().split(u'\n')) {
        const std::string texto = apara(linha.toStdString());
        if (texto.empty()) {
            linhas << QString();
            continue;
        }
        const std::optional<double> codigo = db::parseFloat(texto);
        if (!codigo) {
            linhas << tr("não é um código");
            continue;
        }
        const int r = linhaDaEmpresa(*codigo);
        linhas << (r < 0 ? tr("não existe ou não está liberada")
                         : QString::fromStdString(db::variantText(empresas.valueAt(r, nome))));
    }
    const QString texto = linhas.join(u'\n');
    if (nomes->toPlainText() != texto) {
        nomes->setPlainText(texto);
        nomes->verticalScrollBar()->setValue(m_janela.MemoEmpresa->verticalScrollBar()->value());
    }
}

// Opens Q_Empresa when it is closed. A non-numeric line throws from numeroDaLinha. The first
// unknown code shows a message, selects its line (the line index equals the block number) and
// stops the run.
void DemonstrativoExecucao::verificaEmpresas()
{
    db::Query& empresas = m_janela.Q_Empresa;
    if (!empresas.active())
        empresas.open();
    const QStringList linhas = m_janela.MemoEmpresa->toPlainText().split(u'\n');
    for (int i = 0; i < linhas.size(); ++i) {
        const std::string texto = apara(linhas[i].toStdString());
        if (texto.empty())
            continue;
        if (linhaDaEmpresa(numeroDaLinha(texto)) >= 0)
            continue;
        m_janela.setProperty("lirvaPeriodoRecusado", true);
        ui::messageDlg(tr("A empresa %1 não existe ou não está liberada para o usuário %2")
                           .arg(QString::fromStdString(texto),
                                QString::fromStdString(session::UsuarioBanco())),
                       ui::MsgType::Warning, ui::MsgButton::OK, &m_janela);
        // The cursor on the line of the code, selected for typing over.
        QPlainTextEdit* memo = m_janela.MemoEmpresa;
        QTextCursor cursor(memo->document()->findBlockByNumber(i));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        memo->setFocus(Qt::OtherFocusReason);
        ui::abortSilently();
    }
}

void DemonstrativoExecucao::executa(QObject* Sender)
{
    // A period that cannot give a statement, or a company the user cannot
    // see, stops the run before anything reaches the server.
    verificaPeriodo();
    verificaEmpresas();
    preencheEmpresas();
    preencheAlmoxarifados();
    const Pedido pedido = pedidoDaJanela();

    // The preview is the default. A detail key, a PDF path or the print button sends the run down
    // the direct path instead.
    const bool previa = m_janela.property("lirvaDetalhe").toString().isEmpty() &&
                        m_janela.property("lirvaArquivoPdf").toString().isEmpty() &&
                        Sender != m_janela.B_Imprime;
    if (previa) {
        abrePrevia(pedido);
        return;
    }
    // To a file or the printer the caller waits; a cancel of the connection
    // (the batch mode's interrupt) still stops the running statement.
    try {
        db::CancellableWork trabalho(banco().connection());
        m_dadosDaExecucao = executaConsultas(pedido, [this](int passo, int passos) {
            m_janela.setProperty("lirvaProgresso",
                                 framework::TF_Preview::textoProgresso(passo, passos));
        });
    } catch (...) {
        desfazExecucao();
        throw;
    }
    // When there are no data, concluiExecucao and saida never run.
    if (!m_dadosDaExecucao) {
        ui::messageDlg(mensagemSemDados(), ui::MsgType::Information, ui::MsgButton::OK, &m_janela);
        ui::abortSilently();
    }
    // Stores this run's request before the output, since the detail key and the workbook read it.
    concluiExecucao(pedido);
    saida();
}

db::Database& DemonstrativoExecucao::banco()
{
    // The connection is found by Qr_Relatorio's database name; a missing one throws.
    db::Database* base = db::Database::find(Qr_Relatorio.databaseName());
    if (!base)
        throw db::DatabaseError("Database '" + Qr_Relatorio.databaseName() + "' not found");
    return *base;
}

DemonstrativoExecucao::Pedido DemonstrativoExecucao::pedidoDaJanela() const
{
    Pedido p;
    p.inicio = dataDe(m_janela.Edt_DataInicial);
    p.fim = dataDe(m_janela.Edt_DataFinal);
    p.quebrar = m_janela.ChkBxQuebrarObjetoCusto->isChecked();
    p.comparar = m_janela.ChkBxCompararAnoAnterior->isChecked();
    // The QDates are kept beside the date-times to derive the previous-year period and its labels.
    p.periodo = Periodo{m_janela.Edt_DataInicial->date(), m_janela.Edt_DataFinal->date()};
    return p;
}

// antes numbers each step against passosDe's total. When the main period's report has no rows, the
// function returns false without opening the results or the previous year.
bool DemonstrativoExecucao::executaConsultas(const Pedido& pedido,
                                             const std::function<void(int, int)>& progresso)
{
    const int passos = passosDe(pedido);
    int passo = 0;
    const auto antes = [&] {
        if (progresso)
            progresso(++passo, passos);
    };
    ConsultasDoPeriodo consultas{Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado,
                                 Qr_LucroLiquido};
    antes();
    if (!abreRelatorio(consultas, pedido.inicio, pedido.fim))
        return false;
    abreResultados(consultas, pedido.inicio, pedido.fim, pedido.quebrar, antes);

    // Cleared on every run, so a flag from an earlier comparison cannot leak into this one.
    m_anteriorTemDados = false;
    if (pedido.comparar) {
        // The same companies and warehouses as the period's own run: the IN
        // lists filled for it still hold.
        const Periodo anterior = periodoAnterior(pedido.periodo);
        ConsultasDoPeriodo anteriores{Qr_RelatorioAnterior, Qr_DespesaContabilAnterior,
                                      Qr_LucroBrutoAtualizadoAnterior, Qr_LucroLiquidoAnterior};
        antes();
        // Without data the previous year has no figures (a run of its own
        // would print nothing): its column stays blank.
        m_anteriorTemDados =
            abreRelatorio(anteriores, db::fromQDate(anterior.inicio), db::fromQDate(anterior.fim));
        if (m_anteriorTemDados)
            abreResultados(anteriores, db::fromQDate(anterior.inicio), db::fromQDate(anterior.fim),
                           pedido.quebrar, antes);
    }
    return true;
}

// Keeps the break-down flag and the period; execucaoDetalhe and planilha read them later.
void DemonstrativoExecucao::concluiExecucao(const Pedido& pedido)
{
    comparaAnoAnterior(pedido);
    layout.ajustaObjetoCusto(pedido.quebrar);
    m_quebrar = pedido.quebrar;
    m_inicio = pedido.inicio;
    m_fim = pedido.fim;
}

// Closes all eight queries and drops the comparison. An std::exception raised while clearing the
// lists is swallowed.
void DemonstrativoExecucao::desfazExecucao()
{
    comparativo.reset();
    for (db::Query* q : {&Qr_Relatorio, &Qr_DespesaContabil, &Qr_LucroBrutoAtualizado,
                         &Qr_LucroLiquido, &Qr_RelatorioAnterior, &Qr_DespesaContabilAnterior,
                         &Qr_LucroBrutoAtualizadoAnterior, &Qr_LucroLiquidoAnterior})
        q->close();
    // A connection lost on the way takes the lists with it: nothing to undo.
    try {
        session::LimpaClausulaIn(1);
        session::LimpaClausulaIn(2);
    } catch (const std::exception&) {
    }
}

// A previous year without data is passed as nullptr, which leaves its column blank. The labels
// read "dd/MM/yyyy a dd/MM/yyyy". The pointer given to the layout stays valid until comparativo is
// next reset.
void DemonstrativoExecucao::comparaAnoAnterior(const Pedido& pedido)
{
    comparativo.reset();
    if (!pedido.comparar) {
        layout.mostraComparativo(nullptr);
        return;
    }
    const Periodo anterior = periodoAnterior(pedido.periodo);
    ConsultasDoPeriodo atual{Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado,
                             Qr_LucroLiquido};
    ConsultasDoPeriodo consultas{Qr_RelatorioAnterior, Qr_DespesaContabilAnterior,
                                 Qr_LucroBrutoAtualizadoAnterior, Qr_LucroLiquidoAnterior};
    const auto texto = [](const Periodo& p) {
        return p.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
               p.fim.toString(QStringLiteral("dd/MM/yyyy"));
    };
    comparativo = comparaPeriodos(atual, m_anteriorTemDados ? &consultas : nullptr,
                                  texto(pedido.periodo), texto(anterior));
    layout.mostraComparativo(&*comparativo);
}

// F_Preview points at the preview only while this function runs: Limpa is destroyed before the
// DeferredPtr and clears it on any exit. The lambdas copy pedido and base, so they do not depend
// on this function's locals. conclui commits the workbook as soon as the files are written.
void DemonstrativoExecucao::abrePrevia(const Pedido& pedido)
{
    ppReport.setDeviceType(QStringLiteral("Screen"));
    ui::DeferredPtr<framework::TF_Preview> preview(new framework::TF_Preview(&m_janela));
    F_Preview = preview.get();
    preview->EscrevePlanilha = [this](const QString& caminho) { gravaPlanilha(caminho); };
    framework::TF_Preview* janelaPreview = preview.get();
    preview->AbreDetalhe = [this, janelaPreview](const QString& chave) {
        abreDetalhe(chave, janelaPreview);
    };
    struct Limpa
    {
        ~Limpa() { F_Preview = nullptr; }
    } limpa;

    db::Database* base = &banco();
    framework::TF_Preview::Preparacao preparacao;
    preparacao.passos = passosDe(pedido);
    preparacao.executa = [this, base, pedido](const std::function<void(int, int)>& progresso) {
        db::CancellableWork trabalho(base->connection());
        m_dadosDaExecucao = executaConsultas(pedido, progresso);
    };
    preparacao.cancela = [base] { base->cancel(); };
    preparacao.conclui = [this, pedido] {
        if (!m_dadosDaExecucao) {
            ui::messageDlg(mensagemSemDados(), ui::MsgType::Information, ui::MsgButton::OK,
                           &m_janela);
            return false;
        }
        concluiExecucao(pedido);
        if (std::unique_ptr<xlsx::WorkbookFile> livro = gravaArquivos())
            livro->commit();
        return true;
    };
    preparacao.desfaz = [this] { desfazExecucao(); };
    preview->ExecuteAfter(&ppReport, std::move(preparacao));
}

// Clears IN list 1, then inserts each memo code the company query lists; a code typed twice is
// inserted twice. The header's names follow Q_Empresa's row order, not the memo's, and each name
// appears once, through the set.
void DemonstrativoExecucao::preencheEmpresas()
{
    session::LimpaClausulaIn(1);
    db::Query& empresas = m_janela.Q_Empresa;
    if (!empresas.active())
        empresas.open();
    const int coluna = empresas.fieldByName("CODIGO_EMPRESA").index();

    std::set<double> escolhidas;
    const QStringList linhas = m_janela.MemoEmpresa->toPlainText().split(u'\n');
    for (const QString& linha : linhas) {
        const std::string texto = linha.toStdString();
        if (apara(texto).empty())
            continue;
        const double codigo = numeroDaLinha(texto);
        // Only a company the user may see: one that the company statement lists.
        if (linhaDaEmpresa(codigo) >= 0) {
            session::InsereClausulaIn(1, db::Variant::fromDouble(codigo));
            escolhidas.insert(codigo);
        }
    }

    // The header names the companies of the run, in the statement's order.
    const int nome = empresas.fieldByName("razao_social").index();
    layout.empresasDaExecucao.clear();
    for (int r = 0; r < empresas.recordCount(); ++r)
        if (escolhidas.count(empresas.valueAt(r, coluna).toDouble()))
            layout.empresasDaExecucao
                << QString::fromStdString(db::variantText(empresas.valueAt(r, nome)));
}

// Reopens Q_ParamEmpresa and adds each row's warehouse codes to IN list 2, including the -1
// entries for items that did not parse.
void DemonstrativoExecucao::preencheAlmoxarifados()
{
    session::LimpaClausulaIn(2);
    Q_ParamEmpresa.close();
    Q_ParamEmpresa.open();
    for (Q_ParamEmpresa.first(); !Q_ParamEmpresa.eof(); Q_ParamEmpresa.next())
        for (int codigo : almoxarifados(Q_ParamEmpresa.fieldByName("ALMOXARIFADOS").asString()))
            session::InsereClausulaIn(2, db::Variant::fromInt(codigo));
}

// The JSON file is committed here. The workbook is returned uncommitted, and the caller commits it
// only once the report succeeds. A write error is rethrown as a runtime_error that names the path.
std::unique_ptr<xlsx::WorkbookFile> DemonstrativoExecucao::gravaArquivos()
{
    const QString arquivoJson = m_janela.property("lirvaArquivoJson").toString();
    const QString arquivoXlsx = m_janela.property("lirvaArquivoXlsx").toString();
    // The workbook takes its place with the report: a run that fails
    // before the report is written leaves none.
    std::unique_ptr<xlsx::WorkbookFile> livro;
    if (!arquivoXlsx.isEmpty())
        livro = montaPlanilhaDemonstrativo(planilha(), arquivoXlsx);

    if (!arquivoJson.isEmpty()) {
        try {
            db::OutputFile arquivo(QFile::encodeName(arquivoJson).toStdString());
            const QByteArray linhas = linhasJson();
            arquivo.write(linhas.constData(), std::size_t(linhas.size()));
            arquivo.commit();
        } catch (const db::OutputError& erro) {
            throw std::runtime_error(tr("Não foi possível gravar o arquivo %1: %2")
                                         .arg(arquivoJson, QString::fromUtf8(erro.what()))
                                         .toStdString());
        }
    }
    return livro;
}

// Three outputs. A detail key writes only that figure's rows as CSV and returns. A PDF path prints
// to that file. Otherwise the report goes to the printer. lirvaRelatorioGravado is set for the
// detail and the PDF, and for the printer only when it printed without a dialog.
void DemonstrativoExecucao::saida()
{
    const QString arquivoPdf = m_janela.property("lirvaArquivoPdf").toString();
    const bool semDialogo = m_janela.property("lirvaImprimeSemDialogo").toBool();
    const QString detalhe = m_janela.property("lirvaDetalhe").toString();

    if (!detalhe.isEmpty()) {
        const auto chave = ChaveDetalhe::le(detalhe);
        if (!chave)
            throw std::runtime_error(
                tr("A figura %1 não pode ser detalhada.").arg(detalhe).toStdString());
        db::Query linhas("Data_Base");
        DetalheFigura::abre(linhas, *chave, execucaoDetalhe());
        TF_DetalheFigura::gravaCsv(linhas, m_janela.property("lirvaArquivoCsvDetalhe").toString(),
                                   &m_janela);
        m_janela.setProperty("lirvaRelatorioGravado", true);
        return;
    }

    std::unique_ptr<xlsx::WorkbookFile> livro = gravaArquivos();
    if (!arquivoPdf.isEmpty()) {
        ppReport.setDeviceType(QStringLiteral("PDFFile"));
        ppReport.setTextFileName(arquivoPdf);
        ppReport.setShowPrintDialog(false);
        try {
            ppReport.print();
        } catch (const report::ReportError& erro) {
            // Said in the user's language; the engine's own words follow for support.
            throw std::runtime_error(
                tr("Não foi possível gravar o arquivo %1.").arg(arquivoPdf).toStdString() + "\n" +
                erro.what());
        }
        if (livro)
            livro->commit();
        m_janela.setProperty("lirvaRelatorioGravado", true);
        return;
    }
    // The print dialog lets the user pick a printer or a file (PDF).
    ppReport.setDeviceType(QStringLiteral("Printer"));
    ppReport.setShowPrintDialog(!semDialogo);
    ppReport.setDialogParent(&m_janela);
    const bool impresso = ppReport.print();
    if (impresso && livro)
        livro->commit();
    if (impresso && semDialogo)
        m_janela.setProperty("lirvaRelatorioGravado", true);
}

// Uses the shared lookup dialog when one exists; otherwise it creates its own, which is deleted on
// return. The appended code fires the memo's textChanged, which names the company.
void DemonstrativoExecucao::escolheEmpresa()
{
    m_janela.MemoEmpresa->setFocus();
    std::unique_ptr<lookup::TF_PesquisaGlobal5> proprio;
    lookup::TF_PesquisaGlobal5* dialogo = lookup::F_PesquisaGlobal5;
    if (!dialogo) {
        proprio = std::make_unique<lookup::TF_PesquisaGlobal5>(&m_janela);
        dialogo = proprio.get();
    }
    const db::Variant valor =
        dialogo->Open(m_janela.Q_Empresa.sqlText(), 1, 2, 3, lookup::pgWordSearch, std::string());
    if (!valor.isEmptyOrNull())
        m_janela.MemoEmpresa->appendPlainText(QString::fromStdString(db::variantText(valor)));
}

// Uses the values stored by the last concluiExecucao. A figure that the current period's queries
// cannot give counts as 0.0.
ExecucaoDetalhe DemonstrativoExecucao::execucaoDetalhe()
{
    ExecucaoDetalhe e;
    e.inicio = m_inicio;
    e.fim = m_fim;
    e.quebrar = m_quebrar;
    e.figura = [this](const char* coluna) {
        ConsultasDoPeriodo periodo{Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado,
                                   Qr_LucroLiquido};
        return figuraDoCampo(periodo, coluna).value_or(0.0);
    };
    return e;
}

// An unreadable key is ignored. The wait cursor covers only the construction, which runs the
// statement; exec() then shows the window modally, and the window is destroyed on return.
void DemonstrativoExecucao::abreDetalhe(const QString& chave, QWidget* dono)
{
    const auto lida = ChaveDetalhe::le(chave);
    if (!lida)
        return;
    std::optional<TF_DetalheFigura> janela;
    {
        ui::WaitCursor espera;
        janela.emplace(*lida, execucaoDetalhe(), dono);
    }
    janela->exec();
}

// One entry per query. "Comparativo" is present only when the run compared years.
QByteArray DemonstrativoExecucao::linhasJson() const
{
    QJsonObject raiz{
        {QStringLiteral("Q_Empresa"), consultaJson(m_janela.Q_Empresa)},
        {QStringLiteral("Q_ParamEmpresa"), consultaJson(Q_ParamEmpresa)},
        {QStringLiteral("Qr_Relatorio"), consultaJson(Qr_Relatorio)},
        {QStringLiteral("Qr_DespesaContabil"), consultaJson(Qr_DespesaContabil)},
        {QStringLiteral("Qr_LucroBrutoAtualizado"), consultaJson(Qr_LucroBrutoAtualizado)},
        {QStringLiteral("Qr_LucroLiquido"), consultaJson(Qr_LucroLiquido)},
    };
    if (comparativo)
        raiz.insert(QStringLiteral("Comparativo"), comparativoJson(*comparativo));
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

void DemonstrativoExecucao::gravaPlanilha(const QString& caminho)
{
    gravaPlanilhaDemonstrativo(planilha(), caminho);
}

// The layout, the break-down flag and the named queries. The comparison is nullptr when the run
// did not compare.
PlanilhaDemonstrativo DemonstrativoExecucao::planilha()
{
    return {layout,
            m_quebrar,
            {{QStringLiteral("Q_Empresa"), &m_janela.Q_Empresa},
             {QStringLiteral("Q_ParamEmpresa"), &Q_ParamEmpresa},
             {QStringLiteral("Qr_Relatorio"), &Qr_Relatorio},
             {QStringLiteral("Qr_DespesaContabil"), &Qr_DespesaContabil},
             {QStringLiteral("Qr_LucroBrutoAtualizado"), &Qr_LucroBrutoAtualizado},
             {QStringLiteral("Qr_LucroLiquido"), &Qr_LucroLiquido}},
            comparativo ? &*comparativo : nullptr};
}

// The window's handlers and the rest of what the window asks of its run,
// defined with the run they hand over to.
TF_RDemonstrativoResultadoExercicio::~TF_RDemonstrativoResultadoExercicio() = default;

// Defined here because the delete needs DemonstrativoExecucao's full type.
void TF_RDemonstrativoResultadoExercicio::FimDaExecucao::operator()(
    DemonstrativoExecucao* execucao) const
{
    delete execucao;
}

// The memo is connected only once the run exists, since naming the companies goes through it.
void TF_RDemonstrativoResultadoExercicio::criaExecucao()
{
    Execucao.reset(new DemonstrativoExecucao(*this));
    connect(MemoEmpresa, &QPlainTextEdit::textChanged, this, [this] { nomeiaEmpresas(); });
}

void TF_RDemonstrativoResultadoExercicio::nomeiaEmpresas()
{
    if (Execucao)
        Execucao->nomeiaEmpresas();
}

// The base handler runs before the statement's own run.
void TF_RDemonstrativoResultadoExercicio::B_VisualizaClick(QObject* Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    Execucao->executa(Sender);
}

void TF_RDemonstrativoResultadoExercicio::b_filialClick(QObject*)
{
    Execucao->escolheEmpresa();
}

} // namespace lirva::reports
