#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonObject>
#include <QObject>

class QLabel;
class QPushButton;

namespace brenmoor::frame {
class DataTable;
class Query;
class RecordTableModel;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// "Movement History" of one item: its current quantity and its movements, newest first, 20 to
// a page. Opening it starts at page 1.
class MovementHistory : public QObject {
    Q_OBJECT

public:
    MovementHistory(const frame::ScreenContext& context, InventoryService service,
                    QObject* parent = nullptr);

    void open(const QJsonObject& item);
    // The item as the items list now shows it (after a movement), for the quantity box.
    void refreshItem(const QJsonObject& item);
    qint64 itemId() const { return itemId_; }
    int page() const { return page_; }
    void setPage(int page);
    frame::SidePanel* panel() const { return panel_; }
    frame::Query* query() const { return query_; }
    frame::RecordTableModel* model() const { return model_; }

private:
    void fetch();
    void showAnswer();

    InventoryService service_;
    frame::SidePanel* panel_;
    frame::Query* query_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    QLabel* quantity_;
    QWidget* pager_;
    QLabel* pageLabel_;
    QPushButton* previous_;
    QPushButton* next_;
    qint64 itemId_ = 0;
    int page_ = 1;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
