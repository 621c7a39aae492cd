/*
 * Builds a card that acts as a button: a left click, Return, Enter or Space emits clicked(), and
 * the receiver decides what happens. An icon stands beside a title and a second line, which
 * setLine shows only while it has text.
 */
#include "screens/payroll/payroll_link_card.h"

#include "frame/controls/look.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace brenmoor::screens {

PayrollLinkCard::PayrollLinkCard(const frame::Look& look, const QString& title,
                                 const QString& iconName, QWidget* parent)
    : QFrame(parent) {
    setProperty("role", QStringLiteral("card"));
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets the card be reached by Tab as well as by a click; keyPressEvent gets keys
    // only while the card has focus.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                               metrics::kSpaceLg);
    layout->setSpacing(metrics::kSpaceMd);
    auto* icon = new QLabel(this);
    icon->setPixmap(look.icon(iconName).pixmap(24, 24));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(title, this);
    name->setProperty("role", QStringLiteral("card-title"));
    line_ = new QLabel(this);
    line_->setProperty("role", QStringLiteral("muted"));
    line_->hide();
    texts->addWidget(name);
    texts->addWidget(line_);
    layout->addLayout(texts, 1);
}

void PayrollLinkCard::setLine(const QString& line) {
    line_->setText(line);
    line_->setVisible(!line.isEmpty());
}

QString PayrollLinkCard::line() const {
    return line_->isVisible() ? line_->text() : QString();
}

void PayrollLinkCard::mouseReleaseEvent(QMouseEvent* event) {
    // The position is relative to the card, so a press dragged off it and released outside does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void PayrollLinkCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        // Returning without the base handler leaves the key accepted; other keys go to QFrame,
        // which lets them pass up to the parent.
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace brenmoor::screens
