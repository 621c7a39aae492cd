/*
 * Keeps two process-wide hooks behind one mutex: the factory that makes the guard for a trip
 * write, and the list of callbacks asked before a product leaves a trip. Installing replaces the
 * factory but appends a callback. The using side copies what is installed under the lock and calls
 * the copy after releasing it.
 */
#include "server/api/trips/trip_guards.h"

#include <mutex>
#include <vector>

namespace fleet::api {

namespace {
std::mutex& factoryMutex() {
    static std::mutex mutex;
    return mutex;
}
TripGuardFactory& installed() {
    static TripGuardFactory factory = [](soci::session&) {
        return std::make_unique<domain::trips::AllowEveryTripChange>();
    };
    return factory;
}
std::vector<TripProductRelease>& releases() {
    static std::vector<TripProductRelease> installed;
    return installed;
}
}  // namespace

void installTripProductRelease(TripProductRelease release) {
    const std::lock_guard lock(factoryMutex());
    releases().push_back(std::move(release));
}

void releaseTripProduct(soci::session& sql, std::int64_t tripProductId) {
    // Run from a copy, outside the lock: a callback may query the database, and one that installed
    // a hook would deadlock on this non-recursive mutex.
    std::vector<TripProductRelease> asked;
    {
        const std::lock_guard lock(factoryMutex());
        asked = releases();
    }
    for (const auto& release : asked) {
        release(sql, tripProductId);
    }
}

void installTripChangeGuard(TripGuardFactory factory) {
    const std::lock_guard lock(factoryMutex());
    installed() = std::move(factory);
}

std::unique_ptr<domain::trips::TripChangeGuard> tripChangeGuard(soci::session& sql) {
    TripGuardFactory factory;
    {
        const std::lock_guard lock(factoryMutex());
        factory = installed();
    }
    return factory(sql);
}

}  // namespace fleet::api
