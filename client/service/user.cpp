/*
 * Converts the signed-in user between the service's JSON record and typed fields. Reading keeps
 * the whole record beside the fields, and writing starts from that copy, so members this type does
 * not know survive a round trip.
 */
#include "service/user.h"

#include <QJsonValue>

namespace brenmoor {

std::optional<User> User::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    // The id must be a JSON number; a text id such as "7" rejects the whole record.
    if (!id.isDouble())
        return std::nullopt;
    User user;
    user.json = o;
    user.id = qint64(id.toDouble());
    user.name = o.value(QLatin1String("name")).toString();
    user.email = o.value(QLatin1String("email")).toString();
    user.role = o.value(QLatin1String("role")).toString();
    const QJsonValue adminType = o.value(QLatin1String("admin_type"));
    if (adminType.isString())
        user.adminType = adminType.toString();
    user.isActive = o.value(QLatin1String("is_active")).toBool(true);
    return user;
}

QJsonObject User::toJson() const {
    QJsonObject o = json;
    o.insert(QLatin1String("id"), double(id));
    o.insert(QLatin1String("name"), name);
    o.insert(QLatin1String("email"), email);
    o.insert(QLatin1String("role"), role);
    // Without an admin type an explicit null is written, which fromJson reads back as none.
    o.insert(QLatin1String("admin_type"), adminType ? QJsonValue(*adminType) : QJsonValue());
    o.insert(QLatin1String("is_active"), isActive);
    return o;
}

}  // namespace brenmoor
