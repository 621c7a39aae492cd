/*
 * Holds the values of the bio-data form between loading and saving. start() replaces everything
 * with one record, edit() and setDepartmentId() take in the user's changes, and body() turns the
 * result into the JSON to send. textFields() drives both loading and sending, so a text field
 * added there is covered by both.
 */
#include "screens/personnel/biodata_form_model.h"

#include <QJsonValue>

namespace brenmoor::screens {

const QStringList& BiodataFormModel::textFields() {
    static const QStringList fields{QStringLiteral("staff_code"),
                                    QStringLiteral("gender"),
                                    QStringLiteral("date_of_birth"),
                                    QStringLiteral("marital_status"),
                                    QStringLiteral("email"),
                                    QStringLiteral("state_of_origin"),
                                    QStringLiteral("lga"),
                                    QStringLiteral("religion"),
                                    QStringLiteral("next_of_kin_name"),
                                    QStringLiteral("next_of_kin_relationship"),
                                    QStringLiteral("next_of_kin_phone"),
                                    QStringLiteral("bank_name"),
                                    QStringLiteral("account_number"),
                                    QStringLiteral("nin")};
    return fields;
}

const QStringList& BiodataFormModel::sentFields() {
    // Works on a copy, so textFields() stays without the department; index 1 puts it right after
    // staff_code.
    static const QStringList fields = [] {
        QStringList all = textFields();
        all.insert(1, QStringLiteral("department_id"));
        return all;
    }();
    return fields;
}

void BiodataFormModel::start(const QJsonObject& record) {
    id_ = record.value(QStringLiteral("id")).toInteger();
    name_ = record.value(QStringLiteral("name")).toString();
    values_.clear();
    edited_.clear();
    for (const QString& field : textFields()) {
        const QJsonValue v = record.value(field);
        QString text = v.isString() ? v.toString() : QString();
        // Keeps only the date part of a timestamp: "1990-04-12T00:00:00Z" becomes "1990-04-12".
        if (field == QLatin1String("date_of_birth"))
            text = text.left(10);
        values_.insert(field, text);
    }
    const QJsonValue department = record.value(QStringLiteral("department_id"));
    // A department that is missing, null or not a number becomes 0, which body() sends as null.
    departmentId_ = department.isDouble() ? department.toInteger() : 0;
}

void BiodataFormModel::edit(const QString& field, const QString& value) {
    values_.insert(field, value);
    // The mark stays until the next start(), so a field that began empty, was typed in and then
    // cleared goes out as null.
    edited_.insert(field);
}

QJsonObject BiodataFormModel::body() const {
    QJsonObject body;
    for (const QString& field : textFields()) {
        const QString text = values_.value(field);
        if (text.isEmpty() && edited_.contains(field))
            body.insert(field, QJsonValue::Null);
        else
            body.insert(field, text);
    }
    body.insert(QStringLiteral("department_id"),
                departmentId_ > 0 ? QJsonValue(departmentId_) : QJsonValue(QJsonValue::Null));
    return body;
}

}  // namespace brenmoor::screens
