#pragma once

#include "screens/accounts/accounts_service.h"
#include "screens/accounts/card_page.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace brenmoor {
struct AppContext;
class Router;
}  // namespace brenmoor

namespace brenmoor::screens {

// /invite/send: the stand-alone invitation card. It applies no role rule of its own; the fleet
// service decides whether the signed-in user may invite.
class SendInviteScreen : public QWidget {
    Q_OBJECT
public:
    SendInviteScreen(AppContext& context, AccountsService service, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    void submit();

private:
    void setBusy(bool busy);
    void roleChanged();

    Router& router_;
    AccountsService service_;
    CardPage page_;
    QWidget* form_;
    QList<QWidget*> done_;
    CardField email_;
    QComboBox* role_;
    QLabel* typeLabel_;
    QComboBox* type_;
    QPushButton* submit_;
    bool busy_ = false;
};

}  // namespace brenmoor::screens
