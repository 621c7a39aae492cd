#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace brenmoor {

// The signed-in user as the fleet service returns it at sign-in and from the profile calls.
struct User {
    qint64 id = 0;
    QString name;
    QString email;
    QString role;                      // "superadmin" or "admin"
    std::optional<QString> adminType;  // for admins: accounting, logistics, ...; none otherwise
    bool isActive = true;
    QJsonObject json;  // the record as received, so members not listed above survive

    bool isSuperadmin() const { return role == QLatin1String("superadmin"); }

    // Nothing when `value` is not an object with at least an id.
    static std::optional<User> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

}  // namespace brenmoor
