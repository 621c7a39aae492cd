/*
 * Builds the invoice as one HTML string, from the letterhead down to the invoice number, by
 * appending each block in print order. Everything sits inside a single outer table of fixed width
 * that is opened first and closed last. Amounts and the total are taken from the stored record and
 * only formatted, not calculated again. The recipient and notes blocks are left out when their
 * text is empty.
 */
#include "screens/payroll/invoice_document.h"

#include "screens/payroll/payroll_format.h"

#include <QJsonArray>

namespace brenmoor::screens {

namespace {

// Escapes first and adds the breaks afterwards; the other way round the breaks themselves would be
// escaped and printed as text. "A<B", a newline and "C" become "A&lt;B<br/>C".
QString withBreaks(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

}  // namespace

QString InvoiceDocument::html(const QJsonObject& invoice, const PayrollLetterhead& head) {
    QString html = QStringLiteral(
                       "<html><body style=\"font-family: Arial, Helvetica, sans-serif\">"
                       "<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>")
                       .arg(kWidth);
    // Both values go into one arg call, which fills the markers in a single pass, so a percent
    // sign and digit inside the company block cannot be taken for a marker.
    html += QStringLiteral(
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                "<td valign=\"top\">%1</td><td valign=\"top\" align=\"right\" "
                "style=\"font-size:10pt\">%2</td></tr></table>")
                .arg(head.companyBlock(QStringLiteral("BRENMOOR LOGISTICS"), 2),
                     PayrollFormat::longDate(invoice.value(QLatin1String("date")).toString()));
    html += QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:6px\">"
        "<tr><td bgcolor=\"#111827\" height=\"3\"></td></tr></table>");
    // The address depends on the name: without a recipient name the whole block is skipped, even
    // if an address is stored.
    const QString recipient = invoice.value(QLatin1String("recipient_name")).toString();
    if (!recipient.isEmpty()) {
        html += QStringLiteral("<p style=\"font-size:10pt; margin-top:14px\">To: %1")
                    .arg(recipient.toHtmlEscaped());
        const QString address = invoice.value(QLatin1String("recipient_address")).toString();
        if (!address.isEmpty())
            html += QStringLiteral("<br/>") + withBreaks(address);
        html += QStringLiteral("</p>");
    }
    html += QStringLiteral("<p style=\"font-size:10pt; margin-top:14px\">Dear Sir/Ma,</p>");
    // The title is put in capitals before it is escaped. In the opposite order an entity such as
    // &lt; would become &LT;.
    html += QStringLiteral(
                "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"6\" "
                "style=\"border-collapse:collapse; border-color:#9ca3af; font-size:9.5pt\">"
                "<tr><th colspan=\"3\" bgcolor=\"#111827\" style=\"color:#ffffff\">%1</th></tr>"
                "<tr bgcolor=\"#f3f4f6\"><th width=\"12%\" align=\"left\">QTY</th>"
                "<th align=\"left\">DESCRIPTION</th><th width=\"24%\" align=\"right\">AMOUNT</th>"
                "</tr>")
                .arg(invoice.value(QLatin1String("title")).toString().toUpper().toHtmlEscaped());
    for (const auto& value : invoice.value(QLatin1String("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        // One arg call with three values keeps typed text literal. With chained calls a
        // description such as "Discount %3" would have its own %3 replaced by the amount.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td></tr>")
                    .arg(PayrollFormat::plainNumber(line.value(QLatin1String("quantity"))),
                         line.value(QLatin1String("description")).toString().toHtmlEscaped(),
                         PayrollFormat::money(
                             PayrollFormat::amountOf(line.value(QLatin1String("amount")))));
    }
    html += QStringLiteral("</table>");
    // The empty first cell takes the remaining 60% of the width and pushes the total box to the
    // right edge.
    html += QStringLiteral(
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td></td>"
                "<td width=\"40%\"><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                "cellpadding=\"6\" style=\"border-collapse:collapse; border-color:#9ca3af; "
                "font-size:10pt; font-weight:bold\"><tr><td>Total</td><td align=\"right\">%1</td>"
                "</tr></table></td></tr></table>")
                .arg(PayrollFormat::money(
                    PayrollFormat::amountOf(invoice.value(QLatin1String("total_amount")))));
    const QString notes = invoice.value(QLatin1String("notes")).toString();
    if (!notes.isEmpty())
        html += QStringLiteral(
                    "<p style=\"font-size:9.5pt; margin-top:14px\"><b>Notes:</b><br/>"
                    "%1</p>")
                    .arg(withBreaks(notes));
    html += QStringLiteral("<p style=\"font-size:10pt; margin-top:14px\">Thanks.</p>");
    // Two 40% cells with a 20% gap between them; their top borders serve as the signature lines.
    html += QStringLiteral(
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:48px\"><tr>"
        "<td width=\"40%\" style=\"border-top:1px solid #111827; padding-top:4px; "
        "font-size:9pt\">Prepared By</td><td width=\"20%\"></td>"
        "<td width=\"40%\" style=\"border-top:1px solid #111827; padding-top:4px; "
        "font-size:9pt\">Authorized Signature</td></tr></table>");
    html +=
        QStringLiteral(
            "<p align=\"center\" style=\"font-size:8pt; color:#6b7280; margin-top:36px\">%1</p>")
            .arg(invoice.value(QLatin1String("invoice_number")).toString().toHtmlEscaped());
    // Closes the cell and table opened at the very start, so further blocks have to be appended
    // before this point.
    return html + QStringLiteral("</td></tr></table></body></html>");
}

}  // namespace brenmoor::screens
