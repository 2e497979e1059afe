// The chart item's arithmetic: the value axis, the waterfall's bars and
// where the bars fall in the frame. The statement's own chart is tested
// with its figures in the layout's tests.

#include "platform/report/BarChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace lirva::report;

namespace {

TEST(BarChartTest, AxisHoldsZeroAndTheValuesInWholeSteps)
{
    struct Caso
    {
        const char* nome;
        double low, high;
        double minimum, maximum, step;
    } casos[] = {
        // Nothing to show: a unit axis rather than a division by zero.
        {"all zero", 0, 0, 0, 1, 1},
        {"positive only", 0, 1384.5, 0, 1400, 200},
        // Zero stays on the axis even when every value is above it.
        {"above zero", 500, 900, 0, 1000, 200},
        {"a loss", -1200, 300, -1200, 400, 200},
        {"below zero only", -73, 0, -80, 0, 10},
        {"cents", 0, 0.42, 0, 0.5, 0.1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ChartAxis axis = chartAxis(c.low, c.high);
        EXPECT_NEAR(axis.minimum, c.minimum, 1e-9);
        EXPECT_NEAR(axis.maximum, c.maximum, 1e-9);
        EXPECT_NEAR(axis.step, c.step, 1e-12);
        const auto ticks = axis.ticks();
        ASSERT_FALSE(ticks.empty());
        EXPECT_NEAR(ticks.front(), c.minimum, 1e-9);
        EXPECT_NEAR(ticks.back(), c.maximum, 1e-9);
        EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 0.0), 1);
    }
}

TEST(BarChartTest, HeadroomLeavesRoomBeyondTheOpenEnds)
{
    // 1000 exactly on a step would leave no room for the value above it.
    EXPECT_GT(chartAxis(0, 1000, 0.05).maximum, 1000);
    EXPECT_EQ(chartAxis(0, 1000, 0.05).minimum, 0);
    EXPECT_LT(chartAxis(-1000, 0, 0.05).minimum, -1000);
}

TEST(BarChartTest, WaterfallStepsFloatFromTheRunningTotal)
{
    const WaterfallColours cores{Qt::green, Qt::red, Qt::blue};
    const auto bars = waterfallBars({{"receita", 1000, true},
                                     {"custo", -700, false},
                                     {"lucro", 300, true},
                                     {"juros", 50, false},
                                     {"despesas", -500, false},
                                     {"prejuizo", -150, true}},
                                    cores);
    struct Esperado
    {
        double from, to, value;
        QColor fill;
    } esperados[] = {
        {0, 1000, 1000, Qt::blue}, {1000, 300, -700, Qt::red}, {0, 300, 300, Qt::blue},
        {300, 350, 50, Qt::green}, {350, -150, -500, Qt::red}, {0, -150, -150, Qt::blue},
    };
    ASSERT_EQ(bars.size(), std::size(esperados));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(bars[i].from, esperados[i].from);
        EXPECT_DOUBLE_EQ(bars[i].to, esperados[i].to);
        EXPECT_DOUBLE_EQ(bars[i].value, esperados[i].value);
        EXPECT_EQ(bars[i].fill, esperados[i].fill);
    }
}

TEST(BarChartTest, BarsStandInTheirCategoriesAtTheirValues)
{
    std::vector<BarChart::Category> categorias = {
        {"a", {{0, 1000, 1000, Qt::blue}}},
        {"b", {{0, 400, 400, Qt::blue}, {1000, -200, -1200, Qt::red}}},
    };
    ChartRoom room;
    room.axisLabels = 20;
    room.legend = 10;
    room.categoryTitles = 10;
    room.valueLabel = 0;
    const ChartGeometry g = chartGeometry(categorias, QRectF(0, 0, 220, 140), room);
    EXPECT_EQ(g.plot, QRectF(20, 10, 200, 120));
    EXPECT_EQ(g.axis.minimum, -200);
    EXPECT_EQ(g.axis.maximum, 1000);
    EXPECT_NEAR(g.zeroY, 130 - 200.0 / 1200 * 120, 1e-9);
    EXPECT_DOUBLE_EQ(g.categoryWidth, 100);
    ASSERT_EQ(g.bars.size(), 2u);
    // Heights are the values at the plot's scale (0.1 mm per unit here).
    EXPECT_NEAR(g.bars[0][0].height(), 100, 1e-9);
    EXPECT_NEAR(g.bars[0][0].bottom(), g.zeroY, 1e-9);
    // Two bars share the middle two thirds of their category.
    EXPECT_NEAR(g.bars[1][0].width(), 100.0 / 3, 1e-9);
    EXPECT_NEAR(g.bars[1][0].left(), 120 + 100.0 / 6, 1e-9);
    EXPECT_NEAR(g.bars[1][1].left(), g.bars[1][0].right(), 1e-9);
    EXPECT_NEAR(g.bars[1][1].top(), g.plot.top(), 1e-9);
    EXPECT_NEAR(g.bars[1][1].bottom(), g.plot.bottom(), 1e-9);
}

} // namespace
