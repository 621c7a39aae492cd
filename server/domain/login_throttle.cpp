#include "server/domain/login_throttle.h"

namespace fleet::domain {

LoginThrottle::LoginThrottle(Limits limits, Clock clock)
    : limits_(limits), clock_(std::move(clock)) {}

void LoginThrottle::prune(Attempts& attempts, TimePoint now) {
    while (!attempts.empty() && attempts.front() + limits_.window <= now) {
        attempts.pop_front();
    }
}

std::optional<std::chrono::seconds> LoginThrottle::blocked(Attempts& attempts, int limit,
                                                           TimePoint now) {
    prune(attempts, now);
    if (static_cast<int>(attempts.size()) < limit) {
        return std::nullopt;
    }
    // Allowed again once the oldest counted failure leaves the window.
    const auto until = attempts[attempts.size() - limit] + limits_.window;
    return std::chrono::ceil<std::chrono::seconds>(until - now);
}

std::optional<std::chrono::seconds> LoginThrottle::retryAfter(const std::string& email,
                                                              const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    if (auto wait = blocked(byEmail_[email], limits_.perEmail, now)) {
        return wait;
    }
    return blocked(byAddress_[address], limits_.perAddress, now);
}

void LoginThrottle::recordFailure(const std::string& email, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    byEmail_[email].push_back(now);
    byAddress_[address].push_back(now);
    // Drop empty entries now and then so unknown e-mails do not grow the maps forever.
    if (byEmail_.size() > 10000) {
        for (auto it = byEmail_.begin(); it != byEmail_.end();) {
            prune(it->second, now);
            it = it->second.empty() ? byEmail_.erase(it) : std::next(it);
        }
    }
}

void LoginThrottle::recordSuccess(const std::string& email) {
    std::lock_guard lock(mutex_);
    byEmail_.erase(email);
}

}  // namespace fleet::domain
