#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "server/domain/reports/profit_rules.h"
#include "server/http/json.h"

// Trip profit comes from the income report's weeks, which build on trips; the report's area
// installs the reader here, so the trip list and report can answer profit without depending
// on it.
namespace fleet::api {

using TripProfitMap = std::map<std::int64_t, domain::reports::TripProfit>;
using TripProfitReader =
    std::function<TripProfitMap(soci::session&, const std::set<brenmoor::common::IsoWeek>&)>;

void installTripProfitReader(TripProfitReader reader);

// The profit of every live trip of these weeks, by trip id; empty without a reader.
TripProfitMap tripProfitsOfWeeks(soci::session& sql,
                                 const std::set<brenmoor::common::IsoWeek>& weeks);

// `profit` (money) and `margin` (percent to 0.01, null without freight) of one trip.
void putProfit(Json& object, const domain::reports::TripProfit& profit);

}  // namespace fleet::api
