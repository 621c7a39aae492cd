/*
 * Draws the sign-in card and connects it to LoginForm, which holds the messages, the failure text
 * and the busy state. The button and the Return key both lead to submit(), which passes the two
 * texts to the form; typed edits go to the form as well. The form answers with changed, and sync()
 * then redraws the fields, messages and button from the form's current state. A successful sign-in
 * arrives as signedIn and moves the router to /dashboard. The screen keeps no copy of that state,
 * so a new state needs adding to the form and to sync().
 */
#include "frame/session/login_screen.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/session/login_form.h"
#include "service/app_context.h"
#include "service/auth_service.h"
#include "service/session.h"
#include "shell/icon_library.h"
#include "shell/metrics.h"
#include "shell/resource_table.h"
#include "shell/router.h"
#include "shell/theme.h"

namespace brenmoor {

namespace {

constexpr int kCardWidth = 440;
constexpr int kLogoSize = 64;

// The label starts hidden and so takes no room in the column until showMessage() gives it a text.
QLabel* fieldMessage(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setProperty("role", QStringLiteral("field-error"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// The buddy has to exist already, which is why both inputs are created before the column of fields
// is put together.
QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QStringLiteral("field-label"));
    label->setBuddy(buddy);
    return label;
}

// Keeps the text, its visibility and the input's "invalid" property in step: a message shows the
// label and marks the input, an empty one undoes both. With a null input only the label changes.
void showMessage(QLabel* label, QLineEdit* input, const QString& message) {
    label->setText(message);
    label->setVisible(!message.isEmpty());
    if (input)
        setStyleProperty(input, "invalid", !message.isEmpty());
}

}  // namespace

LoginScreen::LoginScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_router(context.router) {
    setObjectName(QStringLiteral("loginScreen"));
    // The form is a child of the screen, so it is destroyed with it.
    m_form = new LoginForm(context.auth, context.session, this);

    // Someone already signed in has nothing to do here.
    if (context.session.isHydrated() && context.session.isAuthenticated()) {
        // The zero timer holds the move back until the event loop runs again, so the router does
        // not change screens while this one is still being constructed. The rest of the
        // constructor runs in the meantime. With the screen as context, the call is dropped if the
        // screen is destroyed first.
        QTimer::singleShot(0, this, [this] { m_router.replace(QStringLiteral("/dashboard")); });
    }

    const QColor muted = context.theme.color(QStringLiteral("text-muted"));

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("loginCard"));
    // With the width fixed, a long message wraps and makes the card taller instead of wider.
    card->setFixedWidth(kCardWidth);

