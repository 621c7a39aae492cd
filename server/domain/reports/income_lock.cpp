/*
 * Works out which finalized income sections a trip change disturbs, and refuses the change unless
 * a superadmin makes it.
 */
#include "server/domain/reports/income_lock.h"

#include "server/domain/errors.h"

namespace fleet::domain::reports {

std::string lockedMessage(const LockedSection& section) {
    return "Week " + std::to_string(section.week.week) + ", " + std::to_string(section.week.year) +
           " income (" + section.label + ") is finalized; ask a superadmin to reopen it";
}

std::vector<LockedSection> sectionsToReopen(const trips::TripChange& change,
                                            const std::optional<LockedSection>& before,
                                            const std::optional<LockedSection>& after) {
    std::vector<LockedSection> touched;
    // A change that moves no money passes for everyone, even inside a finalized section.
    if (!change.movesMoney()) {
        return touched;
    }
    if (before) {
        touched.push_back(*before);
    }
    // A trip that stays in its section is listed once; sections are equal by week and key,
    // whatever their labels.
    if (after && !(before && *after == *before)) {
        touched.push_back(*after);
    }
    if (!touched.empty() && !change.bySuperadmin) {
        // When two sections are touched, the message names the one the trip is in now.
        throw ConflictingState(lockedMessage(touched.front()));
    }
    return touched;
}

}  // namespace fleet::domain::reports
