/*
 * Decides whether a trip change affects money by comparing the facts before and after it.
 */
#include "server/domain/trips/trip_change_guard.h"

namespace fleet::domain::trips {

bool TripChange::movesMoney() const {
    // With one side absent there is nothing to compare.
    if (!before || !after) {
        return true;
    }
    return before->date != after->date || before->truckId != after->truckId ||
           before->kilometer != after->kilometer || before->tripLeg != after->tripLeg ||
           before->diesel != after->diesel || before->singleLegKm != after->singleLegKm;
}

}  // namespace fleet::domain::trips
