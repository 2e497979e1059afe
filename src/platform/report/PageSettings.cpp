#include "platform/report/PageSettings.h"

#include <QMarginsF>
#include <QPageSize>

namespace lirva::report {

namespace {

QSizeF portraitSize(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Letter:
        return {215.9, 279.4};
    case PaperSize::A4:
        break;
    }
    return {210.0, 297.0};
}

} // namespace

QSizeF PageSettings::pageSizeMm() const
{
    const QSizeF size = portraitSize(paper);
    return orientation == Orientation::Landscape ? size.transposed() : size;
}

QSizeF PageSettings::printableSizeMm() const
{
    const QSizeF size = pageSizeMm();
    return {size.width() - marginLeft - marginRight, size.height() - marginTop - marginBottom};
}

QPageLayout PageSettings::pageLayout() const
{
    const QPageSize size(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
    // The renderer places everything from the sheet's corner itself, so the
    // device is given no margins of its own.
    return QPageLayout(size,
                       orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace lirva::report
