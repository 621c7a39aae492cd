#pragma once

#include "server/domain/clock.h"

namespace fleet::api::reports {

// Makes every trip write ask the lock of finalized income sections (see
// domain/reports/income_lock.h): installed once at start, with the service's clock for the
// reopening reversals.
void installIncomeLock(const domain::Clock& clock);

}  // namespace fleet::api::reports
