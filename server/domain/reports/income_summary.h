#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/money.h"

// The figures of one income section: the litre-weighted fuel price and the section summary. The
// program recomputes the same summary from the same formulas while the user edits lines, so a
// section without pending edits shows the same numbers on both sides.
namespace fleet::domain::reports {

// One trip's share of a section's fuel: the litres it drew and the price per litre in force on
// its date for its fuel source.
struct FuelDraw {
    brenmoor::common::Decimal litres;
    brenmoor::common::Decimal pricePerLitre;
};

// Σ(litres × price) ÷ Σ litres to 0.001 ₦, half away from zero; `fallback` (the price in force on
// the week's Sunday) when the section drew no litres.
brenmoor::common::Decimal weightedFuelPrice(const std::vector<FuelDraw>& draws,
                                            brenmoor::common::Decimal fallback);

// What a line brings to its section's summary.
struct SummaryLine {
    std::optional<brenmoor::common::Money> freight;  // none: a manual-freight trip not yet priced
    brenmoor::common::Decimal litres;
    brenmoor::common::Decimal capacity;
    brenmoor::common::Money driverFeeding;
    brenmoor::common::Money tmateFeeding;
};

struct SectionSummary {
    brenmoor::common::Money loadingIncome;
    brenmoor::common::Money computedLoadingIncome;  // Σ line freight, whatever is adjusted
    bool isAdjusted = false;
    brenmoor::common::Decimal dieselQuantity;
    brenmoor::common::Money dieselValue;
    brenmoor::common::Money tripage;
    brenmoor::common::Money netIncome;
    brenmoor::common::Decimal dieselIncomePct;  // to 0.01
    brenmoor::common::Decimal totalCapacity;
};

// The summary of a section's lines at `fuelPrice`; `adjustedIncome`, when stored, replaces the
// loading income (and so the net income and the diesel share) but not the lines' freight.
SectionSummary sectionSummary(const std::vector<SummaryLine>& lines,
                              brenmoor::common::Decimal fuelPrice,
                              std::optional<brenmoor::common::Money> adjustedIncome = {});

// A feeding allowance (a setting in naira, up to three decimals) as the money a trip is paid.
brenmoor::common::Money allowanceMoney(brenmoor::common::Decimal allowance);

// The refusal of a finalize while manual-freight lines have no freight, naming their shipments
// (or "trip 12" for a trip without a waybill number); empty when every line has a freight.
std::string missingFreightMessage(const std::vector<std::string>& shipments);

}  // namespace fleet::domain::reports
