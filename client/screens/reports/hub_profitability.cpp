/*
 * Declares the profitability report: the request it sends and how the JSON answer turns into
 * cards, tables and charts. profitabilityAnalysis joins the date filters and the service call to
 * profitabilityLayout, which assembles closures that run only once there is a payload to read. The
 * cards read the payload's "summary" object, while the sections read arrays named at its top
 * level. The tables end in the same four columns, and the three loss sections come from one
 * builder.
 */
#include "frame/analysis/analysis_reading.h"
#include "frame/format/formatters.h"
#include "screens/reports/hub_analyses.h"
#include "screens/reports/hub_reading.h"

namespace brenmoor::screens {

namespace {

using namespace frame::analysis;
using namespace hub;
using frame::ColumnKind;

// A list because firstOf and valueAt take several candidate names; the charts read this member,
// the same one the Profit column shows.
const QStringList kProfit{QStringLiteral("total_profit")};

// A missing or non-object "summary" gives an empty object, so the money and margin cards show a
// dash.
QJsonObject summaryOf(const QJsonObject& payload) {
    return payload.value(QLatin1String("summary")).toObject();
}

// The margin may come as a number or as text; null, absent or another type gives a dash. The value
// is taken as a percentage already and is not multiplied: 12.5 becomes "12.50%".
QVariant marginText(const QJsonObject& r) {
    const QJsonValue v = r.value(QLatin1String("margin"));
    if (!v.isDouble() && !v.isString())
        return QStringLiteral("\u2014");
    // Always two decimals, as the service rounds it, so a column of margins lines up.
    return QString::number(numberOf(v), 'f', 2) + QLatin1Char('%');
}

// The list comes by value, so the caller's leading columns stay first and its own list is
// unchanged. Rows of each section using this need the members trip_count, total_freight,
// total_profit and margin.
QList<frame::TableColumn> withProfit(QList<frame::TableColumn> columns) {
    columns.append(column(QStringLiteral("Trips"), ColumnKind::Number,
                          figureOf({QStringLiteral("trip_count")})));
    columns.append(column(QStringLiteral("Freight"), ColumnKind::Amount,
                          signedMoneyAt(QStringLiteral("total_freight"))));
    columns.append(column(QStringLiteral("Profit"), ColumnKind::Amount,
                          signedMoneyAt(QStringLiteral("total_profit"))));
    columns.append(column(QStringLiteral("Margin"), ColumnKind::Number, marginText));
    return columns;
}

RowSection losers(const QString& title, const QString& member, const QString& header,
                  ColumnKind kind) {
    RowSection s;
    s.title = title;
    s.tabGroup = QStringLiteral("losers");
    s.rows = rowsAt({member});
    // The title also picks the member that names a row, so it must match the titles passed in
    // profitabilityLayout letter for letter. Any title but these two reads "route".
    const QString name = title == QLatin1String("Losing Trucks") ? QStringLiteral("plate_number")
                         : title == QLatin1String("Losing Customers")
                             ? QStringLiteral("customer_name")
                             : QStringLiteral("route");
    // One reader serves both the table column and the chart, so a bar and its row carry the same
    // name.
    const Reader label = textAt({name});
    s.columns = withProfit({column(header, kind, label)});
    // Profit is negated so that a loss becomes a positive bar length: a profit of -5000 is charted
    // as 5000.
    s.chart = RowChart{QStringLiteral("Loss"), 250, 10,
                       [label](const QJsonObject& r) { return label(r).toString(); },
                       [](const QJsonObject& r) { return -numberOf(firstOf(r, kProfit)); }};
    s.chart->horizontal = true;
    return s;
}

}  // namespace

ResultLayout profitabilityLayout() {
    ResultLayout l;
    const auto card = [](const QString& title, const QString& icon, const QString& tone,
                         const QString& member) {
        // The inner closure copies `member` because it runs after this function has returned.
        return FigureCard{title, icon, tone, [member](const QJsonObject& payload) {
                              return signedMoneyAt(member)(summaryOf(payload)).toString();
                          }};
    };
    l.cards = {
        card(QStringLiteral("Total Freight"), QStringLiteral("banknote"), QStringLiteral("blue"),
             QStringLiteral("total_freight")),
        card(QStringLiteral("Total Profit"), QStringLiteral("wallet"), QStringLiteral("green"),
             QStringLiteral("total_profit")),
        {QStringLiteral("Margin"), QStringLiteral("gauge"), QStringLiteral("orange"),
         [](const QJsonObject& payload) { return marginText(summaryOf(payload)).toString(); }},
        {QStringLiteral("Trips"), QStringLiteral("truck"), QStringLiteral("purple"),
         [](const QJsonObject& payload) {
             return figureText(summaryOf(payload).value(QLatin1String("trip_count")));
         }}};

    RowSection monthly;
    monthly.title = QStringLiteral("Profit by Month");
    monthly.rows = rowsAt({QStringLiteral("monthly")});
    monthly.columns = withProfit(
        {column(QStringLiteral("Month"), ColumnKind::Text, textAt({QStringLiteral("month")}))});
    monthly.chart =
        RowChart{QStringLiteral("Profit"), 250, 0,
                 [](const QJsonObject& r) { return r.value(QLatin1String("month")).toString(); },
                 valueAt(kProfit)};

    // Uses two leading columns, since a truck appears once for each month. This section sets a
    // table limit and has no chart.
    RowSection perTruck;
    perTruck.title = QStringLiteral("Profit per Truck per Month");
    perTruck.rows = rowsAt({QStringLiteral("by_truck_month")});
    perTruck.tableLimit = 100;
    perTruck.columns = withProfit(
        {column(QStringLiteral("Truck"), ColumnKind::Code,
                textAt({QStringLiteral("plate_number")})),
         column(QStringLiteral("Month"), ColumnKind::Text, textAt({QStringLiteral("month")}))});

    l.sections = {monthly, perTruck,
                  losers(QStringLiteral("Losing Trucks"), QStringLiteral("losing_trucks"),
                         QStringLiteral("Truck"), ColumnKind::Code),
                  losers(QStringLiteral("Losing Customers"), QStringLiteral("losing_customers"),
                         QStringLiteral("Customer"), ColumnKind::Name),
                  losers(QStringLiteral("Losing Routes"), QStringLiteral("losing_routes"),
                         QStringLiteral("Route"), ColumnKind::Text)};
    return l;
}

AnalysisDeclaration profitabilityAnalysis(ReportsService reports) {
    AnalysisDeclaration d;
    d.objectName = QStringLiteral("profitabilityAnalysis");
    d.filtersTitle = QStringLiteral("Profitability Filters");
    d.filters = dateFilters();
    d.actions = {{QStringLiteral("generate"), QStringLiteral("Generate Report"), true}};
    // Both closures ignore their QString argument, as there is one page with one request and one
    // layout. The first is mutable so that the call may work on its captured copy of `reports`,
    // which would otherwise be const.
    d.pages = {{QStringLiteral("profitability"), QStringLiteral("Profitability"),
                [reports](const QString&, const QueryParams& query) mutable {
                    return reports.profitability(query);
                },
                [](const QString&) { return profitabilityLayout(); }}};
    d.successText = QStringLiteral("Profitability report generated successfully!");
    d.failureText = QStringLiteral("Failed to generate profitability report");
    d.printTitle = QStringLiteral("Profitability");
    d.fileStem = QStringLiteral("profitability");
    return d;
}

}  // namespace brenmoor::screens
