#pragma once

#include "common/money.h"
#include "screens/trips/trip_week.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace brenmoor::screens {

// The three views of the trip report.
enum class ReportTab { Driver, Truck, Fleet };

// One driver, truck or fleet type with its figures for the week and for the week's month.
struct ReportRow {
    QString key;
    QString name;
    QString fleetType;  // trucks only
    qint64 weeklyTrips = 0;
    qint64 monthlyTrips = 0;
    common::Money weeklyIncome;
    common::Money monthlyIncome;
    common::Money weeklyMaintenance;
    common::Money monthlyMaintenance;

    common::Money weeklyProfit() const { return weeklyIncome - weeklyMaintenance; }
    common::Money monthlyProfit() const { return monthlyIncome - monthlyMaintenance; }
};

// Counts and amounts arrive as numbers or as decimal text: text is read as a decimal number,
// unreadable or missing values count as 0.
qint64 reportCount(const QJsonValue& value);
common::Money reportMoney(const QJsonValue& value);

struct ReportSummary {
    qint64 trips = 0;
    common::Money income;
};
ReportSummary reportSummary(const QJsonObject& report);

// The tab's rows: the weekly rows, completed or extended by the monthly ones, highest monthly
// trips first.
QList<ReportRow> mergeReport(ReportTab tab, const QJsonObject& weekly, const QJsonObject& monthly);
// The sums of every figure of `rows`.
ReportRow reportTotals(const QList<ReportRow>& rows);

// The on-screen and printed table of a tab.
QStringList reportColumns(ReportTab tab);
QString reportEmptyText(ReportTab tab);
// How a row's amounts are written: on screen as "₦" grouped with the decimals they have; in the
// print with two decimals, as its summary boxes write them (₦15,682,934.50).
enum class ReportAmounts { Screen, Print };
// A row's cells under reportColumns() after "#".
QStringList reportCells(ReportTab tab, const ReportRow& row,
                        ReportAmounts amounts = ReportAmounts::Screen);

// The CSV of a tab: its file name, header and rows (amounts as plain numbers, no "#", no totals).
QString reportFileName(ReportTab tab, const TripWeek& week);
QStringList reportCsvHeader(ReportTab tab);
QList<QVariantList> reportCsvRows(ReportTab tab, const QList<ReportRow>& rows);

}  // namespace brenmoor::screens
