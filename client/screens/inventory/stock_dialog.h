#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"
#include "screens/inventory/stock_movement_form.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The stock in / stock out side panel of one item: the item and its current quantity, then the
// movement's fields ("Issued To" only for stock out). The service decides whether an issue
// exceeds the stock and its refusal is shown as it says.
class StockDialog : public QObject {
    Q_OBJECT

public:
    StockDialog(const frame::ScreenContext& context, InventoryService service,
                frame::RecordActions* actions, QObject* parent = nullptr);

    void open(StockDirection direction, const QJsonObject& item);
    void submit();
    frame::SidePanel* panel() const { return panel_; }
    QLineEdit* input(const QString& field) const { return inputs_.value(field); }
    frame::FormField* field(const QString& name) const { return fields_.value(name); }
    QString submitText() const;

private:
    void clear();

    frame::ScreenContext context_;
    InventoryService service_;
    frame::RecordActions* actions_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QLabel* itemName_;
    QLabel* itemQuantity_;
    QMap<QString, frame::FormField*> fields_;
    QMap<QString, QLineEdit*> inputs_;
    QPlainTextEdit* notes_;
    StockDirection direction_ = StockDirection::In;
    qint64 itemId_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
