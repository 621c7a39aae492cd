#pragma once

#include "screens/accounts/accounts_service.h"
#include "screens/accounts/card_page.h"

#include <QWidget>

class QPushButton;

namespace brenmoor {
struct AppContext;
class Router;
class Session;
}  // namespace brenmoor

namespace brenmoor::screens {

// /invite/accept?token=…: the invited user chooses a name and a password and is signed in.
// Opened without a token (the desktop did not hand the link over), it shows "Invalid
// Invitation" and takes the link or the token pasted from the mail.
class AcceptInviteScreen : public QWidget {
    Q_OBJECT
public:
    AcceptInviteScreen(AppContext& context, AccountsService service, const QString& token,
                       QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    void submit();

private:
    void buildForm();
    void buildInvalid();
    void setBusy(bool busy);

    AppContext& context_;
    Router& router_;
    Session& session_;
    AccountsService service_;
    QString token_;
    CardPage page_;
    CardField name_;
    CardField password_;
    CardField confirmation_;
    CardField paste_;
    QPushButton* submit_ = nullptr;
    bool busy_ = false;
};

}  // namespace brenmoor::screens
