#pragma once

#include <string>

#include <soci/soci.h>

namespace fleet::bench {

// A stores register: categories, `items` items and `movements` movements in all (each item's
// opening stock counts as one), spread over the two years up to `now`. Every movement is worked
// out by the service's own valuation rules in time order, so each item's quantity and average
// cost are exactly what its movements' before and after say. Runs inside the caller's
// transaction.
void generateInventory(soci::session& sql, long long items, long long movements,
                       const std::string& now);

}  // namespace fleet::bench
