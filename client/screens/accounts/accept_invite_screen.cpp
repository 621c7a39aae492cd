/*
 * Turns an invitation token into a signed-in user: it collects a name and a password, sends them
 * with the token and stores the session from the reply. Whether the token is empty decides in the
 * constructor which of two pages is built, and the other page's widgets then do not exist. The
 * page for a missing token sends nothing; it reads a token out of pasted text and reopens the
 * route with it. On the form page submit() checks the fields, and setBusy() locks them until the
 * reply arrives.
 */
#include "screens/accounts/accept_invite_screen.h"

#include "screens/accounts/account_rules.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// Serves both a reply that cannot be read as a login and a failure for which errorMessage() needs
// a fallback text.
const char* kAcceptFailed = "Failed to accept invitation. Please try again.";
}

AcceptInviteScreen::AcceptInviteScreen(AppContext& context, AccountsService service,
                                       const QString& token, QWidget* parent)
    : QWidget(parent),
      context_(context),
      router_(context.router),
      session_(context.session),
      service_(service),
      token_(token) {
    setObjectName(QStringLiteral("acceptInviteScreen"));
    if (token_.isEmpty())
        buildInvalid();
    else
        buildForm();
}

void AcceptInviteScreen::buildForm() {
    page_ = buildCardPage(context_, this, QStringLiteral("Accept Invitation"),
                          QStringLiteral("Set up your account to get started"));
    name_ = addCardField(page_.body, QStringLiteral("Full Name"),
                         QStringLiteral("Enter your full name"), QStringLiteral("acceptName"));
    password_ =
        addCardField(page_.body, QStringLiteral("Password"), QStringLiteral("Create a password"),
                     QStringLiteral("acceptPassword"), true);
    confirmation_ = addCardField(page_.body, QStringLiteral("Confirm Password"),
                                 QStringLiteral("Confirm your password"),
                                 QStringLiteral("acceptConfirmation"), true);
    page_.body->addSpacing(metrics::kSpaceLg);
    // Qt takes a single & in button text as the mark of a shortcut key, so it is doubled to show
    // "Accept & Continue". setBusy() restores the same text and has to double it too.
    submit_ = cardButton(QStringLiteral("Accept && Continue"), QStringLiteral("acceptSubmit"),
                         page_.card);
    submit_->setDefault(true);
    page_.body->addWidget(submit_);
    connect(submit_, &QPushButton::clicked, this, &AcceptInviteScreen::submit);
    // Return in a field takes the same way as the button, so the checks and the busy guard in
    // submit() hold for both.
    for (const CardField* field : {&name_, &password_, &confirmation_})
        connect(field->input, &QLineEdit::returnPressed, this, &AcceptInviteScreen::submit);
}

void AcceptInviteScreen::buildInvalid() {
    page_ = buildCardPage(
        context_, this, QStringLiteral("Invalid Invitation"),
        QStringLiteral("Invalid invitation link. Please check your email for the correct link."));
    page_.title->setObjectName(QStringLiteral("invalidInvitation"));
    // When the desktop does not open links of the program, the mail's link or token is pasted.
    paste_ = addCardField(page_.body, QStringLiteral("Invitation link or token"),
                          QStringLiteral("Paste the link or the token from the email"),
                          QStringLiteral("acceptPaste"));
    page_.body->addSpacing(metrics::kSpaceLg);
    auto* open =
        cardButton(QStringLiteral("Continue"), QStringLiteral("acceptPasteContinue"), page_.card);
    page_.body->addWidget(open);
    page_.body->addSpacing(metrics::kSpaceLg);
    auto* back =
        cardLink(QStringLiteral("Back to Login"), QStringLiteral("acceptBack"), page_.card);
    page_.body->addWidget(back, 0, Qt::AlignHCenter);
    // One handler for the button and for Return. Text without a token leaves the page as it is and
    // puts the message at the field.
    auto go = [this]() {
        const QString token = account_rules::tokenFromPaste(paste_.input->text());
        if (token.isEmpty()) {
            showFieldMessage(paste_, QStringLiteral("No invitation token found in what was "
                                                    "pasted"));
            return;
        }
        // The token becomes part of a query string, so its special characters must be encoded:
        // "a+b&c" is sent as "a%2Bb%26c", whereas a bare & would cut it off after "a+b". The
        // encoded bytes are plain ASCII, which makes fromLatin1() exact.
        router_.replace(QStringLiteral("/invite/accept?token=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(token)));
    };
    connect(open, &QPushButton::clicked, this, go);
    connect(paste_.input, &QLineEdit::returnPressed, this, go);
    connect(back, &QPushButton::clicked, this,
            [this]() { router_.navigate(QStringLiteral("/login")); });
}

// busy_ keeps a second request from starting while one is running, and submit_ is missing on the
// page for an empty token, where there is nothing to send.
void AcceptInviteScreen::submit() {
    if (busy_ || !submit_)
        return;
    // The name loses its outer spaces, but the passwords are taken exactly as typed, since a space
    // can be part of one.
    const QString name = name_.input->text().trimmed();
    const QString password = password_.input->text();
    const QString confirmation = confirmation_.input->text();
    const QString nameError = account_rules::nameError(name);
    const QString passwordError = account_rules::passwordError(password);
    const QString confirmationError = account_rules::confirmationError(password, confirmation);
    // All three results are shown before returning, so the user sees every problem at once. Empty
    // results are passed on too, which clears the message of an earlier try.
    showFieldMessage(name_, nameError);
    showFieldMessage(password_, passwordError);
    showFieldMessage(confirmation_, confirmationError);
    if (!nameError.isEmpty() || !passwordError.isEmpty() || !confirmationError.isEmpty())
        return;
    // Takes away the failure text of the previous attempt before a new one starts.
    showFailure(page_, {});
    setBusy(true);
    service_.acceptInvite(token_, name, password, confirmation)
        ->then(
            this,
            [this](const QJsonValue& data) {
                // Unlocks the form before the reply is examined, so it can be used again if the
                // reply turns out to be unreadable.
                setBusy(false);
                auto result = LoginResult::fromData(data);
                if (!result) {
                    showFailure(page_, QString::fromLatin1(kAcceptFailed));
                    return;
                }
                // The session must be in place before the move to the dashboard, which is meant
                // for a signed-in user.
                session_.setSession(result->token, result->user);
                router_.navigate(QStringLiteral("/dashboard"));
            },
            [this](const ServiceError& failure) {
                setBusy(false);
                showFailure(page_, errorMessage(failure, QString::fromLatin1(kAcceptFailed)));
            });
}

// Changes the flag and the widgets together, so that submit() and the screen agree. It uses the
// three inputs and the button without checking them, so it may run only after buildForm().
void AcceptInviteScreen::setBusy(bool busy) {
    busy_ = busy;
    for (const CardField* field : {&name_, &password_, &confirmation_})
        field->input->setEnabled(!busy);
    submit_->setEnabled(!busy);
    submit_->setText(busy ? QStringLiteral("Setting up account...")
                          : QStringLiteral("Accept && Continue"));
}

}  // namespace brenmoor::screens
