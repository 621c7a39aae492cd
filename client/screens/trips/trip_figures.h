#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace brenmoor::frame {
struct SelectChoice;
}

namespace brenmoor::screens {

// The text `field` of the member object `object` of a trip row ("truck", "plate_number").
QString nestedText(const QJsonObject& row, const char* object, const char* field);
// The text, or "N/A" when it is empty.
QString orNotAvailable(const QString& text);

// One chip of the row above a trip list: its text and badge tone ("gray" for plain figures).
struct TripChip {
    QString text;
    QString tone = QStringLiteral("gray");

    friend bool operator==(const TripChip&, const TripChip&) = default;
};

// A status of a trip (COD or delivery) with its label and tone.
struct TripStatus {
    QString value;
    QString label;
    QString tone;
};
const QList<TripStatus>& codStatuses();
const QList<TripStatus>& deliveryStatuses();
// The statuses as the choices of a select cell.
QList<frame::SelectChoice> selectChoices(const QList<TripStatus>& statuses);

// "Rate/KM: ₦1,200" when the page carries `applicable_rate`, then one chip per override.
QList<TripChip> rateChips(const QJsonObject& page);
// "Fleet:" and one chip per fleet of the week's counts ("KT: 4"); none without counts.
QList<TripChip> fleetChips(const QJsonArray& byFleet);
// One chip per status with a non-zero count among `rows` ("Pending: 3"), in the statuses' order.
QList<TripChip> statusChips(const QJsonArray& rows, const QString& field,
                            const QList<TripStatus>& statuses);
// "Tracked: 3/10" (rows with a first-leg time) and "KM Logged: 5/10" (rows with distance).
QList<TripChip> trackingChips(const QJsonArray& rows);

// The fleet select's entries: one per distinct truck model in order of first appearance,
// (slug, name).
QList<QPair<QString, QString>> fleetChoices(const QJsonArray& trucks);

// What "Recalculate Rates" tells: "3 trips updated with corrected rates".
QString recalculateMessage(qint64 updatedCount);

// "2h 30m"; "—" for none. Minutes are rounded and carried into the hours.
QString hoursText(std::optional<double> hours);
// A number of hours from the service (null or missing: none).
std::optional<double> hoursOf(const QJsonValue& value);
// The hours from departure to a later arrival; none when either is missing or the arrival is
// not later.
std::optional<double> legHours(const QDateTime& departure, const QDateTime& arrival);
// The sum of the legs that have a duration when it is above 0, else none.
std::optional<double> totalHours(std::optional<double> first, std::optional<double> second);

// A stored instant (ISO 8601) on the local clock; invalid for none.
QDateTime localTimeOf(const QString& iso);
// An instant as the tracking calls take it: UTC ISO 8601, or null for an invalid one.
QJsonValue utcValue(const QDateTime& local);

}  // namespace brenmoor::screens
