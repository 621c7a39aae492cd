#pragma once

#include "frame/controls/panel_editor.h"
#include "screens/maintenance/maintenance_record_form.h"
#include "screens/maintenance/maintenance_service.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class Query;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The maintenance record form in a side panel: a truck from `trucks`, an active reason from
// `reasons`, the dates, cost, status and notes. Saving marks the records and trucks stale.
class MaintenanceRecordEditor : public frame::PanelEditor {
    Q_OBJECT

public:
    MaintenanceRecordEditor(const frame::ScreenContext& context, MaintenanceService service,
                            frame::RecordActions* actions, frame::Query* trucks,
                            frame::Query* reasons, QObject* parent = nullptr);

    void open(const QJsonObject& record);  // an empty record adds

    // The lists a record's change makes stale: a record moves its truck in and out of
    // `maintenance`.
    static QStringList staleLists();

private:
    void fillTruckChoices();
    void fillReasonChoices();
    MaintenanceRecordValues typed() const;
    void submit() override;
    void clear() override { keptReason_ = 0; }

    MaintenanceService service_;
    frame::Query* trucks_;
    frame::Query* reasons_;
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
    // A switched-off reason the edited record names: kept unless the user picks another.
    qint64 keptReason_ = 0;
};

}  // namespace brenmoor::screens
