#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace brenmoor::frame {
class Query;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Rate Overrides" card: each named rate with its attached truck brands (detached by their
// chips, attached from a choice), folding open to its dated history; and the side panel that
// creates an override (with brands ticked) or edits one.
class RateOverridesList : public QWidget {
    Q_OBJECT

public:
    RateOverridesList(const frame::ScreenContext& context, FleetService service,
                      QWidget* parent = nullptr);

    void toggleOverride(qint64 id);
    void openOverride(const QJsonObject& rateOverride);  // an empty record creates

private:
    void showOverrides();
    QWidget* overrideRow(const QJsonObject& rateOverride);
    QWidget* attachRow(const QJsonObject& rateOverride);
    void submitOverride();

    frame::ScreenContext context_;
    FleetService service_;
    frame::Query* overrides_;
    frame::Query* brands_;
    QVBoxLayout* overrideRows_ = nullptr;
    QSet<qint64> openOverrides_;
    qint64 attaching_ = 0;
    bool attachBusy_ = false;

    frame::FloatingWidgets floating_;
    frame::SidePanel* overridePanel_ = nullptr;
    frame::PanelForm overrideForm_;
    QLineEdit* overrideName_ = nullptr;
    QLineEdit* overrideRate_ = nullptr;
    QLineEdit* overrideDescription_ = nullptr;
    QWidget* brandTicks_ = nullptr;
    QList<QCheckBox*> ticks_;
    qint64 editingOverride_ = 0;
};

}  // namespace brenmoor::screens
