#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/truck_model_form.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class FormField;
class Query;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The truck brand form in a side panel: name, the active model it belongs to (an inactive one
// kept while it is the brand's), a fuel source override, the service interval and whether it is
// active.
class TruckBrandEditor : public QObject {
    Q_OBJECT

public:
    TruckBrandEditor(const frame::ScreenContext& context, FleetService service,
                     frame::RecordActions* actions, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds
    frame::SidePanel* panel() const { return brandPanel_; }

private:
    void fillModels();
    void submit();

    FleetService service_;
    frame::RecordActions* actions_;
    frame::FloatingWidgets floating_;
    frame::Query* activeModels_;
    frame::SidePanel* brandPanel_;
    frame::PanelForm brandForm_;
    QMap<QString, frame::FormField*> brandFields_;
    QLineEdit* brandName_;
    QComboBox* brandModel_;
    QComboBox* brandFuel_;
    QLineEdit* brandInterval_;
    QCheckBox* brandActive_;
    qint64 editingBrand_ = 0;
    qint64 wantedBrandModel_ = 0;
};

}  // namespace brenmoor::screens
