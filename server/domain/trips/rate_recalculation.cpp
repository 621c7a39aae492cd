/*
 * Compares each unlocked trip with the rate book and lists the price changes without applying
 * them.
 */
#include "server/domain/trips/rate_recalculation.h"

#include "server/domain/trips/trip_journey.h"

namespace fleet::domain::trips {

RecalculationPlan planRecalculation(const std::vector<PricedTrip>& trips, const RateBook& rates) {
    RecalculationPlan plan;
    for (const PricedTrip& trip : trips) {
        if (trip.locked) {
            ++plan.skippedLocked;
            continue;
        }
        const RateBook::Rate rate = rates.rateFor(trip.brandId, trip.date);
        // The override is compared too, so a trip whose rate stays equal but comes from another
        // source is still listed. A trip without a rate never matches.
        if (trip.ratePerKm == rate.perKm && trip.overrideId == rate.overrideId) {
            continue;
        }
        Repricing change{trip.id, rate.perKm, rate.overrideId, std::nullopt};
        if (!trip.manualFreightFleet) {
            change.computedFreight = computedFreight(trip.singleLegKm, rate.perKm);
        }
        plan.changes.push_back(change);
    }
    return plan;
}

}  // namespace fleet::domain::trips