    auto* logo = new QLabel(card);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setAccessibleName(tr("Brenmoor Logistics"));
    logo->setToolTip(tr("Brenmoor Logistics"));
    logo->setFixedSize(kLogoSize, kLogoSize);
    // The mark is a PNG so that the sign-in card needs no JPEG decoder.
    if (auto png = context.resources.file(QStringLiteral("/brenmoor-mark.png"))) {
        QPixmap pixmap;
        // If the image is absent or cannot be decoded, the label stays blank but keeps its fixed
        // size, so the layout below does not shift.
        if (pixmap.loadFromData(*png, "PNG")) {
            // The mark is scaled to device pixels and then told its ratio. At a ratio of 2 it
            // becomes up to 128 by 128 pixels and is drawn at 64 by 64; without the ratio it would
            // be drawn at twice the label's size.
            const qreal ratio = devicePixelRatioF();
            pixmap = pixmap.scaled(QSize(kLogoSize, kLogoSize) * ratio, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
            pixmap.setDevicePixelRatio(ratio);
            logo->setPixmap(pixmap);
        }
    }

    auto* title = new QLabel(tr("Welcome Back"), card);
    title->setObjectName(QStringLiteral("loginTitle"));
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(tr("Sign in to your Brenmoor Logistics account"), card);
    subtitle->setObjectName(QStringLiteral("loginSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);

    // The red box sits in a holder that keeps its distance to the fields when shown.
    auto* failureHolder = new QWidget(card);
    auto* failureLayout = new QVBoxLayout(failureHolder);
    failureLayout->setContentsMargins(0, 0, 0, metrics::kSpaceLg);
    m_failure = new QLabel(failureHolder);
    m_failure->setObjectName(QStringLiteral("loginFailure"));
    m_failure->setProperty("role", QStringLiteral("error-box"));
    m_failure->setWordWrap(true);
    failureLayout->addWidget(m_failure);
    // The holder is hidden, not just the label, so that its bottom margin disappears too. sync()
    // reaches it as the label's parent widget, so the label must stay directly inside it.
    failureHolder->hide();

    m_email = new QLineEdit(card);
    m_email->setObjectName(QStringLiteral("loginEmail"));
    m_email->setPlaceholderText(tr("Enter your email"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->addAction(context.icons.icon(QStringLiteral("mail"), muted),
                       QLineEdit::LeadingPosition);
    m_emailMessage = fieldMessage(card);
    m_emailMessage->setObjectName(QStringLiteral("loginEmailMessage"));

    m_password = new QLineEdit(card);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    m_password->setPlaceholderText(tr("Enter your password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->addAction(context.icons.icon(QStringLiteral("lock"), muted),
                          QLineEdit::LeadingPosition);
    m_passwordMessage = fieldMessage(card);
    m_passwordMessage->setObjectName(QStringLiteral("loginPasswordMessage"));

    auto* forgot = new QPushButton(tr("Forgot password?"), card);
    forgot->setObjectName(QStringLiteral("loginForgot"));
    forgot->setProperty("variant", QStringLiteral("link"));
    forgot->setCursor(Qt::PointingHandCursor);
    connect(forgot, &QPushButton::clicked, this,
            [this] { m_router.navigate(QStringLiteral("/forgot-password")); });

    m_submit = new QPushButton(tr("Sign in"), card);
    m_submit->setObjectName(QStringLiteral("loginSubmit"));
    m_submit->setProperty("variant", QStringLiteral("primary"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setDefault(true);

    auto* divider = new QFrame(card);
    divider->setProperty("role", QStringLiteral("divider"));

    auto* download = new QPushButton(tr("Download Desktop App"), card);
    download->setObjectName(QStringLiteral("loginDownload"));
    download->setProperty("variant", QStringLiteral("link"));
    download->setCursor(Qt::PointingHandCursor);
    download->setIcon(context.icons.icon(QStringLiteral("download"),
                                         context.theme.color(QStringLiteral("accent"))));
    download->setIconSize(QSize(metrics::kIconSize, metrics::kIconSize));
    connect(download, &QPushButton::clicked, this,
            [this] { m_router.navigate(QStringLiteral("/download")); });

    // Where an invitation's token is pasted when the desktop does not open the mailed link.
    auto* invitation = new QPushButton(tr("Have an invitation?"), card);
    invitation->setObjectName(QStringLiteral("loginInvitation"));
    invitation->setProperty("variant", QStringLiteral("link"));
    invitation->setCursor(Qt::PointingHandCursor);
    connect(invitation, &QPushButton::clicked, this,
            [this] { m_router.navigate(QStringLiteral("/invite/accept")); });

    auto* fields = new QVBoxLayout;
    fields->setSpacing(metrics::kSpaceSm);
    fields->addWidget(fieldLabel(tr("Email Address"), m_email, card));
    fields->addWidget(m_email);
    fields->addWidget(m_emailMessage);
    fields->addSpacing(metrics::kSpaceSm);
    fields->addWidget(fieldLabel(tr("Password"), m_password, card));
    fields->addWidget(m_password);
    fields->addWidget(m_passwordMessage);
    fields->addWidget(forgot, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(40, 40, 40, 32);
    // Spacing is zero because each gap is added by hand below. The hidden failure holder therefore
    // leaves no gap of its own between the subtitle and the fields.
    layout->setSpacing(0);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(title);
    layout->addSpacing(metrics::kSpaceSm);
    layout->addWidget(subtitle);
    layout->addSpacing(28);
    layout->addWidget(failureHolder);
    layout->addLayout(fields);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(m_submit);
    layout->addSpacing(metrics::kSpaceXl);
    layout->addWidget(divider);
    layout->addSpacing(metrics::kSpaceLg);
    layout->addWidget(download, 0, Qt::AlignHCenter);
    layout->addSpacing(metrics::kSpaceSm);
    layout->addWidget(invitation, 0, Qt::AlignHCenter);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                             metrics::kSpaceXl);
    // Equal stretches above and below keep the card in the vertical middle at any window height.
    page->addStretch();
    page->addWidget(card, 0, Qt::AlignHCenter);
    page->addStretch();

    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::submit);
    // Return in either field submits through these two connections and does not rely on the button
    // being the default one.
    connect(m_email, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
    // Both texts are sent whichever field changed, since the form takes the values as a pair.
    auto edited = [this] { m_form->edited(m_email->text(), m_password->text()); };
    // textEdited fires for the user's edits only, so a text set by code would not reach the form
    // this way.
    connect(m_email, &QLineEdit::textEdited, this, edited);
    connect(m_password, &QLineEdit::textEdited, this, edited);
    connect(m_form, &LoginForm::changed, this, &LoginScreen::sync);
    connect(m_form, &LoginForm::signedIn, this,
            [this] { m_router.navigate(QStringLiteral("/dashboard")); });
}

// The form's return value is not used here; the screen learns what happened from the form's
// signals.
void LoginScreen::submit() {
    m_form->submit(m_email->text(), m_password->text());
}

// Redraws everything from the form, so it can run any number of times with the same outcome.
void LoginScreen::sync() {
    // The button's enabled state doubles as the memory of the last redraw, so it must be read
    // before setEnabled() below changes it. When a request has just ended, wasBusy is true and
    // busy is false.
    const bool wasBusy = !m_submit->isEnabled();
    const bool busy = m_form->isBusy();
    m_email->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? tr("Signing in...") : tr("Sign in"));

    m_failure->setText(m_form->failure());
    m_failure->parentWidget()->setVisible(!m_form->failure().isEmpty());
    showMessage(m_emailMessage, m_email, m_form->emailMessage());
    showMessage(m_passwordMessage, m_password, m_form->passwordMessage());

    // Put the cursor where the user has something to fix.
    if (busy)
        return;
    // Focus moves for a field message only when neither input has it, because this also runs while
    // the user types and would otherwise pull the cursor away. Clicking the button with both
    // fields refused goes to the email first. The last branch handles a sign-in that was sent and
    // failed: disabling the inputs took the focus from them, so it is put into the password.
    if (!m_form->emailMessage().isEmpty() && !m_email->hasFocus() && !m_password->hasFocus())
        m_email->setFocus();
    else if (!m_form->passwordMessage().isEmpty() && !m_email->hasFocus() &&
             !m_password->hasFocus())
        m_password->setFocus();
    else if (wasBusy && !m_form->failure().isEmpty())
        m_password->setFocus();
}

}  // namespace brenmoor
