#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"
#include "screens/fleet/fleet_ui.h"

#include <QJsonObject>
#include <QMap>
#include <QWidget>
#include "screens/fleet/form_field.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class PaginationBar;
class Query;
class RecordActions;
class RecordTableModel;
class SidePanel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Product Management: the catalogue of carried goods with their crate and bottle prices.
class ProductsScreen : public QWidget {
    Q_OBJECT

public:
    explicit ProductsScreen(const frame::ScreenContext& context, QWidget* parent = nullptr);

    frame::ListParams* params() const { return params_; }
    frame::RecordTableModel* model() const { return model_; }
    void openProduct(const QJsonObject& product);  // an empty record adds

private:
    void refreshList();
    void showRows();
    void submit();
    void askToggle(const QJsonObject& product);
    void askDelete(const QJsonObject& product);

    frame::ScreenContext context_;
    FleetService service_;
    frame::RecordActions* actions_;
    frame::ListParams* params_;
    frame::Query* list_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PaginationBar* pages_;
    frame::SummaryCard* total_;
    frame::SummaryCard* showing_;

    frame::SidePanel* panel_;
    PanelForm form_;
    QMap<QString, FormField*> fields_;
    QLineEdit* name_;
    QLineEdit* sku_;
    QLineEdit* quantity_;
    QLineEdit* productPrice_;
    QLineEdit* cratePrice_;
    QLineEdit* bottlePrice_;
    QPlainTextEdit* description_;
    qint64 editingId_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
