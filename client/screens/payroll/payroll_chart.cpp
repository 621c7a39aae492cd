/*
 * Turns a year's payroll summary into three bar series with tooltips and a value axis. A summary
 * given to setSummary goes with the stored colours to the static dataFor, which converts the
 * months, finds the highest bar and lets stepFor choose the tick spacing. Bars are drawn from
 * doubles in naira, while the tooltips are written from the exact amounts.
 */
#include "screens/payroll/payroll_chart.h"

#include "screens/payroll/payroll_format.h"
#include "shell/theme.h"

#include <algorithm>
#include <cmath>

namespace brenmoor::screens {

namespace {

constexpr int kHeight = 350;

frame::BarChartLook lookOf(const Theme& theme) {
    frame::BarChartLook look;
    look.barWidth = 0.75;
    look.background = theme.color(QStringLiteral("card"));
    look.axisText = theme.color(QStringLiteral("text-muted"));
    look.legendText = theme.color(QStringLiteral("text-secondary"));
    look.gridLine = theme.color(QStringLiteral("border"));
    return look;
}

double naira(common::Money amount) {
    return double(amount.kobo()) / 100.0;
}

// A round step that gives at most five intervals up to `highest`.
double stepFor(double highest) {
    const double rough = highest / 5.0;
    // The power of ten at or below `rough`. It needs a positive `rough`, since the logarithm of 0
    // is not finite; dataFor passes a `highest` of at least 1000.
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    // For a highest value of 1,300,000 `rough` is 260,000 and the magnitude 100,000; 2.5 gives
    // 250,000, which is too small, so the step is 500,000.
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= rough)
            return factor * magnitude;
    }
    return 10.0 * magnitude;
}

}  // namespace

PayrollChart::PayrollChart(const Theme& theme, QWidget* parent)
    : frame::BarChart(lookOf(theme), kHeight, parent),
      colors_{theme.color(QStringLiteral("blue")), theme.color(QStringLiteral("green")),
              theme.color(QStringLiteral("purple"))} {
    setObjectName(QStringLiteral("payrollChart"));
    setSummary({});
}

void PayrollChart::setSummary(const PayrollSummary& summary) {
    setData(dataFor(summary, colors_));
}

frame::BarChartData PayrollChart::dataFor(const PayrollSummary& summary,
                                          const QList<QColor>& colors) {
    frame::BarChartData data;
    frame::BarChartSeries staff{QStringLiteral("Staff Net Pay"), colors.value(0), {}};
    frame::BarChartSeries driver{QStringLiteral("Driver Salary"), colors.value(1), {}};
    frame::BarChartSeries invoices{QStringLiteral("Invoices"), colors.value(2), {}};
    double highest = 0;
    for (const PayrollSummary::Month& m : summary.months) {
        data.categories.append(PayrollFormat::shortMonth(m.month));
        staff.values.append(naira(m.staffNetPay));
        driver.values.append(naira(m.driverSalary));
        invoices.values.append(naira(m.invoiceTotal));
        highest =
            std::max({highest, staff.values.last(), driver.values.last(), invoices.values.last()});
        data.tooltips.append(
            QStringLiteral("%1\nStaff Net Pay: %2\nDriver Salary: %3\nInvoices: %4")
                .arg(PayrollFormat::shortMonth(m.month), PayrollFormat::money(m.staffNetPay),
                     PayrollFormat::money(m.driverSalary), PayrollFormat::money(m.invoiceTotal)));
    }
    data.series = {staff, driver, invoices};

    // The floor of 1000 keeps a usable axis, with ticks from 200 to 1000, even when every month is
    // 0.
    const double step = stepFor(std::max(highest, 1000.0));
    const double top = std::ceil(std::max(highest, 1000.0) / step) * step;
    data.top = top;
    // Half a step of slack keeps the top tick when repeated adding has drifted slightly past
    // `top`.
    for (double v = step; v <= top + step / 2; v += step)
        data.ticks.append({v, PayrollSummary::axisLabel(v)});
    return data;
}

}  // namespace brenmoor::screens
