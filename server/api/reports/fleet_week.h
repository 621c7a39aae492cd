#pragma once

#include <cstdint>
#include <set>

#include <soci/soci.h>

#include "common/iso_week.h"
#include "common/money.h"
#include "server/api/reports/income_week.h"
#include "server/domain/reports/pnl_rules.h"

// A week's figures by reporting fleet (KT, and F&V for every other truck), as the P&L, the
// budget and the retirement read them.
namespace fleet::api::reports {

struct FleetTrips {
    std::int64_t kt = 0;
    std::int64_t fnv = 0;
};
FleetTrips fleetTrips(soci::session& sql, brenmoor::common::IsoWeek week);

domain::reports::PnlSection fleetOfSection(const IncomeSection& section);

// Σ entry value of the breakage entries on the fleet's trips of the week.
brenmoor::common::Money fleetBreakages(soci::session& sql, brenmoor::common::IsoWeek week,
                                       domain::reports::PnlSection fleet);

// The week's trips made by Sino trucks (model slug "sino" or a make naming Sino).
std::set<std::int64_t> sinoTrips(soci::session& sql, brenmoor::common::IsoWeek week);

// Σ income-section tripage (feeding) of the fleet.
brenmoor::common::Money fleetTripage(const IncomeWeek& income, domain::reports::PnlSection fleet);

}  // namespace fleet::api::reports
