/*
 * Ties four dashboard paths to factory functions, each of which creates a new screen from the
 * context it is called with.
 */
#include "screens/fleet/fleet_screens.h"

#include "frame/screen_registry.h"
#include "screens/fleet/products_screen.h"
#include "screens/fleet/settings_screen.h"
#include "screens/fleet/truck_config_screen.h"
#include "screens/fleet/trucks_screen.h"

namespace brenmoor::screens {

// The lambdas capture nothing, so they depend on no local state and stay usable after this
// function returns. A further screen needs its include above and its own add() call here.
void registerFleetScreens(frame::ScreenRegistry& registry) {
    registry.add(QStringLiteral("/dashboard/trucks"),
                 [](const frame::ScreenContext& c) { return new TrucksScreen(c); });
    registry.add(QStringLiteral("/dashboard/truck-config"),
                 [](const frame::ScreenContext& c) { return new TruckConfigScreen(c); });
    registry.add(QStringLiteral("/dashboard/products"),
                 [](const frame::ScreenContext& c) { return new ProductsScreen(c); });
    registry.add(QStringLiteral("/dashboard/settings"),
                 [](const frame::ScreenContext& c) { return new SettingsScreen(c); });
}

}  // namespace brenmoor::screens
