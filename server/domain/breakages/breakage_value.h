#pragma once

#include <optional>

#include "common/decimal.h"
#include "common/money.h"

// What a breakage entry costs the driver. The prices are those in force when the entry is saved;
// they are stored with the entry so that a later price change never rewrites a recorded debt.
namespace fleet::domain::breakages {

struct ProductPrices {
    brenmoor::common::Decimal quantityPerCrate;          // q
    brenmoor::common::Money productPrice;                // P, a full crate or case
    brenmoor::common::Money cratePrice;                  // C
    std::optional<brenmoor::common::Money> bottlePrice;  // B; none or 0: a can product

    bool isCan() const { return !bottlePrice || bottlePrice->kobo() == 0; }
};

// The six figures typed for one trip product; all are at least 0.
struct BreakageCounts {
    brenmoor::common::Decimal customerReject;    // crates or cases sent back
    brenmoor::common::Decimal fullBottleReturn;  // units returned whole
    brenmoor::common::Decimal allowance;         // crates or cases the driver is excused
    brenmoor::common::Decimal cratesShortage;    // bottles: crates missing; cans: damaged units
    brenmoor::common::Decimal emptiesBottleShortage;  // bottles: empties missing; cans: computed
    brenmoor::common::Money driverDebtPayment;        // added to what the driver owes for the row

    // A row of zeros records no breakage and stays out of every report.
    bool isEmpty() const;
};

struct BreakageValue {
    brenmoor::common::Money returnValue;  // the content; a bottle row may be a credit
    brenmoor::common::Money cratesValue;
    brenmoor::common::Money emptiesValue;
    brenmoor::common::Money driverDebtValue;
    brenmoor::common::Money total;    // the sum of the rounded parts above
    brenmoor::common::Decimal units;  // units lost, never below 0 (analytics)
    // Can rows: the missing units the service works out, stored as the empties shortage.
    std::optional<brenmoor::common::Decimal> missingUnits;
};

// Throws std::invalid_argument for a negative count.
BreakageValue breakageValue(const ProductPrices& prices, const BreakageCounts& counts);

}  // namespace fleet::domain::breakages
