#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <soci/soci.h>

#include "server/domain/trips/trip_change_guard.h"

namespace fleet::api {

// Where the guard every trip write asks comes from. The default allows every change; a later
// lock (finalized income sections) installs its own factory once at start, and each write then
// asks a guard made on the writer's session, inside the writer's transaction.
using TripGuardFactory =
    std::function<std::unique_ptr<domain::trips::TripChangeGuard>(soci::session&)>;

void installTripChangeGuard(TripGuardFactory factory);
std::unique_ptr<domain::trips::TripChangeGuard> tripChangeGuard(soci::session& sql);

// Asked before a product leaves a trip, in the writer's transaction. The areas that keep
// records per trip product (breakages) install theirs with their routes, since they sit above
// trips; each may refuse (ConflictingState) or clear what goes with the product.
using TripProductRelease = std::function<void(soci::session&, std::int64_t tripProductId)>;
void installTripProductRelease(TripProductRelease release);
void releaseTripProduct(soci::session& sql, std::int64_t tripProductId);

}  // namespace fleet::api
