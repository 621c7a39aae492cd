#pragma once

#include "frame/controls/overlay.h"

#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace brenmoor::frame {

class BusyButton;
class Look;

enum class ConfirmKind { Danger, Warning, Info };

struct ConfirmOptions {
    QString title = QStringLiteral("Confirm Action");
    QString message;
    QString confirmLabel = QStringLiteral("Confirm");
    ConfirmKind kind = ConfirmKind::Danger;
};

// A centred card over the dimmed window asking the user to confirm: warning sign, title,
// message, "Cancel" and the confirm button (red, orange or blue by kind). "Cancel" has the
// focus on opening. Escape, a click on the dimmed background and "Cancel" cancel; a click
// inside the card does nothing by itself.
class ConfirmDialog : public Overlay {
    Q_OBJECT

public:
    ConfirmDialog(const Look& look, QWidget* host);

    void open(const ConfirmOptions& options);
    bool isOpen() const { return isVisible(); }
    // While the confirmed change runs the confirm button shows a spinner and both buttons wait.
    void setBusy(bool busy);
    // By default the dialog closes as soon as it is confirmed. A screen that keeps it open
    // while the change runs (setBusy) closes it with dismiss() when the change ends.
    void setClosesOnConfirm(bool closes) { closesOnConfirm_ = closes; }
    void dismiss();

    // Opens a dialog that deletes itself once answered; `onConfirm` runs on confirmation.
    static ConfirmDialog* ask(const Look& look, QWidget* host, const ConfirmOptions& options,
                              std::function<void()> onConfirm);

    QPushButton* cancelButton() const;
    QPushButton* confirmButton() const;

public slots:
    void cancel();
    void confirm();

signals:
    void confirmed();
    void cancelled();

protected:
    QRect contentRect() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreCard();

    QFrame* card_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* cancel_;
    BusyButton* confirm_;
    bool closesOnConfirm_ = true;
};

}  // namespace brenmoor::frame
