#include "Gallery.h"

#include "errors/U_Erro.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_Print_Form5.h"
#include "library/Library.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/db/DatabaseError.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"

#include <exception>

namespace lirva::tools {

namespace {

// The income statement window's company statement: what its company button
// hands to the lookups.
std::string companyStatement()
{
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

template <typename Window> void openBare()
{
    Window window;
    window.exec();
}

} // namespace

const std::vector<GalleryWindow>& galleryWindows()
{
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
        {"F_PesquisaGlobal5Report", "Pesquisa ", "the multi-select lookup",
         [] { lookup::F_PesquisaGlobal5Report->exec(); }},
        {"F_Erro", "Mensagem", "the error dialog, for a division by zero on the server",
         [] {
             errors::F_Erro->Translate(nullptr, std::make_exception_ptr(db::DatabaseError(
                                                    "ORA-01476: divisor is equal to zero")));
         }},
    };
    return windows;
}

} // namespace lirva::tools
