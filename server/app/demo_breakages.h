#pragma once

#include <string>

#include <soci/soci.h>

#include "common/date.h"

namespace fleet::app {

// Breakages on about a third of the demo trips' products dated before `today`: a few rejected
// crates, short empties and the odd amount charged to the driver, valued at today's prices.
void loadDemoBreakages(soci::session& sql, brenmoor::common::Date today, const std::string& now);

}  // namespace fleet::app
