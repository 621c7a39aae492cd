/*
 * Holds the process-wide factory that makes guards for trip changes: one function replaces it, the
 * other copies it and builds a guard.
 */
#include "server/api/trips/trip_guards.h"

#include <mutex>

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
}  // namespace

void installTripChangeGuard(TripGuardFactory factory) {
    const std::lock_guard lock(factoryMutex());
    installed() = std::move(factory);
}

std::unique_ptr<domain::trips::TripChangeGuard> tripChangeGuard(soci::session& sql) {
    TripGuardFactory factory;
    {
        // The lock covers only the copy, so a factory working on its session does not hold up
        // other writers.
        const std::lock_guard lock(factoryMutex());
        factory = installed();
    }
    return factory(sql);
}

}  // namespace fleet::api
