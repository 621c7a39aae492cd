/*
 * Declares the product catalogue screen: a list with its controller and model, and one side panel
 * whose fields serve both adding and editing. Callers can reach the list parts through the
 * accessors and open the panel through openProduct(). The editors and editingId_ hold the state of
 * the panel between openProduct() and submit().
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/fleet/fleet_service.h"

#include <QJsonObject>
#include <QMap>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class ListScreen;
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
    ProductsScreen(const frame::ScreenContext& context, FleetService service,
                   QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(FleetService service);

    frame::ListScreen* list() const { return list_; }
    frame::ListParams* params() const;
    frame::RecordTableModel* model() const;
    void openProduct(const QJsonObject& product);  // an empty record adds

private:
    void submit();
    void askToggle(const QJsonObject& product);
    void askDelete(const QJsonObject& product);

    frame::ScreenContext context_;
    FleetService service_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;

    frame::SidePanel* panel_;
    frame::PanelForm form_;
    // Form fields by the key used in validation errors and in the saved JSON, which lets submit()
    // put a message beside the right editor.
    QMap<QString, frame::FormField*> fields_;
    QLineEdit* name_;
    QLineEdit* sku_;
    QLineEdit* quantity_;
    QLineEdit* productPrice_;
    QLineEdit* cratePrice_;
    QLineEdit* bottlePrice_;
    QPlainTextEdit* description_;
    // Id of the product in the panel; 0 means a new one.
    qint64 editingId_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
