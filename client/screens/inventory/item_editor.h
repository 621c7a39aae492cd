#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/screen_blocks.h"
#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::frame {
class FormField;
class RecordActions;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The add/edit item side panel. Adding takes the opening stock; editing never shows a
// quantity. The category choice offers the active categories only.
class ItemEditor : public QObject {
    Q_OBJECT

public:
    ItemEditor(const frame::ScreenContext& context, InventoryService service,
               frame::RecordActions* actions, QObject* parent = nullptr);

    void setCategories(const QJsonArray& categories);
    // An empty record adds.
    void open(const QJsonObject& item);
    frame::SidePanel* panel() const { return panel_; }
    QLineEdit* input(const QString& field) const;
    QComboBox* categoryChoice() const { return category_; }
    frame::FormField* field(const QString& name) const { return fields_.value(name); }
    void submit();

private:
    void clear();

    frame::ScreenContext context_;
    InventoryService service_;
    frame::RecordActions* actions_;
    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QMap<QString, frame::FormField*> fields_;
    QMap<QString, QLineEdit*> inputs_;
    QComboBox* category_;
    QPlainTextEdit* description_;
    QSet<qint64> activeCategories_;
    qint64 editingId_ = 0;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
