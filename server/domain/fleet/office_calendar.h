#pragma once

#include <chrono>

#include "common/date.h"

namespace fleet::domain {

// The office keeps West Africa Time all year (UTC+1, no daylight saving).
inline constexpr std::chrono::seconds kOfficeUtcOffset{3600};

// The office-local calendar date now: what "today" means for effective dates.
brenmoor::common::Date officeToday();

}  // namespace fleet::domain
