/*
 * Sends the sign-in, sign-out and profile requests through a client that must outlive this object,
 * and reads a sign-in answer into a token and user; login only returns the reply, so its caller
 * runs fromData.
 */
#include "service/auth_service.h"

#include <QJsonObject>

#include "service/service_client.h"
#include "service/service_reply.h"

namespace brenmoor {

std::optional<LoginResult> LoginResult::fromData(const QJsonValue& data) {
    const QJsonObject o = data.toObject();
    const QJsonValue token = o.value(QLatin1String("token"));
    auto user = User::fromJson(o.value(QLatin1String("user")));
    // A token that is missing, empty or not text fails here, as does an unreadable user; data that
    // is no object ends the same way, since it reads as an empty one.
    if (!token.isString() || token.toString().isEmpty() || !user)
        return std::nullopt;
    return LoginResult{token.toString(), std::move(*user)};
}

AuthService::AuthService(ServiceClient& client) : m_client(client) {}

ServiceReply* AuthService::login(const QString& email, const QString& password) {
    return m_client.post(
        QStringLiteral("/auth/login"),
        QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

ServiceReply* AuthService::logout() {
    return m_client.post(QStringLiteral("/auth/logout"));
}

ServiceReply* AuthService::getProfile() {
    return m_client.get(QStringLiteral("/auth/profile"));
}

}  // namespace brenmoor
