#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/accounts/accounts_service.h"

#include <QObject>

class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class FormField;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Admin Management's "Invite Administrator" side panel. "Cancel" keeps what was typed; closing
// with × or beside the panel, and a sent invitation, put the form back to its defaults.
class InvitePanel : public QObject {
    Q_OBJECT
public:
    InvitePanel(const frame::ScreenContext& context, AccountsService service,
                frame::RecordActions& actions, QObject* parent = nullptr);

    void open();
    void submit();
    bool isOpen() const;
    frame::SidePanel* panel() const { return panel_; }
    QLineEdit* email() const { return email_; }
    QComboBox* role() const { return role_; }
    QComboBox* adminType() const { return type_; }

private:
    void reset();
    void roleChanged();
    void setBusy(bool busy);

    AccountsService service_;
    frame::RecordActions& actions_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    frame::FormField* emailField_;
    frame::FormField* typeField_;
    QLineEdit* email_;
    QComboBox* role_;
    QComboBox* type_;
    bool keepOnClose_ = false;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
