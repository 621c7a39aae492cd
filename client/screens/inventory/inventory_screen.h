#pragma once

#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace brenmoor::frame {
class Query;
class RecordActions;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class CategoriesTab;
class ItemEditor;
class ItemsTab;
class MovementHistory;
class StockReportTab;
class StockDialog;

// Inventory Management: the three summary cards over the tabs "Inventory Items",
// "Categories" and "Monthly Report", with the item form, the stock in/out dialog and the
// movement history of an item.
class InventoryScreen : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Items, Categories, Report };
    InventoryScreen(const frame::ScreenContext& context, InventoryService service,
                    QWidget* parent = nullptr);

    void showTab(Tab tab);
    Tab currentTab() const { return tab_; }
    QPushButton* tabButton(Tab tab) const { return tabs_.at(int(tab)); }

    ItemsTab* items() const { return items_; }
    CategoriesTab* categories() const { return categories_; }
    StockReportTab* report() const { return report_; }
    ItemEditor* itemEditor() const { return itemEditor_; }
    StockDialog* stockDialog() const { return stockDialog_; }
    MovementHistory* history() const { return history_; }
    frame::Query* categoriesQuery() const { return categoriesQuery_; }
    // "Total Items", "Total Categories", "Total Stock Value".
    const QList<frame::SummaryCard*>& cards() const { return cards_; }

    // What a row action does to `item` (also the status switch, "toggle").
    void runItemAction(const QString& id, const QJsonObject& item);

private:
    void showFigures();
    void showCategories();

    frame::ScreenContext context_;
    InventoryService service_;
    frame::RecordActions* actions_;
    frame::Query* categoriesQuery_;
    QList<frame::SummaryCard*> cards_;
    QList<QPushButton*> tabs_;
    QStackedWidget* pages_;
    Tab tab_ = Tab::Items;
    ItemsTab* items_;
    CategoriesTab* categories_;
    StockReportTab* report_;
    ItemEditor* itemEditor_;
    StockDialog* stockDialog_;
    MovementHistory* history_;
};

}  // namespace brenmoor::screens
