#pragma once

#include <chrono>
#include <string>

namespace fleet::api {

// Where the service's mail goes and how links in it are written. Read from the environment:
// FLEET_SMTP_URL (smtp://host:port or smtps://host:port; user and password may sit in it, or in
// FLEET_SMTP_USER / FLEET_SMTP_PASSWORD), FLEET_MAIL_FROM, FLEET_PUBLIC_URL (the service's
// address as a browser reaches it, for the reset page), FLEET_MAIL_RETRY_SECONDS (the first
// pause after a failed delivery; each further failure doubles it, up to an hour).
struct MailSettings {
    std::string smtpUrl;
    std::string user;
    std::string password;
    std::string from;
    std::string publicUrl;
    std::chrono::seconds firstRetry{30};
    std::chrono::seconds longestRetry{3600};

    bool enabled() const { return !smtpUrl.empty(); }
    // The SMTP address without any user or password in it, fit for the log.
    std::string displayUrl() const;

    // Throws std::invalid_argument with a message fit for the user.
    static MailSettings fromEnvironment();
};

}  // namespace fleet::api
