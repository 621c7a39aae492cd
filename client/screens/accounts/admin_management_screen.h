#pragma once

#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/accounts/accounts_service.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class ListScreen;
class RecordActions;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class AdminChangePanel;
class InvitePanel;
class UndeliveredMailCard;

// Admin Management (superadmins only): every administrator with their counts, invitations,
// deletion, and beyond those a change of role and type and deactivation, each confirmed first.
class AdminManagementScreen : public QWidget {
    Q_OBJECT
public:
    AdminManagementScreen(const frame::ScreenContext& context, AccountsService service,
                          QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(AccountsService service);

    frame::ListScreen* list() const { return list_; }
    InvitePanel* invitePanel() const { return invite_; }
    AdminChangePanel* changePanel() const { return change_; }
    UndeliveredMailCard* undelivered() const { return undelivered_; }
    void askDelete(const QJsonObject& admin);
    void askToggle(const QJsonObject& admin);

private:
    void showFigures();

    frame::ScreenContext context_;
    AccountsService service_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    InvitePanel* invite_;
    AdminChangePanel* change_;
    UndeliveredMailCard* undelivered_;
};

}  // namespace brenmoor::screens
