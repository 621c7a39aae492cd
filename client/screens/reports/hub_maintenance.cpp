/*
 * Declares the maintenance tab of the reports hub and the four layouts its pages use.
 * maintenanceAnalysis ties a page's key to a layout function; the fetch closure sends that key to
 * the service, and the layout's closures then turn the JSON answer into cards, tables and charts.
 * Totals are read through totalsOf and row lists from the payload itself, so a card can count the
 * rows when the service gives no total. The off-road and weekly layouts share the record table and
 * the record count card built by the helpers at the top.
 */
#include "screens/reports/hub_analyses.h"

#include "frame/analysis/analysis_reading.h"
#include "frame/format/formatters.h"
#include "screens/reports/hub_reading.h"

namespace brenmoor::screens {

namespace {

// --- maintenance answers ---

using namespace frame::analysis;
using namespace hub;
using frame::ColumnKind;
using frame::TableColumn;

// --- maintenance --------------------------------------------------------------------------

const QStringList kDowntime{QStringLiteral("downtime_hours"), QStringLiteral("total_downtime")};
// Used for the average column of the off-road and breakdown tables and for the weekly card, so a
// row and a total accept the same two names.
const QStringList kAvgTat{QStringLiteral("avg_tat"), QStringLiteral("average_tat")};
// Kept apart from kDowntime because cards and rows differ in their full name: a total is
// `total_downtime_hours`, a row's figure is `downtime_hours`, with the latter also accepted for
// the card.
const QStringList kTotalDowntime{QStringLiteral("total_downtime_hours"),
                                 QStringLiteral("downtime_hours")};

// Both the record table and recordCountCard read this list, which keeps a counted total in step
// with the rows shown.
QJsonArray maintenanceRecords(const QJsonObject& payload) {
    return rowsOf(payload, {QStringLiteral("records"), QStringLiteral("data")});
}

// Makes a card for the number of records that still has a figure when the service sends no total.
// Just the title varies; the icon and colour are fixed here.
FigureCard recordCountCard(const QString& title) {
    return {title, QStringLiteral("clipboard-list"), QStringLiteral("blue"),
            [](const QJsonObject& payload) {
                // A number or a string is taken as given, 0 included. For a missing or null total
                // the records are counted, so 14 entries in `records` give 14.
                const QJsonValue v = totalsOf(payload).value(QLatin1String("total_records"));
                if (v.isDouble() || v.isString())
                    return figureText(v);
                return figureText(QJsonValue(double(maintenanceRecords(payload).size())));
            }};
}

// Builds the table of single maintenance records afresh for the layout that asks, so a caller may
// alter its copy without affecting the other page.
RowSection recordsSection() {
    RowSection s;
    s.title = QStringLiteral("Maintenance Records");
    s.rows = maintenanceRecords;
    s.tableLimit = 50;
    TableColumn complaint =
        column(QStringLiteral("Complaint"), ColumnKind::Text, [](const QJsonObject& r) {
            // One line: a complaint typed over several lines is joined.
            return textOf(r, {QStringLiteral("complaint")}).simplified();
        });
    // The tooltip gives the complaint as it was typed, line breaks included. "Brakes\n  noisy"
    // reads "Brakes noisy" in the cell and keeps its two lines here. A complaint that is not a
    // string gives an empty tooltip.
    complaint.toolTip = [](const QJsonObject& r) {
        return r.value(QLatin1String("complaint")).toString();
    };
    TableColumn status =
        column(QStringLiteral("Status"), ColumnKind::Badge, [](const QJsonObject& r) {
            // A record without a status still gets a readable badge, because "unknown" is passed
            // through statusText like a real status.
            return statusText(
                textOf(r, {QStringLiteral("repair_status")}, QStringLiteral("unknown")));
        });
    // The tone reads the member directly and without that fallback, so a missing status reaches
    // badgeTone as an empty string, which matches neither "completed" nor "in_progress".
    status.tone = [](const QJsonObject& r) {
        return badgeTone(r.value(QLatin1String("repair_status")).toString(),
                         QStringLiteral("completed"), QStringLiteral("in_progress"));
    };
    // `complaint` and `status` are copied into the list, so their tooltip and tone have to be set
    // above. A reason can arrive flat or inside an `offRoadReason` object.
    s.columns = {
        column(QStringLiteral("Date"), ColumnKind::Date,
               dateAt({QStringLiteral("log_date"), QStringLiteral("date")})),
        column(QStringLiteral("Truck"), ColumnKind::Code,
               textAt({QStringLiteral("plate_number"), QStringLiteral("truck.plate_number")})),
        column(QStringLiteral("Reason"), ColumnKind::Text,
               textAt({QStringLiteral("off_road_reason"), QStringLiteral("offRoadReason.reason"),
                       QStringLiteral("reason")})),
        complaint,
        status,
        column(QStringLiteral("Downtime (hrs)"), ColumnKind::Number,
               figureOf({QStringLiteral("downtime_hours")})),
        column(QStringLiteral("TAT (hrs)"), ColumnKind::Number,
               figureOf({QStringLiteral("tat_hours")}))};
    return s;
}

}  // namespace

// Lays out the off-road answer: the cards, the reasons with their chart, then the records
// themselves.
ResultLayout offRoadLayout() {
    ResultLayout l;
    l.cards = {recordCountCard(QStringLiteral("Total Records")),
               totalCard(QStringLiteral("Total Downtime (hrs)"), QStringLiteral("clock"),
                         QStringLiteral("orange"), kTotalDowntime),
               {QStringLiteral("Total Downtime (days)"), QStringLiteral("calendar"),
                QStringLiteral("red"), [](const QJsonObject& payload) {
                    // Finds the days in three steps: the service's own figure, else the hours
                    // divided by 24, else "0". With no `total_downtime_days` and 48 hours, the
                    // card shows the text of 48 / 24 = 2.
                    const QJsonObject t = totalsOf(payload);
                    const QJsonValue days = t.value(QLatin1String("total_downtime_days"));
                    if (days.isDouble() || days.isString())
                        return figureText(days);
                    // Hours may come as a string as well as a number; numberOf turns either into a
                    // value that can be divided.
                    const QJsonValue hours = t.value(QLatin1String("total_downtime_hours"));
                    if (hours.isDouble() || hours.isString())
                        return figureText(QJsonValue(numberOf(hours) / 24));
                    return QStringLiteral("0");
                }}};
    // One reader for the Reason column and the chart labels. In these grouped rows the short
    // `reason` is listed first, whereas the record table starts with `off_road_reason`.
    const auto reason = textAt({QStringLiteral("reason"), QStringLiteral("off_road_reason")});
    RowSection reasons;
    reasons.title = QStringLiteral("By Off-Road Reason");
    reasons.rows = rowsAt({QStringLiteral("by_reason"), QStringLiteral("reasons")});
    reasons.columns = {
        column(QStringLiteral("Reason"), ColumnKind::Name, reason),
        column(QStringLiteral("Count"), ColumnKind::Number,
               figureOf({QStringLiteral("count"), QStringLiteral("total")})),
        column(QStringLiteral("Downtime (hrs)"), ColumnKind::Number, figureOf(kDowntime)),
        column(QStringLiteral("Avg TAT (hrs)"), ColumnKind::Number, figureOf(kAvgTat))};
    // The chart takes its value from the same two names as the Count column, so the bars follow
    // the table.
    reasons.chart = RowChart{QStringLiteral("Count"), 300, 0,
                             [reason](const QJsonObject& r) { return reason(r).toString(); },
                             valueAt({QStringLiteral("count"), QStringLiteral("total")})};
    // Set through the arrow after the assignment, because there is no chart to reach into before
    // it.
    reasons.chart->horizontal = true;
    l.sections = {reasons, recordsSection()};
    return l;
}

// Lays out breakdowns and turnaround per truck. The truck rows do double duty: they fill the table
// and chart, and they stand in for the Trucks Affected total.
ResultLayout breakdownTatLayout() {
    ResultLayout l;
    // Held in one list so that the card's count and the table look in the same places. The card's
    // closure keeps a copy, as this local is gone when the closure runs.
    const QStringList truckRows{QStringLiteral("by_truck"), QStringLiteral("trucks")};
    l.cards = {{QStringLiteral("Trucks Affected"), QStringLiteral("truck"), QStringLiteral("blue"),
                [truckRows](const QJsonObject& payload) {
                    const QJsonValue v = firstOf(
                        totalsOf(payload),
                        {QStringLiteral("trucks_affected"), QStringLiteral("total_trucks")});
                    // Without a usable total the rows are counted, one row per truck: five entries
                    // in `by_truck` give 5.
                    if (v.isDouble() || v.isString())
                        return figureText(v);
                    return figureText(QJsonValue(double(rowsOf(payload, truckRows).size())));
                }},
               totalCard(QStringLiteral("Total Breakdowns"), QStringLiteral("wrench"),
                         QStringLiteral("red"),
                         {QStringLiteral("total_breakdowns"), QStringLiteral("total_records")}),
               totalCard(QStringLiteral("Total TAT (hrs)"), QStringLiteral("clock"),
                         QStringLiteral("orange"),
                         {QStringLiteral("total_tat"), QStringLiteral("total_tat_hours")})};
    // Shared by the Truck column and the chart, so a bar carries the plate shown in its row.
    const auto plate =
        textAt({QStringLiteral("plate_number"), QStringLiteral("truck.plate_number")});
    RowSection trucks;
    trucks.title = QStringLiteral("By Truck");
    trucks.rows = rowsAt(truckRows);
    trucks.columns = {
        column(QStringLiteral("Truck"), ColumnKind::Code, plate),
        column(QStringLiteral("Breakdowns"), ColumnKind::Number,
               figureOf({QStringLiteral("breakdowns"), QStringLiteral("count")})),
        column(QStringLiteral("Total TAT (hrs)"), ColumnKind::Number,
               figureOf({QStringLiteral("total_tat"), QStringLiteral("tat_hours")})),
        column(QStringLiteral("Avg TAT (hrs)"), ColumnKind::Number, figureOf(kAvgTat)),
        column(QStringLiteral("Downtime (hrs)"), ColumnKind::Number, figureOf(kDowntime))};
    trucks.chart = RowChart{QStringLiteral("Breakdowns"), 250, 10,
                            [plate](const QJsonObject& r) { return plate(r).toString(); },
                            valueAt({QStringLiteral("breakdowns"), QStringLiteral("count")})};
    l.sections = {trucks};
    return l;
}

// Lays out a month as totals with two breakdowns. It has no table of records, and its record card
// relies on the service's total instead of counting rows as recordCountCard does.
ResultLayout monthlySummaryLayout() {
    ResultLayout l;
    l.cards = {totalCard(QStringLiteral("Total Records"), QStringLiteral("clipboard-list"),
                         QStringLiteral("blue"),
                         {QStringLiteral("total_records"), QStringLiteral("total")}),
               totalCard(QStringLiteral("Completed"), QStringLiteral("circle-check"),
                         QStringLiteral("green"), {QStringLiteral("completed")}),
               totalCard(QStringLiteral("In Progress"), QStringLiteral("wrench"),
                         QStringLiteral("yellow"), {QStringLiteral("in_progress")}),
               totalCard(QStringLiteral("Total Downtime (hrs)"), QStringLiteral("clock"),
                         QStringLiteral("orange"), kTotalDowntime)};
    RowSection models;
    models.title = QStringLiteral("By Truck Model");
    models.rows = rowsAt({QStringLiteral("by_model"), QStringLiteral("models")});
    // This ties the section to the one after it in l.sections, so `statuses` has to stay directly
    // behind `models`.
    models.besideNext = true;
    models.columns = {
        column(QStringLiteral("Model"), ColumnKind::Name,
               textAt({QStringLiteral("model"), QStringLiteral("truck_model")})),
        column(QStringLiteral("Records"), ColumnKind::Number,
               figureOf({QStringLiteral("count"), QStringLiteral("total")})),
        column(QStringLiteral("Downtime (hrs)"), ColumnKind::Number, figureOf(kDowntime))};
    RowSection statuses;
    statuses.title = QStringLiteral("By Repair Status");
    statuses.rows = rowsAt({QStringLiteral("by_status"), QStringLiteral("statuses")});
    // Made as a local so that the slices flag can be set before the chart is handed to the
    // section. The labels are the service's own status texts, not passed through statusText.
    RowChart slices{QStringLiteral("Count"), 200, 0,
                    [](const QJsonObject& r) { return textOf(r, {QStringLiteral("status")}); },
                    valueAt({QStringLiteral("count")})};
    slices.slices = true;
    statuses.chart = slices;
    l.sections = {models, statuses};
    return l;
}

// Lays out a week as cards over the record table. The record card falls back to counting the rows
// of that same table.
ResultLayout weeklySummaryLayout() {
    ResultLayout l;
    l.cards = {recordCountCard(QStringLiteral("Total Records")),
               totalCard(QStringLiteral("Trucks Affected"), QStringLiteral("truck"),
                         QStringLiteral("orange"),
                         {QStringLiteral("trucks_affected"), QStringLiteral("total_trucks")}),
               totalCard(QStringLiteral("Total Downtime (hrs)"), QStringLiteral("clock"),
                         QStringLiteral("red"), kTotalDowntime),
               totalCard(QStringLiteral("Avg TAT (hrs)"), QStringLiteral("gauge"),
                         QStringLiteral("purple"), kAvgTat)};
    l.sections = {recordsSection()};
    return l;
}

// Declares the maintenance tab: one action, with the choice of report made by the page. The pages
// differ just in key, title and layout, so they are listed as data and built in one loop.
AnalysisDeclaration maintenanceAnalysis(ReportsService reports) {
    AnalysisDeclaration d;
    d.objectName = QStringLiteral("maintenanceAnalysis");
    d.filtersTitle = QStringLiteral("Maintenance Report Filters");
    d.filters = dateFilters();
    d.filters.append(lookupFilter(QStringLiteral("truck_id"), QStringLiteral("Truck"),
                                  QStringLiteral("All Trucks"), QStringLiteral("trucks")));
    d.actions = {{QStringLiteral("generate"), QStringLiteral("Generate Report"), true}};
    // The key names the page and is also what the service receives as the analysis. The third
    // member is a plain function pointer, so a new layout must take no arguments to fit the list.
    const QList<std::tuple<QString, QString, ResultLayout (*)()>> pages{
        {QStringLiteral("off-road-analysis"), QStringLiteral("Off-Road Analysis"), offRoadLayout},
        {QStringLiteral("breakdown-tat"), QStringLiteral("Breakdown TAT"), breakdownTatLayout},
        {QStringLiteral("monthly-summary"), QStringLiteral("Monthly Summary"),
         monthlySummaryLayout},
        {QStringLiteral("weekly-summary"), QStringLiteral("Weekly Summary"), weeklySummaryLayout}};
    for (const auto& [key, text, layout] : pages) {
        // Named copies are made because structured bindings could not be captured by a lambda
        // before C++20. The closures then own what they need once `pages` is destroyed on return.
        const QString analysis = key;
        auto* draw = layout;
        // Both closures ignore the action key, since "generate" is the same on all four pages. The
        // layout function is wrapped because a page passes its layout that key and these functions
        // take nothing.
        d.pages.append({key, text,
                        [reports, analysis](const QString&, const QueryParams& query) mutable {
                            return reports.maintenanceAnalysis(analysis, query);
                        },
                        [draw](const QString&) { return draw(); }});
    }
    d.successText = QStringLiteral("Maintenance report generated successfully!");
    d.failureText = QStringLiteral("Failed to generate maintenance report");
    d.printTitle = QStringLiteral("Maintenance Report");
    d.fileStem = QStringLiteral("maintenance-report");
    return d;
}

}  // namespace brenmoor::screens
