/*
 * Runs one background thread that empties the outbox and then sleeps until the next mail is due, a
 * wake arrives or the regular look comes round. run owns the database session and the sleeping,
 * while deliverDue claims, sends and marks one mail after another. The flags woken_ and stopping_
 * are shared with the calling threads and are read and written only under mutex_.
 */
#include "server/api/auth/mail_sender.h"

#include <algorithm>
#include <exception>

#include "server/api/auth/mail_outbox.h"
#include "server/http/log_line.h"

namespace fleet::api {

namespace {
// The longest sleep after a round that went well, and so the upper bound for the wait that
// deliverDue returns.
constexpr std::chrono::seconds kLook{30};
// Longer than one delivery may take (curl gives up after 60 s), so a claim outlives its send.
constexpr std::chrono::seconds kClaim{120};

std::string messageDomain(const std::string& from) {
    const auto at = from.find('@');
    return at == std::string::npos ? "brenmoor.local" : from.substr(at + 1);
}
}  // namespace

// The thread starts in the initializer list, so thread_ has to stay the last member: run uses the
// others at once. transport_ is built from the member settings_, since the parameter has been
// moved from by then.
MailSender::MailSender(const db::Database& database, MailSettings settings, domain::Clock clock)
    : database_(database),
      settings_(std::move(settings)),
      transport_(settings_),
      clock_(std::move(clock)),
      thread_([this] { run(); }) {}

MailSender::~MailSender() {
    stop();
}

void MailSender::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeUp_.notify_one();
}

// Returns only after the thread has ended, so a delivery in progress is finished first. A later
// call, such as the destructor's, finds nothing to join.
void MailSender::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeUp_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::chrono::milliseconds MailSender::deliverDue(soci::session& sql) {
    while (true) {
        {
            // Looked at before each mail, so stopping doesn't have to wait for the whole backlog.
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return std::chrono::milliseconds(0);
            }
        }
        auto due = MailOutbox::claimDue(sql, clock_(), kClaim);
        if (!due) {
            break;
        }
        // Built from the row's id, so a repeated attempt carries the same message id as the first
        // one.
        const std::string messageId =
            "outbox-" + std::to_string(due->id) + "@" + messageDomain(settings_.from);
        const std::string error = transport_.send(due->mail, messageId, clock_());
        // An empty text from send means the mail was accepted.
        if (error.empty()) {
            MailOutbox::markSent(sql, due->id, clock_());
            http::logLine("mail " + std::to_string(due->id) + " delivered to " +
                          due->mail.recipient);
            continue;
        }
        const auto pause = retryPause(due->attempts, settings_.firstRetry, settings_.longestRetry);
        // The clock is read again after the send, so the pause runs from the end of the failed
        // attempt.
        MailOutbox::markFailed(sql, due->id, error, clock_() + pause);
        http::logLine("mail " + std::to_string(due->id) + " to " + due->mail.recipient +
                      " not delivered (attempt " + std::to_string(due->attempts) + "): " + error +
                      "; next try in " + std::to_string(pause.count()) + " s");
    }
    std::chrono::milliseconds wait = kLook;
    if (auto next = MailOutbox::nextDue(sql)) {
        const auto untilNext =
            std::chrono::duration_cast<std::chrono::milliseconds>(*next - clock_());
        // A mail due in 45 s gives a wait of 30 s. One that is overdue but claimed by another
        // instance gives a negative span, which becomes 200 ms, so the loop doesn't spin until
        // that claim ends.
        wait =
            std::clamp(untilNext, std::chrono::milliseconds(200), std::chrono::milliseconds(kLook));
    }
    return wait;
}

void MailSender::run() {
    std::unique_ptr<soci::session> sql;
    while (true) {
        std::chrono::milliseconds wait = kLook;
        try {
            // Opened inside the try, so a database that can't be reached is logged and tried again
            // like a lost connection.
            if (!sql) {
                sql = database_.open();
            }
            wait = deliverDue(*sql);
        } catch (const std::exception& e) {
            // A lost connection is opened again on the next round.
            http::logLine(std::string("mail sender: ") + e.what());
            sql.reset();
            wait = std::chrono::seconds(5);
        }
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so a wake that came during deliverDue leads
        // straight to another round instead of being lost.
        wakeUp_.wait_for(lock, wait, [this] { return stopping_ || woken_; });
        if (stopping_) {
            return;
        }
        woken_ = false;
    }
}

}  // namespace fleet::api
