#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"

#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class ListParams;
class ListScreen;
class Query;
class RecordActions;
class RecordTableModel;
class SearchablePicker;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class TruckEditor;

// Fleet Management: the truck register with its figures, filters, list, add/edit panel, driver
// assignment and export.
class TrucksScreen : public QWidget {
    Q_OBJECT

public:
    TrucksScreen(const frame::ScreenContext& context, FleetService service,
                 QWidget* parent = nullptr);

    // The list's declaration: columns, filters, figures (also read by tests and the gallery).
    static frame::ListDeclaration declaration(FleetService service);

    frame::ListScreen* list() const { return list_; }
    frame::ListParams* params() const;
    frame::RecordTableModel* model() const;

    void openCreate();
    void openEdit(const QJsonObject& truck);
    void openAssign(const QJsonObject& truck);
    void clearFilters();

    // The assignment panel's picker (for tests and tools).
    frame::SearchablePicker* driverPicker() const { return driverPicker_; }
    frame::SidePanel* formPanel() const { return formPanel_; }

private:
    void refreshChoices();
    void submitForm();
    void submitAssign();
    void askDelete(const QJsonObject& truck);
    void refreshDriverOptions();
    QList<frame::RowAction> rowActions(const QJsonObject& truck) const;

    frame::ScreenContext context_;
    FleetService service_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    frame::Query* models_;
    frame::Query* brands_;
    frame::Query* freeDrivers_;

    frame::SidePanel* formPanel_;
    TruckEditor* editor_;
    frame::PanelForm form_;
    qint64 editingId_ = 0;

    frame::SidePanel* assignPanel_;
    frame::SearchablePicker* driverPicker_;
    frame::PanelForm assignForm_;
    QJsonObject assigning_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
