/*
 * Lays out one notification and runs its lifetime. The close button and a single-shot timer both
 * lead to close(), which emits closed() once and neither hides nor deletes the card; that is left
 * to the receiver of the signal. The pointer entering and leaving stops and restarts the timer
 * until closing has begun.
 */
#include "shell/notification_card.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/icon_library.h"
#include "shell/metrics.h"
#include "shell/theme.h"

namespace brenmoor {

NotificationCard::NotificationCard(bool success, const QString& text, const Theme& theme,
                                   const IconLibrary& icons, QWidget* parent)
    : QFrame(parent), m_success(success), m_text(text) {
    const QString tone = success ? QStringLiteral("success") : QStringLiteral("error");
    const QColor toneColor = theme.color(success ? QStringLiteral("green") : QStringLiteral("red"));
    setProperty("role", QStringLiteral("notification"));
    setProperty("tone", tone);
    setFixedWidth(metrics::kNotificationWidth);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(theme.color(QStringLiteral("shadow")));
    setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, metrics::kSpaceSm, 1);
    row->setSpacing(0);

    auto* bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("notification-bar"));
    bar->setProperty("tone", tone);
    row->addWidget(bar);
    row->addSpacing(metrics::kSpaceMd);

    auto* icon = new QLabel(this);
    // Rendered once for the current pixel ratio: at ratio 2 the pixmap has 40 by 40 device pixels
    // and still fits the 20 by 20 label.
    icon->setPixmap(
        icons.pixmap(success ? QStringLiteral("circle-check") : QStringLiteral("circle-x"), 20,
                     toneColor, devicePixelRatioF()));
    icon->setFixedSize(20, 20);
    // The icon and the close button stay level with the first line of the text.
    auto* iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 13, 0, 0);
    iconColumn->addWidget(icon);
    iconColumn->addStretch();
    row->addLayout(iconColumn);
    row->addSpacing(metrics::kSpaceMd);

    auto* label = new QLabel(text, this);
    label->setProperty("role", QStringLiteral("notification-text"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContentsMargins(0, 14, 0, 14);
    // The only stretch in the row, so the text takes whatever the fixed card width leaves over and
    // wraps within it.
    row->addWidget(label, 1);
    row->addSpacing(metrics::kSpaceSm);

    auto* closeButton = new QToolButton(this);
    closeButton->setProperty("variant", QStringLiteral("ghost"));
    closeButton->setIcon(
        icons.icon(QStringLiteral("x"), theme.color(QStringLiteral("text-muted"))));
    closeButton->setIconSize(QSize(16, 16));
    closeButton->setToolTip(tr("Close"));
    closeButton->setAccessibleName(tr("Close"));
    closeButton->setCursor(Qt::PointingHandCursor);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->setContentsMargins(0, 7, 0, 0);
    closeColumn->addWidget(closeButton);
    closeColumn->addStretch();
    row->addLayout(closeColumn);
    connect(closeButton, &QToolButton::clicked, this, &NotificationCard::close);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kLifetimeMs);
    connect(m_timer, &QTimer::timeout, this, &NotificationCard::close);
    // The countdown runs from construction, not from the moment the card is shown.
    m_timer->start();
}

bool NotificationCard::isCountingDown() const {
    return m_timer->isActive();
}

void NotificationCard::close() {
    if (m_closing)
        return;
    // Set before the signal goes out, so a receiver that calls close() again returns at the check
    // above and closed() is not emitted twice.
    m_closing = true;
    m_timer->stop();
    emit closed(this);
}

void NotificationCard::enterEvent(QEnterEvent* event) {
    m_timer->stop();
    QFrame::enterEvent(event);
}

void NotificationCard::leaveEvent(QEvent* event) {
    // start() begins a full interval again: a pointer that enters after 3500 ms and leaves later
    // gives the card another 4000 ms. A closing card is left out, or isCountingDown() would turn
    // true again after closed() was emitted.
    if (!m_closing)
        m_timer->start();
    QFrame::leaveEvent(event);
}

}  // namespace brenmoor
