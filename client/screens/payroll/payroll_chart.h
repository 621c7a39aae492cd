#pragma once

// moc cannot read the standard library's concepts behind common/'s amounts.
#ifndef Q_MOC_RUN
#include "screens/payroll/payroll_summary.h"
#endif

#include <QChartView>

class QBarSet;
class QBarCategoryAxis;
class QCategoryAxis;

namespace brenmoor {
class Theme;
}

namespace brenmoor::screens {

// "Monthly Comparison": one group per month with the staff net pay, the driver salary and the
// invoices side by side, the value axis in M and K, a tooltip per group and a legend.
class PayrollChart : public QChartView {
    Q_OBJECT

public:
    explicit PayrollChart(const Theme& theme, QWidget* parent = nullptr);

    void setSummary(const PayrollSummary& summary);
    QBarSet* staffSet() const { return staff_; }
    QCategoryAxis* valueAxis() const { return values_; }

private:
    QBarSet* staff_;
    QBarSet* driver_;
    QBarSet* invoices_;
    QBarCategoryAxis* months_;
    QCategoryAxis* values_;
    PayrollSummary summary_;
};

}  // namespace brenmoor::screens
