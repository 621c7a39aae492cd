#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace brenmoor::frame {

class Look;

// The confirmation a weekly report shows in place, under the button that asked for it:
// a warning line with "Confirm" and "Cancel". Finalizing a report cannot be undone, so it is
// asked right where the user is looking rather than in a dialog over the page.
class InlineConfirm : public QFrame {
    Q_OBJECT

public:
    InlineConfirm(const Look& look, const QString& message, QWidget* parent = nullptr);

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }
    // While the confirmed change runs, Confirm is disabled so it cannot be sent twice.
    void setBusy(bool busy);

signals:
    void confirmed();
    void cancelled();

private:
    QLabel* message_;
    QPushButton* confirm_;
    QPushButton* cancel_;
};

}  // namespace brenmoor::frame
