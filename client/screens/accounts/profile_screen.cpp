/*
 * Shows the signed-in user's details and a password form as two cards side by side, each with its
 * own button and request. The constructor builds both cards, which fill the member pointers that
 * saveProfile() and changePassword() read later. Each action ignores a click while its button is
 * busy, sends its request, reports the outcome through the notifier and restores the button when
 * the reply finishes. A saved profile also replaces the user in the session; a password change
 * leaves the session alone.
 */
#include "screens/accounts/profile_screen.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/status_badge.h"
#include "screens/accounts/password_change.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "service/session.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// A card of the page with its fields inset like the settings cards.
QFrame* formCard(const QString& title, QVBoxLayout** fields, QWidget* parent) {
    // makeCard() hands back the card's body here; the inset column goes inside it, and callers
    // receive that inner column.
    QVBoxLayout* body = nullptr;
    QFrame* card = frame::makeCard(title, &body, parent);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(metrics::kSpaceXl, 0, metrics::kSpaceXl, metrics::kSpaceLg);
    inner->setSpacing(metrics::kSpaceLg);
    body->addLayout(inner);
    *fields = inner;
    return card;
}
}  // namespace

ProfileScreen::ProfileScreen(const frame::ScreenContext& context, AccountsService service,
                             QWidget* parent)
    : QWidget(parent), context_(context), service_(service) {
    setObjectName(QStringLiteral("profileScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);
    layout->addWidget(new frame::PageHeader(QStringLiteral("Profile"),
                                            QStringLiteral("Manage your account settings"), this));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceXl);
    // Equal stretch gives both cards the same width, and top alignment lets each keep its own
    // height instead of growing to match the taller one.
    cards->addWidget(profileCard(), 1, Qt::AlignTop);
    cards->addWidget(passwordCard(), 1, Qt::AlignTop);
    layout->addLayout(cards);
    layout->addStretch();
}

QWidget* ProfileScreen::profileCard() {
    QVBoxLayout* fields = nullptr;
    QFrame* card = formCard(QStringLiteral("Profile Information"), &fields, this);
    card->setObjectName(QStringLiteral("profileCard"));
    // The inputs are filled once, while the card is built. With no user in the session they start
    // empty and show their placeholders.
    const auto& user = context_.app.session.user();
    name_ = new QLineEdit(user ? user->name : QString());
    name_->setObjectName(QStringLiteral("profileName"));
    name_->setPlaceholderText(QStringLiteral("Your name"));
    email_ = new QLineEdit(user ? user->email : QString());
    email_->setObjectName(QStringLiteral("profileEmail"));
    email_->setPlaceholderText(QStringLiteral("Your email"));
    const QString roleLabel = context_.access.roleLabelTitle();
    auto* role = new frame::StatusBadge(roleLabel);
    role->setObjectName(QStringLiteral("profileRole"));
    // The table is keyed by the very label shown, so the badge gets this tone whatever the role is
    // called.
    role->setToneTable({{roleLabel, QStringLiteral("orange")}});
    fields->addWidget(new frame::FormField(QStringLiteral("Name"), false, name_));
    fields->addWidget(new frame::FormField(QStringLiteral("Email"), false, email_));
    // The row's stretch takes the spare width, so the badge keeps its natural size instead of
    // filling the field.
    auto* roleRow = new QWidget;
    auto* roleLayout = new QHBoxLayout(roleRow);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    roleLayout->addWidget(role);
    roleLayout->addStretch();
    fields->addWidget(new frame::FormField(QStringLiteral("Role"), false, roleRow));
    save_ =
        new frame::BusyButton(context_.look, QStringLiteral("Save Changes"),
                              QStringLiteral("check"), QStringLiteral("text-inverse"), false, card);
    save_->setObjectName(QStringLiteral("profileSave"));
    save_->setProperty("variant", QStringLiteral("primary"));
    fields->addWidget(save_, 0, Qt::AlignLeft);
    connect(save_, &QPushButton::clicked, this, &ProfileScreen::saveProfile);
    return card;
}

QWidget* ProfileScreen::passwordCard() {
    QVBoxLayout* fields = nullptr;
    QFrame* card = formCard(QStringLiteral("Change Password"), &fields, this);
    card->setObjectName(QStringLiteral("passwordCard"));
    // The first column is a shared key: it names the input ("password" gives "profile_password"),
    // indexes both maps and has to equal the names used by PasswordChange::fieldErrors(). A key
    // changed in one place alone would lose its message, or make the lookup in changePassword()
    // return a null input.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"current_password", "Current Password", "Enter current password"},
        {"password", "New Password", "Enter new password"},
        {"password_confirmation", "Confirm New Password", "Confirm new password"}};
    for (const auto& [key, label, placeholder] : rows) {
        auto* input = new QLineEdit;
        input->setObjectName(QStringLiteral("profile_") + QLatin1String(key));
        input->setEchoMode(QLineEdit::Password);
        input->setPlaceholderText(QLatin1String(placeholder));
        auto* f = new frame::FormField(QLatin1String(label), true, input);
        passwords_.insert(QLatin1String(key), input);
        passwordFields_.insert(QLatin1String(key), f);
        fields->addWidget(f);
    }
    change_ =
        new frame::BusyButton(context_.look, QStringLiteral("Change Password"),
                              QStringLiteral("lock"), QStringLiteral("text-inverse"), false, card);
    change_->setObjectName(QStringLiteral("profileChangePassword"));
    change_->setProperty("variant", QStringLiteral("primary"));
    fields->addWidget(change_, 0, Qt::AlignLeft);
    connect(change_, &QPushButton::clicked, this, &ProfileScreen::changePassword);
    return card;
}

