#pragma once

#include "frame/cache/query_cache.h"
#include "frame/controls/look.h"
#include "frame/format/draft_store.h"
#include "frame/office_clock.h"
#include "frame/output/download_folder.h"
#include "frame/screen_registry.h"

#include <QObject>

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {

// The frame's window-wide objects: the query cache, the looks of the controls, the download
// folder, the draft store and the registry of framed screens. Made once per window by
// the composition root and owned by the router, so it lives exactly as long as the window.
class FrameServices : public QObject {
    Q_OBJECT

public:
    // `clock` (tests) must outlive the services; nullptr uses the monotonic clock. `officeClock`
    // is the screens' "now" and "today".
    FrameServices(AppContext& app, QObject* parent, const Clock* clock = nullptr,
                  const QString& downloadDirectory = {}, OfficeClock officeClock = {});

    AppContext& app() const { return app_; }
    QueryCache& cache() { return cache_; }
    const Look& look() const { return look_; }
    const DownloadFolder& downloads() const { return downloads_; }
    DraftStore& drafts() { return drafts_; }
    // Tests may set it to another day before building a screen.
    OfficeClock& officeClock() { return officeClock_; }
    ScreenRegistry& screens() { return screens_; }

    // The context a screen of `route` is built with.
    ScreenContext screenContext(const Route& route);

private:
    void watchNetwork();

    AppContext& app_;
    QueryCache cache_;
    Look look_;
    DownloadFolder downloads_;
    DraftStore drafts_;
    OfficeClock officeClock_;
    ScreenRegistry screens_;
    bool watchingNetwork_ = false;
};

}  // namespace brenmoor::frame
