#pragma once

#include "frame/charts/bar_chart_view.h"

#include <QChartView>

class QAbstractBarSeries;
class QBarCategoryAxis;
class QCategoryAxis;

namespace brenmoor::modules {

// A bar chart drawn with Qt Charts: grouped or stacked bars per category, a labelled value axis
// with dashed grid lines, a legend below and a tooltip per category.
class QtBarChart : public QChartView, public frame::BarChartView {
    Q_OBJECT

public:
    QtBarChart(const frame::BarChartLook& look, QWidget* parent);

    QWidget* widget() override { return this; }
    void setData(const frame::BarChartData& data) override;

private:
    frame::BarChartLook look_;
    QAbstractBarSeries* series_;
    QBarCategoryAxis* categories_;
    QCategoryAxis* values_;
    QStringList tooltips_;
};

}  // namespace brenmoor::modules
