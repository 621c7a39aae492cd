/*
 * Builds the mail settings from environment variables and checks them once, so a bad value is
 * reported when the settings are read and not at the first mail. Without an SMTP address mail
 * counts as switched off and the remaining checks are skipped.
 */
#include "server/api/auth/mail_settings.h"

#include <cstdlib>
#include <stdexcept>

namespace fleet::api {

namespace {
// An unset variable and an empty one both come back as an empty string, so the checks below treat
// them alike.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

// Cuts at the last @, so a password that itself contains one is removed whole: of u:p@ss@host:25
// after the scheme, only host:25 is left. An address without a scheme or an @ is returned
// unchanged.
std::string MailSettings::displayUrl() const {
    const auto scheme = smtpUrl.find("://");
    const auto at = smtpUrl.rfind('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) {
        return smtpUrl;
    }
    return smtpUrl.substr(0, scheme + 3) + smtpUrl.substr(at + 1);
}

MailSettings MailSettings::fromEnvironment() {
    MailSettings settings;
    settings.smtpUrl = env("FLEET_SMTP_URL");
    settings.user = env("FLEET_SMTP_USER");
    settings.password = env("FLEET_SMTP_PASSWORD");
    settings.from = env("FLEET_MAIL_FROM");
    settings.publicUrl = env("FLEET_PUBLIC_URL");
    // Trailing slashes go, so a path with its own leading slash can be appended without doubling
    // it.
    while (!settings.publicUrl.empty() && settings.publicUrl.back() == '/') {
        settings.publicUrl.pop_back();
    }
    if (!settings.enabled()) {
        return settings;
    }
    // The comparison is case-sensitive, so the scheme has to be written in lower case.
    if (!startsWith(settings.smtpUrl, "smtp://") && !startsWith(settings.smtpUrl, "smtps://")) {
        throw std::invalid_argument("FLEET_SMTP_URL must start with smtp:// or smtps://");
    }
    // Angle brackets and line breaks are refused, which leaves a bare address on one line and
    // rules out the form with a display name.
    if (settings.from.empty() || settings.from.find('@') == std::string::npos ||
        settings.from.find_first_of("\r\n<>") != std::string::npos) {
        throw std::invalid_argument("FLEET_MAIL_FROM must be the sender's e-mail address");
    }
    if (!startsWith(settings.publicUrl, "http://") && !startsWith(settings.publicUrl, "https://")) {
        throw std::invalid_argument(
            "FLEET_PUBLIC_URL must be the service's address as a browser opens it (https://...)");
    }
    if (auto retry = env("FLEET_MAIL_RETRY_SECONDS"); !retry.empty()) {
        char* end = nullptr;
        const long seconds = std::strtol(retry.c_str(), &end, 10);
        // Text without digits, such as "abc", and text with a tail, such as "30s", are both
        // refused. A number too large for long comes back from strtol as its limit and fails the
        // range check. The upper bound equals the default longestRetry, so the first pause can't
        // exceed it.
        if (end == retry.c_str() || *end != '\0' || seconds < 1 || seconds > 3600) {
            throw std::invalid_argument("FLEET_MAIL_RETRY_SECONDS takes 1 to 3600");
        }
        settings.firstRetry = std::chrono::seconds(seconds);
    }
    return settings;
}

}  // namespace fleet::api
