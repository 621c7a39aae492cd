#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/accounts/accounts_service.h"

#include <QJsonObject>
#include <QObject>

class QComboBox;

namespace brenmoor::frame {
class FormField;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Changing an administrator's role and admin type without deleting them: a side panel whose
// "Save Changes" asks for confirmation before anything is sent.
class AdminChangePanel : public QObject {
    Q_OBJECT
public:
    AdminChangePanel(const frame::ScreenContext& context, AccountsService service,
                     frame::RecordActions& actions, QObject* parent = nullptr);

    void open(const QJsonObject& admin);
    // Asks to confirm the change in the panel, then sends it.
    void save();
    frame::SidePanel* panel() const { return panel_; }
    QComboBox* role() const { return role_; }
    QComboBox* adminType() const { return type_; }

private:
    void roleChanged();

    AccountsService service_;
    frame::RecordActions& actions_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    frame::FormField* typeField_;
    QComboBox* role_;
    QComboBox* type_;
    QJsonObject admin_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
