#pragma once

namespace brenmoor {

struct AppContext;

// Registers "/", "/login" and a stand-in for "/dashboard/*" (replaced by the dashboard frame
// when it registers its own).
void registerSessionRoutes(AppContext& context);

}  // namespace brenmoor
