#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor {

// Puts the dashboard frame on every /dashboard route and makes the frame's window-wide
// services (frame::FrameServices::of(context) reaches them). Screens register themselves
// afterwards with FrameServices::screens().add(route, factory).
void registerFrameRoutes(AppContext& context);

}  // namespace brenmoor
