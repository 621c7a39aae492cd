#pragma once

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

}  // namespace fleet::api
