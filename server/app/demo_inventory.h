#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// The workshop store: categories, items with their opening stock, and two months of receipts
// and issues. Runs inside the demo loader's transaction.
void loadDemoInventory(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
