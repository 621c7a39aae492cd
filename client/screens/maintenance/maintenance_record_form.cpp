/*
 * Turns a maintenance record or off-road reason from the service's JSON into the text a form
 * shows, checks what was typed, and builds the JSON sent back. A record goes through fromRecord to
 * fill the fields, validate on what the user typed, then body for the request. Dates pass through
 * a matched pair: localDateTime writes the shape sentDateTime reads, so an untouched date survives
 * a save to the minute. The reason form takes the same three steps with two text fields.
 */
#include "screens/maintenance/maintenance_record_form.h"

#include "frame/office_clock.h"

#include <QDateTime>
#include <QRegularExpression>

namespace brenmoor::screens {

namespace {

QString text(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// Takes an id sent as text or as a number. Null, a missing field or text that is no number gives
// 0, which the form reads as nothing chosen.
qint64 idValue(const QJsonValue& v) {
    if (v.isString())
        return v.toString().toLongLong();
    return qint64(v.toDouble());
}

}  // namespace

QString MaintenanceRecordForm::localDateTime(const QJsonValue& serviceValue) {
    const QString value = serviceValue.toString();
    if (value.isEmpty())
        return {};
    QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
    // The second format is tried only when the first cannot read the text; if both fail the field
    // is left empty.
    if (!moment.isValid())
        moment = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!moment.isValid())
        return {};
    // Log times are office wall-clock times (the service writes them with the office offset) and
    // go back as office time: shown in the office's zone, whatever the machine's, so opening and
    // saving a record never shifts it.
    return frame::OfficeClock::inOfficeTime(moment).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The hour may have one digit and surrounding spaces are dropped: " 2024-03-05 7:05 " comes out as
// "2024-03-05T07:05". The result carries no zone.
std::optional<QString> MaintenanceRecordForm::sentDateTime(const QString& typed) {
    static const QRegularExpression kShape(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[T ](\\d{1,2}):(\\d{2})$"));
    const auto match = kShape.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks digits, not the calendar: 2024-02-30 and 25:10 both match it and are
    // refused by the validity checks below.
    const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    const QTime time(match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           time.toString(QStringLiteral("HH:mm"));
}

MaintenanceRecordValues MaintenanceRecordForm::fromRecord(const QJsonObject& record) {
    MaintenanceRecordValues v;
    v.truckId = idValue(record.value(QLatin1String("truck_id")));
    v.reasonId = idValue(record.value(QLatin1String("off_road_reason_id")));
    v.logDate = localDateTime(record.value(QLatin1String("log_date")));
    v.backToServiceDate = localDateTime(record.value(QLatin1String("back_to_service_date")));
    const QJsonValue cost = record.value(QLatin1String("cost"));
    // A numeric cost gets two decimals, so 1500 shows as "1500.00"; a cost sent as text is shown
    // unchanged, and null gives an empty field.
    v.cost = cost.isDouble() ? QString::number(cost.toDouble(), 'f', 2) : cost.toString();
    const QString status = text(record, "repair_status");
    v.repairStatus = status.isEmpty() ? QStringLiteral("pending") : status;
    v.location = text(record, "incident_repair_location");
    v.complaint = text(record, "complaint");
    v.artisanName = text(record, "artisan_name");
    v.remark = text(record, "remark");
    return v;
}

// Collects the errors of the whole form in one pass, at most one per field. The field names are
// the JSON keys that body uses.
frame::FieldErrors MaintenanceRecordForm::validate(const MaintenanceRecordValues& v) {
    frame::FieldErrors errors;
    if (v.truckId <= 0)
        errors.append({QStringLiteral("truck_id"), QStringLiteral("Truck is required")});
    if (v.logDate.trimmed().isEmpty())
        errors.append({QStringLiteral("log_date"), QStringLiteral("Log date is required")});
    else if (!sentDateTime(v.logDate))
        errors.append({QStringLiteral("log_date"),
                       QStringLiteral("Enter the date and time as YYYY-MM-DD HH:MM")});
    // The return date is optional: blank passes, as for a truck still off the road, but anything
    // typed must be a full date and time.
    if (!v.backToServiceDate.trimmed().isEmpty() && !sentDateTime(v.backToServiceDate))
        errors.append({QStringLiteral("back_to_service_date"),
                       QStringLiteral("Enter the date and time as YYYY-MM-DD HH:MM")});
    const QString cost = v.cost.trimmed();
    if (!cost.isEmpty()) {
        // The pattern lets a minus sign through so that a negative amount gets its own message:
        // "-5" fails on sign, "12.345" and "1,500" on shape.
        static const QRegularExpression kAmount(QStringLiteral("^-?\\d+(\\.\\d{1,2})?$"));
        if (!kAmount.match(cost).hasMatch())
            errors.append({QStringLiteral("cost"),
                           QStringLiteral("Enter an amount with at most two decimals")});
        else if (cost.startsWith(QLatin1Char('-')) && cost.toDouble() != 0)
            errors.append({QStringLiteral("cost"), QStringLiteral("Cost must be positive")});
    }
    return errors;
}

// Expects values that validate has passed: a date sentDateTime cannot read would go out as empty
// text, without an error. A blank reason or cost is sent as null, while a blank return date is
// sent as empty text.
QJsonObject MaintenanceRecordForm::body(const MaintenanceRecordValues& v) {
    QJsonObject body;
    body.insert(QStringLiteral("truck_id"), v.truckId);
    body.insert(QStringLiteral("off_road_reason_id"),
                v.reasonId > 0 ? QJsonValue(v.reasonId) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("log_date"), sentDateTime(v.logDate).value_or(QString()));
    body.insert(QStringLiteral("back_to_service_date"),
                sentDateTime(v.backToServiceDate).value_or(QString()));
    // The amount travels as typed text, so no binary fraction creeps into kobo.
    const QString cost = v.cost.trimmed();
    body.insert(QStringLiteral("cost"),
                cost.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(cost));
    body.insert(QStringLiteral("repair_status"), v.repairStatus);
    body.insert(QStringLiteral("incident_repair_location"), v.location.trimmed());
    body.insert(QStringLiteral("complaint"), v.complaint.trimmed());
    body.insert(QStringLiteral("artisan_name"), v.artisanName.trimmed());
    body.insert(QStringLiteral("remark"), v.remark.trimmed());
    return body;
}

OffRoadReasonValues OffRoadReasonForm::fromRecord(const QJsonObject& reason) {
    return {text(reason, "reason"), text(reason, "description")};
}

// A reason of nothing but spaces counts as blank, in step with body, which trims it. The
// description has no rule.
frame::FieldErrors OffRoadReasonForm::validate(const OffRoadReasonValues& v) {
    frame::FieldErrors errors;
    if (v.reason.trimmed().isEmpty())
        errors.append({QStringLiteral("reason"), QStringLiteral("Reason is required")});
    return errors;
}

QJsonObject OffRoadReasonForm::body(const OffRoadReasonValues& v) {
    return {{QStringLiteral("reason"), v.reason.trimmed()},
            {QStringLiteral("description"), v.description.trimmed()}};
}

}  // namespace brenmoor::screens
