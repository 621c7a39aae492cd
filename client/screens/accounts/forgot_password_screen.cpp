/*
 * Asks for an e-mail address and requests a reset link for it, on a card with two states. submit()
 * checks the address, marks the screen busy and sends the request; success swaps the form for the
 * finished widgets, while failure fills the red box and leaves the form for another try. The busy
 * flag keeps a second request from starting while one is pending.
 */
#include "screens/accounts/forgot_password_screen.h"

#include "screens/accounts/account_rules.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// Handed to errorMessage() as the fallback text for a failed request.
const char* kResetFailed = "Failed to send reset email. Please try again.";
}

ForgotPasswordScreen::ForgotPasswordScreen(AppContext& context, AccountsService service,
                                           QWidget* parent)
    : QWidget(parent), router_(context.router), service_(service) {
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    // The card has to exist before the rest, since the form and the finished widgets are created
    // as its children.
    page_ = buildCardPage(
        context, this, QStringLiteral("Forgot Password"),
        QStringLiteral(
            "Enter your email address and we'll send you a link to reset your password"));

    // One container for the whole form, so that a single hide() removes it on success.
    form_ = new QWidget(page_.card);
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(metrics::kSpaceSm);
    email_ = addCardField(fields, QStringLiteral("Email Address"),
                          QStringLiteral("Enter your email"), QStringLiteral("forgotEmail"));
    fields->addSpacing(metrics::kSpaceLg);
    submit_ = cardButton(QStringLiteral("Send Reset Link"), QStringLiteral("forgotSubmit"), form_);
    submit_->setDefault(true);
    fields->addWidget(submit_);
    fields->addSpacing(metrics::kSpaceLg);
    auto* back = cardLink(QStringLiteral("Back to Login"), QStringLiteral("forgotBack"), form_);
    fields->addWidget(back, 0, Qt::AlignHCenter);

    // The finished state's widgets sit straight in the card's column: a wrapped label inside
    // a nested container would not get the height its lines need.
    page_.body->addWidget(form_);
    auto* doneBox = successBox(QStringLiteral("Password reset link has been sent to your "
                                              "email address. Please check your inbox."),
                               QStringLiteral("forgotDone"), page_.card);
    auto* doneBack =
        cardButton(QStringLiteral("Back to Login"), QStringLiteral("forgotDoneBack"), page_.card);
    page_.body->addWidget(doneBox);
    page_.body->addSpacing(metrics::kSpaceLg);
    page_.body->addWidget(doneBack);
    done_ = {doneBox, doneBack};
    // Hidden explicitly, or they would appear together with the screen, under the form.
    for (QWidget* widget : done_)
        widget->hide();

    auto toLogin = [this]() { router_.navigate(QStringLiteral("/login")); };
    connect(back, &QPushButton::clicked, this, toLogin);
    connect(doneBack, &QPushButton::clicked, this, toLogin);
    connect(submit_, &QPushButton::clicked, this, &ForgotPasswordScreen::submit);
    // Return in the input takes the same path as the button, so the checks in submit() cover both.
    connect(email_.input, &QLineEdit::returnPressed, this, &ForgotPasswordScreen::submit);
}

void ForgotPasswordScreen::submit() {
    if (busy_)
        return;
    const QString email = email_.input->text().trimmed();
    const QString error = account_rules::emailError(email);
    // Called for a good address as well: the empty error removes a message left by an earlier try.
    showFieldMessage(email_, error);
    if (!error.isEmpty())
        return;
    // Takes away the previous failure before the new request starts.
    showFailure(page_, {});
    setBusy(true);
    service_.forgotPassword(email)->then(
        this,
        [this](const QJsonValue&) {
            setBusy(false);
            form_->hide();
            for (QWidget* widget : done_)
                widget->show();
        },
        [this](const ServiceError& failure) {
            setBusy(false);
            showFailure(page_, errorMessage(failure, QString::fromLatin1(kResetFailed)));
        });
}

// Keeps the flag and the widgets in step. The flag is what stops submit(), which is public and can
// be called without the button.
void ForgotPasswordScreen::setBusy(bool busy) {
    busy_ = busy;
    email_.input->setEnabled(!busy);
    submit_->setEnabled(!busy);
    submit_->setText(busy ? QStringLiteral("Sending...") : QStringLiteral("Send Reset Link"));
}

}  // namespace brenmoor::screens
