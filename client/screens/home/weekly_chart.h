#pragma once

#include "screens/home/home_figures.h"

#include <QChartView>

class QBarSet;
class QValueAxis;

namespace brenmoor {
class Theme;
}

namespace brenmoor::screens {

// "Weekly Trips by Fleet Type": one stacked bar per day, F&V below and KT on top, whole numbers
// on the vertical axis, a dashed grid, a tooltip and a legend.
class WeeklyChart : public QChartView {
    Q_OBJECT

public:
    explicit WeeklyChart(const Theme& theme, QWidget* parent = nullptr);

    void setWeek(const WeekTrips& week);
    QBarSet* fnvSet() const { return fnv_; }
    QBarSet* ktSet() const { return kt_; }

private:
    QBarSet* fnv_;
    QBarSet* kt_;
    QValueAxis* counts_;
};

}  // namespace brenmoor::screens
