/*
 * Provides lirva-windows with a named list of the library's windows, each paired with a callable
 * that opens it. Some entries open a window bare, while others first stage data on the host
 * session, build a statement or a report, or raise an error for the error dialog to show.
 * galleryWindows builds the list once and hands out the same vector on every call, and its order
 * is the order in which the tour visits the windows. WindowShowWatcher is an application-wide
 * event filter that passes each top-level window to a callback as the window shows.
 */
#include "Gallery.h"

#include "errors/U_Erro.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "host/HostSession.h"
#include "library/Library.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "reports/U_DetalheFigura.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace lirva::tools {

namespace {

// The income statement window's company statement: what its company button
// hands to the lookups.
std::string companyStatement()
{
    // Every line gets a trailing '\n', so the lines "a" and "b" become "a\nb\n".
    std::string text;
    for (const std::string& line :
         reports::TF_RDemonstrativoResultadoExercicio::statementLines(QStringLiteral("Q_Empresa")))
        text += line + '\n';
    return text;
}

// The plain lookup fills :WordSearch from its search box itself.
const std::vector<std::string> kCompaniesByWord = {
    "select codigo_empresa, razao_social",
    "  from lirva_fis.empresa",
    " where lirva.permissao_empresa(codigo_empresa) = 1",
    "   and razao_social like :WordSearch",
    " order by codigo_empresa",
};

// The multi-select lookup over the materials, as the host's --lookup opens it:
// a tick column, and consumption materials counted as inactive so that both
// the active and the inactive rows show.
void openMaterialsLookup()
{
    lookup::TF_PesquisaGlobal5Report dialog;
    lookup::TParametrosPesquisa& p = dialog.parametrosPesquisa;
    // The statement is written in the server's own dialect (DECODE, (+) for the outer join), so it
    // is sent to the server as it stands.
    p.Sql = "SELECT 0 SEL, m.CODIGO_MATERIAL, m.DESCRICAO, f.NOME FAMILIA, m.UNIDADE,\n"
            "       DECODE(m.TIPO_MATERIAL, 'C', 0, 1) ATIVO\n"
            "  FROM lirva_mat.material m, lirva_mat.familia f\n"
            " WHERE f.codigo_familia(+) = m.codigo_familia\n"
            " ORDER BY m.codigo_material";
    p.ResultField = 1;
    p.DefaultField = 2;
    p.DefaultOperator = 3;
    p.utilizaMultiplasSelecao = true;
    dialog.Open();
}

// A failed posting with three inconsistencies staged on the session: the
// error dialog's posting branch lists them in its window.
void openPostingInconsistencies()
{
    // One Query is reused for all three calls, and each iteration sets every parameter again
    // before execSql.
    db::Query stage(host::HostSession::kDatabaseName);
    stage.setSqlText("BEGIN LIRVA_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia("
                     ":empresa, :data, :chave, :especie, :documento, :descricao); END;");
    const char* const texts[] = {
        "Conta contábil do fornecedor não informada.",
        "Centro de custo não informado para o item 1 da nota.",
        "Período contábil fechado para a data de entrada da nota.",
    };
    int key = 0;
    for (const char* text : texts) {
        stage.setParamFloat("empresa", 1);
        // Days since 30/12/1899: 02/01/2024 onwards.
        stage.setParam("data", db::Variant::fromDateTime(45292.0 + key + 1));
        stage.setParam("chave", db::Variant::fromInt(++key));
        stage.setParamString("especie", "NF ENTRADA");
        stage.setParamString("documento", "1-" + std::to_string(100 + key));
        stage.setParamString("descricao", text);
        stage.execSql();
    }
    // Translate is handed a DatabaseError built here, and it opens the error dialog on that
    // message. Nothing is thrown.
    errors::F_Erro->Translate(nullptr, std::make_exception_ptr(db::DatabaseError(
                                           "ORA-20100: CTB_ONLINE - falha na contabilização")));
}

// The export dialog over the companies' rows, without a report.
void openExport()
{
    db::Query companies(host::HostSession::kDatabaseName);
    companies.setSql(
        {"select codigo_empresa, razao_social from lirva_fis.empresa", " order by codigo_empresa"});
    // The query is opened before the call, so the dialog receives rows that are already fetched.
    companies.open();
    lirva::framework::abreExportacao(&companies, nullptr, 2, {});
}

// The preview over a one-page report of its own.
void openPreview()
{
    report::Report relatorio;
    relatorio.title().setHeightMm(10);
    relatorio.title()
        .add<report::Label>(QStringLiteral("Titulo"), QStringLiteral("LIRVA"))
        .setGeometryMm(0, 0, 60, 8);
    relatorio.setDeviceType(QStringLiteral("Screen"));
    framework::TF_Preview janela;
    // With its search bar open (Ctrl+F), so that its controls show too.
    QTimer::singleShot(0, &janela, [&janela] { janela.Pesquisar1->trigger(); });
    janela.Execute(&relatorio);
}

// The rows behind a printed total (net revenue: its parts with their signs),
// as a double-click on the figure in the preview opens them; 2024.
void openFigureRows()
{
    // The dereference below requires le to recognise this key.
    const std::optional<reports::ChaveDetalhe> chave =
        reports::ChaveDetalhe::le(QStringLiteral("RECEITA_LIQUIDA"));
    reports::ExecucaoDetalhe execucao;
    execucao.inicio = 45292; // 01/01/2024, in days since 30/12/1899
    execucao.fim = 45657;    // 31/12/2024
    // The figure callback returns 0.0 for every name.
    execucao.figura = [](const char*) { return 0.0; };
    reports::TF_DetalheFigura janela(*chave, execucao);
    janela.exec();
}

// Used for the base windows, which need no setup: the window is default-constructed, exec runs it,
// and it is destroyed on return.
template <typename Window> void openBare()
{
    Window window;
    window.exec();
}

} // namespace

