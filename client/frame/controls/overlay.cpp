#include "frame/controls/overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace brenmoor::frame {

Overlay::Overlay(QWidget* host) : QWidget(host->window()) {
    setObjectName(QStringLiteral("overlayScrim"));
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

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    if (!contentRect().contains(event->position().toPoint()))
        emit backgroundClicked();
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
