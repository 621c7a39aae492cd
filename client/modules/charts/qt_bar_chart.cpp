/*
 * Draws bar data through Qt Charts behind the plain BarChartView interface. The constructor fixes
 * the look, the series type and both axes once; setData then refills those same objects on each
 * update. Sideways charts hold their values and categories in reverse, while the tooltips keep the
 * caller's order, so the hover handler has to mirror its index.
 */
#include "modules/charts/qt_bar_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCursor>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QStackedBarSeries>
#include <QToolTip>

#include <algorithm>

namespace brenmoor::modules {

QtBarChart::QtBarChart(const frame::BarChartLook& look, QWidget* parent)
    : QChartView(parent), look_(look) {
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(look.background);
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::NoAnimation);

    // The series type cannot change later, so a different orientation or stacking needs a new
    // chart. The cast gives both branches of the conditional a common pointer type.
    if (look.horizontal)
        series_ = look.stacked ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                               : new QHorizontalBarSeries;
    else if (look.stacked)
        series_ = new QStackedBarSeries;
    else
        series_ = new QBarSeries;
    series_->setBarWidth(look.barWidth);
    chart->addSeries(series_);

    // An axis must be added to the chart before the series can attach to it, and the series must
    // already be there too.
    categories_ = new QBarCategoryAxis;
    categories_->setGridLineVisible(false);
    categories_->setLabelsColor(look.axisText);
    chart->addAxis(categories_, look.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    series_->attachAxis(categories_);
    // A category axis stands in for a numeric one so that the caller's own tick labels appear
    // exactly at their values.
    values_ = new QCategoryAxis;
    values_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values_->setLabelsColor(look.axisText);
    QPen grid(look.gridLine);
    grid.setStyle(Qt::DashLine);
    values_->setGridLinePen(grid);
    values_->setLineVisible(false);
    chart->addAxis(values_, look.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series_->attachAxis(values_);

    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(look.legendText);
    setChart(chart);

    // With five categories, the bar at the bottom of a sideways chart reports index 0 and takes
    // tooltip 4, the last one given.
    connect(series_, &QAbstractBarSeries::hovered, this, [this](bool status, int index, QBarSet*) {
        // Sideways charts hold their categories bottom up.
        if (look_.horizontal)
            index = int(tooltips_.size()) - 1 - index;
        if (status && index >= 0 && index < tooltips_.size())
            QToolTip::showText(QCursor::pos(), tooltips_.at(index));
        else
            QToolTip::hideText();
    });
}

void QtBarChart::setData(const frame::BarChartData& data) {
    tooltips_ = data.tooltips;
    // Sets are rebuilt only when the series change; their figures are replaced in place.
    const QList<QBarSet*> sets = series_->barSets();
    bool same = sets.size() == data.series.size();
    for (int i = 0; same && i < sets.size(); ++i)
        same = sets.at(i)->label() == data.series.at(i).name;
    // Clearing the series deletes its old sets, so pointers to them must not be used past this
    // point; the list is read again below.
    if (!same) {
        series_->clear();
        for (const frame::BarChartSeries& s : data.series) {
            auto* set = new QBarSet(s.name);
            set->setColor(s.color);
            set->setBorderColor(s.color);
            series_->append(set);
        }
    }
    const QList<QBarSet*> current = series_->barSets();
    // Qt draws a sideways chart's first category at the bottom; reversed, it reads from the top.
    const auto ordered = [this](auto list) {
        // The list arrives by value, so reversing it leaves the caller's data alone: 3, 5, 8 is
        // plotted as 8, 5, 3. Values and categories must both pass through here to stay paired.
        if (look_.horizontal)
            std::reverse(list.begin(), list.end());
        return list;
    };
    for (int i = 0; i < current.size(); ++i) {
        QBarSet* set = current.at(i);
        set->remove(0, set->count());
        set->append(ordered(data.series.at(i).values));
    }
    categories_->clear();
    categories_->append(ordered(data.categories));
    // Old labels go first, because the axis ignores a label it already holds and an end value not
    // above the last one. Ticks must therefore come in ascending order with distinct labels.
    for (const QString& label : values_->categoriesLabels())
        values_->remove(label);
    values_->setRange(0, data.top);
    values_->setStartValue(0);
    for (const frame::BarChartTick& tick : data.ticks)
        values_->append(tick.label, tick.value);
}

}  // namespace brenmoor::modules

// C linkage keeps the exported name unmangled, so it can be looked up by name. The parent, when
// given, owns the chart.
extern "C" Q_DECL_EXPORT brenmoor::frame::BarChartView* brenmoor_create_bar_chart(
    const brenmoor::frame::BarChartLook& look, QWidget* parent) {
    return new brenmoor::modules::QtBarChart(look, parent);
}
