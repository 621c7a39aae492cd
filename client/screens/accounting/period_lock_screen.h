#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/accounting/period_lock_service.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class ListScreen;
class RecordActions;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// "Period Lock" (superadmins): the date up to which the books are closed with its history, its
// move (a move back names its reason), and the exceptions in force with their grant and revoke.
// One request answers the whole screen; every change answers with the lock as it now stands.
class PeriodLockScreen : public QWidget {
    Q_OBJECT

public:
    PeriodLockScreen(const frame::ScreenContext& context, PeriodLockService service,
                     QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(PeriodLockService service);

    frame::ListScreen* list() const { return list_; }
    QLabel* stateLabel() const { return state_; }
    QLabel* historyLabel() const { return history_; }
    QLineEdit* dateField() const { return date_; }
    QLineEdit* reasonField() const { return reason_; }
    QPushButton* setButton() const { return set_; }
    QLineEdit* grantUserField() const { return grantUser_; }
    QLineEdit* grantReasonField() const { return grantReason_; }
    QLineEdit* grantExpiryField() const { return grantExpiry_; }
    QPushButton* grantButton() const { return grant_; }

private:
    void showLock();
    void setLock();
    void grant();
    QWidget* lockCard();
    QWidget* grantCard();

    frame::ScreenContext context_;
    PeriodLockService service_;
    frame::ListScreen* list_ = nullptr;
    frame::RecordActions* actions_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* history_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QPushButton* set_ = nullptr;
    QLineEdit* grantUser_ = nullptr;
    QLineEdit* grantReason_ = nullptr;
    QLineEdit* grantExpiry_ = nullptr;
    QPushButton* grant_ = nullptr;
};

}  // namespace brenmoor::screens
