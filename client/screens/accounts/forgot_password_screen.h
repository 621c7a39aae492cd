/*
 * Declares a screen that holds a form and a finished state on one card; submit() starts the
 * request and isBusy() tells whether it is still pending.
 */
#pragma once

#include "screens/accounts/accounts_service.h"
#include "screens/accounts/card_page.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace brenmoor {
struct AppContext;
class Router;
}  // namespace brenmoor

namespace brenmoor::screens {

// /forgot-password: asks the fleet service to mail a reset link.
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    ForgotPasswordScreen(AppContext& context, AccountsService service, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    void submit();

private:
    void setBusy(bool busy);

    Router& router_;
    AccountsService service_;
    CardPage page_;
    QWidget* form_;
    // Shown together when a request succeeds, as form_ is hidden.
    QList<QWidget*> done_;
    CardField email_;
    QPushButton* submit_;
    bool busy_ = false;
};

}  // namespace brenmoor::screens
