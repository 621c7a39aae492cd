#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class Query;
class RecordActions;
class RecordCards;
class SidePanel;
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

    // An empty record adds.
    void openCategory(const QJsonObject& category);
    frame::SidePanel* panel() const { return panel_; }
    QLineEdit* nameInput() const { return name_; }
    // The cards shown, in the service's order.
    const QList<QWidget*>& cards() const;

private:
    void showCategories();
    QWidget* cardFor(const QJsonObject& category);
    void submit();
    void toggle(const QJsonObject& category);
    void askDelete(const QJsonObject& category);

    frame::ScreenContext context_;
    InventoryService service_;
    frame::RecordActions* actions_;
    frame::Query* query_;
    frame::RecordCards* grid_;

    frame::SidePanel* panel_;
    frame::PanelForm form_;
    frame::FormField* nameField_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    qint64 editingId_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
