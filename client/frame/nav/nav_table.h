#pragma once

#include "frame/access/access.h"

#include <QSet>
#include <QString>

#include <vector>

namespace brenmoor::frame {

// One row of the sidebar. A row with children is a group: a button that folds its children,
// highlighted for every route under its own.
struct NavEntry {
    QString label;
    QString route;
    QString icon;  // icon name in the shared icon set
    bool superadminOnly = false;
    bool prefixMatch = false;
    std::vector<NavEntry> children;

    bool isGroup() const { return !children.empty(); }
};

// The fixed sidebar table in display order.
const std::vector<NavEntry>& navTable();

// The table as a given user sees it: rows (and group children) marked superadmin-only are left
// out for everyone else. Admin types make no difference.
std::vector<NavEntry> visibleNav(const Access& access);

// A plain entry or a group child is active on exactly its route.
bool isLinkActive(const NavEntry& entry, const QString& route);
// A group is active on every route under its own and on the route of any of its children.
bool isGroupActive(const NavEntry& group, const QString& route);

// The groups (by their route) listed open when the frame first shows `route`.
QSet<QString> initialExpandedGroups(const QString& route);

}  // namespace brenmoor::frame
