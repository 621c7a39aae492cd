#pragma once

#include <chrono>

#include "common/date.h"
#include "server/domain/clock.h"

namespace fleet::domain {

// The office keeps West Africa Time all year (UTC+1, no daylight saving).
inline constexpr std::chrono::seconds kOfficeUtcOffset{3600};

// The office-local calendar date at `instant`: what "today" means for effective dates.
brenmoor::common::Date officeDate(TimePoint instant);

// A clock that reads `day` (office calendar) at the moment it is made, at the base clock's
// time of day, and runs on from there at the base clock's pace, so instants stay ordered.
// Used by tests and demonstrations that need the service to live on a fixed day.
Clock clockStartingOn(brenmoor::common::Date day, Clock base = systemClock());

}  // namespace fleet::domain
