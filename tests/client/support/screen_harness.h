#pragma once

#include "fake_service.h"
#include "frame/screen_context.h"
#include "frame_fixture.h"

#include <QStringList>
#include <QUrlQuery>

#include <memory>

namespace brenmoor {
class ServiceClient;
}

namespace brenmoor::test {

// A screen's world for one test: a signed-in user, a fake service answering by `handler`, and
// the screen context of the fixture's frame services (their cache, look, drafts and clock) with
// the service client pointed at the fake. What the screen sent is read back from `fake`.
class ScreenHarness {
public:
    ScreenHarness(FakeService::Handler handler, const QString& role, const QString& adminType = {});
    ~ScreenHarness();

    ServiceClient& client() { return *client_; }
    // The context of a screen shown at no route in particular, and of one at `path`.
    const frame::ScreenContext& context() const { return *context_; }
    frame::ScreenContext contextAt(const QString& path);

    // Requests whose path ends with `path`, of one method or of any.
    QList<FakeService::Request> requestsTo(const QByteArray& method, const QByteArray& path) const;
    QList<FakeService::Request> requestsTo(const QByteArray& path) const;
    static QUrlQuery queryOf(const FakeService::Request& request);

    // What the user was told, in order, each as "ok: ..." or "error: ...".
    QStringList notes() const;

    // Shows the window at the size screens are laid out for.
    void showWindow();

    FakeService fake;
    FrameFixture f;

private:
    frame::Access access_;
    std::unique_ptr<ServiceClient> client_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<frame::ScreenContext> context_;
};

}  // namespace brenmoor::test
