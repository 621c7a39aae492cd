#pragma once

#include <chrono>

#include "common/date.h"
#include "common/office_zone.h"
#include "server/domain/clock.h"

namespace fleet::domain {

// The office zone, shared with the program (common/office_zone.h).
inline constexpr std::chrono::seconds kOfficeUtcOffset = brenmoor::common::kOfficeUtcOffset;

// The office-local calendar date at `instant`: what "today" means for effective dates.
brenmoor::common::Date officeDate(TimePoint instant);

// A clock that reads `day` (office calendar) at the moment it is made, at the base clock's
// time of day, and runs on from there at the base clock's pace, so instants stay ordered.
// Used by tests and demonstrations that need the service to live on a fixed day.
Clock clockStartingOn(brenmoor::common::Date day, Clock base = systemClock());

}  // namespace fleet::domain
