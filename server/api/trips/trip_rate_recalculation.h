#pragma once

#include <cstdint>

#include "common/date.h"
#include "server/domain/trips/trip_change_guard.h"
#include "server/http/request_context.h"

namespace fleet::api {

// Prices every live trip of a date range again at the rates now on record, in the caller's
// transaction; a trip whose money the guard locks (a finalized income section) is left as it is.
class TripRateRecalculation {
public:
    struct Result {
        std::int64_t updated = 0;
        std::int64_t skippedFinalized = 0;
    };

    TripRateRecalculation(http::RequestContext& ctx, domain::trips::TripChangeGuard& guard)
        : ctx_(ctx), guard_(guard) {}

    Result run(brenmoor::common::Date from, brenmoor::common::Date until);

private:
    http::RequestContext& ctx_;
    domain::trips::TripChangeGuard& guard_;
};

}  // namespace fleet::api
