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

// The truck model form in a side panel: name, slug (made from the name while adding), the
// default fuel source and whether it is active.
class TruckModelEditor : public QObject {
    Q_OBJECT

public:
    TruckModelEditor(const frame::ScreenContext& context, FleetService service,
                     frame::RecordActions* actions, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds
    frame::SidePanel* panel() const { return modelPanel_; }

private:
    void submit();

    FleetService service_;
    frame::RecordActions* actions_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* modelPanel_;
    frame::PanelForm modelForm_;
    QMap<QString, frame::FormField*> modelFields_;
    QLineEdit* modelName_;
    QLineEdit* modelSlug_;
    QComboBox* modelFuel_;
    QCheckBox* modelActive_;
    qint64 editingModel_ = 0;
};

}  // namespace brenmoor::screens
