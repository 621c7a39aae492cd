#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/maintenance/maintenance_record_form.h"
#include "screens/maintenance/maintenance_service.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class Query;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The maintenance record form in a side panel: a truck from `trucks`, an active reason from
// `reasons`, the dates, cost, status and notes. Saving marks the records and trucks stale.
class MaintenanceRecordEditor : public QObject {
    Q_OBJECT

public:
    MaintenanceRecordEditor(const frame::ScreenContext& context, MaintenanceService service,
                            frame::RecordActions* actions, frame::Query* trucks,
                            frame::Query* reasons, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds
    frame::SidePanel* panel() const { return panel_; }

    // The lists a record's change makes stale: a record moves its truck in and out of
    // `maintenance`.
    static QStringList staleLists();

private:
    void fillTruckChoices();
    void fillReasonChoices();
    MaintenanceRecordValues typed() const;
    void submit();

    MaintenanceService service_;
    frame::RecordActions* actions_;
    frame::Query* trucks_;
    frame::Query* reasons_;
    frame::FloatingWidgets floating_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QMap<QString, frame::FormField*> fields_;
    QComboBox* truck_;
    QComboBox* reason_;
    QLineEdit* logDate_;
    QLineEdit* backDate_;
    QLineEdit* cost_;
    QComboBox* status_;
    QLineEdit* location_;
    QPlainTextEdit* complaint_;
    QLineEdit* artisan_;
    QPlainTextEdit* remark_;
    qint64 editing_ = 0;
    // A switched-off reason the edited record names: kept unless the user picks another.
    qint64 keptReason_ = 0;
};

}  // namespace brenmoor::screens
