/*
 * Declares the trip and breakage tabs of the reports hub: their filters, buttons and pages, how a
 * page asks the service, and how the answer becomes cards, tables and charts. Building a
 * declaration requests no report; it stores closures. A page's fetch closure passes the query, and
 * for the truck groups the chosen action too, to ReportsService. Its layout function returns a
 * ResultLayout whose own closures later read the JSON payload. Those closures capture by value
 * because they outlive the function that made them. Where a figure can arrive under several member
 * names, its reader gets a list of candidates.
 */
#include "screens/reports/hub_analyses.h"

#include "frame/analysis/analysis_reading.h"
#include "frame/format/formatters.h"
#include "screens/reports/hub_reading.h"

namespace brenmoor::screens {

namespace {

using namespace frame::analysis;
using namespace hub;
using frame::ColumnKind;
using frame::TableColumn;

// --- trip report ---------------------------------------------------------------------------

// The trip report's totals: its `summary`, else the report itself.
QJsonObject tripTotals(const QJsonObject& payload) {
    // A `summary` that is missing, null or an array fails isObject, so a flat answer such as
    // {"total_trips": 12} is still read from its top level.
    const QJsonValue s = payload.value(QLatin1String("summary"));
    return s.isObject() ? s.toObject() : payload;
}

// The Trip Details table and the Total Trips card both take their rows from here, so a counted
// total agrees with the list behind the table.
QJsonArray tripRows(const QJsonObject& payload) {
    return rowsOf(payload, {QStringLiteral("trips"), QStringLiteral("data")});
}

// Builds a card that looks its figure up in tripTotals under the given names. `before` and `after`
// are joined to whatever text figureText returns, so a unit has to carry its own space, as " L"
// does, while the naira sign goes directly against the number.
FigureCard tripCard(const QString& title, const QString& icon, const QString& tone,
                    const QStringList& names, const QString& before = {},
                    const QString& after = {}) {
    // The names and affixes are copied into the closure, since the arguments are gone by the time
    // a payload is read.
    return {title, icon, tone, [names, before, after](const QJsonObject& payload) {
                return before + figureText(firstOf(tripTotals(payload), names)) + after;
            }};
}

// Candidate names for the figures of a grouped row, shared by the truck, driver, customer and
// fleet tables. They are built during static initialisation, so the layouts must not be called
// from another file's static initialiser, which could run first.
const QStringList kTrips{QStringLiteral("trip_count"), QStringLiteral("trips")};
const QStringList kFreight{QStringLiteral("total_freight"), QStringLiteral("freight")};
const QStringList kKm{QStringLiteral("total_km"), QStringLiteral("km")};

// Completes a breakdown table: the caller passes the columns that identify the row, and the shared
// figures are appended after them in a fixed order. The list is taken by value, so the caller's
// own copy is not changed.
QList<TableColumn> withFigures(QList<TableColumn> columns, bool withProfit) {
    columns.append(column(QStringLiteral("Trips"), ColumnKind::Number, figureOf(kTrips)));
    columns.append(
        column(QStringLiteral("Freight (\u20A6)"), ColumnKind::Amount, figureOf(kFreight)));
    // Profit comes last, so a table without it keeps the same order for the columns before it. It
    // is read through signedMoneyAt rather than figureOf, as a profit can be below zero.
    columns.append(column(QStringLiteral("Total KM"), ColumnKind::Number, figureOf(kKm)));
    if (withProfit)
        columns.append(column(QStringLiteral("Profit"), ColumnKind::Amount,
                              signedMoneyAt(QStringLiteral("total_profit"))));
    return columns;
}

// One chart setup for the truck, driver and customer breakdowns, which differ just in how a row is
// labelled. The value is read through kTrips, the same list as the Trips column, so bar and cell
// come from the same member.
RowChart tripsChart(std::function<QString(const QJsonObject&)> label) {
    return {QStringLiteral("Trips"), 250, 10, std::move(label), valueAt(kTrips)};
}

// Finds the model in either shape of row: a flat `model` string, or `model` inside a `truck`
// object. An empty flat string still counts as a string and ends the search.
QString truckModel(const QJsonObject& row) {
    const QJsonValue model = row.value(QLatin1String("model"));
    if (model.isString())
        return model.toString();
    // toObject gives an empty object when `truck` is missing or is not an object, so the chain
    // ends in an empty string and needs no further checks.
    return row.value(QLatin1String("truck")).toObject().value(QLatin1String("model")).toString();
}

// --- breakages ----------------------------------------------------------------------------

const QStringList kBreakageTotal{QStringLiteral("total_breakages"), QStringLiteral("total")};
// Shared by the group layout's card and by both the card and the model table of the summary, so a
// new name for the value is added once.
const QStringList kValue{QStringLiteral("total_value"), QStringLiteral("total_breakage_value")};

// Works out the text that says when a breakage row applies. A ready-made date or label wins, then
// a bare week number, then "-". A row with {"week": 7} and no label gives "Week " followed by the
// text of 7.
QString breakagePeriod(const QJsonObject& row) {
    // The empty fallback is what lets the next test tell "nothing found" from a real label; a
    // visible placeholder here would stop the week from being tried.
    QString p = textOf(row,
                       {QStringLiteral("date"), QStringLiteral("period"),
                        QStringLiteral("week_label"), QStringLiteral("month_label")},
                       QString());
    if (!p.isEmpty())
        return p;
    // A week may be a number or a string; null, missing or any other kind falls through to the
    // dash.
    const QJsonValue week = row.value(QLatin1String("week"));
    if (week.isDouble() || week.isString())
        return QStringLiteral("Week ") + frame::numberText(week.toVariant());
    return QStringLiteral("-");
}

}  // namespace

// Lays out a trip answer as total cards, then the breakdowns, then the trip list. `withProfit`
// adds a card, a column in the breakdown tables and the fleet breakdown; the other content is the
// same either way.
ResultLayout tripLayout(bool withProfit) {
    ResultLayout l;
    l.cards = {
        {QStringLiteral("Total Trips"), QStringLiteral("truck"), QStringLiteral("blue"),
         [](const QJsonObject& payload) {
             // The service's own total wins, including a total of 0, which is still a number. When
             // it is missing or null, the trip rows are counted instead: 37 rows in `trips` and no
             // `total_trips` give 37. The count is cast to double, the type in which QJsonValue
             // reports numbers.
             const QJsonValue v = tripTotals(payload).value(QLatin1String("total_trips"));
             if (v.isDouble() || v.isString())
                 return figureText(v);
             return figureText(QJsonValue(double(tripRows(payload).size())));
         }},
        tripCard(QStringLiteral("Total Freight"), QStringLiteral("banknote"),
                 QStringLiteral("green"), {QStringLiteral("total_freight")},
                 QStringLiteral("\u20A6")),
        tripCard(QStringLiteral("Total KM"), QStringLiteral("route"), QStringLiteral("orange"),
                 {QStringLiteral("total_km"), QStringLiteral("total_kilometers"),
                  QStringLiteral("total_kilometer")}),
        tripCard(QStringLiteral("Total Diesel"), QStringLiteral("gauge"), QStringLiteral("red"),
                 {QStringLiteral("total_diesel")}, {}, QStringLiteral(" L")),
        tripCard(QStringLiteral("Total Quantity"), QStringLiteral("package"),
                 QStringLiteral("purple"), {QStringLiteral("total_quantity")})};
    if (withProfit)
        l.cards.append({QStringLiteral("Total Profit"), QStringLiteral("wallet"),
                        QStringLiteral("green"), [](const QJsonObject& payload) {
                            // signedMoneyAt returns a reader for one row, so it is applied here to
                            // the totals object as if that were a row. Card and Profit column thus
                            // share the same money format.
                            return signedMoneyAt(QStringLiteral("total_profit"))(
                                       tripTotals(payload))
                                .toString();
                        }});

    // One reader serves both the Plate Number column and the chart's labels, so a bar can be
    // matched to its table row. The driver and customer readers below are shared in the same way.
    const auto plate =
        textAt({QStringLiteral("plate_number"), QStringLiteral("truck.plate_number")});
    RowSection byTruck;
    byTruck.title = QStringLiteral("By Truck");
    // The other breakdowns copy this value instead of repeating the text, so they stay in one
    // group if it is renamed. Trip Details sets no group.
    byTruck.tabGroup = QStringLiteral("breakdowns");
    byTruck.rows = rowsAt({QStringLiteral("by_truck")});
    byTruck.columns = withFigures(
        {column(QStringLiteral("Plate Number"), ColumnKind::Code, plate),
         column(QStringLiteral("Brand/Model"), ColumnKind::Name,
                [](const QJsonObject& r) {
                    // The empty fallback keeps filler text out of the joined name. With no brand
                    // the join gives " Actros", which trimmed turns into "Actros"; with neither
                    // part the cell is empty.
                    const QString brand = textOf(
                        r, {QStringLiteral("brand"), QStringLiteral("truck.brand")}, QString());
                    return (brand + QLatin1Char(' ') + truckModel(r)).trimmed();
                })},
        withProfit);
    byTruck.chart = tripsChart([plate](const QJsonObject& r) { return plate(r).toString(); });

    // A driver row may carry its name flat, as plain `name`, or inside a `driver` object; the
    // dotted form is the path into that object.
    const auto driver = textAt(
        {QStringLiteral("driver_name"), QStringLiteral("name"), QStringLiteral("driver.name")});
    RowSection byDriver;
    byDriver.title = QStringLiteral("By Driver");
    byDriver.tabGroup = byTruck.tabGroup;
    byDriver.rows = rowsAt({QStringLiteral("by_driver")});
    byDriver.columns =
        withFigures({column(QStringLiteral("Driver"), ColumnKind::Name, driver)}, withProfit);
    byDriver.chart = tripsChart([driver](const QJsonObject& r) { return driver(r).toString(); });

    const auto customer = textAt({QStringLiteral("customer_name"), QStringLiteral("customer")});
    RowSection byCustomer;
    byCustomer.title = QStringLiteral("By Customer");
    byCustomer.tabGroup = byTruck.tabGroup;
    byCustomer.rows = rowsAt({QStringLiteral("by_customer")});
    byCustomer.columns =
        withFigures({column(QStringLiteral("Customer"), ColumnKind::Name, customer)}, withProfit);
    byCustomer.chart =
        tripsChart([customer](const QJsonObject& r) { return customer(r).toString(); });

    // The plain list of trips, meant for an answer that has no breakdown to show.
    RowSection details;
    details.title = QStringLiteral("Trip Details");
    details.rows = tripRows;
    details.tableLimit = 50;
    // One filled breakdown among the three is enough to hide the list. A missing member and an
    // empty array are treated alike, since toArray gives an empty array for both: {"by_truck": [],
    // "trips": [...]} shows the list, while a single row in `by_driver` hides it.
    details.shownWhen = [](const QJsonObject& payload) {
        for (const QLatin1String m : {QLatin1String("by_truck"), QLatin1String("by_driver"),
                                      QLatin1String("by_customer")}) {
            if (!payload.value(m).toArray().isEmpty())
                return false;
        }
        return true;
    };
    // Kept in a variable because its tone has to be set before the column is copied into
    // details.columns; a change made to it after that copy would be lost.
    TableColumn status =
        column(QStringLiteral("Status"), ColumnKind::Badge, [](const QJsonObject& r) {
            return statusText(r.value(QLatin1String("status")).toString());
        });
    // The tone is chosen from the raw status, not from the text shown in the badge, so rewording
    // statusText does not affect the colours.
    status.tone = [](const QJsonObject& r) {
        return badgeTone(r.value(QLatin1String("status")).toString(), QStringLiteral("delivered"),
                         {});
    };
    // Trip rows list the nested names ahead of the flat ones, the reverse of the truck breakdown,
    // and show "N/A" where neither gives a driver or truck.
    details.columns = {
        column(QStringLiteral("Date"), ColumnKind::Date, dateAt({QStringLiteral("date")})),
        column(QStringLiteral("Customer"), ColumnKind::Name, textAt({QStringLiteral("customer")})),
        column(QStringLiteral("Driver"), ColumnKind::Name,
               textAt({QStringLiteral("driver.name"), QStringLiteral("driver_name")},
                      QStringLiteral("N/A"))),
        column(QStringLiteral("Truck"), ColumnKind::Code,
               textAt({QStringLiteral("truck.plate_number"), QStringLiteral("plate_number")},
                      QStringLiteral("N/A"))),
        column(QStringLiteral("Freight (\u20A6)"), ColumnKind::Amount,
               figureOf({QStringLiteral("freight")})),
        column(QStringLiteral("KM"), ColumnKind::Number,
               figureOf({QStringLiteral("total_km"), QStringLiteral("kilometer")})),
        status};
    // The sections are copied in, so they must be complete by this point.
    l.sections = {byTruck, byDriver, byCustomer};
    // The fleet breakdown has no chart and exists just for the profit view, which is why it passes
    // a literal true to withFigures.
    if (withProfit) {
        const auto fleet = textAt({QStringLiteral("fleet_name")});
        RowSection byFleet;
        byFleet.title = QStringLiteral("By Fleet");
        byFleet.tabGroup = byTruck.tabGroup;
        byFleet.rows = rowsAt({QStringLiteral("by_fleet")});
        byFleet.columns =
            withFigures({column(QStringLiteral("Fleet"), ColumnKind::Text, fleet)}, true);
        l.sections.append(byFleet);
    }
    // Added after the optional fleet section so that the trip list stays last in both views.
    l.sections.append(details);
    return l;
}

// Serves the three truck group pages for all four report types. `type` is the key of the pressed
// action; it decides the table's title, whether the first column is a date or a period, and
// whether there is a Product column. The cards and the driver chart do not depend on it.
ResultLayout breakageGroupLayout(const QString& type) {
    ResultLayout l;
    l.cards = {
        totalCard(QStringLiteral("Total Breakages"), QStringLiteral("triangle-alert"),
                  QStringLiteral("red"), {QStringLiteral("total_breakages")}),
        totalCard(QStringLiteral("Customer Reject"), QStringLiteral("circle-x"),
                  QStringLiteral("orange"),
                  {QStringLiteral("total_customer_reject"), QStringLiteral("customer_reject")}),
        totalCard(QStringLiteral("Crates Shortage"), QStringLiteral("package"),
                  QStringLiteral("yellow"),
                  {QStringLiteral("total_crates_shortage"), QStringLiteral("crates_shortage")}),
        totalCard(
            QStringLiteral("Full Bottle Return"), QStringLiteral("rotate-ccw"),
            QStringLiteral("blue"),
            {QStringLiteral("total_full_bottle_return"), QStringLiteral("full_bottle_return")}),
        totalCard(
            QStringLiteral("Empties Shortage"), QStringLiteral("boxes"), QStringLiteral("purple"),
            {QStringLiteral("total_empties_shortage"), QStringLiteral("empties_bottle_shortage")}),
        totalCard(QStringLiteral("Total Value (\u20A6)"), QStringLiteral("banknote"),
                  QStringLiteral("green"), kValue)};

    const bool trips = type == QLatin1String("trips");
    // Built once, on the first call, and then reused. Its keys have to match the action keys in
    // breakageAnalysis; a key that is not listed takes the trips title.
    static const QHash<QString, QString> titles{
        {QStringLiteral("trips"), QStringLiteral("Trip Breakages")},
        {QStringLiteral("weekly"), QStringLiteral("Weekly Breakages")},
        {QStringLiteral("monthly"), QStringLiteral("Monthly Breakages")},
        {QStringLiteral("cumulative"), QStringLiteral("Cumulative Breakages")}};
    RowSection rows;
    rows.title = titles.value(type, titles.value(QStringLiteral("trips")));
    // The rows are looked for under four names, so one section can serve the answers of all four
    // types.
    rows.rows = rowsAt({QStringLiteral("breakages"), QStringLiteral("records"),
                        QStringLiteral("data"), QStringLiteral("trips")});
    rows.tableLimit = 50;
    // A trip row stands for a day, so its text goes through formatDate. The other types can give
    // text such as "Week 7", which is shown as it is.
    rows.columns = {
        trips ? column(QStringLiteral("Date"), ColumnKind::Date,
                       [](const QJsonObject& r) { return frame::formatDate(breakagePeriod(r)); })
              : column(QStringLiteral("Period"), ColumnKind::Text,
                       [](const QJsonObject& r) { return breakagePeriod(r); }),
        column(QStringLiteral("Driver"), ColumnKind::Name,
               textAt({QStringLiteral("driver_name"), QStringLiteral("driver.name")})),
        column(QStringLiteral("Truck"), ColumnKind::Code,
               textAt({QStringLiteral("plate_number"), QStringLiteral("truck.plate_number")}))};
    // Appended between the identifying columns and the counts, because the order of the appends is
    // the order of the columns. The other types have no Product column.
    if (trips)
        rows.columns.append(
            column(QStringLiteral("Product"), ColumnKind::Name,
                   textAt({QStringLiteral("product_name"), QStringLiteral("product.name")})));
    // Row counts are read under their bare names, while the cards above list the `total_` form
    // first.
    rows.columns.append(
        {column(QStringLiteral("Cust. Reject"), ColumnKind::Number,
                figureOf({QStringLiteral("customer_reject")})),
         column(QStringLiteral("Crates Short."), ColumnKind::Number,
                figureOf({QStringLiteral("crates_shortage")})),
         column(QStringLiteral("Bottle Return"), ColumnKind::Number,
                figureOf({QStringLiteral("full_bottle_return")})),
         column(QStringLiteral("Empties Short."), ColumnKind::Number,
                figureOf({QStringLiteral("empties_bottle_shortage"),
                          QStringLiteral("empties_shortage")})),
         column(QStringLiteral("Total"), ColumnKind::Number, figureOf(kBreakageTotal))});

    // This section sets a chart and no columns of its own.
    RowSection byDriver;
    byDriver.title = QStringLiteral("Breakages by Driver");
    byDriver.rows = rowsAt({QStringLiteral("by_driver")});
    byDriver.chart =
        RowChart{QStringLiteral("Total Breakages"), 300, 10,
                 [](const QJsonObject& r) { return textOf(r, {QStringLiteral("driver_name")}); },
                 valueAt({QStringLiteral("total_breakages")})};
    // The arrow reaches into the chart that was just assigned, so this line has to come after that
    // assignment.
    byDriver.chart->horizontal = true;
    l.sections = {rows, byDriver};
    return l;
}

// Lays out the summary page, whose one section groups breakages by truck model. It takes no type
// because its answer has the same form whichever button was pressed.
ResultLayout breakageSummaryLayout() {
    ResultLayout l;
    l.cards = {totalCard(QStringLiteral("Total Breakages"), QStringLiteral("triangle-alert"),
                         QStringLiteral("red"), {QStringLiteral("total_breakages")}),
               totalCard(QStringLiteral("Total Value (\u20A6)"), QStringLiteral("banknote"),
                         QStringLiteral("green"), kValue),
               totalCard(QStringLiteral("Drivers Affected"), QStringLiteral("users"),
                         QStringLiteral("blue"),
                         {QStringLiteral("drivers_affected"), QStringLiteral("total_drivers")}),
               totalCard(QStringLiteral("Trucks Affected"), QStringLiteral("truck"),
                         QStringLiteral("orange"),
                         {QStringLiteral("trucks_affected"), QStringLiteral("total_trucks")})};
    // Shared by the Model column and the chart labels, so both accept `model` as well as
    // `truck_model`.
    const auto model = textAt({QStringLiteral("model"), QStringLiteral("truck_model")});
    RowSection models;
    models.title = QStringLiteral("By Truck Model");
    models.rows = rowsAt({QStringLiteral("by_model"), QStringLiteral("models")});
    models.columns = {
        column(QStringLiteral("Model"), ColumnKind::Name, model),
        column(QStringLiteral("Total Breakages"), ColumnKind::Number,
               figureOf({QStringLiteral("total_breakages")})),
        column(QStringLiteral("Total Value (\u20A6)"), ColumnKind::Amount, figureOf(kValue)),
        column(QStringLiteral("Drivers"), ColumnKind::Number,
               figureOf({QStringLiteral("drivers_count"), QStringLiteral("drivers")})),
        column(QStringLiteral("Trucks"), ColumnKind::Number,
               figureOf({QStringLiteral("trucks_count"), QStringLiteral("trucks")}))};
    models.chart = RowChart{QStringLiteral("Total Breakages"), 250, 0,
                            [model](const QJsonObject& r) { return model(r).toString(); },
                            valueAt({QStringLiteral("total_breakages")})};
    l.sections = {models};
    return l;
}

// Declares the trip tab with a single action and a single page. `withProfit` changes just the
// layout; the query sent to the service is the same with or without it, so whether profit figures
// arrive is up to the service.
AnalysisDeclaration tripAnalysis(ReportsService reports, bool withProfit) {
    AnalysisDeclaration d;
    d.objectName = QStringLiteral("tripAnalysis");
    d.filtersTitle = QStringLiteral("Trip Report Filters");
    d.filters = dateFilters();
    d.filters.append(lookupFilter(QStringLiteral("truck_id"), QStringLiteral("Truck"),
                                  QStringLiteral("All Trucks"), QStringLiteral("trucks")));
    d.filters.append(lookupFilter(QStringLiteral("driver_id"), QStringLiteral("Driver"),
                                  QStringLiteral("All Drivers"), QStringLiteral("drivers")));
    // In each pair the first text is the value for the query and the second is the label for the
    // user. Changing a label is harmless to the request; changing a value is not.
    d.filters.append(fixedFilter(QStringLiteral("status"), QStringLiteral("Trip Status"),
                                 QStringLiteral("All Statuses"),
                                 {{QStringLiteral("pending"), QStringLiteral("Pending")},
                                  {QStringLiteral("delivered"), QStringLiteral("Delivered")}}));
    d.filters.append(fixedFilter(QStringLiteral("cod_status"), QStringLiteral("COD Status"),
                                 QStringLiteral("All COD Statuses"),
                                 {{QStringLiteral("pending"), QStringLiteral("Pending")},
                                  {QStringLiteral("confirmed"), QStringLiteral("Confirmed")}}));
    d.actions = {{QStringLiteral("generate"), QStringLiteral("Generate Report"), true}};
    // Both closures ignore their action argument, since "generate" is the one action. The fetch
    // closure holds its own copy of `reports`, and `mutable` makes that copy non-const so that
    // service calls can be made on it.
    d.pages = {{QStringLiteral("trips"), QStringLiteral("Trip Reports"),
                [reports](const QString&, const QueryParams& query) mutable {
                    return reports.tripReports(query);
                },
                [withProfit](const QString&) { return tripLayout(withProfit); }}};
    d.successText = QStringLiteral("Trip report generated successfully!");
    d.failureText = QStringLiteral("Failed to generate trip report");
    d.printTitle = QStringLiteral("Trip Report");
    d.fileStem = QStringLiteral("trip-report");
    return d;
}

// Declares the breakage tab as a grid of choices: four actions pick the type of report and the
// pages pick the trucks. Pressing Weekly on the KT page, for example, calls
// breakageAnalytics("kt", "weekly", query) and lays the answer out with
// breakageGroupLayout("weekly").
AnalysisDeclaration breakageAnalysis(ReportsService reports) {
    AnalysisDeclaration d;
    d.objectName = QStringLiteral("breakageAnalysis");
    d.filtersTitle = QStringLiteral("Breakage Report Filters");
    d.filters = dateFilters();
    d.filters.append(lookupFilter(QStringLiteral("product_id"), QStringLiteral("Product"),
                                  QStringLiteral("All Products"), QStringLiteral("products")));
    // These keys travel to the service as the type and also select the title and columns in
    // breakageGroupLayout, so a renamed key has to be changed there as well.
    d.actions = {{QStringLiteral("trips"), QStringLiteral("Trip Report")},
                 {QStringLiteral("weekly"), QStringLiteral("Weekly Report")},
                 {QStringLiteral("monthly"), QStringLiteral("Monthly Report")},
                 {QStringLiteral("cumulative"), QStringLiteral("Cumulative Report"), true}};
    const std::pair<const char*, const char*> groups[] = {
        {"fnv", "F&V Trucks"}, {"kt", "KT Trucks"}, {"sino", "Sino Trucks"}};
    for (const auto& [key, text] : groups) {
        // A named copy is needed for the capture: a structured binding could not be captured by a
        // lambda before C++20, and the closure must own its text after the loop ends.
        const QString group = QString::fromLatin1(key);
        d.pages.append({group, QString::fromLatin1(text),
                        [reports, group](const QString& type, const QueryParams& query) mutable {
                            return reports.breakageAnalytics(group, type, query);
                        },
                        breakageGroupLayout});
    }
    // The summary page covers no single group and drops the action key in both closures, so all
    // four buttons bring the same report here.
    d.pages.append({QStringLiteral("summary"), QStringLiteral("Summary"),
                    [reports](const QString&, const QueryParams& query) mutable {
                        return reports.breakageSummary(query);
                    },
                    [](const QString&) { return breakageSummaryLayout(); }});
    d.successText = QStringLiteral("Breakage report generated successfully!");
    d.failureText = QStringLiteral("Failed to generate breakage report");
    d.printTitle = QStringLiteral("Breakage Report");
    d.fileStem = QStringLiteral("breakage-report");
    return d;
}

}  // namespace brenmoor::screens
