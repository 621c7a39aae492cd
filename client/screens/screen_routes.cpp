/*
 * Registers the screen sets chosen at build time with the frame's screen registry; each set has
 * its own macro guarding both its include and its call, and a program without the frame registers
 * none.
 */
#include "screens/screen_routes.h"

#include "frame/frame_services.h"

#ifdef BRENMOOR_SCREENS_PERSONNEL
#include "screens/personnel/personnel_screens.h"
#endif
#ifdef BRENMOOR_SCREENS_FLEET
#include "screens/fleet/fleet_screens.h"
#endif

namespace brenmoor {

void registerScreenRoutes(AppContext& context) {
    auto* services = frame::FrameServices::of(context);
    if (!services) {
        return;  // the program was built without the frame
    }
    // With neither macro defined nothing below uses the reference.
    [[maybe_unused]] auto& registry = services->screens();
#ifdef BRENMOOR_SCREENS_PERSONNEL
    screens::registerPersonnelScreens(registry);
#endif
#ifdef BRENMOOR_SCREENS_FLEET
    screens::registerFleetScreens(registry);
#endif
}

}  // namespace brenmoor
