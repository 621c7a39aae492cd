#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// The books at go-live: opening balances and a month of manual vouchers (payments, receipts,
// a contra and a journal), posted through the one voucher writer. Runs inside the demo loader's
// transaction.
void loadDemoBooks(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
