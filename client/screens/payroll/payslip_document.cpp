/*
 * Builds the payslip as one HTML string out of nested tables with inline styles.
 * PayslipDocument::html chooses driverBody or staffBody by the layout of the class, sets the
 * header above it and wraps both in a table of the class's print width. Both bodies get their
 * money rows from amountTable, which looks up each row's key in the record. Nothing is added up
 * here: totals are read like any other amount, so the record must already contain them, as the one
 * from PayslipFigures::record does.
 */
#include "screens/payroll/payslip_document.h"

#include "screens/payroll/payroll_format.h"

namespace brenmoor::screens {

namespace {

const QString kCompany = QStringLiteral("BRENMOOR LOGISTICS LTD.");

// A key the record lacks still produces a cell, filled with what amountOf makes of an undefined
// value. A misspelt key therefore shows as a wrong figure, not as an error.
QString amountText(const QJsonObject& record, const QString& key) {
    return PayrollFormat::money(PayrollFormat::amountOf(record.value(key)));
}

// The key of the nested person object differs by class. A missing object, a missing name and an
// empty name all end as "-". The result is plain text, so callers must escape it before putting it
// into the HTML.
QString personName(const PayslipKind& kind, const QJsonObject& record) {
    const QString name =
        record.value(kind.personObject).toObject().value(QLatin1String("name")).toString();
    return name.isEmpty() ? QStringLiteral("-") : name;
}

// toInt gives 0 for a value that is missing or is text, so the record has to hold both year and
// month as JSON numbers.
QString periodText(const QJsonObject& record) {
    return PayrollFormat::period(record.value(QLatin1String("year")).toInt(),
                                 record.value(QLatin1String("month")).toInt());
}

// The letterhead block goes in as finished markup, while the box text and payslip number are plain
// text and are escaped. The box is a one-cell table of its own so that the dark background
// surrounds only its text and not the whole right-hand column.
QString header(const PayslipKind& kind, const QJsonObject& record, const PayrollLetterhead& head) {
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
               "<td valign=\"middle\">%1</td>"
               "<td valign=\"middle\" align=\"right\">"
               "<table cellspacing=\"0\" cellpadding=\"6\"><tr><td bgcolor=\"#111827\" "
               "style=\"color:#ffffff; font-weight:bold; font-size:11pt\">%2</td></tr></table>"
               "<div style=\"font-size:9pt; margin-top:4px\">#%3</div></td></tr></table>"
               "<hr/>")
        .arg(head.companyBlock(kCompany, 0), kind.boxText.toHtmlEscaped(),
             record.value(QLatin1String("payslip_number")).toString().toHtmlEscaped());
}

// The line to sign on is the top border of each cell, and the 48px margin leaves the space to
// write in. The widths add up to the full row: 42 + 16 + 42 = 100. Both captions are inserted
// unescaped, so they must be fixed text or already escaped. The percent signs of the widths
// survive arg because no digit follows them.
QString signatures(const QString& left, const QString& right) {
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
               "style=\"margin-top:48px\"><tr>"
               "<td width=\"42%\" style=\"border-top:1px solid #111827; padding-top:4px; "
               "font-size:9pt\">%1</td><td width=\"16%\"></td>"
               "<td width=\"42%\" style=\"border-top:1px solid #111827; padding-top:4px; "
               "font-size:9pt\">%2</td></tr></table>")
        .arg(left, right);
}

// The band is an optional dark title row; an empty one leaves the row out, as the driver table
// does. It is inserted unescaped, unlike the row labels, which suits the fixed words passed here.
QString amountTable(const QString& band, const QList<PayslipDocument::Row>& rows,
                    const QJsonObject& record) {
    QString html = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\" "
        "style=\"border-collapse:collapse; border-color:#9ca3af; font-size:9pt\">");
    if (!band.isEmpty())
        html += QStringLiteral(
                    "<tr><td colspan=\"2\" bgcolor=\"#111827\" style=\"color:#ffffff; "
                    "font-weight:bold\">%1</td></tr>")
                    .arg(band);
    html += QStringLiteral(
        "<tr bgcolor=\"#f3f4f6\"><th align=\"left\">Description</th>"
        "<th align=\"right\">Amount</th></tr>");
    for (const PayslipDocument::Row& row : rows) {
        // An empty key marks a section heading such as "DEDUCTION:". It spans both columns and
        // skips the lookup below, which would otherwise print an amount beside the heading.
        if (row.key.isEmpty()) {
            html += QStringLiteral("<tr><td colspan=\"2\" style=\"font-weight:bold\">%1</td></tr>")
                        .arg(row.label.toHtmlEscaped());
            continue;
        }
        // The marker %1 stands in both cells of the row, so this one value makes label and amount
        // bold together. Its leading space separates the attribute from the tag name; for an
        // ordinary row the empty string simply removes the marker.
        const QString weight =
            row.total ? QStringLiteral(" style=\"font-weight:bold\"") : QString();
        html += QStringLiteral("<tr><td%1>%2</td><td align=\"right\"%1>%3</td></tr>")
                    .arg(weight, row.label.toHtmlEscaped(), amountText(record, row.key));
    }
    return html + QStringLiteral("</table>");
}

// The driver layout has no separate net pay box: the last row of driverRows, "Salary Payable",
// gives the final figure.
QString driverBody(const PayslipKind& kind, const QJsonObject& record) {
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" "
               "style=\"font-size:9.5pt; margin-top:6px; margin-bottom:8px\"><tr>"
               "<td><b>Name</b>&nbsp;&nbsp;%1</td>"
               "<td align=\"right\"><b>Month</b>&nbsp;&nbsp;%2</td></tr></table>")
               .arg(personName(kind, record).toHtmlEscaped(), periodText(record)) +
           amountTable(QString(), PayslipDocument::driverRows(), record) +
           signatures(QStringLiteral("Driver's Signature"), QStringLiteral("Employer's Signature"));
}

