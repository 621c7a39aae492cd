#pragma once

#include "frame/controls/panel_editor.h"
#include "screens/fleet/fleet_service.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brenmoor::screens {

// The truck model form in a side panel: name, slug (made from the name while adding), the
// default fuel source and whether it is active.
class TruckModelEditor : public frame::PanelEditor {
    Q_OBJECT

public:
    TruckModelEditor(const frame::ScreenContext& context, FleetService service,
                     frame::RecordActions* actions, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds

private:
    void submit() override;

    FleetService service_;
    QLineEdit* name_;
    QLineEdit* slug_;
    QComboBox* fuel_;
    QCheckBox* active_;
};

}  // namespace brenmoor::screens
