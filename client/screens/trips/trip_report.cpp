/*
 * Turns two trip-report JSON objects, one for a week and one for a month, into rows of driver,
 * truck or fleet figures, and from there into table cells, CSV rows and summary numbers.
 * mergeReport() does the joining: keyOf() gives a record its text key, describe() its name, and
 * the month's figures are laid over the week's rows by that key. Its rows feed reportTotals(),
 * reportCells() and reportCsvRows(). The functions share no state; they are tied together by
 * ReportTab and by a column order that headings and cells spell out separately and must keep in
 * step.
 */
#include "screens/trips/trip_report.h"

#include "common/decimal.h"
#include "frame/format/formatters.h"

#include <QJsonArray>

#include <algorithm>

namespace brenmoor::screens {

namespace {

// Brings both forms a number can arrive in down to one text, so reportCount() and reportMoney()
// need a single parser each. Text is trimmed first: " 1500.50 " is parsed as "1500.50".
QString numberTextOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString().trimmed();
    return frame::numberText(value.toVariant());
}

// CSV amounts are the Money's own text and do not pass through a floating-point number on the way,
// which could change the last digits.
QString plain(common::Money m) {
    return QString::fromStdString(m.to_string());
}

// The field must identify the same driver, truck or fleet in the weekly and the monthly report,
// because mergeReport() joins the two on it.
const char* keyField(ReportTab tab) {
    switch (tab) {
        case ReportTab::Driver:
            return "driver_id";
        case ReportTab::Truck:
            return "truck_id";
        case ReportTab::Fleet:
            return "fleet_slug";
    }
    return "";
}

// If a report lacks this array, mergeReport() reads it as an empty one and takes no rows from that
// report.
const char* member(ReportTab tab) {
    switch (tab) {
        case ReportTab::Driver:
            return "by_driver";
        case ReportTab::Truck:
            return "by_truck";
        case ReportTab::Fleet:
            return "by_fleet";
    }
    return "";
}

// Numeric ids become text, so that ids and fleet slugs fit the one QString key that mergeReport()
// compares.
QString keyOf(ReportTab tab, const QJsonObject& o) {
    const QJsonValue v = o.value(QLatin1String(keyField(tab)));
    return v.isString() ? v.toString() : frame::numberText(v.toVariant());
}

// The name and fleet type a row shows.
void describe(ReportTab tab, const QJsonObject& o, ReportRow& row) {
    // row.key has to be filled before this runs, because the fallback names are built from it: a
    // driver with key 7 and no name shows as "Driver #7".
    switch (tab) {
        case ReportTab::Driver: {
            const QString name =
                o.value(QLatin1String("driver")).toObject().value(QLatin1String("name")).toString();
            row.name = name.isEmpty() ? QStringLiteral("Driver #") + row.key : name;
            break;
        }
        case ReportTab::Truck: {
            const QJsonObject truck = o.value(QLatin1String("truck")).toObject();
            const QString plate = truck.value(QLatin1String("plate_number")).toString();
            row.name = plate.isEmpty() ? QStringLiteral("Truck #") + row.key : plate;
            const QString model = truck.value(QLatin1String("truck_model"))
                                      .toObject()
                                      .value(QLatin1String("name"))
                                      .toString();
            // A truck's fleet type is the name of its model; the dash marks a truck whose record
            // carries none.
            row.fleetType = model.isEmpty() ? QStringLiteral("\u2014") : model;
            break;
        }
        // There is no fallback here: a record without fleet_name gives a row with an empty name.
        case ReportTab::Fleet:
            row.name = o.value(QLatin1String("fleet_name")).toString();
            break;
    }
}

}  // namespace

qint64 reportCount(const QJsonValue& value) {
    // Decimals are cut off, not rounded: "12.9" is 12900 thousandths, and 12900 / 1000 gives 12.
    const auto d = common::Decimal::parse(numberTextOf(value).toStdString());
    return d ? d->thousandths() / 1000 : 0;
}

