#pragma once

#include <string>

#include "server/api/auth/mail_settings.h"
#include "server/domain/clock.h"

namespace fleet::api {

struct OutgoingMail {
    std::string recipient;
    std::string subject;
    std::string body;  // plain text, UTF-8
};

// Hands one mail to the SMTP server of the settings through libcurl: STARTTLS when the server
// offers it (smtps:// is TLS from the start), the server's certificate checked. Returns an
// empty text on success, else what went wrong (never the password).
class SmtpTransport {
public:
    explicit SmtpTransport(MailSettings settings);

    std::string send(const OutgoingMail& mail, const std::string& messageId,
                     domain::TimePoint now) const;

    // The whole message as it goes over the wire (headers, blank line, body with CR LF).
    static std::string message(const std::string& from, const OutgoingMail& mail,
                               const std::string& messageId, const std::string& date);

private:
    MailSettings settings_;
};

}  // namespace fleet::api
