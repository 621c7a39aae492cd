#pragma once

#include "common/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brenmoor::screens {

// The year's payroll summary as the overview shows it: the month rows of the breakdown table,
// the footer, the figures of the cards and the chart's series.
class PayrollSummary {
public:
    struct Month {
        int month = 0;
        int staffCount = 0;
        common::Money staffNetPay;
        int driverCount = 0;
        common::Money driverSalary;
        int invoiceCount = 0;
        common::Money invoiceTotal;
        common::Money grandTotal;

        // A month without a staff payslip, a driver payslip or an invoice is drawn greyed.
        bool isEmpty() const { return staffCount == 0 && driverCount == 0 && invoiceCount == 0; }
        // The eight cells of its table row: the short month, then each count ("-" for 0) and
        // amount ("-" for 0 or less).
        QStringList cells() const;
    };

    struct Totals {
        int staffCount = 0;
        common::Money staffNetPay;
        int driverCount = 0;
        common::Money driverSalary;
        int tmateCount = 0;
        int othersCount = 0;
        int invoicesCount = 0;
        common::Money invoicesTotal;
        common::Money grandTotal;

        // The footer row: "Total" and every figure, written even when zero.
        QStringList cells() const;
    };

    QList<Month> months;
    Totals totals;

    static PayrollSummary fromJson(const QJsonObject& summary);

    // The value axis label: millions with one decimal and "M", thousands with no decimals and
    // "K", else plain digits.
    static QString axisLabel(double value);
    // The line of a link card: the count and " payslips this year" (or " invoices this year").
    static QString countLine(int count, bool invoices = false);
};

}  // namespace brenmoor::screens
