#pragma once

#include "service/service_client.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace brenmoor {
class ServiceReply;
}

namespace brenmoor::screens {

// The account calls of the fleet service: invitations, password recovery, the administrators'
// list and the signed-in user's own record.
class AccountsService {
public:
    explicit AccountsService(ServiceClient& client) : client_(&client) {}

    // POST /auth/forgot-password {email}.
    ServiceReply* forgotPassword(const QString& email);
    // POST /auth/invite {email, role, admin_type}: the type is null unless `role` is admin.
    ServiceReply* sendInvite(const QString& email, const QString& role,
                             const std::optional<QString>& adminType);
    // POST /auth/invite/accept; data: {token, user} as at sign-in.
    ServiceReply* acceptInvite(const QString& token, const QString& name, const QString& password,
                               const QString& confirmation);

    // GET /admin/users?role=admin,superadmin; data: a page object holding every administrator.
    ServiceReply* listAdmins();
    // DELETE /admin/users/{id}.
    ServiceReply* deleteAdmin(qint64 id);
    // PUT /admin/users/{id} with any of role, admin_type, is_active.
    ServiceReply* updateAdmin(qint64 id, const QJsonObject& change);
    // GET /admin/undelivered-mail; data: the mails the service has not delivered yet.
    ServiceReply* undeliveredMail();

    // PUT /auth/profile {name, email}; data: the updated user record.
    ServiceReply* updateProfile(const QString& name, const QString& email);
    // PUT /auth/change-password {current_password, password, password_confirmation}.
    ServiceReply* changePassword(const QString& current, const QString& password,
                                 const QString& confirmation);

private:
    ServiceClient* client_;
};

}  // namespace brenmoor::screens
