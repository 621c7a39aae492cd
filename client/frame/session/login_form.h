#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace brenmoor {

class AuthService;
class Session;

// The sign-in form's state and rules; LoginScreen only draws it.
class LoginForm : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinPasswordLength = 8;

    LoginForm(AuthService& auth, Session& session, QObject* parent = nullptr);

    // Field messages for the given values; empty when the value is acceptable.
    static QString emailError(const QString& email);
    static QString passwordError(const QString& password);

    QString emailMessage() const { return m_emailMessage; }
    QString passwordMessage() const { return m_passwordMessage; }
    QString failure() const { return m_failure; }  // the red box; empty when hidden
    bool isBusy() const { return m_busy; }

    // Checks both fields; when they pass, sends the sign-in. Returns whether a request went out.
    bool submit(const QString& email, const QString& password);
    // After a refused submit the messages follow every edit.
    void edited(const QString& email, const QString& password);

signals:
    void changed();
    void signedIn();

private:
    bool validate(const QString& email, const QString& password);

    AuthService& m_auth;
    Session& m_session;
    QString m_emailMessage;
    QString m_passwordMessage;
    QString m_failure;
    bool m_busy = false;
    bool m_submitted = false;
};

}  // namespace brenmoor
