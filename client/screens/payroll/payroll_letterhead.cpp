/*
 * Builds the HTML head of a printed document from a name, an address and an optional logo.
 * logoFrom embeds the image as base64 text, a form that companyBlock can place from logoUri.
 */
#include "screens/payroll/payroll_letterhead.h"

#include "shell/resource_table.h"

#include <QStringList>

namespace brenmoor::screens {

QString PayrollLetterhead::companyBlock(const QString& name, int addressLines) const {
    QStringList lines;
    for (const QString& line : address.split(QLatin1Char('\n'))) {
        // Blank lines are dropped before the cap is applied, and escaping comes before joining so
        // that the added line breaks stay markup.
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed().toHtmlEscaped());
    }
    const QString addressHtml = addressLines == 0
                                    ? lines.join(QStringLiteral(", "))
                                    : lines.mid(0, addressLines).join(QStringLiteral("<br/>"));
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    if (!logoUri.isEmpty())
        html += QStringLiteral(
                    "<td valign=\"middle\" style=\"padding-right:8px\"><img src=\"%1\" "
                    "alt=\"Brenmoor\" width=\"56\" height=\"56\"/></td>")
                    .arg(logoUri.toHtmlEscaped());
    // Both values go in through one arg() call, so a name containing %2 is kept as text.
    html += QStringLiteral(
                "<td valign=\"middle\"><div style=\"font-size:13pt; font-weight:bold\">%1</div>"
                "<div style=\"font-size:8pt; color:#4b5563\">%2</div></td></tr></table>")
                .arg(name.toHtmlEscaped(), addressHtml);
    return html;
}

QString PayrollLetterhead::logoFrom(const ResourceTable& resources) {
    const std::optional<QByteArray> jpeg = resources.file(QStringLiteral("/brenmoor.jpeg"));
    // Without the file the result is empty, and companyBlock leaves out the logo cell for an empty
    // address.
    return jpeg ? QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg->toBase64())
                : QString();
}

}  // namespace brenmoor::screens
