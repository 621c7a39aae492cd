#include "screens/inventory/item_editor.h"

#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "screens/inventory/item_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

ItemEditor::ItemEditor(const frame::ScreenContext& context, InventoryService service,
                       frame::RecordActions* actions, QObject* parent)
    : QObject(parent), context_(context), service_(service), actions_(actions) {
    panel_ = floating_.keep(new frame::SidePanel(context.look, context.overlayHost));
    form_ = frame::makePanelForm(context.look, QStringLiteral("Create Item"));
    const auto line = [this](const QString& key, QLineEdit* input, const QString& placeholder) {
        input->setObjectName(QStringLiteral("item_") + key);
        input->setPlaceholderText(placeholder);
        inputs_.insert(key, input);
        return input;
    };
    const auto add = [this](const QString& key, const QString& label, bool required,
                            QWidget* input) {
        auto* f = new frame::FormField(label, required, input);
        fields_.insert(key, f);
        form_.fields->addWidget(f);
        return f;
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
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &ItemEditor::submit);
    connect(panel_, &frame::SidePanel::closed, this, &ItemEditor::clear);
    setCategories({});
}

QLineEdit* ItemEditor::input(const QString& field) const {
    return inputs_.value(field);
}

void ItemEditor::setCategories(const QJsonArray& categories) {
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
    category_->setCurrentIndex(std::max(0, category_->findData(chosen)));
}

void ItemEditor::open(const QJsonObject& item) {
    editingId_ = qint64(item.value(QLatin1String("id")).toDouble());
    const bool adding = editingId_ == 0;
    const ItemValues v = adding ? ItemValues{} : ItemForm::fromRecord(item, activeCategories_);
    inputs_.value(QStringLiteral("name"))->setText(v.name);
    category_->setCurrentIndex(std::max(0, category_->findData(v.categoryId)));
    inputs_.value(QStringLiteral("sku"))->setText(v.sku);
    inputs_.value(QStringLiteral("unit"))->setText(v.unit);
    inputs_.value(QStringLiteral("quantity"))->setText(v.quantity);
    inputs_.value(QStringLiteral("unit_cost"))->setText(v.unitCost);
    description_->setPlainText(v.description);
    for (frame::FormField* f : std::as_const(fields_))
        f->setError({});
    // The stock of an existing item moves only through stock in and stock out.
    fields_.value(QStringLiteral("quantity"))->setVisible(adding);
    panel_->setTitle(adding ? QStringLiteral("Add Item") : QStringLiteral("Edit Item"));
    panel_->setDescription(adding ? QStringLiteral("Create a new inventory item")
                                  : QStringLiteral("Update inventory item details"));
    form_.submit->setText(adding ? QStringLiteral("Create Item") : QStringLiteral("Update Item"));
    panel_->open();
    inputs_.value(QStringLiteral("name"))->setFocus();
}

void ItemEditor::submit() {
    const bool adding = editingId_ == 0;
    ItemValues v;
    v.name = inputs_.value(QStringLiteral("name"))->text();
    v.categoryId = category_->currentData().toLongLong();
    v.sku = inputs_.value(QStringLiteral("sku"))->text();
    v.unit = inputs_.value(QStringLiteral("unit"))->text();
    v.quantity = inputs_.value(QStringLiteral("quantity"))->text();
    v.unitCost = inputs_.value(QStringLiteral("unit_cost"))->text();
    v.description = description_->toPlainText();
    const frame::FieldErrors errors = ItemForm::validate(v, adding);
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        it.value()->setError(frame::messageFor(errors, it.key()));
    if (!errors.isEmpty())
        return;
    ServiceReply* reply = service_.saveItem(editingId_, ItemForm::body(v, adding));
    actions_->save(reply,
                   {adding ? QStringLiteral("Item created successfully!")
                           : QStringLiteral("Item updated successfully!"),
                    adding ? QStringLiteral("Failed to create item")
                           : QStringLiteral("Failed to update item")},
                   {QStringLiteral("inventory-items"), QStringLiteral("inventory-categories")},
                   [this]() { panel_->close(); });
    frame::showSaving(form_, reply);
}

void ItemEditor::clear() {
    editingId_ = 0;
    for (QLineEdit* input : std::as_const(inputs_))
        input->clear();
    description_->clear();
    category_->setCurrentIndex(0);
    for (frame::FormField* f : std::as_const(fields_))
        f->setError({});
}

}  // namespace brenmoor::screens
