#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <soci/soci.h>

#include "server/api/auth/signed_in_cache.h"
#include "server/domain/clock.h"
#include "server/domain/login_throttle.h"
#include "server/domain/user.h"

namespace fleet::api {

struct SignIn {
    std::string token;
    domain::User user;
};

// Sign-in, sign-out and token resolution: an application service over the users' table (the
// rules it applies are the domain's: passwords, throttle, rights). Tokens are stored only as
// digests, so a copy of the database cannot be used to act as a user.
class AuthService {
public:
    AuthService(std::chrono::seconds tokenLifetime, domain::LoginThrottle& throttle,
                domain::Clock clock);

    // Throws a 422 for wrong credentials or an inactive account, a 429 when throttled.
    SignIn login(soci::session& sql, const std::string& email, const std::string& password,
                 const std::string& address);
    void logout(soci::session& sql, const std::string& token);
    // A new session for `user` (sign-in, an accepted invitation).
    SignIn startSession(soci::session& sql, const domain::User& user);
    static bool passwordMatches(soci::session& sql, std::int64_t userId,
                                const std::string& password);
    domain::TimePoint now() const { return clock_(); }
    // The active user a live token belongs to; throws Unauthorized otherwise.
    domain::User authenticate(soci::session& sql, const std::string& token);

    // Creates the first superadmin when none exists. Returns true when one was created.
    // Created at `at`, the service clock's now.
    static bool ensureFirstSuperadmin(soci::session& sql, const std::string& email,
                                      const std::string& password, const std::string& name,
                                      domain::TimePoint at);
    static std::optional<domain::User> findUser(soci::session& sql, std::int64_t id);
    static std::string normalizeEmail(const std::string& email);

private:
    std::chrono::seconds tokenLifetime_;
    domain::LoginThrottle& throttle_;
    domain::Clock clock_;
    SignedInCache signedIn_;
};

}  // namespace fleet::api
