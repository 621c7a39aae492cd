/*
 * Sets up one test's signed-in application around a fake service and reads back what a screen sent
 * to it. The constructor installs the handler and signs in, then builds the client, the app
 * context and the screen context in that order, as each needs the one before. The lookups work on
 * the requests that the fake has recorded.
 */
#include "screen_harness.h"

#include "frame/frame_services.h"
#include "service/app_context.h"
#include "service/service_client.h"
#include "shell/main_window.h"

namespace brenmoor::test {

ScreenHarness::ScreenHarness(FakeService::Handler handler, const QString& role,
                             const QString& adminType) {
    fake.setHandler(std::move(handler));
    f.signIn(role, adminType);
    client_ = std::make_unique<ServiceClient>(fake.baseUrl(), f.session());
    const AppContext& a = f.app();
    // Takes everything from the fixture's context except the client, which is replaced by the one
    // that points at the fake's address.
    app_ =
        std::make_unique<AppContext>(AppContext{a.window, a.router, a.storage, a.session, *client_,
                                                a.auth, a.notifier, a.resources, a.theme, a.icons});
    context_ = std::make_unique<frame::ScreenContext>(frame::ScreenContext{
        *app_, f.services().cache(), f.services().look(), f.services().downloads(),
        f.services().drafts(), f.services().officeClock(), frame::Access(role, adminType), Route{},
        &f.window()});
}

// Defined here because the header just declares ServiceClient, and deleting it through unique_ptr
// needs the full type.
ScreenHarness::~ScreenHarness() = default;

QList<FakeService::Request> ScreenHarness::requestsTo(const QByteArray& method,
                                                      const QByteArray& path) const {
    QList<FakeService::Request> found;
    for (const auto& r : fake.requests()) {
        // Compares the end of the path without its query, so "/trucks" matches
        // "/api/v1/trucks?page=2" but not "/api/v1/trucks/1".
        if (r.method == method && r.target.split('?').first().endsWith(path))
            found.append(r);
    }
    return found;
}

QUrlQuery ScreenHarness::queryOf(const FakeService::Request& request) {
    // Without a '?' indexOf gives -1, so mid(0) passes the whole target on as the query.
    return QUrlQuery(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
}

}  // namespace brenmoor::test
