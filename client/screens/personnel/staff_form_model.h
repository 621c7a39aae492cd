#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace brenmoor::screens {

// How one screen's staff form behaves; the general staff screen and each worker type differ only
// in these points.
struct StaffFormRules {
    // The staff type written into `role`; empty: the record is saved without one.
    QString role;
    // Shorter than 5 characters is refused; otherwise the address may be left empty.
    bool addressRequired = true;
    // An empty address, licence number or licence expiry is sent as null instead of "".
    bool blankOptionalsAsNull = false;
    // The form has the licence section.
    bool licence = false;
    // The form asks for the effective date and reason of a status change; without it a changed
    // status takes effect today and carries no reason.
    bool statusChangeDetails = true;
};

// The values of the add/edit form as the user typed them.
struct StaffFormValues {
    QString name;
    QString phoneNumber;
    QString address;
    QString status;
    QString employmentDate;
    QString baseSalary;  // as typed; a number is required
    QString licenseNumber;
    QString licenseExpiry;
    QString changedAt;  // effective date of a status change
    QString notes;      // reason of a status change
};

// The add/edit staff form without its widgets: where it starts, what it refuses and what it
// sends.
class StaffFormModel {
public:
    StaffFormModel(StaffFormRules rules, QString today);

    const StaffFormRules& rules() const { return rules_; }

    // A new record: active, employed today.
    void startNew();
    // Editing: the record's values, the status change dated today with no reason.
    void startEdit(const QJsonObject& record);

    bool isEditing() const { return id_ != 0; }
    qint64 id() const { return id_; }
    const QString& storedStatus() const { return storedStatus_; }

    StaffFormValues values;

    // Editing and the chosen status is not the stored one.
    bool statusChanged() const;
    // The effective-date and reason fields are shown.
    bool showsStatusChangeDetails() const { return rules_.statusChangeDetails && statusChanged(); }

    // Field name (as sent) → message; empty when the form may be sent.
    QMap<QString, QString> validate() const;
    // The body of the POST or PUT. Call only when validate() is empty.
    QJsonObject body() const;

    // The salary text in kobo, when it is a number.
    static bool parseSalary(const QString& text, qint64* kobo);

private:
    StaffFormRules rules_;
    QString today_;
    qint64 id_ = 0;
    QString storedStatus_;
};

}  // namespace brenmoor::screens
