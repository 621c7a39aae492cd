/*
 * Registers a factory for each account address, first for the cards on the router and then for the
 * screens in the frame's registry. Each factory builds a new widget with its own AccountsService
 * over the shared client.
 */
#include "screens/accounts/accounts_routes.h"

#include "frame/screen_registry.h"
#include "screens/accounts/accept_invite_screen.h"
#include "screens/accounts/admin_management_screen.h"
#include "screens/accounts/forgot_password_screen.h"
#include "screens/accounts/invite_panel.h"
#include "screens/accounts/profile_screen.h"
#include "screens/accounts/send_invite_screen.h"
#include "service/app_context.h"
#include "shell/router.h"

#include <QTimer>
#include <QUrl>

namespace brenmoor::screens {

void registerAccountCards(AppContext& context) {
    // The factories outlive this call and hold this pointer, so the context must live as long as
    // the routes can be opened.
    AppContext* ctx = &context;
    context.router.registerRoute(QStringLiteral("/forgot-password"), [ctx](const Route&) {
        return new ForgotPasswordScreen(*ctx, AccountsService(ctx->client));
    });
    context.router.registerRoute(QStringLiteral("/invite/accept"), [ctx](const Route& route) {
        // A missing parameter yields an empty token, which the screen handles itself; escapes are
        // decoded here, so the screen gets plain text.
        const QString token =
            route.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).trimmed();
        return new AcceptInviteScreen(*ctx, AccountsService(ctx->client), token);
    });
    context.router.registerRoute(QStringLiteral("/invite/send"), [ctx](const Route&) {
        return new SendInviteScreen(*ctx, AccountsService(ctx->client));
    });
}

void registerAccountScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/admin-management"), [](const frame::ScreenContext& c) {
        return new AdminManagementScreen(c, AccountsService(c.app.client));
    });
    registry.add(QStringLiteral("/dashboard/invite-admin"), [](const frame::ScreenContext& c) {
        auto* screen = new AdminManagementScreen(c, AccountsService(c.app.client));
        // The zero timer opens the panel from the event loop, after the factory has returned the
        // screen to its caller. Passing the screen as context object drops the call if the screen
        // is destroyed first.
        QTimer::singleShot(0, screen, [screen]() { screen->invitePanel()->open(); });
        return screen;
    });
    registry.add(QStringLiteral("/dashboard/profile"), [](const frame::ScreenContext& c) {
        return new ProfileScreen(c, AccountsService(c.app.client));
    });
}

}  // namespace brenmoor::screens
