/*
 * Declares the screen with the models tab and the brands tab, each described by one TabParts that
 * buildTab fills and the other private methods look up by tab. Callers can switch tabs and open
 * either editor from outside, and can reach the tables and their models. The query, editors and
 * row actions stay private.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/form_field.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/truck_model_form.h"

#include <QJsonObject>
#include <QMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace brenmoor::frame {
class DataTable;
class Query;
class RecordActions;
class RecordTableModel;
class SidePanel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class TruckBrandEditor;
class TruckModelEditor;

// Truck Configuration: the truck models (fleet types) and the brands under them, on two tabs.
class TruckConfigScreen : public QWidget {
    Q_OBJECT

public:
    // parts() and tableOf() treat anything that is not Models as Brands, so a third value would
    // silently work on the brands list until they are changed.
    enum class Tab { Models, Brands };

    TruckConfigScreen(const frame::ScreenContext& context, FleetService service,
                      QWidget* parent = nullptr);

    void showTab(Tab tab);
    void openModel(const QJsonObject& model);  // an empty record adds
    void openBrand(const QJsonObject& brand);
    frame::RecordTableModel* modelsTable() const { return models_.model; }
    frame::RecordTableModel* brandsTable() const { return brands_.model; }
    frame::DataTable* tableOf(Tab tab) const {
        return tab == Tab::Models ? models_.table : brands_.table;
    }

private:
    // One tab's list: filters, figures, table and query.
    struct TabParts {
        // The pointers are null until buildTab sets them, and refetch and showRows use them
        // without a check, so neither may run earlier.
        QLineEdit* search = nullptr;
        QComboBox* status = nullptr;
        frame::Query* query = nullptr;
        frame::RecordTableModel* model = nullptr;
        frame::DataTable* table = nullptr;
        frame::SummaryCard* total = nullptr;
        frame::SummaryCard* active = nullptr;
        frame::SummaryCard* inactive = nullptr;
        // True while a toggle request of this tab is running; it blocks a second one and marks the
        // toggle button on every row.
        bool toggling = false;
    };

    QWidget* buildTab(Tab tab, TabParts& parts);
    void refetch(Tab tab);
    void showRows(Tab tab);
    QList<frame::RowAction> rowActions(Tab tab, const QJsonObject& record) const;
    void toggle(Tab tab, qint64 id);
    void askDelete(Tab tab, const QJsonObject& record);
    TabParts& parts(Tab tab) { return tab == Tab::Models ? models_ : brands_; }

    frame::ScreenContext context_;
    FleetService service_;
    // Shared by both tabs and both editors.
    frame::RecordActions* actions_;
    QPushButton* modelsTab_;
    QPushButton* brandsTab_;
    QStackedWidget* pages_;
    TabParts models_;
    TabParts brands_;
    TruckModelEditor* modelEditor_;
    TruckBrandEditor* brandEditor_;
};

}  // namespace brenmoor::screens