// Sends name and e-mail as typed, with no trimming or check on this side.
void ProfileScreen::saveProfile() {
    if (save_->isBusy())
        return;
    save_->setBusy(true);
    save_->setText(QStringLiteral("Saving..."));
    // The callbacks hold the application's session and notifier by reference, so both must outlive
    // the reply.
    Session& session = context_.app.session;
    Notifier& notifier = context_.app.notifier;
    ServiceReply* reply = service_.updateProfile(name_->text(), email_->text());
    reply->then(
        this,
        [&session, &notifier](const QJsonValue& data) {
            auto user = User::fromJson(data);
            // The session changes only if the reply holds a user and a token is still present, so
            // a session that ended during the request is not brought back. The token itself stays
            // the same.
            if (user && !session.token().isEmpty())
                session.setSession(session.token(), *user);
            notifier.success(QStringLiteral("Profile updated successfully"));
        },
        [&notifier](const ServiceError& error) {
            notifier.error(errorMessage(error, QStringLiteral("Failed to update profile")));
        });
    // Runs apart from the two callbacks above, so the button is restored in one place for either
    // outcome.
    connect(reply, &ServiceReply::finished, this, [this]() {
        save_->setBusy(false);
        save_->setText(QStringLiteral("Save Changes"));
    });
}

// The checks run in a fixed order: field errors, then the comparison, then the request. The button
// turns busy after them, so an early return cannot leave it stuck.
void ProfileScreen::changePassword() {
    if (change_->isBusy())
        return;
    const PasswordChange change{passwords_.value(QStringLiteral("current_password"))->text(),
                                passwords_.value(QStringLiteral("password"))->text(),
                                passwords_.value(QStringLiteral("password_confirmation"))->text()};
    const QMap<QString, QString> errors = change.fieldErrors();
    // Goes through all the fields, not just the failing ones: a key without an error yields an
    // empty string, which clears the old message.
    for (auto it = passwordFields_.begin(); it != passwordFields_.end(); ++it)
        it.value()->setError(errors.value(it.key()));
    if (!errors.isEmpty())
        return;
    Notifier& notifier = context_.app.notifier;
    // A mismatch belongs to neither field alone, so it is reported as a notification.
    if (const QString mismatch = change.mismatch(); !mismatch.isEmpty()) {
        notifier.error(mismatch);
        return;
    }
    change_->setBusy(true);
    change_->setText(QStringLiteral("Changing..."));
    ServiceReply* reply =
        service_.changePassword(change.current, change.password, change.confirmation);
    reply->then(
        this,
        [this, &notifier](const QJsonValue&) {
            // The inputs are emptied on success only; after a failure the texts stay for another
            // try. The const view keeps the loop from detaching the shared map.
            for (QLineEdit* input : std::as_const(passwords_))
                input->clear();
            notifier.success(QStringLiteral("Password changed successfully"));
        },
        [&notifier](const ServiceError& error) {
            notifier.error(errorMessage(error, QStringLiteral("Failed to change password")));
        });
    connect(reply, &ServiceReply::finished, this, [this]() {
        change_->setBusy(false);
        change_->setText(QStringLiteral("Change Password"));
    });
}

}  // namespace brenmoor::screens
