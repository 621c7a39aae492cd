#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/maintenance/maintenance_service.h"

#include <QJsonObject>
#include <QMap>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class Query;
class RecordActions;
class RecordCards;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Off-Road Reasons" tab: a card per reason with its status switch, edit and (for those who
// may) delete, and the reason form in a side panel.
class OffRoadReasonsTab : public QWidget {
    Q_OBJECT

public:
    OffRoadReasonsTab(const frame::ScreenContext& context, MaintenanceService service,
                      frame::RecordActions* actions, frame::Query* reasons,
                      QWidget* parent = nullptr);

    void open(const QJsonObject& reason);  // an empty reason adds
    frame::SidePanel* panel() const { return panel_; }

private:
    void showReasons();
    QWidget* cardFor(const QJsonObject& reason);
    void submit();
    void askDelete(qint64 id);
    void toggle(qint64 id);

    frame::ScreenContext context_;
    MaintenanceService service_;
    frame::RecordActions* actions_;
    frame::Query* reasons_;
    frame::RecordCards* grid_;

    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QMap<QString, frame::FormField*> fields_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    qint64 editing_ = 0;
    bool toggling_ = false;
};

}  // namespace brenmoor::screens
