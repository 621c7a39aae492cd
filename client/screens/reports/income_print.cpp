/*
 * Builds the income report as one HTML string: a header, then for each section a title, a table of
 * trips, a total row and four summary boxes, and finally a footer. Typed freight replaces the
 * service's value in the rows, and the same edits go to IncomeReport::summaryOf() for the totals.
 * Nothing is changed in the report or the edits. The table has ten columns, and the headings, the
 * cells, the colspans and the right-aligned positions all depend on that number and order.
 */
#include "screens/reports/income_print.h"

#include "frame/output/report_html.h"

namespace brenmoor::screens {

namespace {

// Escapes its text, so values from the service or the user can hold characters such as < and &
// without breaking the table.
QString cell(const QString& text, const char* cls = nullptr) {
    const QString open = cls != nullptr
                             ? QStringLiteral("<td class=\"%1\">").arg(QLatin1String(cls))
                             : QStringLiteral("<td>");
    return open + text.toHtmlEscaped() + QStringLiteral("</td>");
}

// Puts the markup in as it is, unlike cell(), so the argument must already be finished HTML. It
// carries the output of printMoney(), which escaping would show as literal tags if it holds any.
QString rawCell(const QString& html, const char* cls) {
    return QStringLiteral("<td class=\"%1\">").arg(QLatin1String(cls)) + html +
           QStringLiteral("</td>");
}

// Null, missing and empty values print as a long dash, and so does JSON of another type than
// string.
QString orDash(const QJsonValue& v) {
    const QString text = v.isString() ? v.toString() : QString();
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

QString moneyText(common::Money amount) {
    return frame::printMoney(QString::fromStdString(amount.to_string()));
}

}  // namespace

QString incomePrintHtml(const IncomeReport& report, const QHash<QString, SectionEdits>& edits,
                        const QDateTime& now) {
    // The two period texts go into one arg() call, so a percent sign inside the first is not taken
    // for the place of the second.
    QString html = frame::reportHeader(QStringLiteral("Income Report"),
                                       QStringLiteral("Week %1, %2 \u00b7 %3 \u2013 %4")
                                           .arg(report.week)
                                           .arg(report.year)
                                           .arg(report.periodStart, report.periodEnd));
    static const char* const heads[] = {"Date",    "Plate",    "Shipment", "Products", "2-Way KM",
                                        "Freight", "Customer", "Location", "Driver",   "Fuel (L)"};
    bool first = true;
    for (const IncomeSection& section : report.sections) {
        // A section without edits gets an empty set here, which makes summaryOf() return the
        // service's own summary.
        const SectionEdits sectionEdits = edits.value(section.key);
        const QString label = section.label.isEmpty() ? section.key.toUpper() : section.label;
        // Only the first title gets the extra class, so the style sheet can treat it differently
        // from those that follow a table.
        html += QStringLiteral("<div class=\"sec-title%1\">")
                    .arg(first ? QStringLiteral(" first") : QString()) +
                label.toHtmlEscaped();
        if (section.isFinalized)
            html += QStringLiteral(
                " <span class=\"status-badge status-finalized\">&#10003; Finalized</span>");
        html += QStringLiteral("</div>");
        first = false;
        html += QStringLiteral("<table><thead><tr>");
        for (int i = 0; i < 10; ++i) {
            // Columns 4, 5 and 9 are 2-Way KM, Freight and Fuel (L), the ones whose cells below
            // carry class r. Moving a column means changing both places.
            const bool right = i == 4 || i == 5 || i == 9;
            html += QStringLiteral("<th%1>%2</th>")
                        .arg(right ? QStringLiteral(" class=\"r\"") : QString(),
                             QLatin1String(heads[i]));
        }
        html += QStringLiteral("</tr></thead><tbody>");
        // A section without trips still prints its table, with this row standing in for the lines
        // and the total row after it.
        if (section.lines.isEmpty())
            html += QStringLiteral("<tr><td colspan=\"10\" class=\"c\">No trips</td></tr>");
        for (const IncomeLine& line : section.lines) {
            const QJsonObject& j = line.json;
            const auto edit = sectionEdits.constFind(line.tripId);
            QString freight;
            // Follows countedFreight(): an emptied field falls back to the line's own freight, so
            // the row shows the amount that the total counts.
            if (edit != sectionEdits.constEnd() && edit->freight && !edit->freight->isEmpty())
                freight = frame::printMoney(*edit->freight);
            else
                freight = frame::printMoney(
                    line.freight ? QString::fromStdString(line.freight->to_string()) : QString());
            // The cells must come in the order of heads. Distance goes through decimalOf(), so an
            // unreadable value counts as zero here and not as a dash.
            html += QStringLiteral("<tr>") + cell(j.value(QLatin1String("date")).toString()) +
                    cell(j.value(QLatin1String("vehicle_no")).toString()) +
                    cell(orDash(j.value(QLatin1String("shipment_number")))) +
                    cell(orDash(j.value(QLatin1String("products")))) +
                    cell(groupedText(decimalOf(j.value(QLatin1String("two_ways_km")))), "r") +
                    rawCell(freight, "r") + cell(orDash(j.value(QLatin1String("customer")))) +
                    cell(orDash(j.value(QLatin1String("location")))) +
                    cell(orDash(j.value(QLatin1String("driver_name")))) +
                    cell(groupedText(line.fuelLiters), "r") + QStringLiteral("</tr>");
        }
        const IncomeSummary summary = IncomeReport::summaryOf(section, sectionEdits);
        // The label spans the five columns before Freight; with the amount, three empty cells and
        // the fuel this makes ten.
        html += QStringLiteral("<tr class=\"grand\"><td colspan=\"5\"><b>Section Total</b></td>") +
                rawCell(moneyText(summary.loadingIncome), "r") +
                QStringLiteral("<td></td><td></td><td></td>") +
                cell(groupedText(summary.dieselQuantity), "r") + QStringLiteral("</tr>");
        html += QStringLiteral("</tbody></table>");
        html += frame::summaryBoxes(
            {{QStringLiteral("Loading Income"), moneyText(summary.loadingIncome)},
             {QStringLiteral("Diesel Value"), moneyText(summary.dieselValue)},
             {QStringLiteral("Tripage"), moneyText(summary.tripage)},
             {QStringLiteral("Net Income"), moneyText(summary.netIncome)}});
    }
    html += frame::reportFooter(now);
    return html;
}

}  // namespace brenmoor::screens
