/*
 * Computes the numbers and wording of the home screen from JSON arrays, dates and access rights:
 * fleet counts, the week's trips, greeting, quick actions and relative times. The figure functions
 * reduce arrays to small structs and the line functions format those, which keeps counting and
 * wording apart. weekTrips, tripsWeekLine and chartRange count forward from the date they are
 * given without checking its weekday, so it should come from weekMonday. Nothing is kept between
 * calls except the constant quick action table.
 */
#include "screens/home/home_figures.h"

#include "frame/format/json_fields.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace brenmoor::screens {

namespace {

QString sep() {
    return QStringLiteral(" \u00b7 ");
}

QString shortDay(const QDate& d) {
    // The locale is fixed, so month names stay English whatever the machine's settings.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(d, QStringLiteral("MMM d"));
}

}  // namespace

QString fleetTypeLabel(FleetType type) {
    switch (type) {
        case FleetType::FnV:
            return QStringLiteral("F&V");
        case FleetType::FnVEicher:
            return QStringLiteral("F&V Eicher");
        case FleetType::FnVSino:
            return QStringLiteral("F&V Sino");
        case FleetType::KT:
            return QStringLiteral("KT");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new fleet type has no label.
    return {};
}

FleetType fleetTypeOf(const QJsonObject& trip) {
    const QJsonObject truck = trip.value(QLatin1String("truck")).toObject();
    const QString slug = truck.value(QLatin1String("truck_model"))
                             .toObject()
                             .value(QLatin1String("slug"))
                             .toString();
    const QString brand = truck.value(QLatin1String("truck_brand"))
                              .toObject()
                              .value(QLatin1String("name"))
                              .toString()
                              .toLower();
    // The slug must match exactly, while the brand is lowercased and searched, so "Eicher Pro"
    // counts as Eicher. A trip with no truck, an unknown slug or another brand ends up as plain
    // F&V.
    if (slug == QLatin1String("kt"))
        return FleetType::KT;
    if (slug == QLatin1String("fnv") && brand.contains(QLatin1String("eicher")))
        return FleetType::FnVEicher;
    if (slug == QLatin1String("fnv") && brand.contains(QLatin1String("sino")))
        return FleetType::FnVSino;
    return FleetType::FnV;
}

DriverFigures driverFigures(const QJsonArray& drivers, const QJsonArray& trucks) {
    // A set counts a driver once even when two trucks name the same one. Id 0 means no driver and
    // is kept out, so a driver record without an id counts as unassigned.
    QSet<qint64> onTrucks;
    for (const auto& t : trucks) {
        const qint64 id = frame::idValue(t.toObject().value(QLatin1String("current_driver_id")));
        if (id != 0)
            onTrucks.insert(id);
    }
    DriverFigures f;
    f.total = drivers.size();
    for (const auto& d : drivers)
        f.assigned += onTrucks.contains(frame::idValue(d.toObject().value(QLatin1String("id"))));
    f.unassigned = f.total - f.assigned;
    return f;
}

QString driversLine(const DriverFigures& f) {
    return QStringLiteral("Assigned %1").arg(f.assigned) + sep() +
           QStringLiteral("Unassigned %1").arg(f.unassigned);
}

TruckFigures truckFigures(const QJsonArray& trucks) {
    TruckFigures f;
    f.total = trucks.size();
    for (const auto& t : trucks) {
        const QJsonObject truck = t.toObject();
        const QString status = truck.value(QLatin1String("status")).toString();
        // Each comparison adds 1 or 0. A truck with another status, such as out_of_service, is in
        // neither count, so active and maintenance need not add up to the total.
        f.active += status == QLatin1String("active");
        f.maintenance += status == QLatin1String("maintenance");
        f.assigned += frame::idValue(truck.value(QLatin1String("current_driver_id"))) != 0;
    }
    f.unassigned = f.total - f.assigned;
    return f;
}

QString trucksLine(const TruckFigures& f) {
    return QStringLiteral("Active %1").arg(f.active) + sep() +
           QStringLiteral("Maintenance %1").arg(f.maintenance) +
           QStringLiteral(" | Assigned %1").arg(f.assigned) + sep() +
           QStringLiteral("Unassigned %1").arg(f.unassigned);
}

WeekTrips weekTrips(const QJsonArray& trips, const QDate& monday) {
    WeekTrips w;
    w.total = trips.size();
    QStringList days;
    for (int i = 0; i < 7; ++i)
        days.append(monday.addDays(i).toString(Qt::ISODate));
    for (const auto& t : trips) {
        const QJsonObject trip = t.toObject();
        const QString cod = trip.value(QLatin1String("cod_status")).toString();
        // A missing status counts as pending. Any other status raises neither counter, yet codLine
        // still reports it, since its incomplete figure is the total minus the confirmed: 10 trips
        // with 6 confirmed give 4.
        if (cod == QLatin1String("confirmed"))
            ++w.confirmed;
        else if (cod.isEmpty() || cod == QLatin1String("pending"))
            ++w.pending;
        const FleetType type = fleetTypeOf(trip);
        // The enumerator's value is the index, so byType needs a slot for every fleet type.
        ++w.byType[std::size_t(type)];
        const QString date = trip.value(QLatin1String("date")).toString();
        for (int i = 0; i < 7; ++i) {
            // Comparing the start of the text accepts a plain ISO date and one followed by a time.
            // A trip dated outside the week matches no day; it stays in the total and in byType
            // but in no daily bar.
            if (date.startsWith(days.at(i))) {
                ++(type == FleetType::KT ? w.ktPerDay : w.fnvPerDay)[std::size_t(i)];
                break;
            }
        }
    }
    return w;
}

QString codLine(const WeekTrips& w) {
    return QStringLiteral("Confirmed %1").arg(w.confirmed) + sep() +
           QStringLiteral("Incomplete %1").arg(w.total - w.confirmed);
}

QDate weekMonday(const QDate& today) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: Wednesday goes back 2 days, Sunday 6, and
    // Monday stays put.
    return today.addDays(1 - today.dayOfWeek());
}

