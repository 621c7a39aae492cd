/*
 * Holds the state of a sign-in attempt: field messages, busy flag and failure text. submit
 * validates, sends the login request and returns at once; the reply later fills the session or the
 * failure text. changed() announces new state, and signedIn() follows a successful login.
 */
#include "frame/session/login_form.h"

#include <QRegularExpression>

#include "service/auth_service.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "service/session.h"

namespace brenmoor {

namespace {

const QString kLoginFailed = QStringLiteral("Login failed. Please check your credentials.");

}  // namespace

LoginForm::LoginForm(AuthService& auth, Session& session, QObject* parent)
    : QObject(parent), m_auth(auth), m_session(session) {}

QString LoginForm::emailError(const QString& email) {
    // A practical address check: a local part without leading, trailing or doubled dots, an "@",
    // and a domain of dot-separated labels ending in a top-level name of two letters or more.
    static const QRegularExpression valid(
        QStringLiteral(R"(^(?!\.)(?!.*\.\.)([A-Za-z0-9_'+\-\.]*)[A-Za-z0-9_+\-]@)"
                       R"(([A-Za-z0-9][A-Za-z0-9\-]*\.)+[A-Za-z]{2,}$)"));
    return valid.match(email).hasMatch() ? QString() : QStringLiteral("Invalid email address");
}

QString LoginForm::passwordError(const QString& password) {
    return password.size() >= kMinPasswordLength
               ? QString()
               : QStringLiteral("Password must be at least 8 characters");
}

bool LoginForm::validate(const QString& email, const QString& password) {
    m_emailMessage = emailError(email);
    m_passwordMessage = passwordError(password);
    // Both messages are set before this test, so two bad fields are reported together.
    return m_emailMessage.isEmpty() && m_passwordMessage.isEmpty();
}

void LoginForm::edited(const QString& email, const QString& password) {
    // Typing shows no errors until the first submit; after that each edit checks both fields
    // again.
    if (!m_submitted)
        return;
    validate(email, password);
    emit changed();
}

bool LoginForm::submit(const QString& email, const QString& password) {
    // One request at a time: a submit during a running login is ignored. A true result means only
    // that a request was started.
    if (m_busy)
        return false;
    m_submitted = true;
    if (!validate(email, password)) {
        emit changed();
        return false;
    }
    m_busy = true;
    m_failure.clear();
    emit changed();

    m_auth.login(email, password)
        ->then(
            this,
            [this](const QJsonValue& data) {
                // Cleared before changed() is emitted, so listeners already see the form as idle.
                m_busy = false;
                auto result = LoginResult::fromData(data);
                if (!result) {
                    m_failure = kLoginFailed;
                    emit changed();
                    return;
                }
                // The session is filled before signedIn(), so its listeners find the user in
                // place.
                m_session.setSession(result->token, result->user);
                emit changed();
                emit signedIn();
            },
            [this](const ServiceError& error) {
                m_busy = false;
                m_failure = errorMessage(error, kLoginFailed);
                emit changed();
            });
    return true;
}

}  // namespace brenmoor
