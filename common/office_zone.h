#pragma once

#include <chrono>

namespace brenmoor::common {

// The office keeps West Africa Time all year (UTC+1, no daylight saving). Both the service's
// office day and the program's clock read the calendar on this offset, whatever zone the machine
// is set to, so the two agree on "today" near midnight.
inline constexpr std::chrono::seconds kOfficeUtcOffset{3600};

}  // namespace brenmoor::common
