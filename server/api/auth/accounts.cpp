/*
 * Builds what the account routes share and hands it to their registrations: the mail settings, a
 * sender when mail is on, the mailer and the throttle for reset requests. The invitation route
 * keeps a reference to the mailer, so this object must outlive the router's handlers.
 */
#include "server/api/auth/accounts.h"

#include "server/api/auth/account_routes.h"
#include "server/http/log_line.h"

namespace fleet::api {

namespace {
// Reset requests: three an hour for one address from one client, ten from one client, five
// for one address in all.
domain::LoginThrottle::Limits recoveryLimits() {
    domain::LoginThrottle::Limits limits;
    limits.perAccountAddress = 3;
    limits.perAddress = 10;
    limits.perAccount = 5;
    limits.window = std::chrono::hours(1);
    return limits;
}
}  // namespace

Accounts::Accounts(const db::Database& database, const domain::Clock& clock,
                   domain::LoginThrottle& signInThrottle)
    : settings_(MailSettings::fromEnvironment()),
      signInThrottle_(signInThrottle),
      recoveryThrottle_(recoveryLimits(), clock) {
    if (settings_.enabled()) {
        sender_ = std::make_unique<MailSender>(database, settings_, clock);
        http::logLine("mail goes out through " + settings_.displayUrl() + " from " +
                      settings_.from + "; reset links point to " + settings_.publicUrl);
    } else {
        http::logLine(
            "mail is off: FLEET_SMTP_URL is not set, so invitations and password resets are "
            "refused until it is (see docs/operations.md)");
    }
    // Built after the sender because it takes the raw pointer, while ownership stays here. With
    // mail off the pointer is null but the mailer still exists, so the routes are registered
    // either way.
    mailer_ = std::make_unique<AccountMailer>(settings_, sender_.get());
}

void Accounts::registerRoutes(http::ApiRouter& router, AuthService& auth) {
    registerInvitationRoutes(router, auth, *mailer_);
    registerRecoveryRoutes(router, *mailer_, recoveryThrottle_);
    registerAdminUserRoutes(router);
    registerProfileRoutes(router, signInThrottle_);
}

void Accounts::stop() {
    // Null when mail is off; there is no sender to stop then.
    if (sender_) {
        sender_->stop();
    }
}

}  // namespace fleet::api
