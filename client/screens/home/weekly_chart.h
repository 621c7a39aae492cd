#pragma once

#include "frame/charts/bar_chart.h"
#include "screens/home/home_figures.h"

namespace brenmoor {
class Theme;
}

namespace brenmoor::screens {

// "Weekly Trips by Fleet Type": one stacked bar per day, F&V below and KT on top, whole numbers
// on the vertical axis, a dashed grid, a tooltip and a legend.
class WeeklyChart : public frame::BarChart {
    Q_OBJECT

public:
    explicit WeeklyChart(const Theme& theme, QWidget* parent = nullptr);

    void setWeek(const WeekTrips& week);

    // The chart's figures for a week (pure, so the axis and tooltips can be checked alone).
    static frame::BarChartData dataFor(const WeekTrips& week, const QColor& fnv, const QColor& kt);

private:
    QColor fnv_;
    QColor kt_;
};

}  // namespace brenmoor::screens