common::Money reportMoney(const QJsonValue& value) {
    // A failed parse becomes a zero amount, so one bad value lowers a sum but does not stop the
    // report.
    return common::Money::parse(numberTextOf(value).toStdString()).value_or(common::Money());
}

ReportSummary reportSummary(const QJsonObject& report) {
    // A report without a summary gives an empty object here, and so zero trips and zero income.
    // These figures are the service's own; they are not added up from the rows.
    const QJsonObject summary = report.value(QLatin1String("summary")).toObject();
    return {reportCount(summary.value(QLatin1String("total_trips"))),
            reportMoney(summary.value(QLatin1String("total_freight")))};
}

QList<ReportRow> mergeReport(ReportTab tab, const QJsonObject& weekly, const QJsonObject& monthly) {
    QList<ReportRow> rows;
    // Weekly records are appended without looking for duplicates: two with the same key stay two
    // rows, and only the first would get the monthly figures. Rows the month does not mention keep
    // zeros there.
    for (const auto& v : weekly.value(QLatin1String(member(tab))).toArray()) {
        const QJsonObject o = v.toObject();
        ReportRow row;
        row.key = keyOf(tab, o);
        describe(tab, o, row);
        row.weeklyTrips = reportCount(o.value(QLatin1String("trip_count")));
        row.weeklyIncome = reportMoney(o.value(QLatin1String("total_freight")));
        row.weeklyMaintenance = reportMoney(o.value(QLatin1String("total_maintenance_cost")));
        rows.append(row);
    }
    for (const auto& v : monthly.value(QLatin1String(member(tab))).toArray()) {
        const QJsonObject o = v.toObject();
        const QString key = keyOf(tab, o);
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&key](const ReportRow& r) { return r.key == key; });
        // A key seen only in the month starts a new row whose weekly figures stay zero. On a match
        // the weekly name is kept and just the monthly figures are written.
        if (it == rows.end()) {
            ReportRow row;
            row.key = key;
            describe(tab, o, row);
            rows.append(row);
            // append() may move the list's storage, so the iterator is taken anew before it is
            // written through.
            it = rows.end() - 1;
        }
        it->monthlyTrips = reportCount(o.value(QLatin1String("trip_count")));
        it->monthlyIncome = reportMoney(o.value(QLatin1String("total_freight")));
        it->monthlyMaintenance = reportMoney(o.value(QLatin1String("total_maintenance_cost")));
    }
    // Stable, so ties keep their merged order: weekly A and B with monthly B 9, C 4, A 9 come out
    // as A, B, C.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        return a.monthlyTrips > b.monthlyTrips;
    });
    return rows;
}

ReportRow reportTotals(const QList<ReportRow>& rows) {
    ReportRow total;
    total.name = QStringLiteral("Total");
    // Profits need no sum of their own, since the total row derives them: incomes 900 and 600 with
    // maintenance 200 and 100 give 1500 and 300, so a profit of 1200. An empty list gives zeros.
    for (const ReportRow& r : rows) {
        total.weeklyTrips += r.weeklyTrips;
        total.monthlyTrips += r.monthlyTrips;
        total.weeklyIncome += r.weeklyIncome;
        total.monthlyIncome += r.monthlyIncome;
        total.weeklyMaintenance += r.weeklyMaintenance;
        total.monthlyMaintenance += r.monthlyMaintenance;
    }
    return total;
}

QStringList reportColumns(ReportTab tab) {
    // Positions matter: column 0 is the row number, column 1 the name, and reportCells() fills
    // from column 1 on. The reports screen also recognises counts by the ending "Trips", so
    // rewording a heading can change how its column is treated.
    switch (tab) {
        case ReportTab::Driver:
            return {"#",
                    "Driver Name",
                    "Weekly Trips",
                    "Monthly Trips",
                    "Weekly Income",
                    "Monthly Income"};
        case ReportTab::Truck:
            return {"#",
                    "Truck (Plate No)",
                    "Fleet Type",
                    "Weekly Trips",
                    "Monthly Trips",
                    "Weekly Income",
                    "Weekly Maintenance",
                    "Weekly Profit",
                    "Monthly Income",
                    "Monthly Maintenance",
                    "Monthly Profit"};
        case ReportTab::Fleet:
            return {"#",
                    "Fleet Type",
                    "Weekly Trips",
                    "Monthly Trips",
                    "Weekly Income",
                    "Monthly Income"};
    }
    return {};
}

