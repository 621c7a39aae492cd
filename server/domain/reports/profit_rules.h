#pragma once

#include <optional>
#include <vector>

#include "common/decimal.h"
#include "common/money.h"
#include "server/domain/reports/income_summary.h"

// What one trip earned: its freight less the diesel it drew, its crew's feeding and the
// breakages charged on its products. The figures are the income report's own, so the trips of a
// section add up to its summary: Σ profit + the section's breakages = net income − tripage.
namespace fleet::domain::reports {

// One trip of a section as its income line holds it, with the breakages charged on its products.
struct ProfitLine {
    std::optional<brenmoor::common::Money> freight;  // none: a manual-freight trip not yet priced
    brenmoor::common::Decimal litres;
    brenmoor::common::Decimal pricePerLitre;  // in force on the trip's date for its fuel source
    brenmoor::common::Money driverFeeding;
    brenmoor::common::Money tmateFeeding;
    brenmoor::common::Money breakages;
};

struct TripProfit {
    brenmoor::common::Money freight;  // 0 when the trip has none yet
    brenmoor::common::Money dieselValue;
    brenmoor::common::Money feeding;
    brenmoor::common::Money breakages;
    brenmoor::common::Money profit;
    // profit ÷ freight in percent to 0.01; none when the freight is 0 or missing.
    std::optional<brenmoor::common::Decimal> marginPct;
};

// The section's diesel value shared among its trips in proportion to litres × price per litre,
// the remainder kobo going to the largest fractions (then the earlier trip): each share is the
// trip's litres at its own day's price to within a kobo or so, and the shares add up to the
// section's figure exactly however its weighted price was rounded.
std::vector<brenmoor::common::Money> dieselShares(const std::vector<FuelDraw>& draws,
                                                  brenmoor::common::Money sectionDieselValue);

// profit ÷ freight in percent to 0.01, half away from zero; none when the freight is 0.
std::optional<brenmoor::common::Decimal> marginPct(brenmoor::common::Money profit,
                                                   brenmoor::common::Money freight);

// A trip's profit given its share of the section's diesel value.
TripProfit tripProfit(const ProfitLine& line, brenmoor::common::Money dieselValue);

// The profit of every trip of a section priced at `sectionFuelPrice` (its weighted price), in
// the order of `lines`.
std::vector<TripProfit> sectionProfits(const std::vector<ProfitLine>& lines,
                                       brenmoor::common::Decimal sectionFuelPrice);

}  // namespace fleet::domain::reports
