#pragma once

#include "fake_service.h"
#include "frame/screen_context.h"
#include "frame_fixture.h"

#include <QUrlQuery>

#include <memory>

namespace brenmoor {
class ServiceClient;
}

namespace brenmoor::test {

// A screen's world for one test: a signed-in user, a fake service answering by `handler`, and
// the screen context built on both. What the screen sent is read back from `fake`.
class ScreenHarness {
public:
    ScreenHarness(FakeService::Handler handler, const QString& role, const QString& adminType = {});
    ~ScreenHarness();

    ServiceClient& client() { return *client_; }
    const frame::ScreenContext& context() const { return *context_; }
    QList<FakeService::Request> requestsTo(const QByteArray& method, const QByteArray& path) const;
    static QUrlQuery queryOf(const FakeService::Request& request);

    FakeService fake;
    FrameFixture f;

private:
    std::unique_ptr<ServiceClient> client_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<frame::ScreenContext> context_;
};

}  // namespace brenmoor::test
