#include "frame/controls/busy_button.h"

#include "frame/controls/look.h"
#include "frame/controls/spinner.h"
#include "shell/metrics.h"

#include <QVariantAnimation>

namespace brenmoor::frame {

BusyButton::BusyButton(const Look& look, const QString& text, const QString& iconName,
                       const QString& iconToken, bool turnOwnIcon, QWidget* parent)
    : QPushButton(text, parent), turnOwnIcon_(turnOwnIcon), turn_(new QVariantAnimation(this)) {
    // A null icon, not an empty one: Qt keeps room for any icon it is given, which would push
    // the text of an icon-less button off centre.
    idleIcon_ = iconName.isEmpty() ? QIcon() : look.icon(iconName, iconToken);
    setIcon(idleIcon_);
    setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
    // The turning frames are drawn in the disabled colour: the button is disabled meanwhile.
    turning_ = look.pixmap(turnOwnIcon ? iconName : QStringLiteral("loader-circle"),
                           metrics::kIconSize, QStringLiteral("text-muted"), devicePixelRatioF());
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(900);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { tick(v.toReal()); });
}

void BusyButton::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    setEnabled(!busy);
    setProperty("busy", busy);
    if (busy) {
        tick(0);
        turn_->start();
    } else {
        turn_->stop();
        setIcon(idleIcon_);
    }
}

void BusyButton::tick(qreal degrees) {
    QIcon icon;
    const QPixmap frame = turnedPixmap(turning_, degrees);
    icon.addPixmap(frame, QIcon::Normal);
    icon.addPixmap(frame, QIcon::Disabled);
    setIcon(icon);
}

}  // namespace brenmoor::frame
