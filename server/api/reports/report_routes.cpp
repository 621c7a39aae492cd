#include "server/api/reports/report_routes.h"

#include "server/api/reports/income_lock_guard.h"

namespace fleet::api::reports {

void registerReportRoutes(http::ApiRouter& router, const domain::Clock& clock) {
    installIncomeLock(clock);
    registerIncomeRoutes(router);
    registerTrackingRoutes(router);
}

}  // namespace fleet::api::reports