const std::vector<GalleryWindow>& galleryWindows()
{
    // A function-local static, so the list is built on the first call and every later call returns
    // the same vector.
    static const std::vector<GalleryWindow> windows = {
        {"F_RDemonstrativoResultadoExercicio", "Demonstrativo do Resultado do Exercício",
         "the income statement window, as the host's entry point opens it",
         [] { library::Ex_F_RDemonstrativoResultadoExercicio(true); }},
        {"F_Global_Form5", "<Inserir um Título>", "base window: the tool-bar frame",
         [] { openBare<TF_Global_Form5>(); }},
        {"F_Single_Form5", "<Inserir um Título>", "base window: the dialog with its close button",
         [] { openBare<TF_Single_Form5>(); }},
        {"F_Print_Form5", "Relatorio", "base window of the reports: preview, print, close",
         [] { openBare<TF_Print_Form5>(); }},
        {"F_PesquisaGlobal", "Pesquisa ", "lookup over a statement with :WordSearch",
         [] {
             // The shared lookup instance may still hold a statement from an earlier open, so it
             // is closed before the new statement is set.
             lookup::F_PesquisaGlobal->Query.close();
             lookup::F_PesquisaGlobal->Query.setSql(kCompaniesByWord);
             lookup::F_PesquisaGlobal->ResultField = 1;
             lookup::F_PesquisaGlobal->WordSearch = true;
             lookup::F_PesquisaGlobal->Open();
         }},
        {"F_PesquisaGlobal2", "Pesquisa ", "lookup over the companies, no initial order",
         [] {
             lookup::F_PesquisaGlobal2->Open(companyStatement(), 1, 2, 1, lookup::pgWordSearch);
         }},
        {"F_PesquisaGlobal5", "Pesquisa ", "the company lookup of the income statement window",
         [] {
             lookup::F_PesquisaGlobal5->Open(companyStatement(), 1, 2, 3, lookup::pgWordSearch);
         }},
        {"F_PesquisaGlobal5Report", "Pesquisa ", "the multi-select lookup over the materials",
         openMaterialsLookup},
        {"F_Preview", "Visualização", "the preview over a one-page report, its search bar open",
         openPreview},
        {"F_RelatorioExportar", "Exportar", "the export dialog over the companies' rows",
         openExport},
        {"F_DetalheFigura", "Detalhe: RECEITA LIQUIDA",
         "the rows behind a printed figure (net revenue), as the preview opens them",
         openFigureRows},
        {"F_Erro", "Mensagem", "the error dialog, for a division by zero on the server",
         [] {
             errors::F_Erro->Translate(nullptr, std::make_exception_ptr(db::DatabaseError(
                                                    "ORA-01476: divisor is equal to zero")));
         }},
        {"F_ProcessarContabilizacaoInconsistencia", "Inconsistências Contábeis",
         "a failed posting's inconsistencies, as the error dialog lists them",
         openPostingInconsistencies},
    };
    return windows;
}

WindowShowWatcher::WindowShowWatcher(std::function<void(QWidget*)> shown, QObject* parent)
    : QObject(parent), m_shown(std::move(shown))
{
}

bool WindowShowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Each path returns false, so the event always goes on to its target. The widget check comes
    // before the static_cast below.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A top-level popup or tooltip is not reported, and neither is any child widget.
    if (!window->isWindow() || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
        return false;
    m_shown(window);
    return false;
}

} // namespace lirva::tools
