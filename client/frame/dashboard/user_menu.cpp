/*
 * Builds a popup whose entries can be replaced at run time: setItems empties an inner layout and
 * refills it with buttons, and a click on one closes the popup and emits either its route or the
 * logout signal. The heading and the version line sit outside that inner layout, so they survive a
 * refill. buttons_ mirrors the current buttons in order, and both label lookups read it.
 */
#include "frame/dashboard/user_menu.h"

#include "frame/controls/look.h"
#include "shell/app_identity.h"
#include "shell/metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::frame {

UserMenu::UserMenu(const Look& look, QWidget* owner) : QFrame(owner, Qt::Popup), look_(look) {
    setObjectName(QStringLiteral("userMenu"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(220);

    auto* heading = new QLabel(QStringLiteral("My Account"), this);
    heading->setObjectName(QStringLiteral("userMenuHeading"));

    items_ = new QVBoxLayout;
    items_->setSpacing(2);
    items_->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(heading);
    layout->addLayout(items_);

    // Which release this is, for a call to the office's IT.
    auto* version = new QLabel(
        QStringLiteral("Version %1").arg(QString::fromLatin1(AppIdentity::version())), this);
    version->setObjectName(QStringLiteral("userMenuVersion"));
    layout->addWidget(version);
}

void UserMenu::setItems(const QList<Item>& items) {
    // takeAt hands over the layout item but not the widget it holds, so both are deleted.
    // Separators live in the same layout and go with the buttons.
    while (QLayoutItem* it = items_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    // The buttons it points to were just deleted.
    buttons_.clear();
    bool first = true;
    for (const Item& item : items) {
        // The first item gets a line whatever its flag says, which parts the list from the
        // heading.
        if (first || item.separatorBefore) {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("userMenuSeparator"));
            line->setFixedHeight(1);
            items_->addWidget(line);
        }
        first = false;
        auto* button = new QPushButton(item.label, this);
        button->setObjectName(QStringLiteral("userMenuItem"));
        button->setProperty("danger", item.danger);
        button->setIcon(look_.icon(
            item.icon, item.danger ? QStringLiteral("red") : QStringLiteral("text-secondary")));
        button->setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
        button->setCursor(Qt::PointingHandCursor);
        // Copied for the lambda, because `item` refers to the caller's list, which may be gone by
        // the time of a click.
        const QString route = item.route;
        connect(button, &QPushButton::clicked, this, [this, route]() {
            hide();
            if (route.isEmpty())
                emit logoutChosen();
            else
                emit routeChosen(route);
        });
        items_->addWidget(button);
        buttons_.append(button);
    }
    adjustSize();
}

QStringList UserMenu::labels() const {
    QStringList out;
    for (QPushButton* b : buttons_)
        out << b->text();
    return out;
}

// With duplicate labels the first one wins; an unknown label gives nullptr.
QPushButton* UserMenu::item(const QString& label) const {
    for (QPushButton* b : buttons_) {
        if (b->text() == label)
            return b;
    }
    return nullptr;
}

void UserMenu::popUpUnder(QWidget* anchor) {
    // The size must be settled before width() is used below: an anchor ending at x = 1000 puts
    // this 220 wide menu at x = 780.
    adjustSize();
    const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height() + 6));
    move(bottomRight.x() - width(), bottomRight.y());
    show();
}

}  // namespace brenmoor::frame
