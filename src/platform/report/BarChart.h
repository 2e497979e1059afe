#pragma once
// A column chart drawn with the page's own entries (filled rectangles,
// rules and texts), so it looks the same on screen, printer and PDF and its
// figures read back as text like any other on the page.
//
// The chart knows bars, not what they mean: each category holds one or more
// bars side by side (one per series set, e.g. two years), each bar spanning
// a range of values (a floating bar of a waterfall starts where the
// previous one ended) in its own colour, with its value printed at its end.
// The value axis is scaled to whole steps of 1, 2 or 5 times a power of ten
// and always holds zero.

#include "platform/report/ReportItem.h"

#include <QFont>
#include <QString>

#include <vector>

namespace lirva::report {

class BarChart : public ReportItem
{
public:
    struct Bar
    {
        double from = 0.0;
        double to = 0.0;
        // The figure printed at the bar's end (the step of a waterfall, not
        // where it ends).
        double value = 0.0;
        QColor fill;
    };
    struct Category
    {
        QString title;
        std::vector<Bar> bars;
    };
    struct LegendEntry
    {
        QString text;
        QColor fill;
    };

    explicit BarChart(QString name = {});

    const std::vector<Category>& categories() const { return m_categories; }
    void setCategories(std::vector<Category> categories) { m_categories = std::move(categories); }
    const std::vector<LegendEntry>& legend() const { return m_legend; }
    void setLegend(std::vector<LegendEntry> legend) { m_legend = std::move(legend); }

    // The pictures of the values on the bars and of the axis (DisplayFormat).
    const QString& valueFormat() const { return m_valueFormat; }
    void setValueFormat(QString picture) { m_valueFormat = std::move(picture); }
    const QString& axisFormat() const { return m_axisFormat; }
    void setAxisFormat(QString picture) { m_axisFormat = std::move(picture); }

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

private:
    std::vector<Category> m_categories;
    std::vector<LegendEntry> m_legend;
    QString m_valueFormat = QStringLiteral("##,#0.00");
    QString m_axisFormat = QStringLiteral("##,#0");
    QFont m_font;
};

// A waterfall: a total stands on zero up to its amount; any other step
// floats from the running total to the running total plus its amount.
// Totals set the running total to their own amount, so a total always
// shows the figure it names even where the steps before it were rounded.
struct WaterfallStep
{
    QString title;
    double amount = 0.0;
    bool total = false;
};
struct WaterfallColours
{
    QColor rise, fall, total;
};
std::vector<BarChart::Bar> waterfallBars(const std::vector<WaterfallStep>& steps,
                                         const WaterfallColours& colours);

// The value axis: from minimum to maximum in steps, zero included.
struct ChartAxis
{
    double minimum = 0.0;
    double maximum = 1.0;
    double step = 1.0;
    std::vector<double> ticks() const;
};
// The axis for values from low to high, with `headroom` of the span added
// at the open ends (room for the values printed on the bars).
ChartAxis chartAxis(double low, double high, double headroom = 0.0);

// Where a chart's parts fall inside its frame, in millimetres; a pure
// function of the bars and the room the texts take.
struct ChartGeometry
{
    ChartAxis axis;
    QRectF plot;        // the bars' area; the axis labels stand left of it
    double zeroY = 0.0; // the line of value zero
    double categoryWidth = 0.0;
    // Per category, per bar, the bar's rectangle (of no height for a zero
    // step, on its value's line).
    std::vector<std::vector<QRectF>> bars;
    double yOf(double value) const;
};
struct ChartRoom
{
    double axisLabels = 22.0;     // left of the plot
    double categoryTitles = 10.0; // below it
    double legend = 7.0;          // above it
    double valueLabel = 3.5;      // a value printed beyond a bar's end
};
ChartGeometry chartGeometry(const std::vector<BarChart::Category>& categories, const QRectF& frame,
                            const ChartRoom& room);

} // namespace lirva::report
