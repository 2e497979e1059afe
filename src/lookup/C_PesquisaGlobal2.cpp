/*
 * A single-pick lookup over a caller's statement, configured through PesquisaMarcadores: its
 * operator list starts with "Contendo", and the flags ocultaRowid, umaLinhaConfirma and
 * botaoNaBarra are all false. Open hands everything to the base's executa.
 */
#include "lookup/C_PesquisaGlobal2.h"

namespace lirva::lookup {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaMarcadores(
          {{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")},
           /*ocultaRowid=*/false,
           /*umaLinhaConfirma=*/false,
           /*botaoNaBarra=*/false},
          parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    // B_Pesquisa is an alias of the base's search button, not a second button.
    B_Pesquisa = m_botaoPesquisa;
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

db::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style)
{
    // The empty order field means the statement gets no initial order.
    return executa(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

} // namespace lirva::lookup
