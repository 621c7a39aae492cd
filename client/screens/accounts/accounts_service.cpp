/*
 * Turns each account action into one request on the shared ServiceClient and hands its
 * ServiceReply back to the caller. Nothing is validated, awaited or interpreted here: form rules
 * belong to account_rules, and results to whoever holds the reply. The object holds just a pointer
 * to the client, so copies are cheap and use the same client, which must outlive them.
 */
#include "screens/accounts/accounts_service.h"

#include <QJsonValue>

namespace brenmoor::screens {

ServiceReply* AccountsService::forgotPassword(const QString& email) {
    return client_->post(QStringLiteral("/auth/forgot-password"),
                         QJsonObject{{QStringLiteral("email"), email}});
}

ServiceReply* AccountsService::sendInvite(const QString& email, const QString& role,
                                          const std::optional<QString>& adminType) {
    // Decides whether the type is sent. With role "superadmin" and type "admin_hr" the body still
    // carries admin_type, but as null; an admin invited without a type gets null as well.
    const bool admin = role == QLatin1String("admin");
    return client_->post(
        QStringLiteral("/auth/invite"),
        QJsonObject{{QStringLiteral("email"), email},
                    {QStringLiteral("role"), role},
                    {QStringLiteral("admin_type"),
                     admin && adminType ? QJsonValue(*adminType) : QJsonValue(QJsonValue::Null)}});
}

// Both passwords go out as given; comparing them is left to the caller and the service.
ServiceReply* AccountsService::acceptInvite(const QString& token, const QString& name,
                                            const QString& password, const QString& confirmation) {
    return client_->post(QStringLiteral("/auth/invite/accept"),
                         QJsonObject{{QStringLiteral("token"), token},
                                     {QStringLiteral("name"), name},
                                     {QStringLiteral("password"), password},
                                     {QStringLiteral("password_confirmation"), confirmation}});
}

ServiceReply* AccountsService::listAdmins() {
    // Both roles travel in a single comma-separated parameter, so one request covers admins and
    // superadmins.
    return client_->get(QStringLiteral("/admin/users"),
                        {{QStringLiteral("role"), QStringLiteral("admin,superadmin")}});
}

ServiceReply* AccountsService::deleteAdmin(qint64 id) {
    return client_->del(QStringLiteral("/admin/users/%1").arg(id));
}

// The object is sent unchanged, so its keys decide what is updated: the change panel passes role
// with admin_type, the activation toggle is_active alone.
ServiceReply* AccountsService::updateAdmin(qint64 id, const QJsonObject& change) {
    return client_->put(QStringLiteral("/admin/users/%1").arg(id), change);
}

ServiceReply* AccountsService::undeliveredMail() {
    return client_->get(QStringLiteral("/admin/undelivered-mail"));
}

// Name and email are sent together, so a caller changing one must pass the current value of the
// other.
ServiceReply* AccountsService::updateProfile(const QString& name, const QString& email) {
    return client_->put(
        QStringLiteral("/auth/profile"),
        QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("email"), email}});
}

ServiceReply* AccountsService::changePassword(const QString& current, const QString& password,
                                              const QString& confirmation) {
    return client_->put(QStringLiteral("/auth/change-password"),
                        QJsonObject{{QStringLiteral("current_password"), current},
                                    {QStringLiteral("password"), password},
                                    {QStringLiteral("password_confirmation"), confirmation}});
}

}  // namespace brenmoor::screens
