#pragma once

#include "frame/charts/bar_chart.h"

// moc cannot read the standard library's concepts behind common/'s amounts.
#ifndef Q_MOC_RUN
#include "screens/payroll/payroll_summary.h"
#endif

namespace brenmoor {
class Theme;
}

namespace brenmoor::screens {

// "Monthly Comparison": one group per month with the staff net pay, the driver salary and the
// invoices side by side, the value axis in M and K, a tooltip per group and a legend.
class PayrollChart : public frame::BarChart {
    Q_OBJECT

public:
    explicit PayrollChart(const Theme& theme, QWidget* parent = nullptr);

    void setSummary(const PayrollSummary& summary);

    // The chart's figures for a year's summary, with the series' colours.
    static frame::BarChartData dataFor(const PayrollSummary& summary, const QList<QColor>& colors);

private:
    QList<QColor> colors_;
};

}  // namespace brenmoor::screens
