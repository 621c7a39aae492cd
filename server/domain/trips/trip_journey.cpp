/*
 * Turns a leg distance into kilometres over all legs and then into money, and decides which
 * freight stands after an edit. singleLegKm() yields the distance computedFreight() prices, and
 * effectiveFreight() weighs that result against a typed amount. distanceFromTracking() goes the
 * other way, from a reported total back to one leg.
 */
#include "server/domain/trips/trip_journey.h"

#include <stdexcept>

namespace fleet::domain::trips {

using brenmoor::common::Decimal;
using brenmoor::common::Money;

Decimal singleLegKm(int tripLeg, std::optional<Decimal> kilometer) {
    if (!kilometer) {
        return Decimal{};
    }
    // 2 legs of 120.5 km give 241.00.
    return brenmoor::common::product(Decimal::from_integer(tripLeg), *kilometer, 2);
}

Money computedFreight(Decimal singleLegKm, Decimal ratePerKm) {
    return brenmoor::common::money_product(singleLegKm, ratePerKm);
}

Freight effectiveFreight(std::optional<Money> computed, std::optional<Money> manual) {
    if (manual) {
        return {manual, FreightSource::Manual};
    }
    return {computed, FreightSource::Computed};
}

bool rateInputsChanged(const Journey& before, const Journey& after) {
    return before.date != after.date || before.truckId != after.truckId;
}

bool keepsManualFreight(bool manualFreightFleet, const Journey& before, const Journey& after) {
    if (manualFreightFleet) {
        return true;
    }
    // A distance going from unknown to known counts as a change too.
    return !rateInputsChanged(before, after) && before.kilometer == after.kilometer &&
           before.tripLeg == after.tripLeg;
}

std::optional<TrackedDistance> distanceFromTracking(std::optional<Decimal> kmCovered, int tripLeg,
                                                    Decimal recordedSingleLegKm) {
    if (tripLeg < 1) {
        throw std::invalid_argument("a trip has at least one leg");
    }
    if (!kmCovered) {
        if (recordedSingleLegKm.is_zero()) {
            return std::nullopt;
        }
        // A blank report clears the distance on record.
        return TrackedDistance{std::nullopt, Decimal{}};
    }
    const Decimal allLegs = kmCovered->rounded(2);
    if (allLegs == recordedSingleLegKm) {
        return std::nullopt;
    }
    // 100 km over 3 legs gives 33.333 per leg and 100.00 in all.
    return TrackedDistance{
        brenmoor::common::quotient(*kmCovered, Decimal::from_integer(tripLeg), 3), allLegs};
}

}  // namespace fleet::domain::trips
