/*
 * Connects the session's paths to their screens by giving the router a factory for each, which
 * creates a new screen whenever it is called.
 */
#include "service/session_routes.h"

#include "service/app_context.h"
#include "service/dashboard_placeholder.h"
#include "service/login_screen.h"
#include "service/start_screen.h"
#include "shell/router.h"

namespace brenmoor {

void registerSessionRoutes(AppContext& context) {
    // The factories keep this pointer after the function returns, so the context must live as long
    // as they can be called.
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
