#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/fleet_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class PaginationBar;
class Query;
class RecordActions;
class RecordTableModel;
class SearchablePicker;
class SidePanel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class TruckEditor;

// Fleet Management: the truck register with its figures, filters, list, add/edit panel, driver
// assignment and export.
class TrucksScreen : public QWidget {
    Q_OBJECT

public:
    explicit TrucksScreen(const frame::ScreenContext& context, QWidget* parent = nullptr);

    frame::ListParams* params() const { return params_; }
    frame::RecordTableModel* model() const { return model_; }

    void openCreate();
    void openEdit(const QJsonObject& truck);
    void openAssign(const QJsonObject& truck);
    void clearFilters();

    // The assignment panel's picker (for tests and tools).
    frame::SearchablePicker* driverPicker() const { return driverPicker_; }
    frame::SidePanel* formPanel() const { return formPanel_; }

private:
    void buildList();
    void refreshList();
    void refreshChoices();
    void fillRowWidgets();
    void submitForm();
    void submitAssign();
    void askDelete(const QJsonObject& truck);
    void refreshDriverOptions();

    frame::ScreenContext context_;
    FleetService service_;
    frame::RecordActions* actions_;
    frame::ListParams* params_;
    frame::Query* list_;
    frame::Query* models_;
    frame::Query* brands_;
    frame::Query* drivers_;
    frame::Query* allTrucks_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PaginationBar* pages_;
    frame::SummaryCard* total_;
    frame::SummaryCard* active_;
    frame::SummaryCard* maintenance_;
    QLineEdit* search_;
    QComboBox* modelFilter_;
    QComboBox* statusFilter_;
    QComboBox* pageSize_;

    frame::SidePanel* formPanel_;
    TruckEditor* editor_;
    PanelForm form_;
    qint64 editingId_ = 0;

    frame::SidePanel* assignPanel_;
    frame::SearchablePicker* driverPicker_;
    PanelForm assignForm_;
    QJsonObject assigning_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
