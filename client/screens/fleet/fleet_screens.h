#pragma once

namespace brenmoor::frame {
class ScreenRegistry;
}

namespace brenmoor::screens {

// The fleet area's screens: trucks, truck configuration, products and system settings.
void registerFleetScreens(frame::ScreenRegistry& registry);

}  // namespace brenmoor::screens
