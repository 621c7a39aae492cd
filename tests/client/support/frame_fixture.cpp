/*
 * Assembles the window-wide objects a frame test needs and hands them out by reference. The
 * constructor works upwards: icons and storage, the session on the storage, the client on the
 * session, the window and router, and last the context that ties them together for the frame
 * services and routes. The session starts unread, so a test first picks the signed-out or the
 * signed-in state. The application description is shared by all fixtures of the process.
 */
#include "frame_fixture.h"

#include <QApplication>

#include "frame/frame_routes.h"
#include "frame/frame_services.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/service_client.h"
#include "service/session.h"
#include "service/user.h"
#include "shell/app_description.h"
#include "shell/icon_library.h"
#include "shell/local_storage.h"
#include "shell/main_window.h"
#include "shell/not_found_view.h"
#include "shell/router.h"
#include "shell/style_icons.h"

namespace brenmoor::test {

// Needs a live QApplication, since the first call sets its font and style sheet. The lambda runs
// once to fill the static; later calls only return the reference.
const AppDescription& FrameFixture::description() {
    static const AppDescription built = [] {
        QString error;
        auto d = AppDescription::build(ResourceTable::embedded(), &error);
        if (!d)
            qFatal("application description: %s", qPrintable(error));
        // As the program does at start: fonts, body font and the style sheet.
        d->registerFonts();
        QFont body(QStringLiteral("Inter"));
        body.setPixelSize(d->theme.pixels(QStringLiteral("font-body")));
        QApplication::setFont(body);
        qApp->setStyleSheet(applicationStyleSheet(*d));
        return std::move(*d);
    }();
    return built;
}

FrameFixture::FrameFixture() {
    const AppDescription& d = description();
    icons_ = std::make_unique<IconLibrary>(d.resources);
    storage_ = std::make_unique<LocalStorage>(dir.filePath(QStringLiteral("storage.json")));
    session_ = std::make_unique<Session>(*storage_);
    client_ = std::make_unique<ServiceClient>(QUrl(QStringLiteral("http://127.0.0.1:9/api/v1")),
                                              *session_);
    auth_ = std::make_unique<AuthService>(*client_);
    window_ = std::make_unique<MainWindow>(d.theme, *icons_);
    router_ = new Router(window_->viewport(), window_.get());
    context_.reset(new AppContext{*window_, *router_, *storage_, *session_, *client_, *auth_,
                                  notifier, d.resources, d.theme, *icons_});
    Router* router = router_;
    router_->setNotFoundFactory([router](const Route&) { return new NotFoundView(*router); });
    router_->registerRoute(QStringLiteral("/login"), [](const Route&) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("loginStandIn"));
        return w;
    });
    services_ = new frame::FrameServices(*context_, router_, &clock,
                                         dir.filePath(QStringLiteral("Downloads")));
    services_->cache().setRetryDelay(0);
    registerFrameRoutes(*context_, *services_);
}

FrameFixture::~FrameFixture() {
    // Members go in reverse order of declaration, which would drop context_ before window_.
    // Resetting the window first takes it down while the context, session and client still exist.
    window_.reset();
}

Router& FrameFixture::router() {
    return *router_;
}
Session& FrameFixture::session() {
    return *session_;
}
MainWindow& FrameFixture::window() {
    return *window_;
}
const frame::Look& FrameFixture::look() {
    return services_->look();
}

void FrameFixture::hydrateSignedOut() {
    session_->markHydrated();
}

void FrameFixture::signIn(const QString& role, const QString& adminType, const QString& name) {
    User user;
    user.id = 1;
    user.name = name;
    user.email = QStringLiteral("user@brenmoor.test");
    user.role = role;
    // An empty argument leaves adminType at its default instead of storing an empty string.
    if (!adminType.isEmpty())
        user.adminType = adminType;
    // Read back together, as a stored sign-in is at start.
    session_->setSession(QStringLiteral("token"), user);
    // Comes after setSession(), so whoever reacts to hydration finds the user in place.
    session_->markHydrated();
}

}  // namespace brenmoor::test
