/*
 * Holds the form's values as text, together with the id and stored status of the record being
 * edited, and turns them into error messages or a JSON body. startNew() and startEdit() each reset
 * the whole state; an id of 0 stands for a new record. validate() and body() read the salary
 * through the same parseSalary(), and body() ignores whether it succeeded, so validate() has to
 * come first. Status changes are judged against the stored status, not the last one chosen.
 */
#include "screens/personnel/staff_form_model.h"

#include "common/money.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/personnel/employment_status.h"
#include "screens/personnel/personnel_cells.h"

#include <QJsonValue>

namespace brenmoor::screens {

// The day is passed in once and serves as the default date for every record this model handles.
// Starting as a new record gives the values their defaults before the first use.
StaffFormModel::StaffFormModel(StaffFormRules rules, QString today)
    : rules_(std::move(rules)), today_(std::move(today)) {
    startNew();
}

void StaffFormModel::startNew() {
    // With id 0 statusChanged() is false, although the "active" set below differs from the cleared
    // stored status.
    id_ = 0;
    storedStatus_.clear();
    values = StaffFormValues{};
    values.status = QStringLiteral("active");
    values.employmentDate = today_;
    values.changedAt = today_;
}

void StaffFormModel::startEdit(const QJsonObject& record) {
    // A record with no integer id yields 0 and would be treated as a new one.
    id_ = record.value(QStringLiteral("id")).toInteger();
    storedStatus_ = personnel_cells::textMember(record, "status");
    values = StaffFormValues{};
    values.name = personnel_cells::textMember(record, "name");
    values.phoneNumber = personnel_cells::textMember(record, "phone_number");
    values.address = personnel_cells::textMember(record, "address");
    values.status = storedStatus_;
    // Keeps the first ten characters, so an ISO timestamp is cut to its yyyy-mm-dd part; shorter
    // text passes unchanged.
    values.employmentDate = personnel_cells::textMember(record, "employment_date").left(10);
    values.baseSalary = frame::numberText(record.value(QStringLiteral("base_salary")).toVariant());
    values.licenseNumber = personnel_cells::textMember(record, "license_number");
    values.licenseExpiry = personnel_cells::textMember(record, "license_expiry").left(10);
    values.changedAt = today_;
}

bool StaffFormModel::statusChanged() const {
    return isEditing() && values.status != storedStatus_;
}

// Surrounding blanks are allowed, empty text is not a number, and a negative amount is left for
// the caller to judge. On failure *kobo keeps its old value; a null pointer just asks whether the
// text parses. "1500.10" gives 150010.
bool StaffFormModel::parseSalary(const QString& text, qint64* kobo) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const auto money = common::Money::parse(trimmed.toStdString());
    if (!money)
        return false;
    if (kobo)
        *kobo = money->kobo();
    return true;
}

// Lengths are counted after trimming, so " A " is one character and is refused as a name. The keys
// are the names used by body() and by the form's fields.
QMap<QString, QString> StaffFormModel::validate() const {
    QMap<QString, QString> errors;
    if (values.name.trimmed().size() < 2)
        errors.insert(QStringLiteral("name"), QStringLiteral("Name must be at least 2 characters"));
    if (values.phoneNumber.trimmed().size() < 10)
        errors.insert(QStringLiteral("phone_number"), QStringLiteral("Phone number is required"));
    if (rules_.addressRequired && values.address.trimmed().size() < 5)
        errors.insert(QStringLiteral("address"), QStringLiteral("Address is required"));
    if (!employment_status::isValid(values.status))
        errors.insert(QStringLiteral("status"),
                      QStringLiteral("Status must be one of: active, on_leave, suspended, "
                                     "terminated"));
    qint64 salary = 0;
    // The tests build on each other: the sign and the size mean something only once the text has
    // parsed. Zero passes.
    if (!parseSalary(values.baseSalary, &salary))
        errors.insert(QStringLiteral("base_salary"), QStringLiteral("Salary must be a number"));
    else if (salary < 0)
        errors.insert(QStringLiteral("base_salary"), QStringLiteral("Salary must be positive"));
    else if (!frame::ExactNumber::of(common::Money::from_kobo(salary)))
        errors.insert(QStringLiteral("base_salary"), QStringLiteral("Salary is too large"));
    return errors;
}

QJsonObject StaffFormModel::body() const {
    // Under the rule, text of blanks alone also becomes null. Other text goes out as typed,
    // without trimming.
    auto optional = [this](const QString& text) -> QJsonValue {
        if (rules_.blankOptionalsAsNull && text.trimmed().isEmpty())
            return QJsonValue::Null;
        return text;
    };

    QJsonObject body;
    body.insert(QStringLiteral("name"), values.name);
    body.insert(QStringLiteral("phone_number"), values.phoneNumber);
    body.insert(QStringLiteral("address"), optional(values.address));
    body.insert(QStringLiteral("status"), values.status);
    body.insert(QStringLiteral("employment_date"), values.employmentDate);
    qint64 salary = 0;
    parseSalary(values.baseSalary, &salary);
    // The exact kobo amount: "1500.10" goes out as 1500.1; validate() refused what would not.
    body.insert(QStringLiteral("base_salary"),
                frame::ExactNumber::of(common::Money::from_kobo(salary)).value_or(QJsonValue()));
    if (!rules_.role.isEmpty())
        body.insert(QStringLiteral("role"), rules_.role);
    if (rules_.licence) {
        body.insert(QStringLiteral("license_number"), optional(values.licenseNumber));
        body.insert(QStringLiteral("license_expiry"), optional(values.licenseExpiry));
    }

    if (rules_.statusChangeDetails) {
        // The form's own fields go with every update; the service writes a history entry only
        // when the status really changes.
        if (isEditing()) {
            // Sent even when the status is unchanged, unlike changed_at and notes below.
            body.insert(QStringLiteral("status_changed_at"), values.changedAt);
            body.insert(QStringLiteral("status_notes"), values.notes);
        }
        if (statusChanged()) {
            const QString on = values.changedAt.trimmed();
            // A blank date falls back to today, and blank notes leave the key out altogether.
            body.insert(QStringLiteral("changed_at"), on.isEmpty() ? today_ : on);
            if (!values.notes.trimmed().isEmpty())
                body.insert(QStringLiteral("notes"), values.notes);
        }
    } else if (statusChanged()) {
        // This form never asked for a date, so the change is dated today.
        body.insert(QStringLiteral("changed_at"), today_);
    }
    return body;
}

}  // namespace brenmoor::screens
