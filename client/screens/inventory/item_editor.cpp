/*
 * Builds the inputs of the item form and moves an item through them: open() fills them from a
 * record, while submit() reads them back, has ItemForm check and shape them, and saves through the
 * service. The line inputs sit in inputs_ under the record's field names; the category and the
 * description have pointers of their own. setCategories() fills both the category choice and
 * activeCategories_, which open() consults, so it has to run with the loaded categories before an
 * item's own category can be shown.
 */
#include "screens/inventory/item_editor.h"

#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "screens/inventory/item_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

ItemEditor::ItemEditor(const frame::ScreenContext& context, InventoryService service,
                       frame::RecordActions* actions, QObject* parent)
    : PanelEditor(context, actions,
                  {QStringLiteral("Add Item"), QStringLiteral("Edit Item"),
                   QStringLiteral("Create a new inventory item"),
                   QStringLiteral("Update inventory item details"), QStringLiteral("Create Item"),
                   QStringLiteral("Update Item")},
                  parent),
      service_(service) {
    // Files a line input in inputs_ under its key, which is how open(), submit() and clear() reach
    // it again. The key also names the object: "sku" becomes "item_sku". A key that was never
    // filed would give a null pointer from value(), and the callers use the result unchecked.
    const auto line = [this](const QString& key, QLineEdit* input, const QString& placeholder) {
        input->setObjectName(QStringLiteral("item_") + key);
        input->setPlaceholderText(placeholder);
        inputs_.insert(key, input);
        return input;
    };
    // The key is shared: ItemForm::validate reports its errors under the same names, and open()
    // finds the quantity field by it.
    const auto add = [this](const QString& key, const QString& label, bool required,
                            QWidget* input) {
        return addField(key, new frame::FormField(label, required, input));
    };
    add(QStringLiteral("name"), QStringLiteral("Name"), true,
        line(QStringLiteral("name"), new QLineEdit,
             QStringLiteral("e.g., Front Tyre 295/80R22.5")));
    category_ = new QComboBox;
    category_->setObjectName(QStringLiteral("item_category"));
    add(QStringLiteral("category_id"), QStringLiteral("Category"), false, category_);
    add(QStringLiteral("sku"), QStringLiteral("SKU"), false,
        line(QStringLiteral("sku"), new QLineEdit, QStringLiteral("e.g., TYR-001")));
    add(QStringLiteral("unit"), QStringLiteral("Unit"), true,
        line(QStringLiteral("unit"), new QLineEdit, QStringLiteral("e.g., pieces, pairs, liters")));
    add(QStringLiteral("quantity"), QStringLiteral("Initial Quantity"), false,
        line(QStringLiteral("quantity"), new frame::NumberField(2), QStringLiteral("0")));
    add(QStringLiteral("unit_cost"), QStringLiteral("Unit Cost (NGN)"), false,
        line(QStringLiteral("unit_cost"), new frame::NumberField(2), QStringLiteral("0.00")));
    description_ = new QPlainTextEdit;
    description_->setObjectName(QStringLiteral("item_description"));
    description_->setPlaceholderText(QStringLiteral("Additional details..."));
    description_->setFixedHeight(84);
    add(QStringLiteral("description"), QStringLiteral("Description"), false, description_);
    // Puts "No category" at index 0 right away, so that open(), submit() and clear() have an entry
    // to select before any categories arrive.
    setCategories({});
}

void ItemEditor::setCategories(const QJsonArray& categories) {
    // Kept by id, because clear() drops the entries and sorting can move the chosen one to another
    // row. This way a refresh of the categories leaves an open form's choice alone.
    const QVariant chosen = category_->currentData();
    category_->clear();
    category_->addItem(QStringLiteral("No category"), 0);
    activeCategories_.clear();
    QList<QPair<QString, qint64>> active;
    for (const QJsonValue& value : categories) {
        const QJsonObject c = value.toObject();
        if (!c.value(QLatin1String("is_active")).toBool())
            continue;
        const qint64 id = qint64(c.value(QLatin1String("id")).toDouble());
        active.append({c.value(QLatin1String("name")).toString(), id});
        activeCategories_.insert(id);
    }
    std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, id] : active)
        category_->addItem(name, id);
    // findData() gives -1 when nothing matches, for example when the chosen category has since
    // been switched off; max() turns that into row 0, "No category".
    category_->setCurrentIndex(std::max(0, category_->findData(chosen)));
}

void ItemEditor::open(const QJsonObject& item) {
    const qint64 id = qint64(item.value(QLatin1String("id")).toDouble());
    const bool add = id == 0;
    // An empty object has no id, which reads as 0 and so takes the adding branch. The form then
    // opens with the defaults of ItemValues: "0" for quantity and unit cost, the rest empty.
    const ItemValues v = add ? ItemValues{} : ItemForm::fromRecord(item, activeCategories_);
    inputs_.value(QStringLiteral("name"))->setText(v.name);
    category_->setCurrentIndex(std::max(0, category_->findData(v.categoryId)));
    inputs_.value(QStringLiteral("sku"))->setText(v.sku);
    inputs_.value(QStringLiteral("unit"))->setText(v.unit);
    inputs_.value(QStringLiteral("quantity"))->setText(v.quantity);
    inputs_.value(QStringLiteral("unit_cost"))->setText(v.unitCost);
    description_->setPlainText(v.description);
    // The stock of an existing item moves only through stock in and stock out.
    field(QStringLiteral("quantity"))->setVisible(add);
    openFor(id);
    inputs_.value(QStringLiteral("name"))->setFocus();
}

void ItemEditor::submit() {
    const bool add = adding();
    ItemValues v;
    v.name = inputs_.value(QStringLiteral("name"))->text();
    v.categoryId = category_->currentData().toLongLong();
    v.sku = inputs_.value(QStringLiteral("sku"))->text();
    v.unit = inputs_.value(QStringLiteral("unit"))->text();
    // Read even when an edit hides the field; validate() and body() ignore it unless `add` is set.
    v.quantity = inputs_.value(QStringLiteral("quantity"))->text();
    v.unitCost = inputs_.value(QStringLiteral("unit_cost"))->text();
    v.description = description_->toPlainText();
    if (!accept(ItemForm::validate(v, add)))
        return;
    follow(service_.saveItem(editingId(), ItemForm::body(v, add)),
           {QStringLiteral("Item created successfully!"), QStringLiteral("Failed to create item")},
           {QStringLiteral("Item updated successfully!"), QStringLiteral("Failed to update item")},
           {QStringLiteral("inventory-items"), QStringLiteral("inventory-categories")});
}

void ItemEditor::clear() {
    // The number inputs end up blank here, not "0"; ItemForm turns a blank number into 0 when it
    // builds the body.
    for (QLineEdit* input : std::as_const(inputs_))
        input->clear();
    description_->clear();
    category_->setCurrentIndex(0);
}

}  // namespace brenmoor::screens
