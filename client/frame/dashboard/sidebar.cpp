/*
 * Builds a scrolling column of navigation buttons from the entries a user may see and keeps their
 * looks in step with the route, the folded groups and the collapsed state. setAccess fetches the
 * entries and rebuild turns them into buttons; the other setters change one piece of state and end
 * in refresh, which reapplies it all to the existing buttons. entries_, top_ and children_ run in
 * parallel: index i means the same entry in each. Clicks on links and children leave as navigate,
 * while a group click only folds or unfolds.
 */
#include "frame/dashboard/sidebar.h"

#include "frame/dashboard/nav_button.h"
#include "shell/metrics.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace brenmoor::frame {

Sidebar::Sidebar(const Look& look, const QSet<QString>& expandedGroups, QWidget* parent)
    : QFrame(parent), look_(look), expanded_(expandedGroups) {
    setObjectName(QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(metrics::kSidebarWidth);

    // Made without a parent because the scroll area takes ownership in setWidget below.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("sidebarBody"));
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(metrics::kSpaceMd, metrics::kSpaceLg, metrics::kSpaceMd,
                              metrics::kSpaceLg);
    list_->setSpacing(2);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// entries_ must not change without a rebuild: refresh walks top_ and reads entries_ at the same
// index.
void Sidebar::setAccess(const Access& access) {
    entries_ = visibleNav(access);
    rebuild();
}

void Sidebar::setCurrentRoute(const QString& route) {
    route_ = route;
    refresh();
}

void Sidebar::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    setFixedWidth(collapsed ? metrics::kSidebarCollapsedWidth : metrics::kSidebarWidth);
    setProperty("collapsed", collapsed);
    const int side = collapsed ? metrics::kSpaceSm : metrics::kSpaceMd;
    list_->setContentsMargins(side, metrics::kSpaceLg, side, metrics::kSpaceLg);
    refresh();
}

// Group routes are remembered apart from the buttons, so the open groups survive a rebuild and
// come back after the column was collapsed.
void Sidebar::toggleGroup(const QString& groupRoute) {
    if (collapsed_)
        return;
    if (expanded_.contains(groupRoute))
        expanded_.remove(groupRoute);
    else
        expanded_.insert(groupRoute);
    refresh();
}

void Sidebar::rebuild() {
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater keeps the old button alive until control returns to the event loop, so a
            // rebuild started from its own click is harmless to it. Until then it would still be
            // painted, hence the hide.
            w->hide();
            w->deleteLater();
        }
        // takeAt gives up ownership of the layout item. The stretch at the end is an item without
        // a widget and goes the same way.
        delete item;
    }
    top_.clear();
    children_.clear();
    for (const NavEntry& entry : entries_) {
        auto* button =
            new NavButton(look_, entry.isGroup() ? NavButton::Kind::Group : NavButton::Kind::Link,
                          entry.label, entry.icon, entry.route);
        list_->addWidget(button);
        top_.append(button);
        QList<NavButton*> kids;
        if (entry.isGroup()) {
            // Copied for the lambda: entry refers into entries_, which the next setAccess
            // replaces.
            const QString groupRoute = entry.route;
            connect(button, &QPushButton::clicked, this,
                    [this, groupRoute]() { toggleGroup(groupRoute); });
            // "Overview" leads to the group's own route, then come the children.
            auto addChild = [&](const QString& label, const QString& icon, const QString& route) {
                auto* child = new NavButton(look_, NavButton::Kind::Child, label, icon, route);
                connect(child, &QPushButton::clicked, this,
                        [this, route]() { emit navigate(route); });
                list_->addWidget(child);
                kids.append(child);
            };
            addChild(QStringLiteral("Overview"), QStringLiteral("layout-dashboard"), entry.route);
            for (const NavEntry& c : entry.children)
                addChild(c.label, c.icon, c.route);
        } else {
            const QString route = entry.route;
            connect(button, &QPushButton::clicked, this, [this, route]() { emit navigate(route); });
        }
        // Appended for plain links too, as an empty list, so that children_ keeps one element per
        // top-level entry.
        children_.append(kids);
    }
    list_->addStretch(1);
    refresh();
}

// Safe to repeat at any time, since it creates nothing and derives each button's state afresh.
// Before the first setAccess top_ is empty and nothing happens.
void Sidebar::refresh() {
    for (int i = 0; i < top_.size(); ++i) {
        NavButton* button = top_.at(i);
        const NavEntry& entry = entries_.at(size_t(i));
        button->setCollapsed(collapsed_);
        const bool open = expanded_.contains(entry.route);
        if (entry.isGroup()) {
            button->setActive(isGroupActive(entry, route_));
            button->setExpanded(open);
        } else {
            button->setActive(isLinkActive(entry, route_));
        }
        for (NavButton* child : children_.at(i)) {
            // A child lights up only on its exact route, so on a deeper page the group button can
            // be active with no child marked.
            child->setActive(child->route() == route_);
            child->setVisible(open && !collapsed_);
        }
    }
}

// Asks isHidden rather than isVisible: isVisible is false for every button while the window itself
// is not shown, whereas isHidden reflects what refresh set.
QList<NavButton*> Sidebar::visibleButtons() const {
    QList<NavButton*> out;
    for (int i = 0; i < top_.size(); ++i) {
        out.append(top_.at(i));
        for (NavButton* child : children_.at(i)) {
            if (!child->isHidden())
                out.append(child);
        }
    }
    return out;
}

QStringList Sidebar::topLevelLabels() const {
    QStringList out;
    for (NavButton* b : top_)
        out << b->label();
    return out;
}

// Reads the buttons whether or not the group is open; an unknown route or that of a plain link
// gives an empty list.
QStringList Sidebar::childLabels(const QString& groupRoute) const {
    QStringList out;
    for (int i = 0; i < top_.size(); ++i) {
        if (entries_.at(size_t(i)).route == groupRoute && entries_.at(size_t(i)).isGroup()) {
            for (NavButton* child : children_.at(i))
                out << child->label();
        }
    }
    return out;
}

// Without `under` only top-level entries are searched. A child needs its group's button, because
// labels such as "Overview" repeat under every group. Returns nullptr when nothing matches, and
// the pointer is good only until the next rebuild.
NavButton* Sidebar::button(const QString& label, NavButton* under) const {
    for (int i = 0; i < top_.size(); ++i) {
        if (under == nullptr && top_.at(i)->label() == label)
            return top_.at(i);
        if (under == top_.at(i)) {
            for (NavButton* child : children_.at(i)) {
                if (child->label() == label)
                    return child;
            }
        }
    }
    return nullptr;
}

}  // namespace brenmoor::frame
