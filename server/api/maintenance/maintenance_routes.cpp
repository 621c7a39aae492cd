/*
 * Gathers the four groups of maintenance routes behind one call, so a caller registers them
 * together.
 */
#include "server/api/maintenance/maintenance_routes.h"

namespace fleet::api {

void registerMaintenanceRoutes(http::ApiRouter& router) {
    registerOffRoadReasonRoutes(router);
    registerMaintenanceRecordRoutes(router);
    registerServiceComplianceRoutes(router);
    registerMaintenanceAnalyticsRoutes(router);
}

}  // namespace fleet::api
