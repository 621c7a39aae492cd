#pragma once

#include "frame/controls/panel_editor.h"
#include "screens/fleet/fleet_service.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class Query;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The truck brand form in a side panel: name, the active model it belongs to (an inactive one
// kept while it is the brand's), a fuel source override, the service interval and whether it is
// active.
class TruckBrandEditor : public frame::PanelEditor {
    Q_OBJECT

public:
    TruckBrandEditor(const frame::ScreenContext& context, FleetService service,
                     frame::RecordActions* actions, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds

private:
    void fillModels();
    void submit() override;
    void clear() override { wantedModel_ = 0; }

    FleetService service_;
    frame::Query* activeModels_;
    QLineEdit* name_;
    QComboBox* model_;
    QComboBox* fuel_;
    QLineEdit* interval_;
    QCheckBox* active_;
    qint64 wantedModel_ = 0;
};

}  // namespace brenmoor::screens
