#pragma once
// The income statement as a workbook a controller can work with.
//
// Worksheet "Demonstrativo" follows the printed statement: the header
// (company, period, the cost-object choice; frozen at the top), the
// statement's lines with their figures and signs, the list by family and
// group and the list of expenses. The lists' subtotals and totals are SUM
// formulas over their rows, and the statement's results formulas over its
// lines (net revenue, cost of goods, gross profit, updated gross profit, the
// expenses as the expense list's total, net profit, its share of sales), all
// stored with their results (equal to the printed figures) for readers that
// do not calculate. Beside the statement, a native chart draws it as a
// waterfall, the same steps as the printed chart page; its series are
// ranges of a table of formulas below the lists, each step referring to
// the statement's cell, so the chart follows an edited figure. With the
// comparison with the previous year, the previous year's chart stands
// beside it on the same value axis, over a second table whose steps refer
// to the previous year's figures on "Comparativo" (left out when that year
// has no figures, rather than drawn as zeros); the fixed axis does not
// widen for an edited figure. The worksheet "Comparativo" follows:
// each statement line with the period's figure, the previous year's, the
// difference and its percentage (the last two formulas over the row). Then
// one worksheet per statement with its rows as the
// server returned them, under readable captions ("Código empenho") and in the
// report's number formats. Landscape, one page wide. The texts stay as
// printed (Portuguese); only the cost-object answer follows the language.
//
// Reads the statements' fetched rows without moving them.

#include "platform/db/Query.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace lirva::xlsx {
class WorkbookFile;
}

namespace lirva::reports {

class DemonstrativoLayout;
struct Comparativo;

struct PlanilhaDemonstrativo
{
    DemonstrativoLayout& layout;
    bool quebrarObjetoCusto = false;
    // The statements for the raw worksheets, by name, in order.
    std::vector<std::pair<QString, db::Query*>> consultas;
    // With the comparison, its worksheet "Comparativo" after the statement's.
    const Comparativo* comparativo = nullptr;
};

// Writes the workbook to `caminho`; an existing file is replaced only when
// the new one is complete. Failures raise.
void gravaPlanilhaDemonstrativo(const PlanilhaDemonstrativo& dados, const QString& caminho);
// The same workbook, complete but not yet in its place: commit() puts it
// there, destroying it leaves the old file (for a run with several outputs
// that are all written or none).
std::unique_ptr<xlsx::WorkbookFile> montaPlanilhaDemonstrativo(const PlanilhaDemonstrativo& dados,
                                                               const QString& caminho);

} // namespace lirva::reports
