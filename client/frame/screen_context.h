#pragma once

#include "frame/access/access.h"
#include "frame/office_clock.h"
#include "shell/route.h"

class QWidget;

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {

class DownloadFolder;
class DraftStore;
class Look;
class QueryCache;

// What a framed screen is built with. The screen's factory makes the area's service object from
// `app.client` and hands the screen what it needs; nothing is reached through a global.
struct ScreenContext {
    AppContext& app;    // router, session, notifier, service client, theme, icons
    QueryCache& cache;  // the window's query cache
    const Look& look;   // theme and icons for the shared controls
    const DownloadFolder& downloads;
    DraftStore& drafts;
    const OfficeClock& clock;  // "now" and "today", on office time
    Access access;             // the signed-in user's rules, as at the screen's creation
    Route route;               // the route being shown, with its query
    QWidget* overlayHost;      // where side panels and confirmation dialogs float (the window)
};

}  // namespace brenmoor::frame
