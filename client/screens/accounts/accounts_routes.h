#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {
class ScreenRegistry;
}

namespace brenmoor::screens {

// The cards outside the frame: /forgot-password, /invite/accept, /invite/send.
void registerAccountCards(AppContext& context);
// Inside the frame: /dashboard/admin-management, /dashboard/invite-admin (the same screen with
// its invitation panel open) and /dashboard/profile.
void registerAccountScreens(frame::ScreenRegistry& registry);

}  // namespace brenmoor::screens
