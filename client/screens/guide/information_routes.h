#pragma once

namespace brenmoor {
struct AppContext;
}

namespace brenmoor::frame {
class FrameServices;
}

namespace brenmoor::screens {

// The pages that carry information rather than data: the download page (/download from the
// sign-in card, /dashboard/download in the frame) and the three guides (/guide/…).
void registerInformationRoutes(AppContext& context, frame::FrameServices& services);

}  // namespace brenmoor::screens
