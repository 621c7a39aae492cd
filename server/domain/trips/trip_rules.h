#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"

// The checks of a trip save that need no database: each answers the message the form shows under
// the field, or nothing when the value is acceptable.
namespace fleet::domain::trips {

inline constexpr int kDaysAheadAllowed = 7;

// A trip may be entered up to a week ahead (loads planned for the coming days), never further.
std::optional<std::string> dateProblem(brenmoor::common::Date date, brenmoor::common::Date today);

// The shipment number arrives as `waybill_number`, `shipment_number` or both; both sent must agree.
struct ShipmentNumber {
    std::optional<std::string> value;
    std::optional<std::string> problem;  // on `shipment_number`
};
ShipmentNumber shipmentNumber(const std::optional<std::string>& waybillNumber,
                              const std::optional<std::string>& shipmentNumber);

std::optional<std::string> tripLegProblem(std::int64_t tripLeg);
// One record is one trip, so that every count counts records.
std::optional<std::string> tripCountProblem(std::int64_t noOfTrip);

// A breakage entry is kept per trip and product, so a product may appear once per trip. Answers
// the position (from 0) of the first repeat.
std::optional<std::size_t> firstRepeatedProduct(const std::vector<std::int64_t>& productIds);

}  // namespace fleet::domain::trips
