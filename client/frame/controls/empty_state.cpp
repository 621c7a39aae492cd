/*
 * Stacks an icon, a title and an optional hint in the middle of the space it gets; the setters
 * change the labels in place.
 */
#include "frame/controls/empty_state.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brenmoor::frame {

EmptyState::EmptyState(const Look& look, const QString& title, const QString& hint,
                       const QString& iconName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("emptyState"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    // The device pixel ratio is passed along so that the icon can be drawn sharp on high-density
    // screens.
    icon->setPixmap(look.pixmap(iconName, 40, QStringLiteral("border-input"), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("emptyTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    hint_ = new QLabel(hint, this);
    hint_->setObjectName(QStringLiteral("emptyHint"));
    hint_->setProperty("role", QStringLiteral("muted"));
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    // A hidden label takes no room in the layout, so without a hint the icon and title stay
    // centred by themselves.
    hint_->setVisible(!hint.isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceXl, 48, metrics::kSpaceXl, 48);
    layout->setSpacing(metrics::kSpaceSm);
    // Equal stretches above and below share the spare height and keep the block centred.
    layout->addStretch(1);
    layout->addWidget(icon);
    layout->addSpacing(metrics::kSpaceXs);
    layout->addWidget(title_);
    layout->addWidget(hint_);
    layout->addStretch(1);
}

void EmptyState::setTitle(const QString& title) {
    title_->setText(title);
}

void EmptyState::setHint(const QString& hint) {
    hint_->setText(hint);
    // Visibility follows the text each time, so a hint can be added or removed later.
    hint_->setVisible(!hint.isEmpty());
}

QString EmptyState::title() const {
    return title_->text();
}

}  // namespace brenmoor::frame
