#pragma once

#include "shell/route.h"

namespace brenmoor {

// Implemented by a screen registered for a whole prefix ("/dashboard/*") that wants to stay on
// screen while the user moves between the routes under it (the dashboard frame swaps only its
// content area). When the router moves from one route of the prefix to another it offers the
// new route to the current screen instead of building a new one.
class RouteHost {
public:
    virtual ~RouteHost() = default;

    // Shows `route` in place. Return false to have the router build a new screen instead.
    virtual bool showRoute(const Route& route) = 0;
};

}  // namespace brenmoor
