/*
 * Writes the weekly profit and loss statement as HTML for printing, by appending table rows to one
 * string in the order of the statement. Small helpers write amount rows and full-width headings;
 * the figures, free lines, repairs and totals all come from the PnlStatement passed in, so the
 * print adds up nothing itself. The class names on the rows are what the report's styles hang on.
 */
#include "screens/reports/pnl_print.h"

#include "frame/output/report_html.h"

namespace brenmoor::screens {

namespace {

using common::Money;

QString printed(Money amount) {
    return frame::printMoney(QString::fromStdString(amount.to_string()));
}

// Labels can be typed text or contain an ampersand, as in "F&V", so they are escaped. The three
// values are filled in one pass, so a percent sign followed by a digit in a label is not taken for
// a marker.
QString row(const QString& cls, const QString& label, Money amount) {
    return QStringLiteral(
               "<tr class=\"%1\"><td class=\"first-cell\">%2</td><td class=\"r\">%3</td></tr>")
        .arg(cls, label.toHtmlEscaped(), printed(amount));
}

// A heading row without an amount, spanning both columns. The indent is used for group names below
// the expense heading.
QString across(const QString& cls, const QString& label, bool indented = false) {
    return QStringLiteral("<tr class=\"%1\"><td colspan=\"2\"%2>%3</td></tr>")
        .arg(cls, indented ? QStringLiteral(" style=\"padding-left:16px\"") : QString(),
             label.toHtmlEscaped());
}

}  // namespace

// The rows are fixed except for the free lines and the repairs, which follow the statement's own
// order.
QString pnlPrintHtml(const PnlStatement& s, const PnlPrintHeading& heading, const QDateTime& now) {
    using F = PnlStatement;
    QString period = QStringLiteral("Week %1, %2 \u00b7 ").arg(heading.week).arg(heading.year);
    // The start decides alone whether a period is printed; both dates appear as they were
    // delivered.
    if (!heading.periodStart.isEmpty())
        period += heading.periodStart + QStringLiteral(" \u2013 ") + heading.periodEnd;
    QString html = frame::reportHeader(
        QStringLiteral("Profit & Loss \u2014 ") + heading.sectionLabel, period, heading.status);
    const F::Totals t = s.totals();
    html += QStringLiteral("<table><tbody>");
    html += across(QStringLiteral("income-hdr"), QStringLiteral("Income"));
    html +=
        row(QStringLiteral("indent"), QStringLiteral("Loading Income"), s.figure(F::LoadingIncome));
    html += across(QStringLiteral("expense-hdr"), QStringLiteral("Less: Expenses"));
    html += across(QStringLiteral("sub-group"), QStringLiteral("Diesel"), true);
    html +=
        row(QStringLiteral("indent2"), QStringLiteral("Brewery Fuel"), s.figure(F::BreweryFuel));
    html += row(QStringLiteral("indent2"), QStringLiteral("Yard Diesel"), s.figure(F::YardDiesel));
    html +=
        row(QStringLiteral("indent2"), QStringLiteral("New Sino Truck"), s.figure(F::NewSinoFuel));
    html += row(QStringLiteral("subtotal indent"), QStringLiteral("Total Diesel"), t.totalDiesel);
    html += row(QStringLiteral("indent"), QStringLiteral("Tripage"), s.figure(F::Tripage));
    for (const F::Line& line : s.lines())
        html += row(QStringLiteral("indent"), line.label, line.amount);
    // Without repairs the heading and the subtotal are left out together, so no empty group is
    // printed.
    if (!s.repairLines().isEmpty()) {
        html += across(QStringLiteral("sub-group"), QStringLiteral("Repairs"), true);
        for (const F::RepairLine& repair : s.repairLines())
            html += row(QStringLiteral("indent2"), repair.label, repair.amount);
        html +=
            row(QStringLiteral("subtotal indent"), QStringLiteral("Total Repairs"), t.totalRepairs);
    }
    html += row(QStringLiteral("indent"), QStringLiteral("Breakages"), s.figure(F::Breakages));
    html += row(QStringLiteral("total-exp"), QStringLiteral("Total Expenses"), t.totalExpenses);
    html += row(QStringLiteral("indent"), QStringLiteral("MD/ED Salary"), s.figure(F::MdEdSalary));
    html += row(QStringLiteral("indent"), QStringLiteral("Lease Rental"), s.figure(F::LeaseRental));
    // A loss is negated first and then put in brackets, so it prints without a minus sign. Zero
    // counts as a profit.
    const bool negative = t.netProfitLoss.kobo() < 0;
    const QString net =
        negative ? QStringLiteral("(%1)").arg(printed(-t.netProfitLoss)) : printed(t.netProfitLoss);
    html += QStringLiteral(
                "<tr class=\"%1\"><td class=\"first-cell\"><b>Net Profit / (Loss)</b></td>"
                "<td class=\"r\"><b>%2</b></td></tr>")
                .arg(negative ? QStringLiteral("net-neg") : QStringLiteral("net-pos"), net);
    html += QStringLiteral("</tbody></table>");
    // The footer takes its time from the caller, so the same input gives the same text.
    html += frame::reportFooter(now);
    return html;
}

}  // namespace brenmoor::screens
