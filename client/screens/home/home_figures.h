#pragma once

#include "frame/access/access.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

namespace brenmoor::screens {

// The fleet types the dashboard counts trips by.
enum class FleetType { FnV, FnVEicher, FnVSino, KT };
constexpr int kFleetTypeCount = 4;
QString fleetTypeLabel(FleetType type);
// From the trip's truck model slug and brand name; anything unknown counts as F&V.
FleetType fleetTypeOf(const QJsonObject& trip);

struct DriverFigures {
    qint64 total = 0;
    qint64 assigned = 0;  // the current driver of at least one fetched truck
    qint64 unassigned = 0;
};
DriverFigures driverFigures(const QJsonArray& drivers, const QJsonArray& trucks);
// "Assigned 3 · Unassigned 1".
QString driversLine(const DriverFigures& f);

struct TruckFigures {
    qint64 total = 0;
    qint64 active = 0;
    qint64 maintenance = 0;
    qint64 assigned = 0;
    qint64 unassigned = 0;
};
TruckFigures truckFigures(const QJsonArray& trucks);
// "Active 5 · Maintenance 1 | Assigned 4 · Unassigned 2".
QString trucksLine(const TruckFigures& f);

// This week's trips: the cards, the fleet strip and the chart.
struct WeekTrips {
    qint64 total = 0;
    qint64 confirmed = 0;
    qint64 pending = 0;  // pending or without a COD status
    std::array<qint64, kFleetTypeCount> byType{};
    // Per day from Monday: the F&V types together, and KT.
    std::array<qint64, 7> fnvPerDay{};
    std::array<qint64, 7> ktPerDay{};
};
WeekTrips weekTrips(const QJsonArray& trips, const QDate& monday);
// "Confirmed 3 · Incomplete 2".
QString codLine(const WeekTrips& w);

// The Monday of the Monday-to-Sunday week holding `today`.
QDate weekMonday(const QDate& today);
// "Week Mar 3 - Mar 9".
QString tripsWeekLine(const QDate& monday);
// "Mar 3 - Mar 9, 2025".
QString chartRange(const QDate& monday);

// The line under the greeting, by role and admin type.
QString greetingLine(const frame::Access& access);

struct QuickAction {
    QString title;
    QString description;
    QString route;
    QString icon;
};
// The quick actions offered to the user, in display order.
QList<QuickAction> quickActionsFor(const frame::Access& access);

// "5 minutes ago", "about 2 hours ago"; empty when `then` is invalid.
QString timeAgo(const QDateTime& then, const QDateTime& now);

}  // namespace brenmoor::screens
