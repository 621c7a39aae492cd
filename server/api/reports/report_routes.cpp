/*
 * Sets up the income lock and the trip profit reader, then registers the routes of each report.
 */
#include "server/api/reports/report_routes.h"

#include "server/api/reports/income_lock_guard.h"
#include "server/api/reports/profitability_trips.h"

namespace fleet::api::reports {

void registerReportRoutes(http::ApiRouter& router, const domain::Clock& clock) {
    installIncomeLock(clock);
    // The trip calls read profits through the same function as the profitability report.
    installTripProfitReader(weekTripProfits);
    registerIncomeRoutes(router);
    registerTrackingRoutes(router);
    registerPnlRoutes(router);
    registerRetirementRoutes(router);
    registerBudgetRoutes(router);
    registerProfitabilityRoutes(router);
}

}  // namespace fleet::api::reports
