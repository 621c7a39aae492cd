/*
 * Draws a ring of slices and shows each slice's tooltip. Both the painting and the hit test work
 * from spans(), which derives the angles afresh from slices_ on every call, so the area that
 * answers the mouse matches the area that is filled. New slices therefore need only a repaint, and
 * the tooltip event goes through sliceAt() to the text of the slice found.
 */
#include "frame/charts/ring_chart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>
#include <numbers>

namespace brenmoor::frame {

RingChart::RingChart(const QColor& empty, int height, QWidget* parent)
    : QWidget(parent), empty_(empty) {
    setFixedHeight(height);
    setMouseTracking(true);
}

void RingChart::setSlices(const QList<RingSlice>& slices) {
    slices_ = slices;
    update();
}

QSize RingChart::sizeHint() const {
    return {2 * kOuterRadius + 2, height()};
}

QList<QPair<qreal, qreal>> RingChart::spans() const {
    qreal total = 0;
    int shown = 0;
    for (const RingSlice& s : slices_) {
        if (s.value > 0) {
            total += s.value;
            ++shown;
        }
    }
    QList<QPair<qreal, qreal>> out;
    // The gap separates neighbours, so a lone slice gets none and closes into a full ring.
    const qreal gap = shown > 1 ? kGapDegrees : 0;
    qreal start = 90;  // twelve o'clock, going clockwise (negative sweeps)
    for (const RingSlice& s : slices_) {
        // A slice without a positive value still gets an entry, because callers pair spans and
        // slices by index; the zero sweep tells them to skip it.
        if (s.value <= 0 || total <= 0) {
            out.append({start, 0});
            continue;
        }
        const qreal sweep = 360.0 * s.value / total;
        // Half the gap is taken from each end. Values 3 and 1 sweep 270 and 90 degrees: the first
        // becomes start 88.5, sweep -267, the second start -181.5, sweep -87. A slice narrower
        // than the gap ends at zero, not at a reversed sweep.
        out.append({start - gap / 2, -std::max<qreal>(0, sweep - gap)});
        start -= sweep;
    }
    return out;
}

void RingChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const QRectF outer(centre.x() - kOuterRadius, centre.y() - kOuterRadius, 2 * kOuterRadius,
                       2 * kOuterRadius);
    const QRectF inner(centre.x() - kInnerRadius, centre.y() - kInnerRadius, 2 * kInnerRadius,
                       2 * kInnerRadius);
    const auto spanList = spans();
    bool any = false;
    for (qsizetype i = 0; i < slices_.size(); ++i) {
        const auto [start, sweep] = spanList.at(i);
        if (sweep == 0)
            continue;
        any = true;
        QPainterPath path;
        path.arcMoveTo(outer, start);
        path.arcTo(outer, start, sweep);
        // The inner arc runs back from where the outer one ended, so the path encloses a band and
        // not a wedge.
        path.arcTo(inner, start + sweep, -sweep);
        path.closeSubpath();
        painter.fillPath(path, slices_.at(i).color);
    }
    if (!any) {
        QPainterPath ring;
        ring.addEllipse(outer);
        // Under the path's default odd-even fill the second ellipse cuts the hole.
        ring.addEllipse(inner);
        painter.fillPath(ring, empty_);
    }
}

int RingChart::sliceAt(const QPointF& point) const {
    const QPointF d = point - QRectF(rect()).center();
    const qreal radius = std::hypot(d.x(), d.y());
    if (radius < kInnerRadius || radius > kOuterRadius)
        return -1;
    // Qt's angle of the point: counter-clockwise from three o'clock, y pointing down on screen.
    qreal angle = std::atan2(-d.y(), d.x()) * 180.0 / std::numbers::pi;
    const auto spanList = spans();
    for (qsizetype i = 0; i < spanList.size(); ++i) {
        const auto [start, sweep] = spanList.at(i);
        if (sweep == 0)
            continue;
        // How far clockwise from the slice's start the point lies, within one turn.
        const qreal along = std::fmod(start - angle + 720.0, 360.0);
        // The sweep is negative, so its negation is the slice's length. Three o'clock lies 88.5
        // degrees past a start of 88.5 and falls within a sweep of -267; a point in a gap matches
        // no slice.
        if (along <= -sweep)
            return int(i);
    }
    return -1;
}

bool RingChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int at = sliceAt(help->pos());
        if (at >= 0)
            QToolTip::showText(help->globalPos(), slices_.at(at).toolTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace brenmoor::frame
