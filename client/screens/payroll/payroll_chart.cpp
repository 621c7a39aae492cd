#include "screens/payroll/payroll_chart.h"

#include "screens/payroll/payroll_format.h"
#include "shell/theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QToolTip>

#include <cmath>

namespace brenmoor::screens {

namespace {

constexpr int kHeight = 350;

double naira(common::Money amount) {
    return double(amount.kobo()) / 100.0;
}

// A round step that gives at most five intervals up to `highest`.
double stepFor(double highest) {
    const double rough = highest / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (factor * magnitude >= rough)
            return factor * magnitude;
    }
    return 10.0 * magnitude;
}

}  // namespace

PayrollChart::PayrollChart(const Theme& theme, QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("payrollChart"));
    setRenderHint(QPainter::Antialiasing);
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(theme.color(QStringLiteral("card")));
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::NoAnimation);

    const auto makeSet = [&theme](const QString& label, const QString& token) {
        auto* set = new QBarSet(label);
        set->setColor(theme.color(token));
        set->setBorderColor(theme.color(token));
        return set;
    };
    staff_ = makeSet(QStringLiteral("Staff Net Pay"), QStringLiteral("blue"));
    driver_ = makeSet(QStringLiteral("Driver Salary"), QStringLiteral("green"));
    invoices_ = makeSet(QStringLiteral("Invoices"), QStringLiteral("purple"));
    auto* series = new QBarSeries;
    series->append(staff_);
    series->append(driver_);
    series->append(invoices_);
    series->setBarWidth(0.75);
    chart->addSeries(series);

    months_ = new QBarCategoryAxis;
    months_->setGridLineVisible(false);
    months_->setLabelsColor(theme.color(QStringLiteral("text-muted")));
    chart->addAxis(months_, Qt::AlignBottom);
    series->attachAxis(months_);
    values_ = new QCategoryAxis;
    values_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values_->setLabelsColor(theme.color(QStringLiteral("text-muted")));
    QPen grid(theme.color(QStringLiteral("border")));
    grid.setStyle(Qt::DashLine);
    values_->setGridLinePen(grid);
    values_->setLineVisible(false);
    chart->addAxis(values_, Qt::AlignLeft);
    series->attachAxis(values_);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setLabelColor(theme.color(QStringLiteral("text-secondary")));
    setChart(chart);

    connect(series, &QBarSeries::hovered, this, [this](bool status, int index, QBarSet*) {
        if (!status || index < 0 || index >= summary_.months.size()) {
            QToolTip::hideText();
            return;
        }
        const PayrollSummary::Month& m = summary_.months.at(index);
        QToolTip::showText(
            QCursor::pos(),
            QStringLiteral("%1\nStaff Net Pay: %2\nDriver Salary: %3\nInvoices: %4")
                .arg(PayrollFormat::shortMonth(m.month), PayrollFormat::money(m.staffNetPay),
                     PayrollFormat::money(m.driverSalary), PayrollFormat::money(m.invoiceTotal)));
    });
    setSummary({});
}

void PayrollChart::setSummary(const PayrollSummary& summary) {
    summary_ = summary;
    QStringList names;
    QList<qreal> staff;
    QList<qreal> driver;
    QList<qreal> invoices;
    double highest = 0;
    for (const PayrollSummary::Month& m : summary.months) {
        names.append(PayrollFormat::shortMonth(m.month));
        staff.append(naira(m.staffNetPay));
        driver.append(naira(m.driverSalary));
        invoices.append(naira(m.invoiceTotal));
        highest = std::max({highest, staff.last(), driver.last(), invoices.last()});
    }
    for (QBarSet* set : {staff_, driver_, invoices_})
        set->remove(0, set->count());
    staff_->append(staff);
    driver_->append(driver);
    invoices_->append(invoices);
    months_->clear();
    months_->append(names);

    const double step = stepFor(std::max(highest, 1000.0));
    const double top = std::ceil(std::max(highest, 1000.0) / step) * step;
    for (const QString& label : values_->categoriesLabels())
        values_->remove(label);
    values_->setRange(0, top);
    values_->setStartValue(0);
    for (double v = step; v <= top + step / 2; v += step)
        values_->append(PayrollSummary::axisLabel(v), v);
}

}  // namespace brenmoor::screens
