#pragma once

#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/api/auth/mail_settings.h"
#include "server/api/auth/smtp_transport.h"
#include "server/domain/clock.h"

namespace fleet::api {

class MailSender;

// The mails of invitations and password resets: their texts, and their way into the outbox.
// Without mail settings every call that would send one is refused with a message that says
// so, rather than answering a success that never arrives.
class AccountMailer {
public:
    AccountMailer(MailSettings settings, MailSender* sender);

    bool enabled() const { return settings_.enabled(); }
    // Throws the 503 "mail is off" answer for `what` ("an invitation", "a reset link").
    void requireMail(const std::string& what) const;

    OutgoingMail invitation(const std::string& inviter, const std::string& email,
                            const std::string& role, const std::optional<std::string>& adminType,
                            const std::string& token) const;
    OutgoingMail passwordReset(const std::string& name, const std::string& email,
                               const std::string& token) const;

    // Inside the caller's transaction; `sent` after it has committed.
    static void queue(soci::session& sql, const OutgoingMail& mail, domain::TimePoint now);
    void sent() const;

    static std::string acceptLink(const std::string& token);
    std::string resetLink(const std::string& token) const;

private:
    MailSettings settings_;
    MailSender* sender_;
};

}  // namespace fleet::api
