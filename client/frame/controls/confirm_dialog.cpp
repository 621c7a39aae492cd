/*
 * Builds a confirmation card on an overlay and reports the answer through confirmed() or
 * cancelled(). open() fills in the texts, resets the busy state and shows the card; the user's
 * actions then go through cancel() or confirm(), which both ignore calls while the dialog is
 * hidden or busy. The confirm button's busy flag is the only record of a running change. A dialog
 * that stays open after confirming is closed with dismiss().
 */
#include "frame/controls/confirm_dialog.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/look.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace brenmoor::frame {

namespace {

const char* variantOf(ConfirmKind kind) {
    switch (kind) {
        case ConfirmKind::Danger:
            return "danger";
        case ConfirmKind::Warning:
            return "warning";
        case ConfirmKind::Info:
            return "info";
    }
    // Reached only by a value outside the enumerators, which then gets the danger look.
    return "danger";
}

}  // namespace

ConfirmDialog::ConfirmDialog(const Look& look, QWidget* host) : Overlay(host) {
    card_ = new QFrame(this);
    card_->setObjectName(QStringLiteral("confirmCard"));
    card_->setProperty("role", QStringLiteral("card"));
    card_->setFixedWidth(metrics::kDialogWidth);

    auto* sign = new QLabel(card_);
    sign->setObjectName(QStringLiteral("confirmSign"));
    sign->setPixmap(look.pixmap(QStringLiteral("triangle-alert"), 22, QStringLiteral("red"),
                                devicePixelRatioF()));
    sign->setAlignment(Qt::AlignCenter);
    sign->setFixedSize(44, 44);

    title_ = new QLabel(card_);
    title_->setObjectName(QStringLiteral("confirmTitle"));
    title_->setProperty("role", QStringLiteral("card-title"));
    title_->setWordWrap(true);
    message_ = new QLabel(card_);
    message_->setObjectName(QStringLiteral("confirmMessage"));
    message_->setProperty("role", QStringLiteral("muted"));
    message_->setWordWrap(true);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), card_);
    cancel_->setProperty("variant", QStringLiteral("secondary"));
    confirm_ = new BusyButton(look, QString(), QStringLiteral("loader-circle"),
                              QStringLiteral("text-inverse"), false, card_);
    confirm_->setIcon(QIcon());
    confirm_->setObjectName(QStringLiteral("confirmButton"));

    auto* text = new QVBoxLayout;
    text->setSpacing(metrics::kSpaceSm);
    text->addWidget(title_);
    text->addWidget(message_);

    auto* top = new QHBoxLayout;
    top->setSpacing(metrics::kSpaceLg);
    top->addWidget(sign, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(metrics::kSpaceSm);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);

    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &ConfirmDialog::cancel);
    connect(confirm_, &QPushButton::clicked, this, &ConfirmDialog::confirm);
    // Background clicks and Escape share the Cancel button's slot, so the busy check there blocks
    // all three while a change runs.
    connect(this, &Overlay::backgroundClicked, this, &ConfirmDialog::cancel);
    connect(this, &Overlay::escapePressed, this, &ConfirmDialog::cancel);
}

void ConfirmDialog::open(const ConfirmOptions& options) {
    title_->setText(options.title);
    message_->setText(options.message);
    // A hidden label takes no room in the layout, so a dialog without a message gets a shorter
    // card.
    message_->setVisible(!options.message.isEmpty());
    confirm_->setText(options.confirmLabel);
    setStyleProperty(confirm_, "variant", QString::fromLatin1(variantOf(options.kind)));
    // Clears a busy state left from an earlier use. It has to come before setFocus below, because
    // a disabled Cancel button cannot take the focus.
    setBusy(false);
    raiseOver();
    // The card is sized after the texts are set and before it is centred, since centreCard works
    // from its current size.
    card_->adjustSize();
    centreCard();
    cancel_->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::setBusy(bool busy) {
    confirm_->setBusy(busy);
    cancel_->setEnabled(!busy);
}

ConfirmDialog* ConfirmDialog::ask(const Look& look, QWidget* host, const ConfirmOptions& options,
                                  std::function<void()> onConfirm) {
    auto* dialog = new ConfirmDialog(look, host);
    connect(dialog, &ConfirmDialog::confirmed, dialog,
            [dialog, onConfirm = std::move(onConfirm)]() {
                // Deletion waits for the event loop, so the dialog and this lambda's captures
                // still exist while onConfirm runs. The pointer returned by ask must not be used
                // once the dialog has been answered and deleted.
                dialog->deleteLater();
                if (onConfirm)
                    onConfirm();
            });
    connect(dialog, &ConfirmDialog::cancelled, dialog, &QObject::deleteLater);
    dialog->open(options);
    return dialog;
}

QPushButton* ConfirmDialog::cancelButton() const {
    return cancel_;
}
QPushButton* ConfirmDialog::confirmButton() const {
    return confirm_;
}

void ConfirmDialog::cancel() {
    if (!isVisible() || confirm_->isBusy())
        return;
    // Hiding first means a slot that opens the dialog again leaves it showing, and a second call
    // to cancel() finds it hidden and emits nothing.
    hide();
    emit cancelled();
}

void ConfirmDialog::confirm() {
    if (!isVisible() || confirm_->isBusy())
        return;
    // When the dialog stays open, it is the receiver of confirmed() that has to call
    // setBusy(true); until then another click would emit the signal again.
    if (closesOnConfirm_)
        hide();
    emit confirmed();
}

// Closes without emitting confirmed() or cancelled(), so it also works while busy, when cancel()
// does nothing.
void ConfirmDialog::dismiss() {
    setBusy(false);
    hide();
}

void ConfirmDialog::resizeEvent(QResizeEvent* event) {
    Overlay::resizeEvent(event);
    centreCard();
}

void ConfirmDialog::centreCard() {
    // In an overlay 1000 wide, a card 400 wide is placed at x = 300. An overlay smaller than the
    // card gives a negative position, cutting the card off evenly on both sides.
    card_->move((width() - card_->width()) / 2, (height() - card_->height()) / 2);
}

QRect ConfirmDialog::contentRect() const {
    return card_->geometry();
}

}  // namespace brenmoor::frame
