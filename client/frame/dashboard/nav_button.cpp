/*
 * Draws a sidebar entry from child labels laid out on a push button, whose own text stays empty.
 * The setters for active, expanded and collapsed each store a flag and update the look at once,
 * with paintIcons as the shared step that redraws the pixmaps. The three states are independent
 * and can be set in any order.
 */
#include "frame/dashboard/nav_button.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace brenmoor::frame {

namespace {

const char* objectNameOf(NavButton::Kind kind) {
    switch (kind) {
        case NavButton::Kind::Link:
            return "navItem";
        case NavButton::Kind::Group:
            return "navGroup";
        case NavButton::Kind::Child:
            return "navChild";
    }
    // Reached only by a value outside the enum; it is then named like a plain link.
    return "navItem";
}

}  // namespace

NavButton::NavButton(const Look& look, Kind kind, const QString& label, const QString& iconName,
                     const QString& route, QWidget* parent)
    : QPushButton(parent), look_(look), kind_(kind), route_(route), iconName_(iconName) {
    setObjectName(QString::fromLatin1(objectNameOf(kind)));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("navIcon"));
    // Lets clicks on the icon through to the button below it; the other labels do the same.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setFixedSize(18, 18);
    icon_->setAlignment(Qt::AlignCenter);
    text_ = new QLabel(label, this);
    text_->setObjectName(QStringLiteral("navText"));
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kind == Kind::Child ? 36 : metrics::kSpaceMd, 0, metrics::kSpaceSm,
                               0);
    layout->setSpacing(metrics::kSpaceMd);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    // Only groups can fold, so chevron_ stays null for the other kinds and is tested before each
    // later use.
    if (kind == Kind::Group) {
        chevron_ = new QLabel(this);
        chevron_->setAttribute(Qt::WA_TransparentForMouseEvents);
        chevron_->setFixedSize(16, 16);
        layout->addWidget(chevron_);
    }
    paintIcons();
}

QString NavButton::label() const {
    return text_->text();
}

void NavButton::setActive(bool active) {
    // Returns early because restyling two widgets and redrawing the icons is wasted when nothing
    // changed.
    if (active == active_)
        return;
    active_ = active;
    setStyleProperty(this, "active", active);
    setStyleProperty(text_, "active", active);
    paintIcons();
}

void NavButton::setExpanded(bool expanded) {
    expanded_ = expanded;
    paintIcons();
}

void NavButton::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    text_->setVisible(!collapsed);
    if (chevron_ != nullptr)
        chevron_->setVisible(!collapsed);
    // The hidden label still holds its text, so it can serve as the hover title while the entry is
    // narrow.
    setToolTip(collapsed ? text_->text() : QString());
    setStyleProperty(this, "collapsed", collapsed);
    // The cast holds because the constructor installs a QHBoxLayout and nothing here replaces it.
    auto* l = static_cast<QHBoxLayout*>(layout());
    if (collapsed) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setAlignment(icon_, Qt::AlignHCenter);
    } else {
        // These margins repeat the constructor's and must be changed together with them, or an
        // entry would shift after one collapse and expand.
        l->setContentsMargins(kind_ == Kind::Child ? 36 : metrics::kSpaceMd, 0, metrics::kSpaceSm,
                              0);
        l->setAlignment(icon_, Qt::Alignment());
    }
}

void NavButton::paintIcons() {
    const QString token = active_ ? QStringLiteral("accent") : QStringLiteral("text-muted");
    // A child's icon is 16 pixels in the same 18 pixel box, where the label's alignment centres
    // it.
    const int size = kind_ == Kind::Child ? 16 : 18;
    icon_->setPixmap(look_.pixmap(iconName_, size, token, devicePixelRatioF()));
    if (chevron_ != nullptr) {
        chevron_->setPixmap(look_.pixmap(
            expanded_ ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"), 16,
            QStringLiteral("text-muted"), devicePixelRatioF()));
    }
}

}  // namespace brenmoor::frame
