#pragma once

#include <QIcon>
#include <QPushButton>

class QVariantAnimation;

namespace brenmoor::frame {

class Look;

// A push button that runs an action: while busy it is disabled and its icon turns, so the
// action cannot be started twice. With `turnOwnIcon` the button's own icon turns (the
// "Refresh" button); otherwise a loader ring takes the icon's place while busy.
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    BusyButton(const Look& look, const QString& text, const QString& iconName,
               const QString& iconToken, bool turnOwnIcon = false, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

private:
    void tick(qreal degrees);

    QIcon idleIcon_;
    QPixmap turning_;
    bool turnOwnIcon_;
    bool busy_ = false;
    QVariantAnimation* turn_;
};

}  // namespace brenmoor::frame
