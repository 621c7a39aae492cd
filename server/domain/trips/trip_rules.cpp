/*
 * Checks trip fields by value alone, with no shared state, and reports a problem as a return value
 * instead of throwing.
 */
#include "server/domain/trips/trip_rules.h"

#include <set>

namespace fleet::domain::trips {

std::optional<std::string> dateProblem(brenmoor::common::Date date, brenmoor::common::Date today) {
    // A difference of 7 passes and 8 fails; past dates fall below zero and pass.
    if (date.days_since(today) > kDaysAheadAllowed) {
        return "Trip date cannot be more than 7 days ahead";
    }
    return std::nullopt;
}

ShipmentNumber shipmentNumber(const std::optional<std::string>& waybillNumber,
                              const std::optional<std::string>& shipmentNumber) {
    if (waybillNumber && shipmentNumber && *waybillNumber != *shipmentNumber) {
        // The waybill number is still returned beside the problem.
        return {waybillNumber, "Shipment number and waybill number differ; send one of them"};
    }
    // With neither sent, both members stay empty.
    return {waybillNumber ? waybillNumber : shipmentNumber, std::nullopt};
}

std::optional<std::string> tripLegProblem(std::int64_t tripLeg) {
    if (tripLeg < 1 || tripLeg > 4) {
        return "Trip leg must be between 1 and 4";
    }
    return std::nullopt;
}

std::optional<std::string> tripCountProblem(std::int64_t noOfTrip) {
    if (noOfTrip != 1) {
        return "Each trip is recorded on its own";
    }
    return std::nullopt;
}

std::optional<std::size_t> firstRepeatedProduct(const std::vector<std::int64_t>& productIds) {
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < productIds.size(); ++i) {
        // insert() reports false for an id already seen: 5, 8, 5 answers 2.
        if (!seen.insert(productIds[i]).second) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace fleet::domain::trips
