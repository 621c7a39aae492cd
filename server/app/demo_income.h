#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// Closes the sample office's earlier weeks into the books: every income section of each week
// with trips but the two newest is finalized (its sales voucher posted), so the trial balance
// shows freight income while the latest weeks stay open to try the report on. Runs inside the
// demo loader's transaction, after the books are set up.
void loadDemoIncome(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
