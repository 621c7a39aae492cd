/*
 * Declares the page that creates a LoginForm, feeds it the user's input and shows its state.
 */
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor {

class LoginForm;
class Router;
struct AppContext;

// /login: the sign-in card.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(AppContext& context, QWidget* parent = nullptr);

    // Owned by the screen as a Qt child, so the pointer must not be deleted or used after the
    // screen is gone.
    LoginForm* form() const { return m_form; }

private:
    void submit();
    void sync();

    Router& m_router;
    LoginForm* m_form;
    QLabel* m_failure;
    QLineEdit* m_email;
    QLabel* m_emailMessage;
    QLineEdit* m_password;
    QLabel* m_passwordMessage;
    QPushButton* m_submit;
};

}  // namespace brenmoor
