#pragma once

#include "frame/controls/panel_editor.h"
#include "screens/inventory/inventory_service.h"

#include <QJsonArray>
#include <QSet>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brenmoor::screens {

// The add/edit item side panel. Adding takes the opening stock; editing never shows a
// quantity. The category choice offers the active categories only.
class ItemEditor : public frame::PanelEditor {
    Q_OBJECT

public:
    ItemEditor(const frame::ScreenContext& context, InventoryService service,
               frame::RecordActions* actions, QObject* parent = nullptr);

    void setCategories(const QJsonArray& categories);
    // An empty record adds.
    void open(const QJsonObject& item);
    QLineEdit* input(const QString& field) const { return inputs_.value(field); }
    QComboBox* categoryChoice() const { return category_; }
    void submit() override;

private:
    void clear() override;

    InventoryService service_;
    QMap<QString, QLineEdit*> inputs_;
    QComboBox* category_;
    QPlainTextEdit* description_;
    QSet<qint64> activeCategories_;
};

}  // namespace brenmoor::screens
