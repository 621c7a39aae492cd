#pragma once

#include "frame/controls/record_table_model.h"
#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/maintenance/maintenance_service.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class ListScreen;
class Query;
class RecordActions;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class MaintenanceDetailPanel;
class MaintenanceRecordEditor;

// The "Maintenance Records" tab: "Add Maintenance Record" over the list of every record, each
// viewed, edited or (by those who may) deleted from its row.
class MaintenanceRecordsTab : public QWidget {
    Q_OBJECT

public:
    MaintenanceRecordsTab(const frame::ScreenContext& context, MaintenanceService service,
                          frame::RecordActions* actions, frame::Query* trucks,
                          frame::Query* reasons, QWidget* parent = nullptr);

    static QList<frame::TableColumn> columns();
    static frame::ListDeclaration declaration(MaintenanceService service);

    frame::ListScreen* list() const { return list_; }
    frame::Query* query() const;
    MaintenanceRecordEditor* editor() const { return editor_; }
    MaintenanceDetailPanel* detail() const { return detail_; }

private:
    void runAction(const QString& id, const QJsonObject& record);
    void askDelete(qint64 id);

    MaintenanceService service_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    MaintenanceRecordEditor* editor_;
    MaintenanceDetailPanel* detail_;
};

}  // namespace brenmoor::screens
