#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "server/api/auth/smtp_transport.h"
#include "server/domain/clock.h"
#include "server/http/json.h"

namespace fleet::api {

// The mails waiting to go out, in the database: written in the transaction of the change they
// belong to, delivered afterwards by the MailSender. A mail is claimed for a while before it is
// handed to the server, so two service instances on one database never send it both.
class MailOutbox {
public:
    struct Due {
        std::int64_t id = 0;
        OutgoingMail mail;
        int attempts = 0;
    };

    // Inside the caller's transaction.
    static void queue(soci::session& sql, const OutgoingMail& mail, domain::TimePoint now);

    // The oldest mail whose next attempt is due, claimed until `claimFor` has passed; nothing
    // when none is due or another instance claimed it first.
    static std::optional<Due> claimDue(soci::session& sql, domain::TimePoint now,
                                       std::chrono::seconds claimFor);
    static void markSent(soci::session& sql, std::int64_t id, domain::TimePoint now);
    static void markFailed(soci::session& sql, std::int64_t id, const std::string& error,
                           domain::TimePoint nextAttempt);
    // The earliest next attempt of an unsent mail, when there is one.
    static std::optional<domain::TimePoint> nextDue(soci::session& sql);

    // Unsent mails that have failed at least once, newest first, for the superadmin.
    static Json undelivered(soci::session& sql);
};

// The pause before attempt `attempts` + 1: doubling from `first`, never beyond `longest`.
std::chrono::seconds retryPause(int attempts, std::chrono::seconds first,
                                std::chrono::seconds longest);

}  // namespace fleet::api
