#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {
class OfficeClock;
class ScreenRegistry;
}  // namespace brenmoor::frame

namespace brenmoor {

// The one place where the program is put together: the session routes, the dashboard frame with
// its window-wide services, and every business screen with the service objects of its area.
// Screens are built by their factories when their route is first opened, never at start; each
// reads "now" and "today" from `clock` only.
void composeRoutes(AppContext& context, const frame::OfficeClock& clock);

// Every business screen by route, each given its area's service objects (also used by the
// screen galleries).
void registerBusinessScreens(frame::ScreenRegistry& registry);

}  // namespace brenmoor
