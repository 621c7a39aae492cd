/*
 * Writes the texts of account mails and passes them to the outbox. A caller first makes sure with
 * `requireMail` that mail is on, builds the mail, queues it in the transaction of its own change,
 * and calls `sent` once that has committed. Nothing here talks to a mail server.
 */
#include "server/api/auth/account_mailer.h"

#include "server/api/auth/mail_outbox.h"
#include "server/api/auth/mail_sender.h"
#include "server/http/api_error.h"

namespace fleet::api {

namespace {
// The label the program shows for a role and type ("accounting", "superadmin").
std::string roleLabel(const std::string& role, const std::optional<std::string>& adminType) {
    // "admin_accounting" loses its prefix and becomes "accounting admin"; "admin_tyre_store"
    // becomes "tyre store admin". Only the first underscore left is replaced. An admin without a
    // type is shown by the plain role.
    if (role == "admin" && adminType) {
        std::string label = adminType->rfind("admin_", 0) == 0 ? adminType->substr(6) : *adminType;
        if (auto us = label.find('_'); us != std::string::npos) {
            label[us] = ' ';
        }
        return label + " admin";
    }
    return role;
}
}  // namespace

// The sender is kept as a plain pointer: it is not owned, must outlive the mailer, and may be
// null.
AccountMailer::AccountMailer(MailSettings settings, MailSender* sender)
    : settings_(std::move(settings)), sender_(sender) {}

void AccountMailer::requireMail(const std::string& what) const {
    if (!enabled()) {
        throw http::ApiError(503,
                             "Mail is off on this fleet service (FLEET_SMTP_URL is not set), "
                             "so " +
                                 what +
                                 " cannot be sent. Ask whoever runs the service "
                                 "to set up mail.");
    }
}

std::string AccountMailer::acceptLink(const std::string& token) {
    // Tokens are URL-safe base64: nothing in them needs escaping.
    return "brenmoor://invite/accept?token=" + token;
}

// The base address should have no slash at its end, as none is removed here. The token goes in
// unescaped, which relies on the same alphabet as in `acceptLink`.
std::string AccountMailer::resetLink(const std::string& token) const {
    return settings_.publicUrl + "/reset-password?token=" + token;
}

// The token appears twice, in the link and alone for pasting. The 24 hours are fixed text: if the
// lifetime of invitations changes, this sentence must change with it.
OutgoingMail AccountMailer::invitation(const std::string& inviter, const std::string& email,
                                       const std::string& role,
                                       const std::optional<std::string>& adminType,
                                       const std::string& token) const {
    OutgoingMail mail;
    mail.recipient = email;
    mail.subject = "Your invitation to Brenmoor Logistics";
    mail.body =
        "Hello,\n\n" + inviter + " has invited " + email +
        " to the Brenmoor Logistics management system as " + roleLabel(role, adminType) +
        ".\n\n"
        "Open this link on a computer where the Brenmoor desktop program is installed:\n\n" +
        acceptLink(token) +
        "\n\n"
        "If the link does not open the program, start the program, choose the invitation "
        "card and paste this token:\n\n" +
        token +
        "\n\n"
        "The invitation is valid for 24 hours and can be used once. If you did not expect "
        "it, you can ignore this mail.\n\n"
        "Brenmoor Logistics\n";
    return mail;
}

// The one hour named here is likewise only text and must agree with the lifetime given to reset
// tokens.
OutgoingMail AccountMailer::passwordReset(const std::string& name, const std::string& email,
                                          const std::string& token) const {
    OutgoingMail mail;
    mail.recipient = email;
    mail.subject = "Reset your Brenmoor Logistics password";
    mail.body = "Hello " + name +
                ",\n\n"
                "Someone (hopefully you) asked to reset the password of your Brenmoor Logistics "
                "account. Open this page to choose a new password:\n\n" +
                resetLink(token) +
                "\n\n"
                "The link is valid for one hour and can be used once. Setting a new password "
                "signs you out everywhere. If you did not ask for this, ignore this mail: your "
                "password stays as it is.\n\n"
                "Brenmoor Logistics\n";
    return mail;
}

// Uses the caller's session, so the mail belongs to the same transaction as the change it reports.
void AccountMailer::queue(soci::session& sql, const OutgoingMail& mail, domain::TimePoint now) {
    MailOutbox::queue(sql, mail, now);
}

// Waking the sender before the commit would announce a mail that other sessions cannot see yet and
// a rollback could still take back. Without a sender this does nothing.
void AccountMailer::sent() const {
    if (sender_) {
        sender_->wake();
    }
}

}  // namespace fleet::api