QString reportEmptyText(ReportTab tab) {
    switch (tab) {
        case ReportTab::Driver:
            return QStringLiteral("No driver trip data for this period");
        case ReportTab::Truck:
            return QStringLiteral("No truck trip data for this period");
        case ReportTab::Fleet:
            return QStringLiteral("No fleet type data for this period");
    }
    return {};
}

QStringList reportCells(ReportTab tab, const ReportRow& r, ReportAmounts amounts) {
    const auto naira = [amounts](common::Money m) {
        const QString text = QString::fromStdString(m.to_string());
        return amounts == ReportAmounts::Print ? frame::nairaTwoDecimals(text)
                                               : frame::nairaGrouped(text);
    };
    const QString wt = frame::groupedNumber(r.weeklyTrips);
    const QString mt = frame::groupedNumber(r.monthlyTrips);
    // Ten cells for a truck and five otherwise, one fewer than reportColumns() lists, because the
    // caller puts the row number in front.
    if (tab == ReportTab::Truck)
        return {r.name,
                r.fleetType,
                wt,
                mt,
                naira(r.weeklyIncome),
                naira(r.weeklyMaintenance),
                naira(r.weeklyProfit()),
                naira(r.monthlyIncome),
                naira(r.monthlyMaintenance),
                naira(r.monthlyProfit())};
    return {r.name, wt, mt, naira(r.weeklyIncome), naira(r.monthlyIncome)};
}

QString reportFileName(ReportTab tab, const TripWeek& week) {
    const char* part = tab == ReportTab::Driver  ? "driver"
                       : tab == ReportTab::Truck ? "truck"
                                                 : "fleet";
    // Truck rows for week 36 of 2025 go to "trip_report_by_truck_Week36_2025.csv"; the week number
    // is not padded, so week 5 gives "Week5".
    return QStringLiteral("trip_report_by_%1_Week%2_%3.csv")
        .arg(QLatin1String(part))
        .arg(week.week)
        .arg(week.year);
}

QStringList reportCsvHeader(ReportTab tab) {
    // The currency stands in the headings because the cells below hold bare amounts.
    switch (tab) {
        case ReportTab::Driver:
            return {"Driver Name", "Weekly Trips", "Monthly Trips", "Weekly Income (NGN)",
                    "Monthly Income (NGN)"};
        case ReportTab::Truck:
            return {"Plate No",
                    "Fleet Type",
                    "Weekly Trips",
                    "Monthly Trips",
                    "Weekly Income (NGN)",
                    "Weekly Maintenance (NGN)",
                    "Weekly Profit (NGN)",
                    "Monthly Income (NGN)",
                    "Monthly Maintenance (NGN)",
                    "Monthly Profit (NGN)"};
        case ReportTab::Fleet:
            return {"Fleet Type", "Weekly Trips", "Monthly Trips", "Weekly Income (NGN)",
                    "Monthly Income (NGN)"};
    }
    return {};
}

QList<QVariantList> reportCsvRows(ReportTab tab, const QList<ReportRow>& rows) {
    QList<QVariantList> out;
    // Counts go in as integers and amounts as text. The order must match reportCsvHeader() for the
    // same tab, as nothing here compares the two.
    for (const ReportRow& r : rows) {
        if (tab == ReportTab::Truck)
            out.append({r.name, r.fleetType, r.weeklyTrips, r.monthlyTrips, plain(r.weeklyIncome),
                        plain(r.weeklyMaintenance), plain(r.weeklyProfit()), plain(r.monthlyIncome),
                        plain(r.monthlyMaintenance), plain(r.monthlyProfit())});
        else
            out.append({r.name, r.weeklyTrips, r.monthlyTrips, plain(r.weeklyIncome),
                        plain(r.monthlyIncome)});
    }
    return out;
}

}  // namespace brenmoor::screens
