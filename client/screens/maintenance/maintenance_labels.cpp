/*
 * Turns the raw JSON values of a maintenance record into the text, tone names and icon names shown
 * on screen. The functions keep no state and accept incomplete records: a missing nested object
 * reads as an empty one, so each lookup chain ends in an empty string that is then replaced or
 * left out. Status values are matched exactly, including case.
 */
#include "screens/maintenance/maintenance_labels.h"

#include "frame/format/formatters.h"

namespace brenmoor::screens {

// Built on the first call and shared afterwards, so the returned reference stays valid. The first
// string of a pair is the stored value, the second its label.
const QList<QPair<QString, QString>>& MaintenanceLabels::repairStatuses() {
    static const QList<QPair<QString, QString>> kStatuses = {
        {QStringLiteral("pending"), QStringLiteral("Pending")},
        {QStringLiteral("in_progress"), QStringLiteral("In Progress")},
        {QStringLiteral("completed"), QStringLiteral("Completed")},
        {QStringLiteral("on_hold"), QStringLiteral("On Hold")}};
    return kStatuses;
}

QString MaintenanceLabels::badgeText(const QString& status) {
    // replace() changes the string in place, hence the copy of the const argument.
    return QString(status).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

QString MaintenanceLabels::badgeTone(const QString& status) {
    if (status == QLatin1String("in_progress"))
        return QStringLiteral("blue");
    if (status == QLatin1String("completed"))
        return QStringLiteral("green");
    if (status == QLatin1String("on_hold"))
        return QStringLiteral("yellow");
    // Reached by "pending", an empty status and unknown values alike. The detail panel compares
    // against this exact name when it colours its icon, so the two must change together.
    return QStringLiteral("gray");
}

// Branches on the same values as badgeTone(); a new status needs a case in both, or its icon and
// colour will disagree.
QString MaintenanceLabels::badgeIcon(const QString& status) {
    if (status == QLatin1String("in_progress"))
        return QStringLiteral("clock");
    if (status == QLatin1String("completed"))
        return QStringLiteral("circle-check");
    if (status == QLatin1String("on_hold"))
        return QStringLiteral("triangle-alert");
    return QStringLiteral("circle-x");
}

QString MaintenanceLabels::truckLine(const QJsonObject& truck) {
    const QString plate = truck.value(QLatin1String("plate_number")).toString();
    const QString brand = truck.value(QLatin1String("truck_brand"))
                              .toObject()
                              .value(QLatin1String("name"))
                              .toString();
    const QString model = truck.value(QLatin1String("truck_model"))
                              .toObject()
                              .value(QLatin1String("name"))
                              .toString();
    // Trimming removes the space that join() leaves when one name is missing: brand "Hino" with no
    // model gives "Hino " and then "Hino". Only when both are empty does the plate stand alone.
    const QString make = QStringList{brand, model}.join(QLatin1Char(' ')).trimmed();
    return make.isEmpty() ? plate : plate + QStringLiteral(" - ") + make;
}

QString MaintenanceLabels::plate(const QJsonObject& record) {
    const QString plate = record.value(QLatin1String("truck"))
                              .toObject()
                              .value(QLatin1String("plate_number"))
                              .toString();
    return plate.isEmpty() ? QStringLiteral("N/A") : plate;
}

QString MaintenanceLabels::reason(const QJsonObject& record) {
    const QString reason = record.value(QLatin1String("off_road_reason"))
                               .toObject()
                               .value(QLatin1String("reason"))
                               .toString();
    return reason.isEmpty() ? QStringLiteral("N/A") : reason;
}

QString MaintenanceLabels::cost(const QJsonValue& cost) {
    // A cost of 0 is not treated as missing and goes on to be formatted as an amount.
    if (cost.isNull() || cost.isUndefined() || (cost.isString() && cost.toString().isEmpty()))
        return QStringLiteral("\u2014");
    return frame::nairaTwoDecimals(cost.toVariant());
}

QString MaintenanceLabels::hours(const QJsonValue& hours) {
    const QString text = frame::numberText(hours.toVariant());
    // The comparison is made on the number, so a string such as "0.00" counts as zero too, while
    // "3.5" passes. Text that is not a number converts to 0 and also ends as "N/A".
    if (text.isEmpty() || hours.toVariant().toDouble() == 0)
        return QStringLiteral("N/A");
    return text;
}

}  // namespace brenmoor::screens
