/*
 * Turns the archive's answer, an object with one array per kind, into numbered rows, tab labels
 * and cell texts. The table in kinds() is the single source of kind keys, tab order and the cached
 * lists that belong to each kind. The text functions branch on those same keys, and a key without
 * a branch falls through to the general member at their end, so a new kind needs an entry in the
 * table and, where its members differ, a branch in nameOf() and detailsOf().
 */
#include "screens/archive/archive_rows.h"

namespace brenmoor::screens::archive {

namespace {
const QString kDash = QStringLiteral(" \u2014 ");

// Gives an empty string for a missing member and also for one that is not a string, such as a
// number.
QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}
// A missing or null outer member becomes an empty object, so the result is an empty string and
// callers need no check of their own.
QString nested(const QJsonObject& o, const char* key, const char* member) {
    return o.value(QLatin1String(key)).toObject().value(QLatin1String(member)).toString();
}
QString orDash(const QString& value) {
    return value.isEmpty() ? QStringLiteral("-") : value;
}
QString spaced(QString value) {
    return value.replace(QLatin1Char('_'), QLatin1Char(' '));
}
// The parts that are there, joined.
QString joined(const QStringList& parts, const QString& separator) {
    // Skipping empty parts keeps separators from dangling: an empty brand with the model "X" gives
    // "X", without a leading space.
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty())
            present.append(part);
    return present.join(separator);
}
// The cached lists of the trip and breakage screens, by the names those screens keep them under.
QStringList tripLists() {
    return {QStringLiteral("trips"), QStringLiteral("trip-report-fleet"),
            QStringLiteral("trip-report"), QStringLiteral("tracking-trips"),
            QStringLiteral("tracking-report-fleet")};
}
QStringList breakageLists() {
    return {QStringLiteral("breakage-weekly"), QStringLiteral("breakage-report-weeks"),
            QStringLiteral("breakage-weekly-report"), QStringLiteral("breakage-monthly-report")};
}
}  // namespace

// Built once on first use and kept for the rest of the program, so pointers into it stay valid.
// The position in this list is also the tab index on the archive screen.
const QList<ArchiveKind>& kinds() {
    static const QList<ArchiveKind> kAll{
        {QStringLiteral("staff"), QStringLiteral("Staff"), {QStringLiteral("staff")}},
        {QStringLiteral("trucks"), QStringLiteral("Trucks"), {QStringLiteral("trucks")}},
        // A trip comes back with its breakage entries, into every trip and breakage list.
        {QStringLiteral("trips"), QStringLiteral("Trips"), tripLists() + breakageLists()},
        {QStringLiteral("products"), QStringLiteral("Products"), {QStringLiteral("products")}},
        {QStringLiteral("breakages"), QStringLiteral("Breakages"), breakageLists()},
        {QStringLiteral("maintenance"),
         QStringLiteral("Maintenance"),
         {QStringLiteral("truck-maintenance")}},
        {QStringLiteral("admins"), QStringLiteral("Admins"), {QStringLiteral("admins")}},
    };
    return kAll;
}

// Returns null for an unknown key; otherwise the pointer is into the static list and must not be
// deleted.
const ArchiveKind* kindOf(const QString& key) {
    for (const ArchiveKind& kind : kinds())
        if (kind.key == key)
            return &kind;
    return nullptr;
}

QJsonArray rowsOf(const QJsonObject& answer, const QString& kind) {
    QJsonArray rows;
    const QJsonArray records = answer.value(kind).toArray();
    // The place counts from 1 and goes into a copy of the record, leaving the answer as it was. A
    // kind missing from the answer gives no rows.
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        record.insert(QStringLiteral("row"), qint64(i + 1));
        rows.append(record);
    }
    return rows;
}

QString tabText(const ArchiveKind& kind, int count) {
    return count > 0 ? QStringLiteral("%1 (%2)").arg(kind.label).arg(count) : kind.label;
}

QString nameOf(const QString& kind, const QJsonObject& r) {
    if (kind == QLatin1String("trips"))
        return orDash(text(r, "waybill_number")) + kDash + nested(r, "truck", "plate_number");
    if (kind == QLatin1String("trucks"))
        return orDash(text(r, "plate_number"));
    if (kind == QLatin1String("breakages")) {
        // The id may come as a number or a string. A number goes through qint64 because formatting
        // the double directly would turn 1234567 into "1.23457e+06"; a missing id ends as "Trip
        // #-".
        const QJsonValue trip = r.value(QLatin1String("trip_id"));
        const QString id =
            trip.isDouble() ? QString::number(qint64(trip.toDouble())) : trip.toString();
        return QStringLiteral("Trip #") + orDash(id) + kDash + nested(r, "driver", "name");
    }
    if (kind == QLatin1String("maintenance")) {
        const QString description = text(r, "description");
        return orDash(nested(r, "truck", "plate_number")) + kDash +
               (description.isEmpty() ? text(r, "type") : description);
    }
    if (kind == QLatin1String("admins")) {
        const QString name = text(r, "name");
        return orDash(name.isEmpty() ? text(r, "email") : name);
    }
    // Staff and products end here, as does a kind without a branch above.
    return orDash(text(r, "name"));
}

QString detailsOf(const QString& kind, const QJsonObject& r) {
    if (kind == QLatin1String("staff"))
        return spaced(text(r, "role"));
    if (kind == QLatin1String("trucks"))
        return joined({nested(r, "truck_brand", "name"), nested(r, "truck_model", "name")},
                      QStringLiteral(" "));
    if (kind == QLatin1String("trips"))
        return joined({text(r, "customer"), text(r, "location")}, kDash);
    if (kind == QLatin1String("products"))
        return text(r, "unit");
    if (kind == QLatin1String("maintenance"))
        return text(r, "status");
    // An admin type such as "fleet_manager" reads "fleet manager"; without a type the role is
    // shown exactly as stored.
    if (kind == QLatin1String("admins")) {
        const QString type = text(r, "admin_type");
        return type.isEmpty() ? text(r, "role") : spaced(type);
    }
    // Breakages have no branch above and use their description.
    return text(r, "description");
}

QString restoreQuestion(const QString& kind) {
    QString one = kind;
    // Drops a single final "s": "trucks" becomes "truck" and "breakages" becomes "breakage", while
    // "staff" and "maintenance" stay whole.
    if (one.endsWith(QLatin1Char('s')))
        one.chop(1);
    return QStringLiteral("Restore this %1 record?").arg(one);
}

QString emptyHint(const QString& kind) {
    return QStringLiteral("Deleted %1 records will appear here").arg(kind);
}

}  // namespace brenmoor::screens::archive
