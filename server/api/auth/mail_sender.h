#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/api/auth/mail_settings.h"
#include "server/api/auth/smtp_transport.h"
#include "server/db/database.h"
#include "server/domain/clock.h"

namespace fleet::api {

// Delivers the outbox on a thread of its own with its own database connection, so no request
// ever waits for the mail server. A failed delivery is tried again after a growing pause, and
// logged; the mail stays in the outbox until it is delivered. `wake` after a request has
// committed a mail makes it go at once; mails queued by another instance on the same database
// are found by the regular look every 30 seconds.
class MailSender {
public:
    MailSender(const db::Database& database, MailSettings settings, domain::Clock clock);
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    void wake();
    void stop();

private:
    void run();
    // Delivers what is due; answers how long to wait before the next look.
    std::chrono::milliseconds deliverDue(soci::session& sql);

    const db::Database& database_;
    MailSettings settings_;
    SmtpTransport transport_;
    domain::Clock clock_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fleet::api
