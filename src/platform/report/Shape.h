#pragma once
// A rectangle filled with the item's colour, with or without an outline.

#include "platform/report/ReportItem.h"

namespace lirva::report {

class Shape : public ReportItem
{
public:
    explicit Shape(QString name = {}) : ReportItem(std::move(name)) { setColor(Qt::white); }

    // No outline when invalid.
    QColor outlineColor() const { return m_outline; }
    void setOutlineColor(const QColor& color) { m_outline = color; }

private:
    QColor m_outline = Qt::black;
};

} // namespace lirva::report
