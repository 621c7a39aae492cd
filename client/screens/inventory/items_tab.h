#pragma once

#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class ListScreen;
class Query;
class RecordTableModel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Inventory Items" tab: a list of the shared pattern with search, category and status
// filters, the items with their row actions and the paging bar under them. A filter change
// returns to page 1; the search goes once typing pauses.
class ItemsTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 15;

    ItemsTab(const frame::ScreenContext& context, InventoryService service,
             QWidget* parent = nullptr);

    static frame::ListDeclaration declaration(InventoryService service);

    frame::ListScreen* list() const { return list_; }
    frame::ListParams* params() const;
    frame::Query* query() const;
    frame::RecordTableModel* model() const;
    frame::DataTable* table() const;
    QLineEdit* searchBox() const;
    QComboBox* categorySelect() const;
    QComboBox* statusSelect() const;
    QComboBox* pageSizeSelect() const;
    QWidget* pagingBar() const;
    // The current page answer (an empty object before the first).
    QJsonObject answer() const;

    // Every category by name, active or not, for the filter.
    void setCategories(const QJsonArray& categories);
    // The row's change runs or ended: its icons are drawn again.
    void redrawRows();
    // The row actions: Stock In, Stock Out, Movements, Edit and, when `mayDelete`, Delete.
    static QList<frame::RowAction> rowActions(bool mayDelete);

signals:
    void addRequested();
    // "stock-in", "stock-out", "movements", "edit", "delete" or "toggle" on an item.
    void actionRequested(const QString& id, const QJsonObject& item);

private:
    frame::ListScreen* list_;
};

}  // namespace brenmoor::screens
