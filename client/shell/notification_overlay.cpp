/*
 * Keeps a stack of cards floating over the parent widget. Both public calls go through add(), and
 * each change to the stack ends in relayout(), which hides the empty overlay or resizes, positions
 * and raises it. The layout is the only record of which cards are on show, so a card has to leave
 * it before relayout() counts.
 */
#include "shell/notification_overlay.h"

#include <QEvent>
#include <QVBoxLayout>

#include "shell/metrics.h"
#include "shell/notification_card.h"

#include <algorithm>

namespace brenmoor {

namespace {

constexpr int kMargin = metrics::kSpaceLg;

}  // namespace

NotificationOverlay::NotificationOverlay(const Theme& theme, const IconLibrary& icons,
                                         QWidget* parent)
    : QWidget(parent), m_theme(theme), m_icons(icons) {
    setObjectName(QStringLiteral("notifications"));
    m_layout = new QVBoxLayout(this);
    // The margins leave room for the cards' shadows and keep them off the window's edges.
    m_layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_layout->setSpacing(metrics::kSpaceSm);
    // Ties the widget's size to the layout's size hint, so the overlay covers no more of the
    // parent than its cards and margins need.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    // A child is not moved when its parent is resized, so the overlay watches the parent; `parent`
    // must not be null.
    parent->installEventFilter(this);
    hide();
}

void NotificationOverlay::success(const QString& text) {
    add(true, text);
}

void NotificationOverlay::error(const QString& text) {
    add(false, text);
}

void NotificationOverlay::add(bool success, const QString& text) {
    auto* card = new NotificationCard(success, text, m_theme, m_icons, this);
    connect(card, &NotificationCard::closed, this, [this](NotificationCard* closed) {
        m_layout->removeWidget(closed);
        closed->hide();
        // The card is still emitting its signal here, so deletion waits for the event loop.
        closed->deleteLater();
        relayout();
    });
    m_layout->insertWidget(0, card);  // newest on top
    relayout();
}

void NotificationOverlay::clear() {
    // cards() returns a separate list, so taking items out of the layout does not disturb this
    // loop.
    for (NotificationCard* card : cards()) {
        m_layout->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    relayout();
}

QList<NotificationCard*> NotificationOverlay::cards() const {
    QList<NotificationCard*> out;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* card = qobject_cast<NotificationCard*>(m_layout->itemAt(i)->widget()))
            out << card;
    }
    return out;
}

void NotificationOverlay::relayout() {
    if (m_layout->count() == 0) {
        hide();
        return;
    }
    // The new size has to be settled before place(), which computes the position from width().
    m_layout->activate();
    adjustSize();
    place();
    show();
    raise();
}

void NotificationOverlay::setRightInset(int pixels) {
    m_rightInset = std::max(0, pixels);
    if (m_layout->count() > 0)
        place();
}

void NotificationOverlay::place() {
    // With a parent 1200 wide, an overlay 340 wide and an inset of 300, x is 560.
    move(parentWidget()->width() - width() - m_rightInset, metrics::kHeaderHeight);
}

bool NotificationOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A hidden overlay can skip this, because relayout() positions it before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace brenmoor
