#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/domain/clock.h"

namespace fleet::domain {

// Limits sign-in guessing over a sliding window, counted three ways:
// - per client address, whatever the account: an address that keeps failing is refused;
// - per account and address: five wrong passwords for one account from one address stop that
//   address trying that account;
// - per account, from anywhere: once an account has many failures, an address that has itself
//   failed for it gets no further tries. An address that has not failed for the account is
//   never refused on the account's count, so a stranger cannot lock an owner out: the right
//   password from a clean address still signs in.
// An attempt is counted when it is admitted, before its password is checked, so parallel
// guesses cannot slip past a limit between the check and the result. Kept in memory: each
// service instance counts its own attempts.
class LoginThrottle {
public:
    struct Limits {
        int perAccountAddress = 5;
        int perAddress = 20;
        int perAccount = 10;
        std::chrono::seconds window{15 * 60};
    };

    LoginThrottle(Limits limits, Clock clock);

    // Refuses with the seconds until a try is allowed again, or admits the attempt and counts
    // it as a failure until `succeeded` takes it back.
    std::optional<std::chrono::seconds> admit(const std::string& email, const std::string& address);
    // The admitted attempt had the right password: it no longer counts, and the account's
    // failures from this address are forgiven.
    void succeeded(const std::string& email, const std::string& address);

private:
    using Attempts = std::deque<TimePoint>;
    void prune(Attempts& attempts, TimePoint now) const;
    // Seconds until fewer than `limit` attempts are in the window, when at least `limit` are.
    std::optional<std::chrono::seconds> waitBelow(const Attempts& attempts, int limit,
                                                  TimePoint now) const;
    void forgetEmpty(TimePoint now);

    Limits limits_;
    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Attempts> byAddress_;
    std::unordered_map<std::string, Attempts> byAccount_;
    std::unordered_map<std::string, Attempts> byPair_;
};

}  // namespace fleet::domain
