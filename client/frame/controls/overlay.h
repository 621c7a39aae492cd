#pragma once

#include <QWidget>

namespace brenmoor::frame {

// A layer over the whole window that dims the page behind it and holds a floating card or
// panel. It follows the window's size, swallows clicks and wheel turns meant for the page, and
// reports a click on the dimmed part and the Escape key.
class Overlay : public QWidget {
    Q_OBJECT

public:
    // The overlay covers the top-level window of `host`.
    explicit Overlay(QWidget* host);

    // Shows the overlay above everything else in the window.
    void raiseOver();

signals:
    void backgroundClicked();
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The part of the overlay that is content, not background.
    virtual QRect contentRect() const = 0;
};

}  // namespace brenmoor::frame
