#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor {

// Puts every built business screen into the dashboard frame's registry. Runs after the frame's
// own routes are registered.
void registerScreenRoutes(AppContext& context);

}  // namespace brenmoor
