#pragma once

#include "frame/access/access.h"
#include "frame/nav/nav_table.h"

#include <QFrame>
#include <QList>
#include <QSet>

class QVBoxLayout;

namespace brenmoor::frame {

class Look;
class NavButton;

// The navigation column: the sidebar table as the signed-in user sees it, the current route
// highlighted, groups folding their children. Collapsed it shows icons only; group buttons then
// do nothing and no children are listed.
class Sidebar : public QFrame {
    Q_OBJECT

public:
    Sidebar(const Look& look, const QSet<QString>& expandedGroups, QWidget* parent = nullptr);

    // Rebuilds the entries for a user (after sign-in or a change of the user record).
    void setAccess(const Access& access);
    void setCurrentRoute(const QString& route);
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return collapsed_; }
    void toggleGroup(const QString& groupRoute);
    const QSet<QString>& expandedGroups() const { return expanded_; }

    // Every button now on show, in order (children only while their group is open).
    QList<NavButton*> visibleButtons() const;
    // The labels of the top-level entries, in order.
    QStringList topLevelLabels() const;
    // The labels listed under a group when it is open ("Overview" first).
    QStringList childLabels(const QString& groupRoute) const;
    NavButton* button(const QString& label, NavButton* under = nullptr) const;

signals:
    void navigate(const QString& route);

private:
    void rebuild();
    void refresh();

    const Look& look_;
    std::vector<NavEntry> entries_;
    QSet<QString> expanded_;
    QString route_;
    bool collapsed_ = false;
    QVBoxLayout* list_;
    QList<NavButton*> top_;
    QList<QList<NavButton*>> children_;  // per top-level entry
};

}  // namespace brenmoor::frame
