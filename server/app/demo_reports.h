#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// The sample office's weekly management pack: for the latest closed income weeks a retirement,
// the P&L of both fleets and a budget, the older ones finalized (their journals posted) and the
// newest left a draft to try the screens on. Runs inside the demo loader's transaction, after
// the income weeks are closed.
void loadDemoReports(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
