#pragma once

#include "server/domain/clock.h"
#include "server/http/api_router.h"

namespace fleet::api::reports {

// The weekly reports' calls, and the lock finalized income sections hold on their trips.
void registerReportRoutes(http::ApiRouter& router, const domain::Clock& clock);

void registerIncomeRoutes(http::ApiRouter& router);
void registerTrackingRoutes(http::ApiRouter& router);
void registerPnlRoutes(http::ApiRouter& router);
void registerBudgetRoutes(http::ApiRouter& router);
void registerProfitabilityRoutes(http::ApiRouter& router);
void registerRetirementRoutes(http::ApiRouter& router);

}  // namespace fleet::api::reports