QString tripsWeekLine(const QDate& monday) {
    return QStringLiteral("Week ") + shortDay(monday) + QStringLiteral(" - ") +
           shortDay(monday.addDays(6));
}

QString chartRange(const QDate& monday) {
    const QDate sunday = monday.addDays(6);
    // The year is Sunday's, so a week that crosses New Year carries the new year.
    return shortDay(monday) + QStringLiteral(" - ") + shortDay(sunday) +
           QStringLiteral(", %1").arg(sunday.year());
}

QString greetingLine(const frame::Access& access) {
    if (access.isSuperadmin())
        return QStringLiteral("You have full access to all features");
    if (access.role() == frame::Role::Admin && access.adminType()) {
        QString label = access.roleLabel();
        // An empty label has no first character to change, hence the test.
        if (!label.isEmpty())
            label[0] = label.at(0).toUpper();
        return label + QStringLiteral(" Dashboard");
    }
    return QStringLiteral("Welcome to your dashboard");
}

QList<QuickAction> quickActionsFor(const frame::Access& access) {
    using frame::AdminType;
    struct Entry {
        QuickAction action;
        QList<AdminType> types;
    };
    static const QList<Entry> table{
        {{QStringLiteral("Create New Trip"), QStringLiteral("Record a new trip entry"),
          QStringLiteral("/dashboard/trips"), QStringLiteral("route")},
         {AdminType::Logistic, AdminType::Manager}},
        {{QStringLiteral("Add Staff Member"), QStringLiteral("Register new staff"),
          QStringLiteral("/dashboard/staff"), QStringLiteral("user-plus")},
         {AdminType::Hr, AdminType::Manager}},
        {{QStringLiteral("Record Breakage"), QStringLiteral("Log trip breakage"),
          QStringLiteral("/dashboard/breakages"), QStringLiteral("package")},
         {AdminType::Accounting, AdminType::Logistic, AdminType::Manager}},
        {{QStringLiteral("Log Maintenance"), QStringLiteral("Record truck maintenance"),
          QStringLiteral("/dashboard/maintenance"), QStringLiteral("wrench")},
         {AdminType::Logistic, AdminType::Manager}},
        {{QStringLiteral("Manage Admins"), QStringLiteral("View and invite administrators"),
          QStringLiteral("/dashboard/admin-management"), QStringLiteral("user-cog")},
         {}}};
    QList<QuickAction> offered;
    // Offered actions keep the table's order. The last entry lists no admin type, which leaves the
    // decision to offersQuickAction.
    for (const Entry& e : table) {
        if (access.offersQuickAction(true, e.types))
            offered.append(e.action);
    }
    return offered;
}

QString timeAgo(const QDateTime& then, const QDateTime& now) {
    if (!then.isValid())
        return {};
    // A time ahead of now, as from a clock running slightly off, is treated as now instead of
    // giving a negative age.
    const qint64 seconds = std::max<qint64>(0, then.secsTo(now));
    // Rounds to the nearest minute: 29 seconds give 0, 30 give 1 and 90 give 2. The limits below
    // rise in order, so each branch tests only its upper end.
    const qint64 minutes = (seconds + 30) / 60;
    const auto plural = [](qint64 n, const char* unit) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(unit)).arg(n == 1 ? "" : "s");
    };
    constexpr qint64 kHour = 60;
    constexpr qint64 kDay = 24 * kHour;
    constexpr qint64 kMonth = 30 * kDay;
    constexpr qint64 kYear = 365 * kDay;
    // Whole units, rounded, of a count of minutes.
    const auto units = [minutes](qint64 unit) { return (minutes + unit / 2) / unit; };
    QString phrase;
    if (minutes < 1)
        phrase = QStringLiteral("less than a minute");
    else if (minutes < 45)
        phrase = plural(minutes, "minute");
    else if (minutes < 90)
        phrase = QStringLiteral("about 1 hour");
    else if (minutes < kDay)
        phrase = QStringLiteral("about ") + plural(units(kHour), "hour");
    else if (minutes < 42 * kHour)
        phrase = QStringLiteral("1 day");
    else if (minutes < kMonth)
        phrase = plural(units(kDay), "day");
    else if (minutes < 2 * kMonth)
        phrase = QStringLiteral("about 1 month");
    else if (minutes < kYear)
        phrase = plural(units(kMonth), "month");
    else
        phrase = QStringLiteral("about ") + plural(minutes / kYear, "year");
    return phrase + QStringLiteral(" ago");
}

}  // namespace brenmoor::screens
