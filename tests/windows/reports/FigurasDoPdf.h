#pragma once
// The statement's bottom lines as a reader finds them in the report's PDF
// text, and what makes them a plausible year of a distributor.

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace lirva::reports::test {

// The amount printed right after a label ("LUCRO BRUTO 25.576.201,42");
// NaN when the label has no amount after it.
inline double figuraDoPdf(const QString& texto, const QString& rotulo)
{
    const QRegularExpression padrao(QRegularExpression::escape(rotulo) +
                                    QStringLiteral("\\s+(-?[0-9.]+,[0-9]{2})\\b"));
    const QRegularExpressionMatch m = padrao.match(texto);
    if (!m.hasMatch())
        return std::nan("");
    return m.captured(1).remove(u'.').replace(u',', u'.').toDouble();
}

// A gross margin between 15% and 35% of net sales, expenses below the gross
// profit and a modest net profit.
inline void esperaAnoDeDistribuidora(const QString& texto)
{
    const double receita = figuraDoPdf(texto, QStringLiteral("RECEITA LIQUIDA"));
    const double bruto = figuraDoPdf(texto, QStringLiteral("LUCRO BRUTO"));
    const double despesas = figuraDoPdf(texto, QStringLiteral("TOTAL DESPESAS"));
    const double liquido = figuraDoPdf(texto, QStringLiteral("LUCRO LIQUIDO"));
    const double sobreFaturamento = figuraDoPdf(texto, QStringLiteral("% sobre Faturamento"));
    ASSERT_GT(receita, 0) << texto.left(3000).toStdString();
    EXPECT_GE(bruto / receita, 0.15) << bruto << " / " << receita;
    EXPECT_LE(bruto / receita, 0.35) << bruto << " / " << receita;
    EXPECT_LT(despesas, 0); // the expense balance prints negative
    EXPECT_LT(-despesas, bruto);
    EXPECT_GT(liquido, 0);
    EXPECT_GT(sobreFaturamento, 0);
    EXPECT_LT(sobreFaturamento, 10);
}

} // namespace lirva::reports::test
