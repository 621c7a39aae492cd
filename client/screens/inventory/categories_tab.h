#pragma once

#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

namespace brenmoor::frame {
class NamedRecordEditor;
class Query;
class RecordActions;
class RecordCards;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Categories" tab: a grid of category cards (name, description, item count, the status
// switch, edit and, for a superadmin, delete) and the add/edit category form.
class CategoriesTab : public QWidget {
    Q_OBJECT

public:
    CategoriesTab(const frame::ScreenContext& context, InventoryService service,
                  frame::RecordActions* actions, frame::Query* categories,
                  QWidget* parent = nullptr);

    frame::NamedRecordEditor* editor() const { return editor_; }
    // The cards shown, in the service's order.
    const QList<QWidget*>& cards() const;

private:
    void showCategories();
    QWidget* cardFor(const QJsonObject& category);
    void toggle(const QJsonObject& category);
    void askDelete(const QJsonObject& category);

    frame::ScreenContext context_;
    InventoryService service_;
    frame::RecordActions* actions_;
    frame::Query* query_;
    frame::RecordCards* grid_;
    frame::NamedRecordEditor* editor_;
};

}  // namespace brenmoor::screens
