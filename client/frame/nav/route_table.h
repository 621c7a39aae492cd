#pragma once

#include <QString>

#include <vector>

namespace brenmoor::frame {

// One route of the whole program. Framed routes are shown inside the dashboard frame; the rest
// (sign-in, invitations, guides, the stand-alone download page) replace the whole window.
struct RouteInfo {
    QString route;
    QString title;  // the screen's name, used by placeholders and window titles
    bool framed = false;
};

const std::vector<RouteInfo>& routeTable();
const RouteInfo* findRoute(const QString& route);
bool isFramedRoute(const QString& route);

}  // namespace brenmoor::frame
