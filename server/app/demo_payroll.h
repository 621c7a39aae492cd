#pragma once

#include <soci/soci.h>

#include "server/domain/clock.h"

namespace fleet::app {

// Last month's payroll: a payslip for every member of staff from the preview the service would
// propose (drivers with their trips, tax and breakages), some finalized and posted through the
// posting engine, the rest drafts; and two invoices, one of them finalized. Runs inside the demo
// loader's transaction.
void loadDemoPayroll(soci::session& sql, const domain::Clock& clock);

}  // namespace fleet::app
