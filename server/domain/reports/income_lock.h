#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/iso_week.h"
#include "server/domain/trips/trip_change_guard.h"

// The lock finalized income sections hold on their trips' money. A change to what the books were
// posted from (the day, truck, distance, diesel, or the trip's existence) that touches a finalized
// section is refused for everyone but a superadmin; a superadmin's change reopens the sections it
// touches, so their vouchers are reversed in the same transaction.
namespace fleet::domain::reports {

// A finalized section a trip belongs to, or would belong to after the change.
struct LockedSection {
    brenmoor::common::IsoWeek week;
    std::string key;
    std::string label;

    friend bool operator==(const LockedSection& a, const LockedSection& b) {
        return a.week == b.week && a.key == b.key;
    }
};

// "Week 11, 2026 income (F&V — Brewery) is finalized; ask a superadmin to reopen it"
std::string lockedMessage(const LockedSection& section);

// What a change does to the finalized sections it touches: `before` is the finalized section
// the trip is in now (none on create, or when its section is open), `after` the finalized
// section it would fall into (none on delete, or when that section is open). Returns the
// sections to reopen, each once; throws ConflictingState when someone else than a superadmin
// would move money of a finalized section.
std::vector<LockedSection> sectionsToReopen(const trips::TripChange& change,
                                            const std::optional<LockedSection>& before,
                                            const std::optional<LockedSection>& after);

}  // namespace fleet::domain::reports
