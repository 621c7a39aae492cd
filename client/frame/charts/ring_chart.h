#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace brenmoor::frame {

struct RingSlice {
    QString label;
    QColor color;
    qreal value = 0;
    QString toolTip;  // shown while the slice is hovered
};

// Shares of a whole as a ring: slices clockwise from the top, a small gap between them, drawn
// with the painter alone (no charts module to load).
class RingChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kInnerRadius = 50;
    static constexpr int kOuterRadius = 80;
    static constexpr qreal kGapDegrees = 3;

    RingChart(const QColor& empty, int height, QWidget* parent = nullptr);

    void setSlices(const QList<RingSlice>& slices);
    const QList<RingSlice>& slices() const { return slices_; }
    // The slice under a point of the widget, -1 when none.
    int sliceAt(const QPointF& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Start and sweep of each slice, in Qt's degrees (counter-clockwise from three o'clock).
    QList<QPair<qreal, qreal>> spans() const;

    QColor empty_;
    QList<RingSlice> slices_;
};

}  // namespace brenmoor::frame
