#pragma once

namespace brenmoor::frame {
class ScreenRegistry;
}

namespace brenmoor::screens {

// Puts the books' screens on their routes, each with its own accounting service object.
void registerAccountingScreens(frame::ScreenRegistry& registry);

}  // namespace brenmoor::screens
