/*
 * Sends an administrator invitation from a full-page card that switches between a form and a
 * finished state. submit() checks the address, locks the form and calls the service; success hides
 * the form and shows the finished widgets, failure fills the red box and keeps the form. "Send
 * Another Invite" switches back, so unlike a one-way form this one has to be left ready for use
 * again.
 */
#include "screens/accounts/send_invite_screen.h"

#include "screens/accounts/account_rules.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// The fallback text given to errorMessage() when a send fails.
const char* kInviteFailed = "Failed to send invite. Please try again.";
}

SendInviteScreen::SendInviteScreen(AppContext& context, AccountsService service, QWidget* parent)
    : QWidget(parent), router_(context.router), service_(service) {
    setObjectName(QStringLiteral("sendInviteScreen"));
    page_ = buildCardPage(context, this, QStringLiteral("Invite Admin User"),
                          QStringLiteral("Send an invitation to a new admin user"));
    auto* back =
        cardLink(QStringLiteral("Back to Dashboard"), QStringLiteral("inviteBack"), page_.card);
    // Goes into the column above the logo, outside the form, so this link stays in both states.
    page_.top->addWidget(back, 0, Qt::AlignLeft);
    page_.top->addSpacing(metrics::kSpaceLg);

    form_ = new QWidget(page_.card);
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(metrics::kSpaceSm);
    email_ = addCardField(fields, QStringLiteral("Email Address"),
                          QStringLiteral("Enter email address"), QStringLiteral("inviteEmail"));
    role_ = addCardSelect(fields, QStringLiteral("Role"), account_rules::roleChoices(),
                          QStringLiteral("inviteRole"));
    // The label is kept because it and the select are separate items in the layout, and hiding one
    // would leave the other on the page.
    type_ =
        addCardSelect(fields, QStringLiteral("Admin Type"), account_rules::adminTypeChoices(false),
                      QStringLiteral("inviteType"), &typeLabel_);
    fields->addSpacing(metrics::kSpaceLg);
    submit_ = cardButton(QStringLiteral("Send Invitation"), QStringLiteral("inviteSubmit"), form_);
    fields->addWidget(submit_);

    // The finished state's widgets sit straight in the card's column: a wrapped label inside
    // a nested container would not get the height its lines need.
    page_.body->addWidget(form_);
    auto* doneBox =
        successBox(QStringLiteral("Invitation sent successfully! The user will receive an email "
                                  "with instructions to set up their account."),
                   QStringLiteral("inviteDone"), page_.card);
    auto* another = cardButton(QStringLiteral("Send Another Invite"),
                               QStringLiteral("inviteAnother"), page_.card);
    auto* home =
        cardLink(QStringLiteral("Back to Dashboard"), QStringLiteral("inviteDoneBack"), page_.card);
    page_.body->addWidget(doneBox);
    page_.body->addSpacing(metrics::kSpaceLg);
    page_.body->addWidget(another);
    page_.body->addSpacing(metrics::kSpaceLg);
    page_.body->addWidget(home, 0, Qt::AlignHCenter);
    // These three are shown and hidden as a group, always opposite to form_.
    done_ = {doneBox, another, home};
    for (QWidget* widget : done_)
        widget->hide();

    auto toDashboard = [this]() { router_.navigate(QStringLiteral("/dashboard")); };
    connect(back, &QPushButton::clicked, this, toDashboard);
    connect(home, &QPushButton::clicked, this, toDashboard);
    connect(another, &QPushButton::clicked, this, [this]() {
        // The form comes back as it was left.
        showFailure(page_, {});
        // Neither the address nor the two selects are reset, so the next invitation starts from
        // the last one's values.
        for (QWidget* widget : done_)
            widget->hide();
        form_->show();
    });
    // Connected after the choices are in, so filling the select does not call roleChanged().
    connect(role_, &QComboBox::currentIndexChanged, this, &SendInviteScreen::roleChanged);
    connect(submit_, &QPushButton::clicked, this, &SendInviteScreen::submit);
    connect(email_.input, &QLineEdit::returnPressed, this, &SendInviteScreen::submit);
}

void SendInviteScreen::roleChanged() {
    // Compares the stored value and not the visible label, so the wording of the choice can change
    // freely.
    const bool admin = role_->currentData().toString() == QLatin1String("admin");
    typeLabel_->setVisible(admin);
    type_->setVisible(admin);
}

void SendInviteScreen::submit() {
    if (busy_)
        return;
    const QString email = email_.input->text().trimmed();
    const QString error = account_rules::emailError(email);
    // An empty error clears the message of an earlier try, so this runs before the early return.
    showFieldMessage(email_, error);
    if (!error.isEmpty())
        return;
    showFailure(page_, {});
    setBusy(true);
    // The type is passed along even while its select is hidden, with whatever choice it last held.
    service_.sendInvite(email, role_->currentData().toString(), type_->currentData().toString())
        ->then(
            this,
            [this](const QJsonValue&) {
                // Unlocks the form before hiding it, so its inputs and button text are back to
                // normal when it is shown again.
                setBusy(false);
                form_->hide();
                for (QWidget* widget : done_)
                    widget->show();
            },
            [this](const ServiceError& failure) {
                // The form stays visible with its values, and the button can be pressed again at
                // once.
                setBusy(false);
                showFailure(page_, errorMessage(failure, QString::fromLatin1(kInviteFailed)));
            });
}

void SendInviteScreen::setBusy(bool busy) {
    busy_ = busy;
    // The casts give the list a single element type; a line edit and a combo box pointer could not
    // be deduced together.
    for (QWidget* input : {static_cast<QWidget*>(email_.input), static_cast<QWidget*>(role_),
                           static_cast<QWidget*>(type_)})
        input->setEnabled(!busy);
    submit_->setEnabled(!busy);
    submit_->setText(busy ? QStringLiteral("Sending Invite...")
                          : QStringLiteral("Send Invitation"));
}

}  // namespace brenmoor::screens
