/*
 * Tells the router how to build the session pages, giving each route a factory that makes a new
 * screen on every call.
 */
#include "frame/session/session_routes.h"

#include "frame/session/dashboard_placeholder.h"
#include "frame/session/login_screen.h"
#include "frame/session/start_screen.h"
#include "service/app_context.h"
#include "shell/router.h"

namespace brenmoor {

void registerSessionRoutes(AppContext& context) {
    // The factories can run after this function has returned, so they capture the context's
    // address; the context must outlive them.
    AppContext* ctx = &context;
    context.router.registerRoute(QStringLiteral("/"), [ctx](const Route&) {
        return new StartScreen(ctx->session, ctx->router);
    });
    context.router.registerRoute(QStringLiteral("/login"),
                                 [ctx](const Route&) { return new LoginScreen(*ctx); });
    context.router.registerRoute(QStringLiteral("/dashboard/*"),
                                 [ctx](const Route&) { return new DashboardPlaceholder(*ctx); });
}

}  // namespace brenmoor
