/*
 * Shapes the service's breakage report, a JSON object with totals and a by_fleet list, into screen
 * tables, summary cards, CSV rows and a printable HTML page. The functions keep no state and work
 * from their arguments. The screen rows, cards and column heads are reused by the print page, so a
 * change to them shows in both. The CSV is built separately, with bare amounts and the fleet on
 * each line. Totals are taken from the report as sent and are not added up here.
 */
#include "screens/breakages/breakage_report.h"

#include "frame/format/formatters.h"
#include "frame/output/report_html.h"

#include <QDate>
#include <QLocale>

namespace brenmoor::screens {

namespace {

// Empty text from numberText() becomes "0", so tables and CSV do not show a blank where a figure
// belongs.
QString amountText(const QJsonValue& v) {
    const QString text = frame::numberText(v.toVariant());
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Escaping has to come before the naira sign is replaced, or the ampersand of the entity would
// itself be escaped. Both values go in through one arg() call, so a "%1" inside the text is not
// taken for a placeholder.
QString cell(const QString& text, bool right) {
    return QStringLiteral("<td%1>%2</td>")
        .arg(right ? QStringLiteral(" class=\"r\"") : QString(),
             text.toHtmlEscaped().replace(QStringLiteral("\u20a6"), QStringLiteral("&#8358;")));
}

// Both lists follow the order of the last four columns: return, crates, empties, total. A fleet's
// own totals carry a "total_" prefix on the first three keys, while total_breakages is the same in
// both.
const QStringList& amountKeys(bool fleet) {
    static const QStringList driver{QStringLiteral("return_value"), QStringLiteral("crates_value"),
                                    QStringLiteral("empties_value"),
                                    QStringLiteral("total_breakages")};
    static const QStringList total{
        QStringLiteral("total_return_value"), QStringLiteral("total_crates_value"),
        QStringLiteral("total_empties_value"), QStringLiteral("total_breakages")};
    return fleet ? total : driver;
}

}  // namespace

// Entries keep the order received. A missing number becomes 0 and a date that is not in ISO form
// becomes an invalid QDate.
QList<frame::WeekEntry> BreakageReport::weekEntries(const QJsonArray& reportWeeks) {
    QList<frame::WeekEntry> entries;
    for (const auto& v : reportWeeks) {
        const QJsonObject o = v.toObject();
        frame::WeekEntry e;
        e.weekNumber = o.value(QLatin1String("week_number")).toInt();
        e.year = o.value(QLatin1String("year")).toInt();
        e.label = QStringLiteral("Week %1").arg(e.weekNumber);
        e.startDate =
            QDate::fromString(o.value(QLatin1String("start_date")).toString(), Qt::ISODate);
        e.endDate = QDate::fromString(o.value(QLatin1String("end_date")).toString(), Qt::ISODate);
        entries.append(e);
    }
    return entries;
}

// A week belongs to the month of its first day: one from 2024-01-29 to 2024-02-04 counts as
// January 2024.
BreakageReport::Month BreakageReport::monthOf(const frame::WeekEntry& week) {
    return {week.startDate.month(), week.startDate.year()};
}

QString BreakageReport::money(const QJsonValue& amount) {
    return frame::nairaCurrency(amountText(amount));
}

QString BreakageReport::fleetTitle(const QJsonObject& fleet) {
    return QStringLiteral("%1 (%2)").arg(
        fleet.value(QLatin1String("fleet_name")).toString(),
        fleet.value(QLatin1String("fleet_type")).toString().toUpper());
}

QStringList BreakageReport::columns() {
    return {QStringLiteral("#"),
            QStringLiteral("Driver"),
            QStringLiteral("Trips"),
            QStringLiteral("Return Value"),
            QStringLiteral("Crates Value"),
            QStringLiteral("Empties Value"),
            QStringLiteral("Total")};
}

// The last row is the fleet's Total, present even when there are no drivers; printHtml() relies on
// that place. Each row has seven cells, matching columns().
QList<QStringList> BreakageReport::fleetRows(const QJsonObject& fleet) {
    QList<QStringList> rows;
    const QJsonArray drivers = fleet.value(QLatin1String("drivers")).toArray();
    for (int i = 0; i < drivers.size(); ++i) {
        const QJsonObject d = drivers.at(i).toObject();
        // Drivers are numbered from 1 in the order received.
        QStringList cells{QString::number(i + 1), d.value(QLatin1String("driver_name")).toString(),
                          amountText(d.value(QLatin1String("trip_count")))};
        for (const QString& key : amountKeys(false))
            cells.append(money(d.value(key)));
        rows.append(cells);
    }
    // The number cell stays blank so that the label falls in the Driver column.
    QStringList total{QString(), QStringLiteral("Total"),
                      amountText(fleet.value(QLatin1String("total_trips")))};
    for (const QString& key : amountKeys(true))
        total.append(money(fleet.value(key)));
    rows.append(total);
    return rows;
}

QString BreakageReport::emptyText(ReportPeriod period) {
    return QStringLiteral("No breakage data for this %1")
        .arg(period == ReportPeriod::Weekly ? QStringLiteral("week") : QStringLiteral("month"));
}

// An absent trip count shows as 0, since toInteger() falls back to it, and absent amounts go
// through the "0" of amountText().
QList<QPair<QString, QString>> BreakageReport::cards(const QJsonObject& report) {
    return {{QStringLiteral("Total Trips"),
             frame::groupedNumber(report.value(QLatin1String("total_trips")).toInteger())},
            {QStringLiteral("Total Breakage Value"),
             money(report.value(QLatin1String("total_breakages")))},
            {QStringLiteral("F&V Total"), money(report.value(QLatin1String("fnv_total")))},
            {QStringLiteral("KT Total"), money(report.value(QLatin1String("kt_total")))}};
}

// Week 10 of 2025 gives "breakage_report_week10_2025.csv"; if it starts on 2025-03-03, the monthly
// name is "breakage_report_2025_03.csv". The monthly year comes from the start date and not from
// week.year, so week 1 of 2025 starting on 2024-12-30 is filed under 2024_12.
QString BreakageReport::fileName(ReportPeriod period, const frame::WeekEntry& week) {
    if (period == ReportPeriod::Weekly)
        return QStringLiteral("breakage_report_week%1_%2.csv").arg(week.weekNumber).arg(week.year);
    const Month m = monthOf(week);
    // The month is padded to two digits, so that names sort by date within a folder.
    return QStringLiteral("breakage_report_%1_%2.csv")
        .arg(m.year)
        .arg(m.month, 2, 10, QLatin1Char('0'));
}

QStringList BreakageReport::csvHeader() {
    return {QStringLiteral("Fleet"),          QStringLiteral("Driver"),
            QStringLiteral("Trips"),          QStringLiteral("Return Value"),
            QStringLiteral("Crates Value"),   QStringLiteral("Empties Value"),
            QStringLiteral("Total Breakages")};
}

// Flattens the fleets into one list, repeating the title on each line so that it stands alone.
// Each fleet ends with a Total line, which must be left out when a column is summed, or amounts
// count twice. Without fleets the list is empty.
QList<QVariantList> BreakageReport::csvRows(const QJsonObject& report) {
    QList<QVariantList> rows;
    for (const auto& f : report.value(QLatin1String("by_fleet")).toArray()) {
        const QJsonObject fleet = f.toObject();
        const QString title = fleetTitle(fleet);
        for (const auto& d : fleet.value(QLatin1String("drivers")).toArray()) {
            const QJsonObject driver = d.toObject();
            QVariantList row{title, driver.value(QLatin1String("driver_name")).toString(),
                             amountText(driver.value(QLatin1String("trip_count")))};
            // amountText() is used instead of money(), so the cells carry no currency form.
            for (const QString& key : amountKeys(false))
                row.append(amountText(driver.value(key)));
            rows.append(row);
        }
        QVariantList total{title, QStringLiteral("Total"),
                           amountText(fleet.value(QLatin1String("total_trips")))};
        for (const QString& key : amountKeys(true))
            total.append(amountText(fleet.value(key)));
        rows.append(total);
    }
    return rows;
}

QString BreakageReport::periodText(ReportPeriod period, const frame::WeekEntry& week) {
    if (period == ReportPeriod::Monthly) {
        const Month m = monthOf(week);
        // A fixed English locale keeps the month name the same whatever the machine's language;
        // March 2025 reads "March 2025".
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QDate(m.year, m.month, 1), QStringLiteral("MMMM yyyy"));
    }
    // For example "Week 10, 2025 (2025-03-03 – 2025-03-09)". An invalid date leaves its place
    // empty.
    return QStringLiteral("Week %1, %2 (%3 \u2013 %4)")
        .arg(week.weekNumber)
        .arg(week.year)
        .arg(week.startDate.toString(Qt::ISODate), week.endDate.toString(Qt::ISODate));
}

// Builds the page in order: header, summary boxes, one titled table per fleet, footer. The time in
// the footer is passed in by the caller, so the result does not depend on the clock here.
QString BreakageReport::printHtml(ReportPeriod period, const frame::WeekEntry& week,
                                  const QJsonObject& report, const QDateTime& now) {
    QString html = frame::reportHeader(period == ReportPeriod::Weekly
                                           ? QStringLiteral("Weekly Breakage Report")
                                           : QStringLiteral("Monthly Breakage Report"),
                                       periodText(period, week));
    QList<QPair<QString, QString>> boxes = cards(report);
    // Uses the same entity for the naira sign as cell(), so the page shows it in one way
    // throughout.
    for (auto& box : boxes)
        box.second.replace(QStringLiteral("\u20a6"), QStringLiteral("&#8358;"));
    html += frame::summaryBoxes(boxes);
    const QJsonArray fleets = report.value(QLatin1String("by_fleet")).toArray();
    // A period without fleets still prints its header and boxes, with a sentence in place of the
    // tables.
    if (fleets.isEmpty())
        return html + QStringLiteral("<p>%1</p>").arg(emptyText(period)) + frame::reportFooter(now);
    const QStringList heads = columns();
    for (const auto& f : fleets) {
        const QJsonObject fleet = f.toObject();
        // The fleet title is service text and is escaped; printMoney() is given the bare amount,
        // not the text of money().
        html +=
            QStringLiteral("<div class=\"sec-title\">%1 \u2014 %2</div>")
                .arg(fleetTitle(fleet).toHtmlEscaped(),
                     frame::printMoney(amountText(fleet.value(QLatin1String("total_breakages")))));
        html += QStringLiteral("<table><thead><tr>");
        // Heads from index 2 (Trips) on are right-aligned; the body cells below use the same limit
        // and must change with it.
        for (int i = 0; i < heads.size(); ++i)
            html += QStringLiteral("<th%1>%2</th>")
                        .arg(i >= 2 ? QStringLiteral(" class=\"r\"") : QString(),
                             heads.at(i).toHtmlEscaped());
        html += QStringLiteral("</tr></thead><tbody>");
        const QList<QStringList> rows = fleetRows(fleet);
        for (int r = 0; r < rows.size(); ++r) {
            // fleetRows() puts the Total last, so the position alone marks the row that gets the
            // "grand" style.
            const bool total = r == rows.size() - 1;
            html += total ? QStringLiteral("<tr class=\"grand\">") : QStringLiteral("<tr>");
            for (int i = 0; i < rows.at(r).size(); ++i)
                html += cell(rows.at(r).at(i), i >= 2);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</tbody></table>");
    }
    return html + frame::reportFooter(now);
}

}  // namespace brenmoor::screens
