// The page generator's drawing of a bar chart: bars, grid, axis, values,
// category titles and legend as the page's own entries (BarChart.h).

#include "platform/report/BarChart.h"
#include "platform/report/PageGenerator.h"
#include "platform/report/TextFit.h"

#include <algorithm>
#include <cmath>

namespace lirva::report {

void PageGenerator::emitChart(const BarChart& chart, const QRectF& frame)
{
    const QFont& font = chart.font();
    const double spacing = lineSpacingMm(font);
    const auto& categories = chart.categories();
    const auto number = [&](double v, const QString& picture) {
        return formatValue(db::Variant::fromDouble(v), picture, m_locale);
    };
    ChartRoom room;
    room.legend = chart.legend().empty() ? 0.0 : spacing + 3.0;
    constexpr int TitleLines = 4;
    room.categoryTitles = TitleLines * spacing + 1.5;
    room.valueLabel = spacing + 0.6;
    room.axisLabels = 0.0;
    // The axis labels take the width of the widest of them.
    ChartGeometry g = chartGeometry(categories, frame, room);
    const QString axisPicture = g.axis.step < 1.0 ? chart.valueFormat() : chart.axisFormat();
    double widest = 0.0;
    for (double tick : g.axis.ticks())
        widest = std::max(widest, textWidthMm(font, number(tick, axisPicture)));
    room.axisLabels = widest + 2.0;
    g = chartGeometry(categories, frame, room);

    const auto line = [&](QRectF rect, QRgb color, double width) {
        DisplayItem d;
        d.kind = DisplayItem::Kind::Line;
        d.rect = rect;
        d.color = color;
        d.lineWidth = float(width);
        d.source = &chart;
        m_page->items.push_back(std::move(d));
    };
    const auto box = [&](const QRectF& rect, const QColor& fill) {
        DisplayItem d;
        d.kind = DisplayItem::Kind::Rect;
        d.rect = rect;
        d.fill = fill.rgba();
        d.outline = true;
        d.color = fill.darker(140).rgba();
        d.lineWidth = 0.15f;
        d.source = &chart;
        m_page->items.push_back(std::move(d));
    };

    // Grid and axis labels, then the zero line over the grid.
    for (double tick : g.axis.ticks()) {
        const double y = g.yOf(tick);
        line(QRectF(g.plot.left(), y, g.plot.width(), 0.0), 0xffd9d9d9, 0.15);
        addText(chart, font, Qt::AlignRight,
                QRectF(frame.left(), y - spacing / 2, room.axisLabels - 1.5, spacing),
                number(tick, axisPicture));
    }
    line(QRectF(g.plot.left(), g.plot.top(), 0.0, g.plot.height()), 0xff808080, 0.2);
    line(QRectF(g.plot.left(), g.zeroY, g.plot.width(), 0.0), 0xff000000, 0.3);

    // Every bar first, then the texts: a value a little wider than its bar
    // is drawn over its neighbour, not hidden under it.
    for (std::size_t c = 0; c < categories.size(); ++c)
        for (std::size_t b = 0; b < categories[c].bars.size(); ++b) {
            const BarChart::Bar& bar = categories[c].bars[b];
            const QRectF& rect = g.bars[c][b];
            if (rect.height() > 0.01)
                box(rect, bar.fill);
            else // a step of nothing still shows where it stands
                line(QRectF(rect.left(), rect.top(), rect.width(), 0.0), bar.fill.rgba(), 0.4);
        }
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const auto& bars = categories[c].bars;
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const BarChart::Bar& bar = bars[b];
            const QRectF& rect = g.bars[c][b];
            // The value beyond the bar's end: above a rising bar, below a
            // falling one. Side by side bars share the category's width.
            const double width = g.categoryWidth / double(bars.size());
            const double left = rect.center().x() - width / 2;
            // A fall that ends on the plot's foot has its value above it,
            // off the category titles.
            const bool up = bar.to >= bar.from || rect.bottom() + spacing > g.plot.bottom();
            const QRectF label = up ? QRectF(left, rect.top() - spacing - 0.3, width, spacing)
                                    : QRectF(left, rect.bottom() + 0.3, width, spacing);
            // Bars side by side leave each value a narrow room: the value
            // is drawn smaller, and if it still does not fit, without its
            // cents, rather than cut.
            QString value = number(bar.value, chart.valueFormat());
            QFont valueFont = font;
            const double room = width - 0.4;
            if (const double wide = textWidthMm(font, value); wide > room) {
                valueFont.setPointSizeF(font.pointSizeF() *
                                        std::max(MinimumTextScale, room / wide));
                if (textWidthMm(valueFont, value) > room) {
                    value = number(std::round(bar.value), chart.axisFormat());
                    valueFont.setPointSizeF(
                        font.pointSizeF() *
                        std::clamp(room / textWidthMm(font, value), MinimumTextScale, 1.0));
                }
            }
            addText(chart, valueFont, Qt::AlignHCenter, label, value);
        }
        const QRectF slot(g.plot.left() + double(c) * g.categoryWidth, g.plot.bottom() + 1.0,
                          g.categoryWidth, spacing);
        // A word wider than the category ("Fornecedores") makes its title
        // smaller rather than cut.
        const double room = g.categoryWidth - 1.0;
        QFont titleFont = font;
        double widest = 0.0;
        for (const QString& word : categories[c].title.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, textWidthMm(font, word));
        double scale = widest > room ? std::max(MinimumTextScale, room / widest) : 1.0;
        titleFont.setPointSizeF(font.pointSizeF() * scale);
        QStringList lines = wrapText(categories[c].title, titleFont, room);
        // A long title is drawn smaller to stay within three lines, or four.
        while (lines.size() > 3 && scale > MinimumTextScale + 1e-9) {
            scale = std::max(MinimumTextScale, scale - 0.05);
            titleFont.setPointSizeF(font.pointSizeF() * scale);
            lines = wrapText(categories[c].title, titleFont, room);
        }
        for (int i = 0; i < lines.size() && i < TitleLines; ++i)
            addText(chart, titleFont, Qt::AlignHCenter, slot.translated(0.0, i * spacing),
                    lines[i]);
    }

    double x = g.plot.left();
    for (const auto& entry : chart.legend()) {
        box(QRectF(x, frame.top() + 0.5, spacing * 0.8, spacing * 0.8), entry.fill);
        const double width = textWidthMm(font, entry.text) + 1.0;
        addText(chart, font, Qt::AlignLeft, QRectF(x + spacing, frame.top() + 0.2, width, spacing),
                entry.text);
        x += spacing + width + 5.0;
    }
}

} // namespace lirva::report
