#pragma once

#include <memory>

#include "server/api/auth/account_mailer.h"
#include "server/api/auth/auth_service.h"
#include "server/api/auth/mail_sender.h"
#include "server/api/auth/mail_settings.h"
#include "server/db/database.h"
#include "server/domain/login_throttle.h"
#include "server/http/api_router.h"

namespace fleet::api {

// Invitations, password recovery, admin management and the profile, with the mail they send:
// the mail settings from the environment, the sender thread when mail is on, and the throttle
// of reset requests. Lives as long as the listener.
class Accounts {
public:
    // Throws std::invalid_argument for unusable mail settings.
    Accounts(const db::Database& database, const domain::Clock& clock,
             domain::LoginThrottle& signInThrottle);

    void registerRoutes(http::ApiRouter& router, AuthService& auth);
    void stop();

private:
    MailSettings settings_;
    std::unique_ptr<MailSender> sender_;
    std::unique_ptr<AccountMailer> mailer_;
    domain::LoginThrottle& signInThrottle_;
    domain::LoginThrottle recoveryThrottle_;
};

}  // namespace fleet::api
