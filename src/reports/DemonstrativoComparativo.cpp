/*
 * Builds the figures of a period's income statement and sets them beside the same period one year
 * earlier. abreRelatorio opens the family and group list with the period's dates. abreResultados
 * then opens the expense list, the gross-profit statement (fed by four figures of the list) and
 * the net-profit statement (fed by gross profit, the expense total and sales), so the list must
 * already be open on the same ConsultasDoPeriodo. figuraDoCampo finds the statement that holds a
 * column and reads its first row. comparaPeriodos collects those figures line by line for both
 * periods, and comparativoJson turns the result into JSON with null where a figure is missing.
 */
#include "reports/DemonstrativoComparativo.h"

#include "platform/db/Field.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace lirva::reports {

namespace {

double numeroDe(db::Query& q, const char* coluna)
{
    // An empty list yields 0 without reading a field, so the statements it feeds still get a
    // number.
    return q.isEmpty() ? 0.0 : q.fieldByName(coluna).asFloat();
}

QJsonValue valorJson(const std::optional<double>& v)
{
    // NaN and infinities become null, the same as a missing figure, because JSON has no number for
    // them.
    return v && std::isfinite(*v) ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

bool ultimoDiaDoMes(const QDate& d)
{
    // True on 28/02/2025 (February 2025 has 28 days) but not on 28/02/2024, which has a 29th after
    // it.
    return d.day() == d.daysInMonth();
}

} // namespace

Periodo periodoAnterior(const Periodo& periodo)
{
    // addYears puts a 29 February on the 28th of a year without it.
    Periodo anterior{periodo.inicio.addYears(-1), periodo.fim.addYears(-1)};
    // Example: an end of 28/02/2025 first becomes 28/02/2024; it is February 2025's last day, so
    // the end becomes 01/02/2024 plus 28 days, which is 29/02/2024.
    if (ultimoDiaDoMes(periodo.fim))
        anterior.fim = QDate(anterior.fim.year(), anterior.fim.month(), 1)
                           .addDays(anterior.fim.daysInMonth() - 1);
    return anterior;
}

bool abreRelatorio(ConsultasDoPeriodo& c, db::DateTime inicio, db::DateTime fim)
{
    // Closed first so that the next open runs with the new dates.
    c.Qr_Relatorio.close();
    c.Qr_Relatorio.setParamDateTime("DATA_INICIAL", inicio);
    c.Qr_Relatorio.setParamDateTime("DATA_FINAL", fim);
    c.Qr_Relatorio.open();
    return !c.Qr_Relatorio.isEmpty();
}

void abreResultados(ConsultasDoPeriodo& c, db::DateTime inicio, db::DateTime fim, bool quebrar,
                    const std::function<void()>& antesDeCada)
{
    // Lets callers leave antesDeCada empty without a test before each step.
    const auto antes = [&antesDeCada] {
        if (antesDeCada)
            antesDeCada();
    };
    antes();
    c.Qr_DespesaContabil.close();
    c.Qr_DespesaContabil.setParamDateTime("DATA_INICIAL", inicio);
    c.Qr_DespesaContabil.setParamDateTime("DATA_FINAL", fim);
    // 1 asks the expense list to list each cost object; 0 leaves them out.
    c.Qr_DespesaContabil.setParamInteger("listar_objeto_custo", quebrar ? 1 : 0);
    c.Qr_DespesaContabil.open();

    // Fed by four figures of the family and group list, so abreRelatorio must have run first; an
    // empty list sends zeros.
    db::Query& bruto = c.Qr_LucroBrutoAtualizado;
    antes();
    bruto.close();
    bruto.setParamDateTime("DATA_INICIAL", inicio);
    bruto.setParamDateTime("DATA_FINAL", fim);
    for (const char* coluna : {"RECEITAS_VENDAS", "ESTOQUE_INICIAL", "COMPRAS", "ESTOQUE_FINAL"})
        bruto.setParamFloat(coluna, numeroDe(c.Qr_Relatorio, coluna));
    bruto.open();

    // Opened last because its parameters read the gross profit and expense statements opened
    // above.
    db::Query& liquido = c.Qr_LucroLiquido;
    antes();
    liquido.close();
    liquido.setParamFloat("LUCRO_BRUTO", numeroDe(bruto, "LUCRO_BRUTO_ATUALIZADO"));
    liquido.setParamFloat("TOTAL_DESPESAS", numeroDe(c.Qr_DespesaContabil, "VALOR_TOTAL"));
    liquido.setParamFloat("VALOR_VENDA", numeroDe(c.Qr_Relatorio, "RECEITAS_VENDAS"));
    liquido.open();
}

std::optional<double> figuraDoCampo(ConsultasDoPeriodo& c, std::string_view campo)
{
    // The expense list's total goes by two names: its column and its figure.
    if (campo == "TOTAL_DESPESAS")
        campo = "VALOR_TOTAL";
    // The statement that carries the figure: the gross profit's unless a
    // closing line says otherwise.
    OrigemLinha origem = OrigemLinha::LucroBruto;
    // The last matching closing line wins; a column that no closing line names stays with the
    // gross profit statement.
    for (const LinhaDemonstrativo& l : finaisDoDemonstrativo())
        if (campo == l.campo)
            origem = l.origem;
    db::Query& q = origem == OrigemLinha::Despesas       ? c.Qr_DespesaContabil
                   : origem == OrigemLinha::LucroLiquido ? c.Qr_LucroLiquido
                                                         : c.Qr_LucroBrutoAtualizado;
    // A closed statement or a column it lacks gives no figure, and no lookup is tried.
    db::Field* f = q.active() ? q.findField(std::string(campo)) : nullptr;
    if (!f || q.isEmpty())
        return std::nullopt;
    // The first row, as the printed statement shows it (the expense list
    // repeats its total on every row).
    const db::Variant& v = q.valueAt(0, f->index());
    // A null cell gives no figure rather than zero, so the comparison leaves it blank.
    if (v.isEmptyOrNull())
        return std::nullopt;
    return v.toDouble();
}

std::optional<double> figuraDaLinha(const LinhaDemonstrativo& linha, ConsultasDoPeriodo& c)
{
    if (!linha.temValor())
        return std::nullopt;
    return figuraDoCampo(c, linha.campo);
}

std::optional<double> LinhaComparada::diferenca() const
{
    if (!atual || !anterior)
        return std::nullopt;
    return *atual - *anterior;
}

std::optional<double> LinhaComparada::percentual() const
{
    // Example: a previous figure of -100 and a current one of -50 give 50 / 100 * 100 = 50%, a
    // rise; a previous figure of zero gives none instead of a division by zero.
    if (!atual || !anterior || *anterior == 0.0)
        return std::nullopt;
    return (*atual - *anterior) / std::fabs(*anterior) * 100.0;
}

Comparativo comparaPeriodos(ConsultasDoPeriodo& atual, ConsultasDoPeriodo* anterior,
                            QString textoPeriodo, QString textoPeriodoAnterior)
{
    Comparativo c{std::move(textoPeriodo), std::move(textoPeriodoAnterior), {}};
    // Lines without a figure are skipped, so the count and order match comparativoJson and the
    // printed comparison.
    for (const LinhaDemonstrativo& l : linhasDoDemonstrativo())
        if (l.temValor())
            c.linhas.push_back({l, figuraDaLinha(l, atual),
                                anterior ? figuraDaLinha(l, *anterior) : std::optional<double>()});
    return c;
}

QJsonObject comparativoJson(const Comparativo& c)
{
    QJsonArray linhas;
    for (const LinhaComparada& l : c.linhas)
        linhas.append(QJsonObject{
            {QStringLiteral("label"), l.linha.texto()},
            {QStringLiteral("field"), QString::fromLatin1(l.linha.campo)},
            {QStringLiteral("current"), valorJson(l.atual)},
            {QStringLiteral("previous"), valorJson(l.anterior)},
            {QStringLiteral("difference"), valorJson(l.diferenca())},
            {QStringLiteral("percentage"), valorJson(l.percentual())},
        });
    return QJsonObject{{QStringLiteral("period"), c.textoPeriodo},
                       {QStringLiteral("previousPeriod"), c.textoPeriodoAnterior},
                       {QStringLiteral("lines"), linhas}};
}

} // namespace lirva::reports
