/*
 * Declares the widget behind both tabs: it holds the three queries, the records model and view,
 * the reasons grid and three side panels. Forms are opened with a JSON object, and an empty one
 * stands for a new entry. The ids kept in editingRecord_ and editingReason_ share their zero value
 * with the service's save calls, where 0 creates and another id updates. Most of the other members
 * are pointers to widgets of the tabs and forms.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/record_table_model.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_ui.h"
#include "screens/maintenance/maintenance_record_form.h"
#include "screens/maintenance/maintenance_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace brenmoor::frame {
class DataTable;
class FormField;
class Query;
class RecordActions;
class RecordTableModel;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Maintenance Management: the log of trucks going off the road and coming back, and the list
// of off-road reasons the log chooses from, on two tabs.
class MaintenanceScreen : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Records, Reasons };

    MaintenanceScreen(const frame::ScreenContext& context, MaintenanceService service,
                      QWidget* parent = nullptr);

    // Static, so the column set can be read without building a screen.
    static QList<frame::TableColumn> recordColumns();

    void showTab(Tab tab);
    void openRecord(const QJsonObject& record);  // an empty record adds
    void openDetail(const QJsonObject& record);
    void openReason(const QJsonObject& reason);  // an empty reason adds
    // Hands out the model behind the table, not the view, which stays private in
    // recordsTableView_.
    frame::RecordTableModel* recordsTable() const { return recordsModel_; }
    frame::SidePanel* recordPanel() const { return recordPanel_; }

private:
    QWidget* buildRecordsTab();
    QWidget* buildReasonsTab();
    void buildRecordForm();
    void buildReasonForm();
    void showRecords();
    void showReasons();
    void fillTruckChoices();
    void fillReasonChoices();
    // Const, so reading the form cannot change which record is being edited.
    MaintenanceRecordValues typedRecord() const;
    void submitRecord();
    void submitReason();
    void askDeleteRecord(qint64 id);
    void askDeleteReason(qint64 id);
    void toggleReason(qint64 id);

    frame::ScreenContext context_;
    // Held by value, but it contains only a reference to the ServiceClient, so that client must
    // outlive the screen.
    MaintenanceService service_;
    // The raw pointers have no initialisers, so each must be set before it is read.
    frame::RecordActions* actions_;
    QPushButton* recordsTab_;
    QPushButton* reasonsTab_;
    QStackedWidget* pages_;

    frame::Query* records_;
    frame::Query* reasons_;
    frame::Query* trucks_;
    frame::RecordTableModel* recordsModel_;
    frame::DataTable* recordsTableView_;
    QWidget* reasonsGrid_;
    QGridLayout* reasonsLayout_;

    // Record form.
    frame::SidePanel* recordPanel_;
    PanelForm recordForm_;
    QMap<QString, frame::FormField*> recordFields_;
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
    // With 0 MaintenanceService::saveRecord posts a new record; with 12 it would put to record 12.
    qint64 editingRecord_ = 0;
    // A switched-off reason the edited record names: kept unless the user picks another.
    qint64 keptReason_ = 0;

    // Detail view.
    frame::SidePanel* detailPanel_;
    QJsonObject detailRecord_;

    // Reason form.
    frame::SidePanel* reasonPanel_;
    PanelForm reasonForm_;
    QMap<QString, frame::FormField*> reasonFields_;
    QLineEdit* reasonName_;
    QPlainTextEdit* reasonDescription_;
    // Follows the same convention for saveReason: 0 creates a reason.
    qint64 editingReason_ = 0;
    bool toggling_ = false;

    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
