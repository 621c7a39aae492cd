/*
 * Edits one truck model in a side panel, for adding and for changing. open copies a record into
 * the widgets, and submit reads them back, has TruckModelForm check them and sends the result
 * through the service. Whether the panel is adding or editing is kept by PanelEditor, set through
 * openFor and read through adding() and editingId().
 */
#include "screens/fleet/truck_model_editor.h"

#include "frame/controls/form_field.h"
#include "frame/format/json_fields.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/truck_model_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

TruckModelEditor::TruckModelEditor(const frame::ScreenContext& context, FleetService service,
                                   frame::RecordActions* actions, QObject* parent)
    : PanelEditor(
          context, actions,
          {QStringLiteral("Add Truck Model"), QStringLiteral("Edit Truck Model"),
           QStringLiteral("Create a new truck model"), QStringLiteral("Update truck model details"),
           QStringLiteral("Create Model"), QStringLiteral("Update Model")},
          parent),
      service_(service) {
    name_ = new QLineEdit;
    name_->setPlaceholderText(QStringLiteral("e.g., F&V"));
    slug_ = new QLineEdit;
    slug_->setPlaceholderText(QStringLiteral("e.g., fnv"));
    fuel_ = frame::makeSelect({{QStringLiteral("Brewery"), QStringLiteral("brewery")},
                               {QStringLiteral("Yard"), QStringLiteral("yard")}});
    active_ = new QCheckBox(QStringLiteral("Active"));
    // Each field is registered under the key that TruckModelForm::validate uses for its errors, so
    // the two sets of names must stay equal.
    addField(QStringLiteral("name"), new frame::FormField(QStringLiteral("Name"), true, name_));
    addField(
        QStringLiteral("slug"),
        new frame::FormField(QStringLiteral("Slug"), true, slug_,
                             QStringLiteral("Lowercase letters, numbers, and underscores only")));
    addField(QStringLiteral("default_fuel_source"),
             new frame::FormField(QStringLiteral("Default Fuel Source"), true, fuel_));
    form().fields->addWidget(active_);
    // textEdited fires for typing but not for setText, so filling the fields in open doesn't
    // rewrite the slug. While adding, each edit of the name replaces the slug, even one typed by
    // hand.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (adding())
            slug_->setText(slugFromName(name));
    });
}

// An empty record takes the struct's defaults: fuel source brewery, and active.
void TruckModelEditor::open(const QJsonObject& model) {
    const TruckModelValues v =
        model.isEmpty() ? TruckModelValues{} : TruckModelForm::fromRecord(model);
    name_->setText(v.name);
    slug_->setText(v.slug);
    frame::selectValue(fuel_, v.defaultFuelSource);
    active_->setChecked(v.isActive);
    openFor(frame::recordId(model));
}

void TruckModelEditor::submit() {
    TruckModelValues v;
    v.name = name_->text();
    v.slug = slug_->text();
    v.defaultFuelSource = fuel_->currentData().toString();
    v.isActive = active_->isChecked();
    // Refused values end here, before a request is made.
    if (!accept(TruckModelForm::validate(v)))
        return;
    const QString failed = QStringLiteral("Failed to save model");
    // Brand records carry their truck_model inside them, so a changed model touches the brand list
    // as well as the model lists.
    follow(service_.save(FleetRecord::TruckModel, editingId(), TruckModelForm::body(v)),
           {QStringLiteral("Model created successfully!"), failed},
           {QStringLiteral("Model updated successfully!"), failed},
           {QStringLiteral("truck-models"), QStringLiteral("truck-models-all"),
            QStringLiteral("truck-brands")});
}

}  // namespace brenmoor::screens
