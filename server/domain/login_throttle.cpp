/*
 * Admits or refuses sign-in attempts by keeping a deque of attempt times, oldest first, for each
 * address, account and pair of the two. `admit` prunes expired times, works out the wait the three
 * counts impose, and records the attempt in all three only when there is none. `succeeded` takes
 * that record back, so it belongs after an `admit` that returned nothing. Both hold the one mutex
 * throughout, and the helpers rely on that instead of locking.
 */
#include "server/domain/login_throttle.h"

#include <algorithm>

namespace fleet::domain {

namespace {
std::string pairKey(const std::string& email, const std::string& address) {
    // An address never holds a newline, so no two pairs share a key.
    return address + '\n' + email;
}

void dropNewest(std::unordered_map<std::string, std::deque<TimePoint>>& map,
                const std::string& key) {
    auto it = map.find(key);
    if (it != map.end() && !it->second.empty()) {
        it->second.pop_back();
    }
}
}  // namespace

LoginThrottle::LoginThrottle(Limits limits, Clock clock)
    : limits_(limits), clock_(std::move(clock)) {}

void LoginThrottle::prune(Attempts& attempts, TimePoint now) const {
    while (!attempts.empty() && attempts.front() + limits_.window <= now) {
        attempts.pop_front();
    }
}

std::optional<std::chrono::seconds> LoginThrottle::waitBelow(const Attempts& attempts, int limit,
                                                             TimePoint now) const {
    if (static_cast<int>(attempts.size()) < limit) {
        return std::nullopt;
    }
    // Allowed again once enough of the oldest attempts have left the window.
    const auto until = attempts[attempts.size() - limit] + limits_.window;
    // With a limit of 5 and a 900 s window, attempts at 0, 10, 20, 30 and 40 s put `until` at 900
    // s, so a try at 60 s is told to wait 840 s.
    return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(until - now));
}

std::optional<std::chrono::seconds> LoginThrottle::admit(const std::string& email,
                                                         const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    // The sweep can erase map entries, so it must run before the references below are taken.
    forgetEmpty(now);
    Attempts& byAddress = byAddress_[address];
    Attempts& byAccount = byAccount_[email];
    Attempts& byPair = byPair_[pairKey(email, address)];
    prune(byAddress, now);
    prune(byAccount, now);
    prune(byPair, now);

    std::optional<std::chrono::seconds> wait = waitBelow(byAddress, limits_.perAddress, now);
    if (auto pair = waitBelow(byPair, limits_.perAccountAddress, now)) {
        wait = std::max(wait.value_or(*pair), *pair);
    }
    // The pair is empty again only when its newest failure expires, which is why the wait below is
    // measured from `back()`.
    if (!byPair.empty()) {
        if (auto account = waitBelow(byAccount, limits_.perAccount, now)) {
            // Free again when the account's count falls or this address's own failures expire.
            const auto pairClears =
                std::chrono::ceil<std::chrono::seconds>(byPair.back() + limits_.window - now);
            const auto accountWait = std::min(*account, pairClears);
            wait = std::max(wait.value_or(accountWait), accountWait);
        }
    }
    if (wait) {
        return wait;
    }
    // Refused attempts never reach this point, so retrying during a wait does not lengthen it.
    byAddress.push_back(now);
    byAccount.push_back(now);
    byPair.push_back(now);
    return std::nullopt;
}

void LoginThrottle::succeeded(const std::string& email, const std::string& address) {
    std::lock_guard lock(mutex_);
    dropNewest(byAddress_, address);
    dropNewest(byAccount_, email);
    byPair_.erase(pairKey(email, address));
}

void LoginThrottle::forgetEmpty(TimePoint now) {
    // Now and then, so unknown e-mails and passing addresses do not grow the maps forever.
    constexpr std::size_t kSweepAbove = 10000;
    for (auto* map : {&byAddress_, &byAccount_, &byPair_}) {
        if (map->size() <= kSweepAbove) {
            continue;
        }
        for (auto it = map->begin(); it != map->end();) {
            prune(it->second, now);
            it = it->second.empty() ? map->erase(it) : std::next(it);
        }
    }
}

}  // namespace fleet::domain
