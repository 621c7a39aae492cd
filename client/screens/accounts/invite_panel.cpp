/*
 * Runs a side panel that invites an administrator by e-mail, role and type. open() shows it,
 * submit() checks the address and passes the service's reply to the shared record actions, and a
 * successful save resets and closes the panel. The closed handler decides whether the typed values
 * survive, guided by a flag that the Cancel button sets just before closing.
 */
#include "screens/accounts/invite_panel.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "screens/accounts/account_rules.h"
#include "service/service_reply.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
QComboBox* choiceBox(const QList<QPair<QString, QString>>& choices, const QString& objectName) {
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (const auto& [label, value] : choices)
        box->addItem(label, value);
    return box;
}
}  // namespace

InvitePanel::InvitePanel(const frame::ScreenContext& context, AccountsService service,
                         frame::RecordActions& actions, QObject* parent)
    : QObject(parent), service_(service), actions_(actions) {
    // This class is a plain QObject and cannot be a widget's parent, so the panel is handed to
    // floating_ to keep.
    panel_ = floating_.keep(new frame::SidePanel(context.look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("invitePanel"));
    panel_->setTitle(QStringLiteral("Invite Administrator"));
    panel_->setDescription(QStringLiteral("Send an invitation to a new admin user"));
    form_ = frame::makePanelForm(context.look, QStringLiteral("Send Invitation"));
    form_.submit->setObjectName(QStringLiteral("inviteSend"));

    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("invitePanelEmail"));
    email_->setPlaceholderText(QStringLiteral("admin@brenmoor.com"));
    role_ = choiceBox(account_rules::roleChoices(), QStringLiteral("invitePanelRole"));
    type_ = choiceBox(account_rules::adminTypeChoices(true), QStringLiteral("invitePanelType"));
    emailField_ = new frame::FormField(QStringLiteral("Email Address"), true, email_);
    typeField_ = new frame::FormField(QStringLiteral("Admin Type"), true, type_);
    form_.fields->addWidget(emailField_);
    form_.fields->addWidget(new frame::FormField(QStringLiteral("Role"), true, role_));
    form_.fields->addWidget(typeField_);
    panel_->setContent(form_.widget);

    connect(role_, &QComboBox::currentIndexChanged, this, &InvitePanel::roleChanged);
    connect(form_.cancel, &QPushButton::clicked, this, [this]() {
        // Set before close(), so that the closed handler finds it and skips the reset.
        keepOnClose_ = true;
        panel_->close();
    });
    connect(panel_, &frame::SidePanel::closed, this, [this]() {
        if (!keepOnClose_)
            reset();
        // The flag counts for one close: after Cancel keeps the values, closing with × the next
        // time clears them again.
        keepOnClose_ = false;
    });
    connect(form_.submit, &QPushButton::clicked, this, &InvitePanel::submit);
    connect(email_, &QLineEdit::returnPressed, this, &InvitePanel::submit);
}

bool InvitePanel::isOpen() const {
    return panel_->isOpen();
}

void InvitePanel::open() {
    panel_->open();
    email_->setFocus();
}

// Going back to the first role also runs roleChanged() if the index moves, so the type field's
// visibility follows.
void InvitePanel::reset() {
    email_->clear();
    role_->setCurrentIndex(0);
    type_->setCurrentIndex(0);
    emailField_->setError({});
}

// Hides the whole field, label included. The select keeps its choice and shows it again when the
// role returns to admin.
void InvitePanel::roleChanged() {
    typeField_->setVisible(role_->currentData().toString() == QLatin1String("admin"));
}

void InvitePanel::submit() {
    // The button's own busy state serves as the guard, which also covers Return in the e-mail
    // input.
    if (form_.submit->isBusy())
        return;
    const QString email = email_->text().trimmed();
    const QString error = account_rules::emailError(email);
    emailField_->setError(error);
    if (!error.isEmpty())
        return;
    // The type travels only for an admin, whatever the hidden select still shows.
    ServiceReply* reply = service_.sendInvite(email, role_->currentData().toString(),
                                              type_->currentData().toString());
    setBusy(true);
    actions_.save(
        reply,
        {QStringLiteral("Invitation sent successfully!"), QStringLiteral("Failed to send invite")},
        {QStringLiteral("admins"), QStringLiteral("undelivered-mail")}, [this]() {
            // Needed besides the reset on closing: if Cancel closed the panel while the invitation
            // was being sent, the values were kept and are cleared here.
            reset();
            panel_->close();
        });
    // Tied to the end of the reply and not to the success callback, so the inputs come back after
    // a failure too.
    connect(reply, &ServiceReply::finished, this, [this]() { setBusy(false); });
}

// Cancel is left enabled, so the panel can be closed while a send is pending.
void InvitePanel::setBusy(bool busy) {
    email_->setEnabled(!busy);
    role_->setEnabled(!busy);
    type_->setEnabled(!busy);
    form_.submit->setBusy(busy);
    form_.submit->setText(busy ? QStringLiteral("Sending...") : QStringLiteral("Send Invitation"));
}

}  // namespace brenmoor::screens
