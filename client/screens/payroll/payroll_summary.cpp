/*
 * Reads the service's yearly summary into month rows and totals, and turns such figures into the
 * text the overview shows. fromJson fills a PayrollSummary, after which the two cells methods lay
 * out a month or the totals as eight strings in the same column order, so a change of columns has
 * to be made in both. The totals come from the reply and are not added up from the months.
 * axisLabel and countLine are static and work only on the numbers passed to them.
 */
#include "screens/payroll/payroll_summary.h"

#include "screens/payroll/payroll_format.h"

#include <QJsonArray>

#include <cmath>

namespace brenmoor::screens {

namespace {

// Only an exact zero becomes a dash; a negative count would be written out.
QString countCell(int count) {
    return count == 0 ? QStringLiteral("-") : QString::number(count);
}

QString amountCell(common::Money amount) {
    return amount.kobo() <= 0 ? QStringLiteral("-") : PayrollFormat::money(amount);
}

// Takes a count sent as a JSON number or as text: 12 and "12" both give 12. A missing key, null,
// or text that is not a whole number gives 0, with no error raised.
int countOf(const QJsonValue& value) {
    return value.isString() ? value.toString().toInt() : value.toInt();
}

}  // namespace

QStringList PayrollSummary::Month::cells() const {
    return {PayrollFormat::shortMonth(month), countCell(staffCount),    amountCell(staffNetPay),
            countCell(driverCount),           amountCell(driverSalary), countCell(invoiceCount),
            amountCell(invoiceTotal),         amountCell(grandTotal)};
}

// tmateCount and othersCount are read by fromJson but have no column in this row.
QStringList PayrollSummary::Totals::cells() const {
    return {QStringLiteral("Total"),
            QString::number(staffCount),
            PayrollFormat::money(staffNetPay),
            QString::number(driverCount),
            PayrollFormat::money(driverSalary),
            QString::number(invoicesCount),
            PayrollFormat::money(invoicesTotal),
            PayrollFormat::money(grandTotal)};
}

PayrollSummary PayrollSummary::fromJson(const QJsonObject& summary) {
    PayrollSummary s;
    // A missing or mistyped "months" becomes an empty array, leaving the list empty, and a missing
    // group within a month becomes an empty object with a count of 0. Months keep the order they
    // arrive in; gaps are not filled and nothing is sorted.
    for (const auto& value : summary.value(QLatin1String("months")).toArray()) {
        const QJsonObject m = value.toObject();
        const QJsonObject staff = m.value(QLatin1String("staff_payslips")).toObject();
        const QJsonObject driver = m.value(QLatin1String("driver_payslips")).toObject();
        const QJsonObject invoices = m.value(QLatin1String("invoices")).toObject();
        Month month;
        month.month = countOf(m.value(QLatin1String("month")));
        month.staffCount = countOf(staff.value(QLatin1String("count")));
        month.staffNetPay = PayrollFormat::amountOf(staff.value(QLatin1String("total_net_pay")));
        month.driverCount = countOf(driver.value(QLatin1String("count")));
        month.driverSalary =
            PayrollFormat::amountOf(driver.value(QLatin1String("total_salary_payable")));
        month.invoiceCount = countOf(invoices.value(QLatin1String("count")));
        month.invoiceTotal = PayrollFormat::amountOf(invoices.value(QLatin1String("total_amount")));
        month.grandTotal = PayrollFormat::amountOf(m.value(QLatin1String("grand_total")));
        s.months.append(month);
    }
    // The totals use flat keys such as "staff_count", unlike the nested groups of a month.
    const QJsonObject t = summary.value(QLatin1String("totals")).toObject();
    s.totals.staffCount = countOf(t.value(QLatin1String("staff_count")));
    s.totals.staffNetPay = PayrollFormat::amountOf(t.value(QLatin1String("staff_net_pay")));
    s.totals.driverCount = countOf(t.value(QLatin1String("driver_count")));
    s.totals.driverSalary =
        PayrollFormat::amountOf(t.value(QLatin1String("driver_salary_payable")));
    s.totals.tmateCount = countOf(t.value(QLatin1String("tmate_count")));
    s.totals.othersCount = countOf(t.value(QLatin1String("others_count")));
    s.totals.invoicesCount = countOf(t.value(QLatin1String("invoices_count")));
    s.totals.invoicesTotal = PayrollFormat::amountOf(t.value(QLatin1String("invoices_total")));
    s.totals.grandTotal = PayrollFormat::amountOf(t.value(QLatin1String("grand_total")));
    return s;
}

QString PayrollSummary::axisLabel(double value) {
    // The sign is ignored when the unit is chosen and kept in the text: 1,500,000 gives "1.5M" and
    // -2,000 gives "-2K". The choice is made before rounding, so 999,600 reads "1000K".
    if (std::abs(value) >= 1'000'000.0)
        return QString::number(value / 1'000'000.0, 'f', 1) + QLatin1Char('M');
    if (std::abs(value) >= 1'000.0)
        return QString::number(value / 1'000.0, 'f', 0) + QLatin1Char('K');
    return QString::number(value, 'f', 0);
}

QString PayrollSummary::countLine(int count, bool invoices) {
    return QString::number(count) + (invoices ? QStringLiteral(" invoices this year")
                                              : QStringLiteral(" payslips this year"));
}

}  // namespace brenmoor::screens
