#include "frame/frame_services.h"

#include "frame/controls/wheel_guard.h"

#include "service/app_context.h"
#include "service/http_transport.h"
#include "service/session.h"
#include "shell/module_loader.h"
#include "shell/router.h"

namespace brenmoor::frame {

FrameServices::FrameServices(AppContext& app, QObject* parent, const Clock* clock,
                             const QString& downloadDirectory, OfficeClock officeClock)
    : QObject(parent),
      app_(app),
      cache_(clock),
      // The clock is made below; the look only reads it once controls are built.
      look_(app.theme, app.icons, &officeClock_),
      downloads_(downloadDirectory),
      drafts_(app.storage),
      officeClock_(std::move(officeClock)) {
    WheelGuard::install();
    // A new document starts with an empty cache, as after a reload.
    app.router.addResetHook([this]() { cache_.clear(); });
    // Another user may sign in next in the same window: nothing fetched for this one may show.
    connect(&app.session, &Session::authenticatedChanged, this, [this](bool authenticated) {
        if (!authenticated)
            cache_.clear();
    });
}

void FrameServices::watchNetwork() {
    if (watchingNetwork_)
        return;
    watchingNetwork_ = true;
    // Without the network module or a reachability backend the cache simply refetches on use.
    if (const auto watch = ModuleLoader::function<WatchReachability>(
            QStringLiteral("network"), "brenmoor_watch_reachability")) {
        watch(this, [this] { cache_.networkRestored(); });
    }
}

ScreenContext FrameServices::screenContext(const Route& route) {
    // The network watch loads a system plugin: it waits until the first screen needs the cache,
    // so the sign-in card comes up without it.
    watchNetwork();
    Access access;
    if (const auto& user = app_.session.user())
        access = Access(user->role, user->adminType.value_or(QString()));
    return ScreenContext{app_,         cache_, look_, downloads_,  drafts_,
                         officeClock_, access, route, &app_.window};
}

}  // namespace brenmoor::frame
