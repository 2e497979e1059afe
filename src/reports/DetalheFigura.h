#pragma once
// From a printed figure of the income statement to the rows that make it.
//
// Every figure that opens is named by a drill key that the layout puts on
// its printed item: the statement column that prints it ("RECEITAS_VENDAS",
// "CMV", "TOTAL_DESPESAS", ...), followed, for a row of the family and group
// list, by the family and group codes ("COMPRAS|3|12") and, for a line of the
// expense list, by the account and cost-object codes ("DESPESA|4101|7"; an
// empty code stands for none).
//
// Each figure's rows come from a statement of its own, built from the same
// tables and conditions as the statement that sums the figure, so that the
// column VALOR of the rows adds up to the printed figure. The statements run
// on the run's connection after the run: the selection lists of the run
// (companies and warehouses the user may see) are still in place, so the
// rows keep to the same companies. Totals (net revenue, cost of goods, the
// profits) list the figures they are made of, each with its sign.

#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace lirva::reports {

struct ChaveDetalhe
{
    QString figura;        // the statement column, or "DESPESA" for an expense line
    bool porGrupo = false; // a row of the family and group list
    bool porConta = false; // a line of the expense list
    db::Variant codigo1;   // family, or account
    db::Variant codigo2;   // group, or cost object
    QString texto() const;
    // Nothing for a key that names no figure that opens.
    static std::optional<ChaveDetalhe> le(const QString& texto);
};

// What the rows of a figure depend on besides the database: the run's period,
// its cost-object choice and the figures it printed (by statement column,
// for the totals' composition).
struct ExecucaoDetalhe
{
    db::DateTime inicio = 0;
    db::DateTime fim = 0;
    bool quebrar = false;
    std::function<double(const char* coluna)> figura;
};

class DetalheFigura
{
    Q_DECLARE_TR_FUNCTIONS(lirva::reports::DetalheFigura)

public:
    // The names of the figures that open, as the batch mode takes them
    // (NomesFiguras).
    static QStringList nomes();
    // The figure's label as the statement prints it.
    static QString rotulo(const ChaveDetalhe& chave);
    // The window's title for the figure, in the user's language.
    static QString titulo(const ChaveDetalhe& chave);

    // Opens q (on the run's connection) with the figure's rows.
    static void abre(db::Query& q, const ChaveDetalhe& chave, const ExecucaoDetalhe& execucao);
    // The column that adds up to the figure.
    static constexpr const char* ColunaValor = "VALOR";
    // The sum of the column VALOR over the rows of q.
    static double total(const db::Query& q);
};

} // namespace lirva::reports
