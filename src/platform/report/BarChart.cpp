/*
 * Computes what a bar chart draws: waterfall steps become bars with running ends, chartAxis picks
 * a rounded axis that holds zero, and chartGeometry lays out the plot and each category's bar
 * rectangles on that axis, mapping values to page y through yOf.
 */
#include "platform/report/BarChart.h"

#include <algorithm>
#include <cmath>

namespace lirva::report {

BarChart::BarChart(QString name) : ReportItem(std::move(name))
{
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPointSizeF(7);
}

// A total step spans from zero and restarts the running sum; any other step floats from it.
// Example: steps 100 (total), +30, -50 give bars 0–100, 100–130 and 130–80.
std::vector<BarChart::Bar> waterfallBars(const std::vector<WaterfallStep>& steps,
                                         const WaterfallColours& colours)
{
    std::vector<BarChart::Bar> bars;
    bars.reserve(steps.size());
    double running = 0.0;
    for (const WaterfallStep& step : steps) {
        BarChart::Bar bar;
        bar.value = step.amount;
        if (step.total) {
            bar.from = 0.0;
            bar.to = step.amount;
            bar.fill = colours.total;
            running = step.amount;
        } else {
            bar.from = running;
            bar.to = running + step.amount;
            bar.fill = step.amount < 0 ? colours.fall : colours.rise;
            running = bar.to;
        }
        bars.push_back(bar);
    }
    return bars;
}

std::vector<double> ChartAxis::ticks() const
{
    std::vector<double> result;
    if (step <= 0.0)
        return result;
    // Rounding the count keeps the last tick despite float error: minimum 0, maximum 1 and step
    // 0.2 give five steps and six ticks.
    const long long count = std::llround((maximum - minimum) / step);
    for (long long i = 0; i <= count; ++i) {
        const double v = minimum + double(i) * step;
        // -0 and the trace binary fractions leave (0.30000000000000004).
        result.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return result;
}

ChartAxis chartAxis(double low, double high, double headroom)
{
    // The axis always includes zero so bars have a baseline; headroom then widens only a side that
    // holds values.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!std::isfinite(low) || !std::isfinite(high) || high - low <= 0.0)
        return {0.0, 1.0, 1.0}; // nothing to show: a unit axis, not a division by zero
    const double span = high - low;
    if (high > 0.0)
        high += span * headroom;
    if (low < 0.0)
        low -= span * headroom;
    // About four to eight steps of 1, 2 or 5 times a power of ten.
    const double rough = (high - low) / 8.0;
    // Example: 0 to 70 without headroom gives rough 8.75, magnitude 1 and normal 8.75, so a step
    // of 10 and an axis of 0 to 70.
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double normal = rough / magnitude;
    const double step = (normal <= 1.0   ? 1.0
                         : normal <= 2.0 ? 2.0
                         : normal <= 5.0 ? 5.0
                                         : 10.0) *
                        magnitude;
    ChartAxis axis;
    axis.step = step;
    // The nudges stop a bound that already lies on a step from being pushed a step further out by
    // float error.
    axis.minimum = std::floor(low / step + 1e-9) * step;
    axis.maximum = std::ceil(high / step - 1e-9) * step;
    return axis;
}

double ChartGeometry::yOf(double value) const
{
    const double span = axis.maximum - axis.minimum;
    // The minimum maps to the plot's bottom and the maximum to its top, since page y grows
    // downward.
    return plot.bottom() - (value - axis.minimum) / span * plot.height();
}

ChartGeometry chartGeometry(const std::vector<BarChart::Category>& categories, const QRectF& frame,
                            const ChartRoom& room)
{
    ChartGeometry g;
    // Axis labels take the left strip, the legend the top and category titles the bottom; clamping
    // keeps a small frame's plot empty, not negative.
    g.plot = QRectF(frame.left() + room.axisLabels, frame.top() + room.legend,
                    std::max(0.0, frame.width() - room.axisLabels),
                    std::max(0.0, frame.height() - room.legend - room.categoryTitles));
    double low = 0.0, high = 0.0;
    for (const auto& category : categories)
        for (const auto& bar : category.bars) {
            low = std::min({low, bar.from, bar.to});
            high = std::max({high, bar.from, bar.to});
        }
    // Room for the value beyond each bar's end, as a share of the plot.
    const double headroom = g.plot.height() > 0.0 ? room.valueLabel / g.plot.height() : 0.0;
    g.axis = chartAxis(low, high, headroom);
    g.zeroY = g.yOf(0.0);
    if (categories.empty())
        return g;
    g.categoryWidth = g.plot.width() / double(categories.size());
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const auto& bars = categories[c].bars;
        std::vector<QRectF> rects;
        // The bars of a category share its middle two thirds; the rest is
        // the gap between categories.
        const double groupWidth = g.categoryWidth * 2.0 / 3.0;
        const double barWidth = bars.empty() ? 0.0 : groupWidth / double(bars.size());
        const double left =
            g.plot.left() + double(c) * g.categoryWidth + (g.categoryWidth - groupWidth) / 2.0;
        for (std::size_t b = 0; b < bars.size(); ++b) {
            // Using the larger and smaller end gives a falling bar, whose end is below its start,
            // a positive height.
            const double top = g.yOf(std::max(bars[b].from, bars[b].to));
            const double bottom = g.yOf(std::min(bars[b].from, bars[b].to));
            rects.emplace_back(left + double(b) * barWidth, top, barWidth, bottom - top);
        }
        g.bars.push_back(std::move(rects));
    }
    return g;
}

} // namespace lirva::report
