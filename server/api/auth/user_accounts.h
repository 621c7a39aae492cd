#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/domain/clock.h"
#include "server/domain/user.h"
#include "server/http/json.h"

namespace fleet::api {

// Reads and writes of the users' table that the account calls share. Each runs inside the
// caller's transaction.
class UserAccounts {
public:
    // The live (not deleted) user, locked for the transaction.
    static std::optional<domain::User> lockLive(soci::session& sql, std::int64_t id);
    // Whether a live account other than `exceptId` has this (normalised) e-mail.
    static bool emailTaken(soci::session& sql, const std::string& email, std::int64_t exceptId = 0);
    // Active superadmins, their rows locked so two removals cannot both pass the last-one guard.
    static long long lockActiveSuperadmins(soci::session& sql);

    static std::int64_t create(soci::session& sql, const std::string& name,
                               const std::string& email, const std::string& passwordHash,
                               const std::string& role, const std::optional<std::string>& adminType,
                               domain::TimePoint now);
    static void setPasswordHash(soci::session& sql, std::int64_t id, const std::string& hash,
                                domain::TimePoint now);

    // Ends the user's sessions at once; `keepTokenDigest` names one to leave open.
    static void revokeSessions(soci::session& sql, std::int64_t userId, domain::TimePoint now,
                               const std::string& keepTokenDigest = {});
};

// The user record as the program reads it (sign-in, profile, the admin list).
Json userJson(const domain::User& user);

}  // namespace fleet::api
