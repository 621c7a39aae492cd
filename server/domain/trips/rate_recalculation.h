#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/date.h"
#include "common/decimal.h"
#include "common/money.h"
#include "server/domain/fleet/rate_book.h"

namespace fleet::domain::trips {

// A trip as the rate recalculation sees it.
struct PricedTrip {
    std::int64_t id = 0;
    brenmoor::common::Date date;
    std::int64_t brandId = 0;
    std::optional<brenmoor::common::Decimal> ratePerKm;
    std::optional<std::int64_t> overrideId;  // none: priced at the global rate
    brenmoor::common::Decimal singleLegKm;
    bool manualFreightFleet = false;
    // Its income section is finalized: the books already hold its freight.
    bool locked = false;
};

// A new price for one trip. Manual-freight fleets keep no computed freight.
struct Repricing {
    std::int64_t tripId = 0;
    brenmoor::common::Decimal ratePerKm;
    std::optional<std::int64_t> overrideId;
    std::optional<brenmoor::common::Money> computedFreight;
};

struct RecalculationPlan {
    std::vector<Repricing> changes;  // only trips whose rate or its source differ
    std::int64_t skippedLocked = 0;
};

// Which trips a recalculation reprices and how; applying it is the caller's one transaction.
// A typed (manual) freight is not touched: it is not derived from the rate.
RecalculationPlan planRecalculation(const std::vector<PricedTrip>& trips, const RateBook& rates);

}  // namespace fleet::domain::trips
