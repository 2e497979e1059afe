#pragma once
// A horizontal or vertical rule. A horizontal rule runs along the top edge
// of the item's frame, a vertical one along its left edge; the item's width
// (horizontal) or height (vertical) is the rule's length.

#include "platform/report/ReportItem.h"

namespace lirva::report {

class Rule : public ReportItem
{
public:
    enum class Orientation { Horizontal, Vertical };
    enum class Style { Solid, Dotted };

    explicit Rule(QString name = {}, Orientation orientation = Orientation::Horizontal)
        : ReportItem(std::move(name)), m_orientation(orientation)
    {
    }

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    Style style() const { return m_style; }
    void setStyle(Style style) { m_style = style; }
    // Line weight in points.
    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }

private:
    Orientation m_orientation;
    Style m_style = Style::Solid;
    double m_weight = 0.75;
};

} // namespace lirva::report
