#pragma once

#include "frame/access/access.h"

#include <QString>

#include <vector>

namespace brenmoor::frame {

// Who sees a route's entry in the sidebar.
enum class SidebarAudience { Everyone, Superadmin, NoEntry };

// Who may use the page behind a framed route.
enum class PageRule {
    Everyone,
    // Superadmins only; anyone else is sent to /dashboard before anything of the page shows.
    SuperadminElseHome,
    // Superadmins only; anyone else sees the "Superadmin Only" notice in place of the page.
    SuperadminElseNotice,
    // Superadmins and accounting admins; anyone else sees the "Access Denied" notice.
    SettingsElseDenied,
    // The route has no page of its own and is replaced at once by `redirect`.
    Redirect,
};

struct RouteAccess {
    QString route;
    SidebarAudience sidebar = SidebarAudience::Everyone;
    PageRule page = PageRule::Everyone;
    QString redirect;
    std::vector<GuardedAction> superadminActions;
};

// One row per framed route, in the order of the sidebar. Routes outside /dashboard apply no
// role rule and are not listed.
const std::vector<RouteAccess>& accessTable();
// The row of `route`, or nullptr for a route that is not framed.
const RouteAccess* findRouteAccess(const QString& route);

enum class Notice { None, SuperadminOnly, AccessDenied };

struct PageDecision {
    enum class Kind {
        Show,      // build the screen
        Wait,      // the session is not read back yet: show nothing
        Redirect,  // go to `target` without showing anything of the page
        Notice,    // show `notice` in place of the screen
    };
    Kind kind = Kind::Show;
    QString target;
    Notice notice = Notice::None;
};

// The page rule for a framed route and the signed-in user. Unknown routes are shown (the
// caller decides what an unknown route looks like).
PageDecision decidePage(const QString& route, bool hydrated, const Access& access);

struct NoticeText {
    QString title;
    QString message;
};
NoticeText noticeText(Notice notice);

}  // namespace brenmoor::frame
