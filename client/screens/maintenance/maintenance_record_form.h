#pragma once

#include "frame/controls/field_error.h"

#include <QJsonObject>
#include <QString>

namespace brenmoor::screens {

// What the record form holds, as typed.
struct MaintenanceRecordValues {
    qint64 truckId = 0;   // 0: "Select truck"
    qint64 reasonId = 0;  // 0: "Select reason (optional)"
    QString logDate;      // local yyyy-mm-ddTHH:MM (a space for the T is accepted)
    QString backToServiceDate;
    QString cost;  // naira as typed
    QString repairStatus = QStringLiteral("pending");
    QString location;
    QString complaint;
    QString artisanName;
    QString remark;
};

// The rules of the maintenance record form: filling it from a record, its messages, and the
// body create and update send.
class MaintenanceRecordForm {
public:
    static MaintenanceRecordValues fromRecord(const QJsonObject& record);
    // The service's date-time as the office-local YYYY-MM-DD HH:MM the field shows (the form of
    // its placeholder); empty when
    // missing or unreadable.
    static QString localDateTime(const QJsonValue& serviceValue);
    // A typed date-time as sent (YYYY-MM-DDTHH:MM), or nothing when it is not one.
    static std::optional<QString> sentDateTime(const QString& typed);
    static frame::FieldErrors validate(const MaintenanceRecordValues& values);
    static QJsonObject body(const MaintenanceRecordValues& values);
};

struct OffRoadReasonValues {
    QString reason;
    QString description;
};

// The rules of the off-road reason form.
class OffRoadReasonForm {
public:
    static OffRoadReasonValues fromRecord(const QJsonObject& reason);
    static frame::FieldErrors validate(const OffRoadReasonValues& values);
    static QJsonObject body(const OffRoadReasonValues& values);
};

}  // namespace brenmoor::screens
