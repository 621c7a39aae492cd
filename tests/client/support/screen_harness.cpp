/*
 * Sets up one screen against a fake service and lets the test read back what happened. The
 * constructor installs the handler, signs the fixture in, and repeats the fixture's context with a
 * client that talks to the fake. Screen contexts are built from that, and afterwards the fake's
 * request log and the fixture's notifier show what the screen sent and what it told the user.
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
    access_ = frame::Access(role, adminType);
    f.signIn(role, adminType);
    client_ = std::make_unique<ServiceClient>(fake.baseUrl(), f.session());
    const AppContext& a = f.app();
    app_ =
        std::make_unique<AppContext>(AppContext{a.window, a.router, a.storage, a.session, *client_,
                                                a.auth, a.notifier, a.resources, a.theme, a.icons});
    // Built last, because contextAt() dereferences app_, which in turn refers to client_.
    context_ = std::make_unique<frame::ScreenContext>(contextAt(QString()));
}

// Defined here, where ServiceClient is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ScreenHarness::~ScreenHarness() = default;

frame::ScreenContext ScreenHarness::contextAt(const QString& path) {
    Route route;
    route.path = path;
    // The frame's own parts, with the service client swapped for the fake's. Built here rather
    // than by FrameServices::screenContext, which starts the system's network watch: its news
    // would refetch the lists at moments no test chose.
    frame::FrameServices& s = f.services();
    return frame::ScreenContext{*app_,           s.cache(), s.look(), s.downloads(), s.drafts(),
                                s.officeClock(), access_,   route,    &f.window()};
}

QList<FakeService::Request> ScreenHarness::requestsTo(const QByteArray& method,
                                                      const QByteArray& path) const {
    QList<FakeService::Request> found;
    for (const auto& r : requestsTo(path)) {
        if (r.method == method)
            found.append(r);
    }
    return found;
}

QList<FakeService::Request> ScreenHarness::requestsTo(const QByteArray& path) const {
    QList<FakeService::Request> found;
    for (const auto& r : fake.requests()) {
        // The query is cut off first, so "/api/v1/trips?week=9" matches the path "/trips".
        // Comparing only the end spares tests the base path.
        if (r.target.split('?').first().endsWith(path))
            found.append(r);
    }
    return found;
}

QUrlQuery ScreenHarness::queryOf(const FakeService::Request& request) {
    // For "/trips?week=9" indexOf() gives 6, and mid(7) leaves "week=9" to be parsed.
    return QUrlQuery(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
}

QStringList ScreenHarness::notes() const {
    QStringList texts;
    for (const auto& n : f.notifier.notes)
        texts.append((n.success ? QStringLiteral("ok: ") : QStringLiteral("error: ")) + n.text);
    return texts;
}

void ScreenHarness::showWindow() {
    f.window().resize(1400, 900);
    f.window().show();
}

}  // namespace brenmoor::test
