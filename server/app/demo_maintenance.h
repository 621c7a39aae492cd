#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// The sample office's off-road reasons, maintenance records (some trucks still off the road)
// and recorded services (one truck overdue, one due). Runs after the fleet's demo rows, in the
// loader's transaction.
void loadDemoMaintenance(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
