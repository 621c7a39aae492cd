/*
 * Keeps outgoing mails as rows of mail_outbox and moves them through their states: queue inserts a
 * mail that is due at once, claimDue reserves one and counts the attempt, and markSent or
 * markFailed closes that claim. The claim is committed before the mail is handed on, so if its
 * holder dies, the mail comes up again once claimed_until has passed. Instants are stored and
 * compared as text, so every column compared here has to be written through instantText.
 */
#include "server/api/auth/mail_outbox.h"

#include <ctime>

#include "server/api/shared/row_reader.h"
#include "server/api/shared/sql_query.h"
#include "server/api/shared/transaction.h"

namespace fleet::api {

using domain::instantText;
using domain::TimePoint;

namespace {
// Reads the first 19 characters, ten for the date, the T and eight for the time, and ignores what
// follows. Shorter or malformed text gives nothing instead of a wrong instant. timegm takes the
// fields as UTC, whatever the time zone of the host.
std::optional<TimePoint> parseInstant(const std::string& text) {
    std::tm utc{};
    if (text.size() < 19 || !strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &utc)) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}
}  // namespace

// With first = 30 s and longest = 3600 s, attempts 1, 2 and 3 give 30, 60 and 120 s; attempt 7
// gives 1920 s, and attempt 8 reaches 3840 s and is cut to 3600 s.
std::chrono::seconds retryPause(int attempts, std::chrono::seconds first,
                                std::chrono::seconds longest) {
    auto pause = first;
    // Stopping once the pause reaches the limit also keeps a large attempt count from overflowing
    // it.
    for (int i = 1; i < attempts && pause < longest; ++i) {
        pause *= 2;
    }
    return std::min(pause, longest);
}

void MailOutbox::queue(soci::session& sql, const OutgoingMail& mail, TimePoint now) {
    SqlQuery(
        "INSERT INTO mail_outbox (recipient, subject, body, created_at, attempts, "
        "next_attempt_at) VALUES (:r, :s, :b, :c, 0, :n)")
        .bind(":r", mail.recipient)
        .bind(":s", mail.subject)
        .bind(":b", mail.body)
        .bind(":c", instantText(now))
        .bind(":n", instantText(now))
        .run(sql);
}

std::optional<MailOutbox::Due> MailOutbox::claimDue(soci::session& sql, TimePoint now,
                                                    std::chrono::seconds claimFor) {
    std::optional<Due> due;
    const std::string nowText = instantText(now);
    inTransaction(sql, [&] {
        // Starts empty on every run of the body, so a repeated transaction can't return the mail
        // of an earlier run.
        due.reset();
        SqlQuery pick(
            "SELECT id, recipient, subject, body, attempts FROM mail_outbox"
            " WHERE sent_at IS NULL AND next_attempt_at <= :n"
            " AND (claimed_until IS NULL OR claimed_until <= :n)"
            " ORDER BY next_attempt_at, id LIMIT 1");
        // The row lock, where the database has one, holds the picked row until the claim below is
        // committed.
        pick.append(lockForUpdate(sql)).bind(":n", nowText);
        pick.each(sql, [&](const soci::row& row) {
            Due found;
            found.id = rows::toInt(row, "id");
            found.mail = {rows::text(row, "recipient"), rows::text(row, "subject"),
                          rows::text(row, "body")};
            found.attempts = static_cast<int>(rows::toInt(row, "attempts"));
            due = std::move(found);
        });
        // Nothing is due, so there is nothing to claim and the caller gets an empty result.
        if (!due) {
            return;
        }
        // The attempt is counted at the claim, not at the failure, so a delivery that is cut off
        // halfway counts too.
        SqlQuery(
            "UPDATE mail_outbox SET claimed_until = :u, attempts = attempts + 1 WHERE id = :id")
            .bind(":u", instantText(now + claimFor))
            .bind(":id", due->id)
            .run(sql);
        // Brings the copy in line with the row: the caller sees 1 on the first delivery, which is
        // what retryPause expects.
        due->attempts += 1;
    });
    return due;
}

// Both run through inTransaction, which waits out a busy SQLite file: a delivered mail whose
// mark were lost would be sent again once its claim ran out.
void MailOutbox::markSent(soci::session& sql, std::int64_t id, TimePoint now) {
    inTransaction(sql, [&] {
        // Setting sent_at takes the mail out of claimDue, nextDue and undelivered, which all ask
        // for sent_at IS NULL.
        SqlQuery(
            "UPDATE mail_outbox SET sent_at = :s, claimed_until = NULL, last_error = NULL"
            " WHERE id = :id")
            .bind(":s", instantText(now))
            .bind(":id", id)
            .run(sql);
    });
}

void MailOutbox::markFailed(soci::session& sql, std::int64_t id, const std::string& error,
                            TimePoint nextAttempt) {
    inTransaction(sql, [&] {
        // Dropping the claim leaves next_attempt_at alone to decide when the mail is due again.
        // The error is cut to 500 bytes, and attempts stays as claimDue set it.
        SqlQuery(
            "UPDATE mail_outbox SET claimed_until = NULL, last_error = :e, next_attempt_at = :n"
            " WHERE id = :id")
            .bind(":e", error.substr(0, 500))
            .bind(":n", instantText(nextAttempt))
            .bind(":id", id)
            .run(sql);
    });
}

std::optional<TimePoint> MailOutbox::nextDue(soci::session& sql) {
    std::optional<TimePoint> next;
    SqlQuery("SELECT MIN(next_attempt_at) AS due FROM mail_outbox WHERE sent_at IS NULL")
        .each(sql, [&](const soci::row& row) {
            // MIN over no rows still yields one row, with NULL in it, so the indicator has to be
            // checked before the text is read.
            if (row.get_indicator("due") == soci::i_ok) {
                next = parseInstant(rows::text(row, "due"));
            }
        });
    return next;
}

Json MailOutbox::undelivered(soci::session& sql) {
    Json list = Json::array();
    // Mails that were never claimed still have attempts = 0 and are left out. last_error may be
    // NULL, as queue doesn't set it, and the mail body is not part of the answer.
    SqlQuery(
        "SELECT id, recipient, subject, created_at, attempts, last_error, next_attempt_at"
        " FROM mail_outbox WHERE sent_at IS NULL AND attempts > 0"
        " ORDER BY created_at DESC, id DESC")
        .each(sql, [&](const soci::row& row) {
            list.push_back({{"id", rows::toInt(row, "id")},
                            {"recipient", rows::text(row, "recipient")},
                            {"subject", rows::text(row, "subject")},
                            {"created_at", rows::text(row, "created_at")},
                            {"attempts", rows::toInt(row, "attempts")},
                            {"last_error", rows::textOrNull(row, "last_error")},
                            {"next_attempt_at", rows::text(row, "next_attempt_at")}});
        });
    return list;
}

}  // namespace fleet::api
