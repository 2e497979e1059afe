#pragma once
// Paper, orientation and margins of a report, in millimetres.

#include <QPageLayout>
#include <QSizeF>

namespace lirva::report {

enum class PaperSize { A4, Letter };
enum class Orientation { Portrait, Landscape };

struct PageSettings
{
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    // The sheet as it lies: width and height swapped in landscape.
    QSizeF pageSizeMm() const;
    // The printable area (the sheet less the margins).
    QSizeF printableSizeMm() const;
    // The layout for QPrinter and QPdfWriter.
    QPageLayout pageLayout() const;
};

} // namespace lirva::report
