#pragma once

namespace brenmoor::frame {
class ScreenRegistry;
}

namespace brenmoor::screens {

// Staff Management, Drivers, T-Mates and Artisans.
void registerPersonnelScreens(frame::ScreenRegistry& registry);

}  // namespace brenmoor::screens
