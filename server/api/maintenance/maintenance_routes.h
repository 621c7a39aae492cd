#pragma once

#include "server/http/api_router.h"

namespace fleet::api {

// /truck-maintenance, /off-road-reasons, /reports/service-compliance and the maintenance
// analytics of the reports hub.
void registerMaintenanceRoutes(http::ApiRouter& router);

void registerMaintenanceRecordRoutes(http::ApiRouter& router);
void registerOffRoadReasonRoutes(http::ApiRouter& router);
void registerServiceComplianceRoutes(http::ApiRouter& router);
void registerMaintenanceAnalyticsRoutes(http::ApiRouter& router);

}  // namespace fleet::api
