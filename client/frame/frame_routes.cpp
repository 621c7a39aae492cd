/*
 * Registers one wildcard route whose factory builds a dashboard frame for paths in the route table
 * and a not-found view for other paths under /dashboard.
 */
#include "frame/frame_routes.h"

#include "frame/dashboard/dashboard_frame.h"
#include "frame/frame_services.h"
#include "frame/nav/route_table.h"
#include "service/app_context.h"
#include "shell/not_found_view.h"
#include "shell/router.h"

namespace brenmoor {

void registerFrameRoutes(AppContext& context, frame::FrameServices& frameServices) {
    // The factory runs on later navigations and holds only these pointers, so the services and the
    // context's router must outlive the registration.
    frame::FrameServices* services = &frameServices;
    Router* router = &context.router;
    context.router.registerRoute(QStringLiteral("/dashboard/*"),
                                 [services, router](const Route& route) -> QWidget* {
                                     // A path under /dashboard that is not in the route table is
                                     // not framed.
                                     if (!frame::isFramedRoute(route.path))
                                         return new NotFoundView(*router);
                                     return new frame::DashboardFrame(*services, route);
                                 });
}

}  // namespace brenmoor
