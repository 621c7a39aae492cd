/*
 * Points a fixture's screens at a running service and keeps the rest of the fixture as it is. The
 * constructor repeats the fixture's context with only the client exchanged; signIn() then fills
 * the shared session through that client, and serveLive() wraps registered screen factories so
 * that they receive the new context. Both signIn() and settle() block in a local event loop.
 */
#include "live_gallery.h"

#include "frame/frame_services.h"
#include "frame/screen_registry.h"
#include "service/auth_service.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "service/user.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

namespace brenmoor::test {

LiveGallery::LiveGallery(const QString& baseUrl, FrameFixture& fixture)
    : f_(fixture), client_(QUrl(baseUrl), fixture.session()) {
    const AppContext& a = f_.app();
    live_ =
        std::make_unique<AppContext>(AppContext{a.window, a.router, a.storage, a.session, client_,
                                                a.auth, a.notifier, a.resources, a.theme, a.icons});
}

bool LiveGallery::signIn(const QString& email, const QString& password) {
    AuthService auth(client_);
    bool signedIn = false;
    QEventLoop wait;
    auth.login(email, password)
        ->then(
            &wait,
            [&](const QJsonValue& data) {
                const QJsonObject o = data.toObject();
                f_.session().setSession(o.value("token").toString(),
                                        User::fromJson(o.value("user")).value_or(User{}));
                signedIn = true;
                wait.quit();
            },
            [&](const ServiceError&) { wait.quit(); });
    // The handlers write to locals by reference, which holds because the function stays in this
    // loop until one of them calls quit().
    wait.exec();
    if (!signedIn)
        qWarning("sign-in failed");
    return signedIn;
}

void LiveGallery::serveLive(const QStringList& routes) {
    auto& registry = f_.services().screens();
    for (const QString& route : routes) {
        const auto* factory = registry.find(route);
        if (!factory)
            continue;
        // The factory is captured by value, since the pointer leads into the registry entry that
        // add() writes for the same route. The gallery must outlive each call of the wrapper,
        // which reads live_ only then.
        registry.add(route, [this, factory = *factory](const frame::ScreenContext& c) {
            frame::ScreenContext copy{*live_,  c.cache,  c.look,  c.downloads,  c.drafts,
                                      c.clock, c.access, c.route, c.overlayHost};
            return factory(copy);
        });
    }
}

void LiveGallery::settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace brenmoor::test