QString staffBody(const PayslipKind& kind, const QJsonObject& record) {
    using Row = PayslipDocument::Row;
    // These keys have to match the record's. The inputs are the ones PayslipFigures::total adds up
    // for this layout, and "total_earnings" is the key it answers with their sum, so a row added
    // here needs a matching change there to be counted.
    const QList<Row> earnings{
        {QStringLiteral("Basic"), QStringLiteral("basic")},
        {QStringLiteral("KPI / Incentive Pay"), QStringLiteral("kpi_incentive")},
        {QStringLiteral("Others"), QStringLiteral("others_earning")},
        {QStringLiteral("TOTAL EARNINGS"), QStringLiteral("total_earnings"), true}};
    const QList<Row> deductions{
        {QStringLiteral("PAYE"), QStringLiteral("paye")},
        {QStringLiteral("Advance"), QStringLiteral("advance")},
        {QStringLiteral("Loan"), QStringLiteral("loan")},
        {QStringLiteral("TOTAL DEDUCTIONS"), QStringLiteral("total_deductions"), true}};
    const QJsonObject person = record.value(kind.personObject).toObject();
    // All six markers are filled by a single arg call, which does not search the inserted texts
    // again: a name containing "%3" prints as typed. Chained arg calls would replace that "%3"
    // with a later value. The two amount tables go in unescaped because they are finished markup.
    return QStringLiteral(
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
               "style=\"font-size:9.5pt; margin-top:6px; margin-bottom:10px\">"
               "<tr><td><b>Employee's Name:</b> %1</td>"
               "<td align=\"right\"><b>Date &amp; Year:</b> %2</td></tr>"
               "<tr><td><b>Designation:</b> %3</td><td></td></tr></table>"
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
               "<td width=\"49%\" valign=\"top\">%4</td><td width=\"2%\"></td>"
               "<td width=\"49%\" valign=\"top\">%5</td></tr></table>"
               "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"8\" "
               "style=\"border-collapse:collapse; margin-top:12px; font-size:11pt\"><tr>"
               "<td style=\"font-weight:bold\">NET PAY</td>"
               "<td align=\"right\" style=\"font-weight:bold\">%6</td></tr></table>")
               .arg(personName(kind, record).toHtmlEscaped(), periodText(record),
                    PayslipDocument::designation(kind, person).toHtmlEscaped(),
                    amountTable(QStringLiteral("EARNINGS"), earnings, record),
                    amountTable(QStringLiteral("DEDUCTIONS"), deductions, record),
                    amountText(record, QStringLiteral("net_pay"))) +
           signatures(QStringLiteral("Employee's Signature"),
                      QStringLiteral("Employer's Signature"));
}

}  // namespace

// The list order is the print order, and the two rows without a key are the section headings.
// "Total Breakages" is what the driver owes for breakages, carried forward and current; only
// "Breakages Deducted" enters "Total Deduction". With 3,000 owed and 500 deducted, the deductions
// rise by 500.
QList<PayslipDocument::Row> PayslipDocument::driverRows() {
    return {{QStringLiteral("Basic Salary"), QStringLiteral("basic_salary")},
            {QStringLiteral("Tripage"), QStringLiteral("tripage")},
            {QStringLiteral("Gross Pay"), QStringLiteral("gross_pay"), true},
            {QStringLiteral("DEDUCTION:"), QString()},
            {QStringLiteral("Tax"), QStringLiteral("tax")},
            {QStringLiteral("Salary Advance"), QStringLiteral("salary_advance")},
            {QStringLiteral("BREAKAGES:"), QString()},
            {QStringLiteral("Breakages B/F"), QStringLiteral("breakages_bf")},
            {QStringLiteral("Current Breakages"), QStringLiteral("current_breakages")},
            {QStringLiteral("Total Breakages"), QStringLiteral("total_breakages"), true},
            {QStringLiteral("Breakages Deducted"), QStringLiteral("breakages_deducted")},
            {QStringLiteral("Other Deductions"), QStringLiteral("other_deductions")},
            {QStringLiteral("Total Deduction"), QStringLiteral("total_deductions"), true},
            {QStringLiteral("Salary Payable"), QStringLiteral("salary_payable"), true}};
}

QString PayslipDocument::designation(const PayslipKind& kind, const QJsonObject& person) {
    // A designation set on the class wins even when the person has a role.
    if (!kind.designation.isEmpty())
        return kind.designation;
    // Only underscores are changed and the case is kept, so "account_officer" prints as "account
    // officer". A person without a role, or an empty person object, ends as "-".
    QString role = person.value(QLatin1String("role")).toString();
    role.replace(QLatin1Char('_'), QLatin1Char(' '));
    return role.isEmpty() ? QStringLiteral("-") : role;
}

QString PayslipDocument::html(const PayslipKind& kind, const QJsonObject& record,
                              const PayrollLetterhead& head) {
    // Every layout other than Driver gets the staff body, so a new layout value would print that
    // way until it has a branch here.
    const QString body = kind.layout == PayslipKind::Layout::Driver ? driverBody(kind, record)
                                                                    : staffBody(kind, record);
    // The arg call applies to this opening part alone, before header and body are appended, so
    // marker-like text in those two is not touched by the print width.
    return QStringLiteral(
               "<html><body style=\"font-family: Arial, Helvetica, sans-serif\">"
               "<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>")
               .arg(kind.printWidth) +
           header(kind, record, head) + body + QStringLiteral("</td></tr></table></body></html>");
}

}  // namespace brenmoor::screens
