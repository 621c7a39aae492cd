#pragma once

#include <optional>
#include <string>

#include "common/decimal.h"
#include "common/money.h"

// Stores valuation at weighted average cost. Quantities are to 0.001 of the item's unit.
namespace fleet::domain::inventory {

struct StockLevel {
    brenmoor::common::Decimal quantity;
    brenmoor::common::Money unitCost;  // the running average
};

// Receiving stock re-averages the unit cost, rounded to the kobo; the received cost alone when
// nothing (or less than nothing) was on hand.
StockLevel receive(StockLevel before, brenmoor::common::Decimal quantity,
                   brenmoor::common::Money unitCost);

struct Issue {
    StockLevel after;
    brenmoor::common::Money value;  // at the average cost, rounded to the kobo
};

// Stock never goes below zero: nothing when more is asked than is on hand.
std::optional<Issue> issue(StockLevel before, brenmoor::common::Decimal quantity);

// "Only 7 sets in stock".
std::string onlyInStockMessage(brenmoor::common::Decimal onHand, const std::string& unit);

}  // namespace fleet::domain::inventory
