/*
 * A layer over the whole top-level window that keeps keyboard focus, clicks and the wheel from the
 * page behind. It follows the window's size through an event filter, and while shown also filters
 * the application's events to notice focus leaving it. Escape and clicks outside the content are
 * only announced as signals; hiding is left to whoever listens.
 */
#include "frame/controls/overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace brenmoor::frame {

Overlay::Overlay(QWidget* host) : QWidget(host->window()) {
    setObjectName(QStringLiteral("overlayScrim"));
    // The dimming goes by role, not name: a screen naming its panel keeps it.
    setProperty("role", QStringLiteral("scrim"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    hide();
}

void Overlay::raiseOver() {
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void Overlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FocusIn goes to the widget gaining focus, so only an application-wide filter sees them all;
    // hideEvent() removes it again.
    qApp->installEventFilter(this);
}

void Overlay::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // Tab must not walk into the page behind while the overlay is up.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only widgets of this same window outside the overlay count, so separate windows such as
        // popups keep their focus.
        if (w != this && !isAncestorOf(w) && w->window() == window() && isVisible()) {
            // Waits until the focus change under way has finished, then checks again, as the
            // overlay may be hidden or focus back inside by then. With this as context, the call
            // is dropped if the overlay is destroyed.
            QTimer::singleShot(0, this, [this]() {
                if (!isVisible() || isAncestorOf(QApplication::focusWidget()))
                    return;
                for (QWidget* child : findChildren<QWidget*>()) {
                    if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(this) &&
                        child->isEnabled()) {
                        child->setFocus(Qt::TabFocusReason);
                        return;
                    }
                }
                // With no child to take it, the overlay holds focus itself, so Escape still
                // reaches keyPressEvent().
                setFocus(Qt::TabFocusReason);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    if (!contentRect().contains(event->position().toPoint()))
        emit backgroundClicked();
    // Accepted inside the content too, or the press would travel on to the parent window.
    event->accept();
}

void Overlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Overlay::wheelEvent(QWheelEvent* event) {
    // The page behind stays where it is while the overlay is open.
    event->accept();
}

}  // namespace brenmoor::frame
