#include "server/api/reports/report_routes.h"

#include "server/api/reports/income_lock_guard.h"

namespace fleet::api::reports {

void registerReportRoutes(http::ApiRouter& router, const domain::Clock& clock) {
    installIncomeLock(clock);
    registerIncomeRoutes(router);
    registerTrackingRoutes(router);
    registerPnlRoutes(router);
    registerRetirementRoutes(router);
    registerBudgetRoutes(router);
}

}  // namespace fleet::api::reports
