#pragma once

#include "frame_fixture.h"
#include "service/app_context.h"
#include "service/service_client.h"

#include <QStringList>

#include <memory>

namespace brenmoor::test {

// The world of a screenshot program: the test frame signed in against a running fleet service,
// with the screens of chosen routes built on a context whose service client is the live one.
class LiveGallery {
public:
    LiveGallery(const QString& baseUrl, FrameFixture& fixture);

    // Signs in; false (and a warning) when the service refuses.
    bool signIn(const QString& email, const QString& password);
    // The registered screens of `routes` are made with the live client from now on.
    void serveLive(const QStringList& routes);
    AppContext& live() { return *live_; }

    // Lets the event loop run for `ms` (answers arrive, animations end) before a picture.
    static void settle(int ms);

private:
    FrameFixture& f_;
    ServiceClient client_;
    std::unique_ptr<AppContext> live_;
};

}  // namespace brenmoor::test
