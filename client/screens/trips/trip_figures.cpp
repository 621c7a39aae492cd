/*
 * Turns the trip service's JSON into the short texts, chips and hour figures the trip pages show,
 * and times on the office clock into what the service takes back. All of it is free functions that
 * keep nothing between calls, apart from two constant status lists built on first use. The chip
 * builders leave out whatever has nothing to show, except trackingChips(), which returns its two
 * chips whatever the rows. Hours and times that are missing travel as an empty optional or an
 * invalid QDateTime until a formatter turns them into a dash or JSON null.
 */
#include "screens/trips/trip_figures.h"

#include "frame/office_clock.h"

#include "frame/format/formatters.h"
#include "frame/list/select_cell_delegate.h"

#include <QTimeZone>

#include <cmath>

namespace brenmoor::screens {

namespace {

// A missing key and a value that is not a string both give an empty text, so callers test for
// emptiness alone.
QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// Figures may come as JSON numbers or as decimal strings. A string counts when numberText() can
// make something of it; null and a missing key do not.
bool hasNumber(const QJsonValue& v) {
    return v.isDouble() || (v.isString() && !frame::numberText(v.toVariant()).isEmpty());
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Its order is the order of the chips and of the form's COD select.
const QList<TripStatus>& codStatuses() {
    static const QList<TripStatus> statuses{
        {QStringLiteral("pending"), QStringLiteral("Pending"), QStringLiteral("yellow")},
        {QStringLiteral("confirmed"), QStringLiteral("Confirmed"), QStringLiteral("green")}};
    return statuses;
}

// The label goes first here, while TripStatus starts with the value. All three are strings, so a
// swap would compile and show the raw values.
QList<frame::SelectChoice> selectChoices(const QList<TripStatus>& statuses) {
    QList<frame::SelectChoice> choices;
    for (const TripStatus& s : statuses)
        choices.append({s.label, s.value, s.tone});
    return choices;
}

// Shares only "pending" with codStatuses(), so statusChips() must get the list that belongs to its
// field, or finished trips would drop out of the counts.
const QList<TripStatus>& deliveryStatuses() {
    static const QList<TripStatus> statuses{
        {QStringLiteral("pending"), QStringLiteral("Pending"), QStringLiteral("yellow")},
        {QStringLiteral("delivered"), QStringLiteral("Delivered"), QStringLiteral("green")}};
    return statuses;
}

QList<TripChip> rateChips(const QJsonObject& page) {
    QList<TripChip> chips;
    const QJsonValue rate = page.value(QLatin1String("applicable_rate"));
    // A rate of 0 is still a number and gets its chip.
    if (hasNumber(rate))
        chips.append({QStringLiteral("Rate/KM: ") + frame::nairaGrouped(rate.toVariant()),
                      QStringLiteral("orange")});
    for (const auto& o : page.value(QLatin1String("override_rates")).toArray()) {
        const QJsonObject override = o.toObject();
        chips.append(
            {text(override, "name") + QStringLiteral(": ") +
                 frame::nairaGrouped(override.value(QLatin1String("current_value")).toVariant()),
             QStringLiteral("purple")});
    }
    return chips;
}

QList<TripChip> fleetChips(const QJsonArray& byFleet) {
    QList<TripChip> chips;
    // Returns before the head chip, so that "Fleet:" does not stand alone.
    if (byFleet.isEmpty())
        return chips;
    chips.append({QStringLiteral("Fleet:"), QStringLiteral("gray")});
    for (const auto& f : byFleet) {
        const QJsonObject fleet = f.toObject();
        chips.append({QStringLiteral("%1: %2").arg(
                          text(fleet, "fleet_name"),
                          frame::numberText(fleet.value(QLatin1String("trip_count")).toVariant())),
                      QStringLiteral("blue")});
    }
    return chips;
}

// Counts by exact value: two "pending" rows and one "delivered" give "Pending: 2" and "Delivered:
// 1". A row with a value outside the list is in no chip, so the counts can add up to less than the
// rows.
QList<TripChip> statusChips(const QJsonArray& rows, const QString& field,
                            const QList<TripStatus>& statuses) {
    QList<TripChip> chips;
    for (const TripStatus& status : statuses) {
        qint64 count = 0;
        for (const auto& r : rows)
            count += r.toObject().value(field).toString() == status.value;
        if (count > 0)
            chips.append({QStringLiteral("%1: %2").arg(status.label).arg(count), status.tone});
    }
    return chips;
}

QList<TripChip> trackingChips(const QJsonArray& rows) {
    qint64 tracked = 0;
    qint64 logged = 0;
    for (const auto& r : rows) {
        const QJsonObject trip = r.toObject();
        // Either first-leg time is enough, and a trip with both still adds 1. The second leg is
        // not looked at.
        tracked += !text(trip, "departure_time_1st_leg").isEmpty() ||
                   !text(trip, "arrival_time_1st_leg").isEmpty();
        // The distance goes through numberText() so that a number and a decimal string are read
        // alike; 0 km does not count as logged.
        const QString km =
            frame::numberText(trip.value(QLatin1String("single_leg_km")).toVariant());
        logged += !km.isEmpty() && km.toDouble() > 0;
    }
    // The total is the number of rows passed in, so an empty list gives "Tracked: 0/0".
    const qint64 n = rows.size();
    return {{QStringLiteral("Tracked: %1/%2").arg(tracked).arg(n), QStringLiteral("blue")},
            {QStringLiteral("KM Logged: %1/%2").arg(logged).arg(n), QStringLiteral("purple")}};
}

QList<QPair<QString, QString>> fleetChoices(const QJsonArray& trucks) {
    QList<QPair<QString, QString>> choices;
    for (const auto& t : trucks) {
        const QJsonObject model = t.toObject().value(QLatin1String("truck_model")).toObject();
        const QString slug = text(model, "slug");
        if (slug.isEmpty())
            continue;
        // Trucks sharing a model share its slug, and the first one met supplies the name. The
        // linear scan keeps the order of appearance, which a set would lose.
        const bool seen = std::any_of(choices.cbegin(), choices.cend(),
                                      [&slug](const auto& c) { return c.first == slug; });
        if (!seen)
            choices.append({slug, text(model, "name")});
    }
    return choices;
}

QString recalculateMessage(qint64 updatedCount) {
    if (updatedCount <= 0)
        return QStringLiteral("All trips already have the correct rates");
    return QStringLiteral("%1 %2 updated with corrected rates")
        .arg(updatedCount)
        .arg(updatedCount == 1 ? QStringLiteral("trip") : QStringLiteral("trips"));
}

QString hoursText(std::optional<double> hours) {
    // The finite check comes before the rounding because llround() has no defined result for NaN
    // or infinity.
    if (!hours || !std::isfinite(*hours))
        return QStringLiteral("\u2014");
    // Rounding the minutes alone would show 1.9999 h as "1h 60m".
    const auto minutes = static_cast<qint64>(std::llround(*hours * 60.0));
    // Splits the rounded total: 1.9999 h is 119.994 minutes, rounds to 120 and gives "2h 0m"; 2.5
    // h is 150 and gives "2h 30m".
    const qint64 whole = minutes / 60;
    return QStringLiteral("%1h %2m").arg(whole).arg(minutes - whole * 60);
}

std::optional<double> hoursOf(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        // An empty or unreadable string leaves ok false and counts as no hours, not as 0.
        bool ok = false;
        const double hours = value.toString().toDouble(&ok);
        if (ok)
            return hours;
    }
    return std::nullopt;
}

std::optional<double> legHours(const QDateTime& departure, const QDateTime& arrival) {
    if (!departure.isValid() || !arrival.isValid() || arrival <= departure)
        return std::nullopt;
    // 08:00 to 10:30 is 9000 seconds, which gives 2.5.
    return double(departure.secsTo(arrival)) / 3600.0;
}

std::optional<double> totalHours(std::optional<double> first, std::optional<double> second) {
    // A leg without a duration adds 0, so 2.5 h and none make 2.5 h.
    const double sum = first.value_or(0) + second.value_or(0);
    return sum > 0 ? std::optional<double>(sum) : std::nullopt;
}

QDateTime localTimeOf(const QString& iso) {
    if (iso.isEmpty())
        return {};
    QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(iso, Qt::ISODate);
    return moment.isValid() ? frame::OfficeClock::inOfficeTime(moment) : QDateTime();
}

// Goes through the office clock before UTC, the reverse of localTimeOf(). The text carries whole
// seconds and ends in "Z".
QJsonValue utcValue(const QDateTime& local) {
    if (!local.isValid())
        return QJsonValue();
    return frame::OfficeClock::inOfficeTime(local).toUTC().toString(Qt::ISODate);
}

// A missing object reads as an empty one, so a gap at either level gives an empty text.
QString nestedText(const QJsonObject& row, const char* object, const char* field) {
    return row.value(QLatin1String(object)).toObject().value(QLatin1String(field)).toString();
}

QString orNotAvailable(const QString& text) {
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

}  // namespace brenmoor::screens
