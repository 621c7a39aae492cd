#pragma once

#include "frame/screen_context.h"
#include "screens/maintenance/maintenance_service.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class NamedRecordEditor;
class Query;
class RecordActions;
class RecordCards;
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

    frame::NamedRecordEditor* editor() const { return editor_; }

private:
    void showReasons();
    QWidget* cardFor(const QJsonObject& reason);
    void askDelete(qint64 id);
    void toggle(qint64 id);

    frame::ScreenContext context_;
    MaintenanceService service_;
    frame::RecordActions* actions_;
    frame::Query* reasons_;
    frame::RecordCards* grid_;

    frame::NamedRecordEditor* editor_;
    bool toggling_ = false;
};

}  // namespace brenmoor::screens
