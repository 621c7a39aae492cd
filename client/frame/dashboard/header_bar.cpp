/*
 * Lays out the band with the logo and titles at the left and the user button at the right, and
 * ties a drop-down menu to that button. The constructor builds the fixed parts; setUser() then
 * supplies the name, the role and the menu entries, and can be called again whenever they change.
 * The bar neither navigates nor signs out: the menu's choices are passed on as its own signals for
 * its owner to act on.
 */
#include "frame/dashboard/header_bar.h"

#include "frame/access/access.h"
#include "frame/controls/look.h"
#include "frame/dashboard/user_menu.h"
#include "shell/metrics.h"
#include "shell/resource_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

HeaderBar::HeaderBar(const Look& look, const ResourceTable& resources, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("headerBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(metrics::kHeaderHeight);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("headerLogo"));
    logo->setAccessibleName(QStringLiteral("Brenmoor Logistics"));
    logo->setToolTip(QStringLiteral("Brenmoor Logistics"));
    if (const auto bytes = resources.file(QStringLiteral("/brenmoor-mark.png"))) {
        QPixmap pixmap;
        pixmap.loadFromData(*bytes, "PNG");
        // Scaled to device pixels, then labelled with the ratio so it still takes up 40 logical
        // pixels. At a ratio of 1.5 the image fits in 60 × 60 pixels and stays sharp; without the
        // ratio it would be drawn too large for the label.
        const qreal ratio = devicePixelRatioF();
        pixmap =
            pixmap.scaled(QSize(40, 40) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        logo->setPixmap(pixmap);
    } else {
        logo->setText(QStringLiteral("Brenmoor Logistics"));
    }
    logo->setFixedSize(40, 40);

    auto* title = new QLabel(QStringLiteral("Brenmoor Logistics"), this);
    title->setObjectName(QStringLiteral("headerTitle"));
    auto* subtitle = new QLabel(QStringLiteral("Management System"), this);
    subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    // Equal stretches above and below keep the two lines together at mid-height.
    titles->addStretch(1);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    titles->addStretch(1);

    userButton_ = new QPushButton(this);
    userButton_->setObjectName(QStringLiteral("userButton"));
    userButton_->setCursor(Qt::PointingHandCursor);
    avatar_ = new QLabel(userButton_);
    avatar_->setObjectName(QStringLiteral("userAvatar"));
    // The labels lie on top of the button, so each lets the mouse through: hovering and pressing
    // anywhere on them then counts for the button.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar_->setAlignment(Qt::AlignCenter);
    avatar_->setFixedSize(32, 32);
    avatar_->setPixmap(
        look.pixmap(QStringLiteral("user"), 18, QStringLiteral("accent"), devicePixelRatioF()));
    name_ = new QLabel(userButton_);
    name_->setObjectName(QStringLiteral("userName"));
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    role_ = new QLabel(userButton_);
    role_->setObjectName(QStringLiteral("userRole"));
    role_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* arrow = new QLabel(userButton_);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setPixmap(look.pixmap(QStringLiteral("chevron-down"), 16, QStringLiteral("text-muted"),
                                 devicePixelRatioF()));
    auto* who = new QVBoxLayout;
    who->setSpacing(0);
    who->addStretch(1);
    who->addWidget(name_, 0, Qt::AlignRight);
    who->addWidget(role_, 0, Qt::AlignRight);
    who->addStretch(1);
    // The button has no text or icon of its own; this layout is its whole content, and setUser()
    // measures it to set the width.
    auto* buttonLayout = new QHBoxLayout(userButton_);
    buttonLayout->setContentsMargins(metrics::kSpaceSm, 0, metrics::kSpaceSm, 0);
    buttonLayout->setSpacing(metrics::kSpaceSm + 2);
    buttonLayout->addWidget(avatar_);
    buttonLayout->addLayout(who);
    buttonLayout->addWidget(arrow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, 0);
    layout->setSpacing(metrics::kSpaceMd);
    layout->addWidget(logo);
    layout->addLayout(titles);
    // Takes up the spare width, which holds the user button against the right edge.
    layout->addStretch(1);
    layout->addWidget(userButton_);

    menu_ = new UserMenu(look, this);
    // Signals are joined to signals, so a choice in the menu leaves the bar unchanged.
    connect(menu_, &UserMenu::routeChosen, this, &HeaderBar::routeChosen);
    connect(menu_, &UserMenu::logoutChosen, this, &HeaderBar::logoutChosen);
    // The menu opens with whatever entries the last setUser() gave it.
    connect(userButton_, &QPushButton::clicked, this, [this]() { menu_->popUpUnder(userButton_); });
}

// The entries are built afresh on each call, so a user whose role changes loses the ones no longer
// offered.
void HeaderBar::setUser(const QString& name, const Access& access) {
    // Both texts must be in place before the width is taken below. That width is fixed, so a label
    // changed anywhere else would not resize the button.
    name_->setText(name);
    role_->setText(access.roleLabelTitle());
    // A push button sizes itself by its own text; this one's content is its layout.
    userButton_->setFixedWidth(userButton_->layout()->sizeHint().width());

    using Item = UserMenu::Item;
    // Entries appear in the order they are added. A user who may not open settings and is no
    // superadmin gets three: Profile, User Guide and Logout. A superadmin who may open settings
    // gets seven.
    QList<Item> items{
        {QStringLiteral("Profile"), QStringLiteral("user"), QStringLiteral("/dashboard/profile")}};
    // Settings has no sidebar entry: the menu is the way in for everyone the page admits.
    if (access.mayOpenSettings())
        items.append({QStringLiteral("Settings"), QStringLiteral("settings"),
                      QStringLiteral("/dashboard/settings")});
    // Tested separately from the settings rule, so neither group of entries depends on the other.
    if (access.isSuperadmin()) {
        // The pages below have no sidebar entry either.
        items.append({QStringLiteral("Archive"), QStringLiteral("archive"),
                      QStringLiteral("/dashboard/archive")});
        items.append({QStringLiteral("Audit Log"), QStringLiteral("shield-check"),
                      QStringLiteral("/dashboard/audit")});
        // Admin Management with its invitation panel open.
        items.append({QStringLiteral("Invite Admin"), QStringLiteral("user-plus"),
                      QStringLiteral("/dashboard/invite-admin")});
    }
    // A desktop window has no address bar: the guides are reached from here.
    items.append({QStringLiteral("User Guide"), QStringLiteral("book-open"),
                  QStringLiteral("/guide/overview")});
    // Added after the role-dependent entries so that it stays at the bottom. It leads to no page,
    // hence the empty route; signing out has its own signal, logoutChosen.
    items.append({QStringLiteral("Logout"), QStringLiteral("log-out"), QString(), true, true});
    menu_->setItems(items);
}

// Read back from the label, which holds the only copy here; empty until setUser() has been called.
QString HeaderBar::userName() const {
    return name_->text();
}
QString HeaderBar::roleText() const {
    return role_->text();
}

}  // namespace brenmoor::frame
