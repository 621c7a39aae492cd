#pragma once

#include <string>

#include <soci/soci.h>

#include "common/date.h"

namespace fleet::app {

// A few weeks of trips of the demo fleet: the weeks around the March 2026 rate change and the
// override that followed it, and the office's latest two weeks up to `today`; older trips are
// tracked and delivered, recent ones still in progress.
void loadDemoTrips(soci::session& sql, brenmoor::common::Date today, const std::string& now);

}  // namespace fleet::app
