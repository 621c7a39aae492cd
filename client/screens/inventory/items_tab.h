#pragma once

#include "frame/list/row_action.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class Query;
class RecordTableModel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Inventory Items" tab: search, category and status filters, the paged table of items
// with their row actions, and the paging bar under it. Every filter change returns to page 1
// and fetches at once.
class ItemsTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 15;

    ItemsTab(const frame::ScreenContext& context, InventoryService service,
             QWidget* parent = nullptr);

    frame::ListParams* params() const { return params_; }
    frame::Query* query() const { return query_; }
    frame::RecordTableModel* model() const { return model_; }
    frame::DataTable* table() const { return table_; }
    QLineEdit* searchBox() const { return search_; }
    QComboBox* categorySelect() const { return category_; }
    QComboBox* statusSelect() const { return status_; }
    QComboBox* pageSizeSelect() const { return pageSize_; }
    QWidget* pagingBar() const { return foot_; }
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
    void fetch();
    void showAnswer();

    InventoryService service_;
    frame::ListParams* params_;
    frame::Query* query_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    QLineEdit* search_;
    QComboBox* category_;
    QComboBox* status_;
    QWidget* foot_;
    QLabel* showing_;
    QComboBox* pageSize_;
    QPushButton* previous_;
    QLabel* pageLabel_;
    QPushButton* next_;
};

}  // namespace brenmoor::screens
