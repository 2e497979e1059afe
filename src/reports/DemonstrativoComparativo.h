#pragma once
// This year against last: the statement of a period beside the statement of
// the same period one year earlier, line by line (the lines of
// LinhasDemonstrativo.h), with the difference and its percentage.
//
// The previous period's statements run exactly as a run of that period on
// its own would (the same statements, companies, warehouses and cost-object
// choice), so its figures are the ones that run prints. A previous period
// with no data (no family or group line, where a run of its own would say
// there is nothing to print) has no figures: its column, the difference and
// the percentage stay blank rather than showing zeros.

#include "platform/db/Query.h"
#include "reports/LinhasDemonstrativo.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace lirva::reports {

struct Periodo
{
    QDate inicio;
    QDate fim;
};

// The same period one year earlier. A day that the earlier year lacks (29
// February) becomes the month's last day, and a period that ends on the
// last day of its month ends on that month's last day a year earlier, so
// that February 2025 (to the 28th) compares with February 2024 to the 29th.
Periodo periodoAnterior(const Periodo& periodo);

// The four statements of one period, run in the order each feeds the next.
struct ConsultasDoPeriodo
{
    db::Query& Qr_Relatorio;
    db::Query& Qr_DespesaContabil;
    db::Query& Qr_LucroBrutoAtualizado;
    db::Query& Qr_LucroLiquido;
};

// Opens the family and group list of the period; true when it has rows
// (without them there is no statement to print).
bool abreRelatorio(ConsultasDoPeriodo& c, db::DateTime inicio, db::DateTime fim);
// Opens the expense list and the two result statements, fed by the list;
// antesDeCada, when given, is called as each of the three begins (a run's
// progress).
void abreResultados(ConsultasDoPeriodo& c, db::DateTime inicio, db::DateTime fim, bool quebrar,
                    const std::function<void()>& antesDeCada = {});

// A figure of a period's opened statements by its column (TOTAL_DESPESAS
// for the expense list's total too); none when its statement has no row or
// the figure no value.
std::optional<double> figuraDoCampo(ConsultasDoPeriodo& c, std::string_view campo);

// A line's figure in a period's opened statements; none when its statement
// has no row.
std::optional<double> figuraDaLinha(const LinhaDemonstrativo& linha, ConsultasDoPeriodo& c);

struct LinhaComparada
{
    LinhaDemonstrativo linha;
    std::optional<double> atual;
    std::optional<double> anterior;

    // Both figures there: current less previous.
    std::optional<double> diferenca() const;
    // The difference as a percentage of the previous figure (of its size,
    // so a loss that shrinks reads as a rise); none when the previous figure
    // is missing or zero.
    std::optional<double> percentual() const;
};

struct Comparativo
{
    QString textoPeriodo;         // "01/03/2025 a 31/03/2025"
    QString textoPeriodoAnterior; // "01/03/2024 a 31/03/2024"
    // Every line of the statement that carries a figure, in printed order.
    std::vector<LinhaComparada> linhas;
};

// The comparison of two opened periods; `anterior` null for a previous
// period without data.
Comparativo comparaPeriodos(ConsultasDoPeriodo& atual, ConsultasDoPeriodo* anterior,
                            QString textoPeriodo, QString textoPeriodoAnterior);

// The comparison for the batch JSON: both periods and, per line, its label,
// field and the four figures (null where blank).
QJsonObject comparativoJson(const Comparativo& c);

} // namespace lirva::reports
