#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {
class FrameServices;
}

namespace brenmoor {

// Puts the dashboard frame on every /dashboard route, showing the screens of `services`'
// registry. The composition root makes the services and registers the screens.
void registerFrameRoutes(AppContext& context, frame::FrameServices& services);

}  // namespace brenmoor
