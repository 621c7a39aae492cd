#pragma once

#include "frame/screen_context.h"
#include "screens/accounts/accounts_service.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace brenmoor::frame {
class BusyButton;
class FormField;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Profile: the signed-in user's own name, e-mail and password. A saved name shows in the
// header at once and, with the session, after a restart.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    ProfileScreen(const frame::ScreenContext& context, AccountsService service,
                  QWidget* parent = nullptr);

    void saveProfile();
    void changePassword();

private:
    QWidget* profileCard();
    QWidget* passwordCard();

    frame::ScreenContext context_;
    AccountsService service_;
    QLineEdit* name_ = nullptr;
    QLineEdit* email_ = nullptr;
    frame::BusyButton* save_ = nullptr;
    QMap<QString, frame::FormField*> passwordFields_;
    QMap<QString, QLineEdit*> passwords_;
    frame::BusyButton* change_ = nullptr;
};

}  // namespace brenmoor::screens
