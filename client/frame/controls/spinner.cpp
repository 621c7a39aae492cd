/*
 * Draws a ring that turns once every 900 ms for as long as it is visible. The ring is rendered
 * once, at construction; the animation only changes angle_ and asks for a repaint, and
 * paintEvent() draws the same pixmap turned by that angle. turnedPixmap() does the same turn into
 * a new pixmap.
 */
#include "frame/controls/spinner.h"

#include "frame/controls/look.h"

#include <QPainter>
#include <QVariantAnimation>

namespace brenmoor::frame {

QPixmap turnedPixmap(const QPixmap& source, qreal degrees) {
    QPixmap out(source.size());
    out.setDevicePixelRatio(source.devicePixelRatio());
    // A new pixmap has undefined contents, and the corners the turned image leaves bare must be
    // clear.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter works in logical units: 56 device pixels at ratio 2 are 28 units, so the centre
    // is at 14.
    const QSizeF logical = source.deviceIndependentSize();
    p.translate(logical.width() / 2, logical.height() / 2);
    p.rotate(degrees);
    p.translate(-logical.width() / 2, -logical.height() / 2);
    p.drawPixmap(0, 0, source);
    return out;
}

Spinner::Spinner(const Look& look, int size, QWidget* parent)
    : QWidget(parent), size_(size), turn_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(size, size);
    ring_ = look.pixmap(QStringLiteral("loader-circle"), size, QStringLiteral("accent"),
                        devicePixelRatioF());
    // 0 and 360 degrees look alike, so the endless loop shows no jump.
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(900);
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = v.toReal();
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    p.translate(-size_ / 2.0, -size_ / 2.0);
    p.drawPixmap(QRect(0, 0, size_, size_), ring_);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_->start();
}

void Spinner::hideEvent(QHideEvent* event) {
    // A hidden spinner runs no animation; showEvent() starts it again from 0 degrees.
    turn_->stop();
    QWidget::hideEvent(event);
}

}  // namespace brenmoor::frame
