#pragma once

#include <cstdint>
#include <string>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/http/json.h"
#include "server/http/request_context.h"

namespace fleet::api {

// The breakage entry of each trip product: the week's rows to enter them on, the save that
// values an entry at the prices of the moment, and the release a trip write asks before it
// drops a product from a trip.
class BreakageEntries {
public:
    // One row per trip product of the live trips dated in the week, each with its entry or null.
    static Json weekly(soci::session& sql, brenmoor::common::IsoWeek week);

    // Creates or replaces the entry of the trip's product from the request body; runs in the
    // caller's transaction. Throws RecordNotFound (trip), InvalidInput (body, product not on
    // the trip). Answers the stored entry.
    static Json save(http::RequestContext& ctx, std::int64_t tripId);

    // Before a trip product is removed: refuses (ConflictingState) while its entry holds data,
    // and drops an all-zero entry so the product can go.
    static void releaseTripProduct(soci::session& sql, std::int64_t tripProductId);
};

}  // namespace fleet::api
