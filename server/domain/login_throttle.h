#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/domain/clock.h"

namespace fleet::domain {

// Limits failed sign-in attempts per e-mail and per client address over a sliding window.
// A success clears the e-mail's failures. Kept in memory: each service instance counts its
// own attempts, which still bounds guessing to a small multiple of the limit.
class LoginThrottle {
public:
    struct Limits {
        int perEmail = 5;
        int perAddress = 20;
        std::chrono::seconds window{15 * 60};
    };

    LoginThrottle(Limits limits, Clock clock);

    // When sign-in is refused now, the number of seconds until it is allowed again.
    std::optional<std::chrono::seconds> retryAfter(const std::string& email,
                                                   const std::string& address);
    void recordFailure(const std::string& email, const std::string& address);
    void recordSuccess(const std::string& email);

private:
    using Attempts = std::deque<TimePoint>;
    std::optional<std::chrono::seconds> blocked(Attempts& attempts, int limit, TimePoint now);
    void prune(Attempts& attempts, TimePoint now);

    Limits limits_;
    Clock clock_;
    std::mutex mutex_;
    std::map<std::string, Attempts> byEmail_;
    std::map<std::string, Attempts> byAddress_;
};

}  // namespace fleet::domain
