/*
 * A single-pick lookup over a caller's statement, configured through PesquisaMarcadores: its
 * operator list starts with "Iniciado", and the flags ocultaRowid, umaLinhaConfirma and
 * botaoNaBarra are all true. Open hands the statement, the defaults and the optional order field
 * to the base's executa.
 */
#include "lookup/C_PesquisaGlobal5.h"

namespace lirva::lookup {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PesquisaMarcadores(
          {{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")},
           /*ocultaRowid=*/true,
           /*umaLinhaConfirma=*/true,
           /*botaoNaBarra=*/true},
          parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    // B_Localiza is an alias of the base's search button, not a second button.
    B_Localiza = m_botaoPesquisa;
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

db::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style,
                                     const std::string& OrderField)
{
    // OrderField goes through unchanged; an empty one gives no initial order.
    return executa(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

} // namespace lirva::lookup
