/*
 * Prepares the monthly stock ledger in three forms: the query that asks for it, the rows and file
 * name of a CSV export, and an HTML page for printing. csvRows() and printHtml() walk the
 * movements in the order received and share the wording of InventoryLabels and the amounts of
 * plainAmount(). They differ in style: the CSV leaves unknown values empty and amounts plain,
 * while the print shows dashes and formatted money. Nothing is kept between calls.
 */
#include "screens/inventory/monthly_report.h"

#include "frame/office_clock.h"

#include "common/decimal.h"
#include "common/money.h"
#include "frame/format/formatters.h"
#include "frame/output/report_html.h"
#include "screens/inventory/inventory_labels.h"

#include <QDateTime>

namespace brenmoor::screens {

namespace {

// A missing or non-string value gives empty text, and so an empty cell rather than a dash.
QString cellText(const QJsonObject& movement, const char* key) {
    return movement.value(QLatin1String(key)).toString().trimmed();
}

// The amount of a ledger line as the CSV writes it: two decimals, no grouping; empty when the
// line has no cost.
QString plainAmount(const QJsonObject& movement) {
    // ledgerAmount() decides whether a line has an amount at all, with "-" for none. Asking it
    // here keeps the CSV and the print in agreement on which lines stay without one.
    const QString shown = InventoryLabels::ledgerAmount(movement);
    if (shown == QLatin1String("-"))
        return {};
    // Quantity and cost are multiplied as Decimal and Money, not as doubles: 3 at 1500.50 gives
    // 4501.50. A part that cannot be parsed counts as zero.
    const auto quantity = common::Decimal::parse(
        frame::numberText(movement.value(QLatin1String("quantity")).toVariant()).toStdString());
    const auto cost = common::Money::parse(
        frame::numberText(movement.value(QLatin1String("unit_cost")).toVariant()).toStdString());
    return QString::fromStdString(
        common::money_product(quantity.value_or(common::Decimal()), cost.value_or(common::Money()))
            .to_string());
}

// Turns characters such as < and & into entities, so that an item called "Bolt <M8>" prints as
// typed instead of being read as a tag.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

}  // namespace

// January steps back into the year before: {1, 2025} gives {12, 2024}. The month comes first in
// the braces, then the year.
ReportMonth ReportMonth::previous() const {
    return month == 1 ? ReportMonth{12, year - 1} : ReportMonth{month - 1, year};
}

// December steps into the next year: {12, 2024} gives {1, 2025}.
ReportMonth ReportMonth::next() const {
    return month == 12 ? ReportMonth{1, year + 1} : ReportMonth{month + 1, year};
}

QString ReportMonth::label() const {
    return InventoryLabels::monthLabel(month, year);
}

// An empty type or search is left out altogether, so the service is sent no filter rather than an
// empty one.
QueryParams MonthlyReport::query(const ReportMonth& month, const QString& type,
                                 const QString& search) {
    QueryParams query{{QStringLiteral("month"), month.month}, {QStringLiteral("year"), month.year}};
    if (!type.isEmpty())
        query.append({QStringLiteral("type"), type});
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    return query;
}

// The order has to match the values csvRows() puts in each row, eleven in both; nothing ties a
// heading to its value except the position.
QStringList MonthlyReport::csvHeader() {
    return {QStringLiteral("Date"),   QStringLiteral("Description"), QStringLiteral("Qty"),
            QStringLiteral("Vendor"), QStringLiteral("Receipt No"),  QStringLiteral("Vehicle No"),
            QStringLiteral("Amount"), QStringLiteral("Received By"), QStringLiteral("Issued To"),
            QStringLiteral("Type"),   QStringLiteral("Notes")};
}

QList<QVariantList> MonthlyReport::csvRows(const QJsonArray& movements) {
    QList<QVariantList> rows;
    for (const QJsonValue& value : movements) {
        const QJsonObject m = value.toObject();
        // The day is taken after the change to office time, because a timestamp close to midnight
        // can belong to another day there. A timestamp that does not parse leaves the date cell
        // empty.
        const QDateTime at = frame::OfficeClock::inOfficeTime(
            QDateTime::fromString(m.value(QLatin1String("created_at")).toString(), Qt::ISODate));
        // ledgerNotes() gives "-" when there is nothing to say; the row below swaps that for an
        // empty cell.
        const QString notes = InventoryLabels::ledgerNotes(m);
        rows.append(
            {at.isValid() ? at.date().toString(Qt::ISODate) : QString(),
             m.value(QLatin1String("item")).toObject().value(QLatin1String("name")).toString(),
             frame::numberText(m.value(QLatin1String("quantity")).toVariant()),
             cellText(m, "vendor"), cellText(m, "receipt_number"), cellText(m, "vehicle_number"),
             plainAmount(m), cellText(m, "received_by"), cellText(m, "issued_to"),
             InventoryLabels::movementText(m.value(QLatin1String("type")).toString()),
             notes == QLatin1String("-") ? QString() : notes});
    }
    return rows;
}

QString MonthlyReport::csvFileName(const ReportMonth& month) {
    // The month is padded to two digits, so March 2025 gives "inventory-ledger-2025-03.csv" and
    // the files of a year sort by month.
    return QStringLiteral("inventory-ledger-%1-%2.csv")
        .arg(month.year)
        .arg(month.month, 2, 10, QLatin1Char('0'));
}

QString MonthlyReport::printHtml(const QJsonObject& answer, const ReportMonth& month,
                                 const QString& filters, const QDateTime& now) {
    // The totals come ready from the answer and are not added up from the rows printed below.
    const QJsonObject summary = answer.value(QLatin1String("summary")).toObject();
    QString html = frame::reportHeader(
        QStringLiteral("Inventory Ledger"),
        filters.isEmpty() ? month.label()
                          : month.label() + QStringLiteral(" · ") + escaped(filters));
    html += frame::summaryBoxes(
        {{QStringLiteral("Total Received"),
          InventoryLabels::quantity(summary.value(QLatin1String("total_received")))},
         {QStringLiteral("Received Value"),
          frame::printMoney(summary.value(QLatin1String("total_received_value")).toVariant())},
         {QStringLiteral("Total Issued"),
          InventoryLabels::quantity(summary.value(QLatin1String("total_issued")))},
         {QStringLiteral("Issued Value"),
          frame::printMoney(summary.value(QLatin1String("total_issued_value")).toVariant())}});
    html += QStringLiteral("<div class=\"sec-title\">Inventory Ledger &mdash; %1</div>")
                .arg(month.label());
    html += QStringLiteral(
        "<table><thead><tr><th>Date</th><th>Description</th><th class=\"r\">Qty</th>"
        "<th>Vendor</th><th>Receipt No</th><th>Vehicle No</th><th class=\"r\">Amount</th>"
        "<th>Received By</th><th>Issued To</th><th>Type</th><th>Notes</th></tr></thead><tbody>");
    const QJsonArray movements = answer.value(QLatin1String("movements")).toArray();
    // The 11 columns spanned are those of the heading above, and both change together. The loop
    // that follows adds nothing in this case.
    if (movements.isEmpty())
        html += QStringLiteral(
            "<tr><td colspan=\"11\" class=\"c\">No movements recorded for this month</td></tr>");
    for (const QJsonValue& value : movements) {
        const QJsonObject m = value.toObject();
        const QString amount = InventoryLabels::ledgerAmount(m);
        const QJsonObject item = m.value(QLatin1String("item")).toObject();
        html += QStringLiteral("<tr>");
        html +=
            QStringLiteral("<td style=\"white-space: nowrap\">%1</td>")
                .arg(InventoryLabels::ledgerDate(m.value(QLatin1String("created_at")).toString()));
        // Each cell is a template of its own with one placeholder, filled before it joins the
        // page. A "%1" typed into a vendor or a note is therefore printed as it is and not
        // replaced by a later value.
        html += QStringLiteral("<td>%1</td>").arg(escaped(InventoryLabels::orDash(item, "name")));
        html += QStringLiteral("<td class=\"r\">%1</td>")
                    .arg(InventoryLabels::quantity(m.value(QLatin1String("quantity"))));
        html += QStringLiteral("<td>%1</td>").arg(escaped(InventoryLabels::orDash(m, "vendor")));
        // Codes are read whole: never broken over two lines.
        for (const char* key : {"receipt_number", "vehicle_number"})
            html += QStringLiteral("<td style=\"white-space: nowrap\">%1</td>")
                        .arg(escaped(InventoryLabels::orDash(m, key)));
        // The dash passes through unchanged; otherwise the plain amount is worked out again and
        // formatted for print, so "4501.50" and not the already formatted text goes to
        // printMoney().
        html += QStringLiteral("<td class=\"r\">%1</td>")
                    .arg(amount == QLatin1String("-") ? amount : frame::printMoney(plainAmount(m)));
        for (const char* key : {"received_by", "issued_to"})
            html += QStringLiteral("<td>%1</td>").arg(escaped(InventoryLabels::orDash(m, key)));
        html += QStringLiteral("<td style=\"white-space: nowrap\">%1</td>")
                    .arg(escaped(
                        InventoryLabels::movementText(m.value(QLatin1String("type")).toString())));
        html += QStringLiteral("<td>%1</td></tr>").arg(escaped(InventoryLabels::ledgerNotes(m)));
    }
    html += QStringLiteral("</tbody></table>");
    html += frame::reportFooter(now);
    return html;
}

}  // namespace brenmoor::screens
