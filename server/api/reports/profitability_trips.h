#pragma once

#include <cstdint>
#include <map>
#include <set>

#include <soci/soci.h>

#include "common/date.h"
#include "common/iso_week.h"
#include "server/api/trips/trip_profits.h"

// Trip profits as the service answers them: read week by week through the income report's own
// week (its sections, prices, feeding and finalized snapshots) and the breakages charged on each
// trip's products, so a trip's profit and the income report agree to the kobo.
namespace fleet::api::reports {

// The profit of every live trip of these weeks, by trip id (the reader the trip calls use).
TripProfitMap weekTripProfits(soci::session& sql, const std::set<brenmoor::common::IsoWeek>& weeks);

// The weeks that hold the days from `from` to `until`.
std::set<brenmoor::common::IsoWeek> weeksBetween(brenmoor::common::Date from,
                                                 brenmoor::common::Date until);

}  // namespace fleet::api::reports
