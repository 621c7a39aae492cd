#pragma once

#include <QObject>

class QWidget;

namespace brenmoor::frame {

// Selects, spin boxes and date-time boxes change only when the user is working them: a wheel
// turn over one that does not hold the keyboard focus scrolls the page or the table around it
// instead. One filter on the application holds it for every screen and every cell, so a
// screen cannot forget it. The controls also stop taking the focus from the wheel (they take it
// from a click or Tab), or the first notch would hand them the focus and change them.
class WheelGuard : public QObject {
    Q_OBJECT

public:
    // Installs the guard on the running application once; later calls do nothing.
    static void install();
    // Whether `widget` is a control the guard keeps from the wheel.
    static bool guards(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace brenmoor::frame
