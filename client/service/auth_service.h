#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

#include "service/user.h"

namespace brenmoor {

class ServiceClient;
class ServiceReply;

// What a successful sign-in hands back.
struct LoginResult {
    QString token;
    User user;

    // Nothing when `data` lacks a token or a user record.
    static std::optional<LoginResult> fromData(const QJsonValue& data);
};

// Sign-in calls of the fleet service.
class AuthService {
public:
    explicit AuthService(ServiceClient& client);

    // POST /auth/login {email, password}; data: {token, user}.
    ServiceReply* login(const QString& email, const QString& password);
    // POST /auth/logout; the answer carries nothing of interest.
    ServiceReply* logout();
    // GET /auth/profile; data: the user record.
    ServiceReply* getProfile();

    ServiceClient& client() const { return m_client; }

private:
    ServiceClient& m_client;
};

}  // namespace brenmoor
