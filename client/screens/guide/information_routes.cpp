/*
 * Ties the information pages' routes to functions that build a new page when called. The download
 * page is registered twice, with the router for sign-in and with the screen registry for the
 * frame, and differs by its Place.
 */
#include "screens/guide/information_routes.h"

#include "frame/frame_services.h"
#include "frame/screen_context.h"
#include "frame/screen_registry.h"
#include "screens/guide/download_page.h"
#include "screens/guide/guide_catalog.h"
#include "screens/guide/guide_page.h"
#include "service/app_context.h"
#include "shell/router.h"

namespace brenmoor::screens {

void registerInformationRoutes(AppContext& context, frame::FrameServices& services) {
    AppContext* app = &context;
    frame::FrameServices* frame = &services;
    context.router.registerRoute(QStringLiteral("/download"), [app, frame](const Route&) {
        return new DownloadPage(*app, frame->look(), frame->downloads(),
                                DownloadPage::Place::SignIn);
    });
    services.screens().add(
        QStringLiteral("/dashboard/download"), [](const frame::ScreenContext& c) {
            return new DownloadPage(c.app, c.look, c.downloads, DownloadPage::Place::Framed);
        });
    // The handlers hold pointers and a reference to the guide, so context, services and the
    // guides' list must outlive them.
    for (const GuideSpec& guide : guides::all()) {
        context.router.registerRoute(guide.route, [app, frame, &guide](const Route&) {
            return new GuidePage(*app, frame->look(), guide);
        });
    }
}

}  // namespace brenmoor::screens
