#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::api {

// The one-time tokens of invitations (24 hours) and password resets (one hour). Each is random,
// kept only as its digest, and good once; a newer token for the same address and purpose
// replaces the older one.
struct AccountToken {
    std::int64_t id = 0;
    std::string email;
    std::optional<std::int64_t> userId;
    std::string role;
    std::optional<std::string> adminType;
    std::optional<std::int64_t> createdBy;
};

class AccountTokens {
public:
    static constexpr const char* kInvite = "invite";
    static constexpr const char* kReset = "reset";
    static constexpr std::chrono::hours kInviteLifetime{24};
    static constexpr std::chrono::hours kResetLifetime{1};

    // Inside the caller's transaction; answers the token itself (sent, never stored).
    static std::string issue(soci::session& sql, const std::string& purpose,
                             const AccountToken& what, domain::TimePoint now,
                             std::chrono::seconds lifetime);
    // The unused, unreplaced, unexpired token, locked for the caller's transaction.
    static std::optional<AccountToken> live(soci::session& sql, const std::string& purpose,
                                            const std::string& token, domain::TimePoint now);
    static void markUsed(soci::session& sql, std::int64_t id, domain::TimePoint now);
};

}  // namespace fleet::api
