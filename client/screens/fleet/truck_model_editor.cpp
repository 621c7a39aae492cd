#include "screens/fleet/truck_model_editor.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "screens/fleet/fleet_labels.h"
#include "service/service_reply.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

TruckModelEditor::TruckModelEditor(const frame::ScreenContext& context, FleetService service,
                                   frame::RecordActions* actions, QObject* parent)
    : QObject(parent), service_(service), actions_(actions) {
    const frame::Look& look = context.look;
    modelPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    modelForm_ = frame::makePanelForm(look, QStringLiteral("Create Model"));
    modelName_ = new QLineEdit;
    modelName_->setPlaceholderText(QStringLiteral("e.g., F&V"));
    modelSlug_ = new QLineEdit;
    modelSlug_->setPlaceholderText(QStringLiteral("e.g., fnv"));
    modelFuel_ = frame::makeSelect({{QStringLiteral("Brewery"), QStringLiteral("brewery")},
                                    {QStringLiteral("Yard"), QStringLiteral("yard")}});
    modelActive_ = new QCheckBox(QStringLiteral("Active"));
    modelFields_.insert(QStringLiteral("name"),
                        new frame::FormField(QStringLiteral("Name"), true, modelName_));
    modelFields_.insert(
        QStringLiteral("slug"),
        new frame::FormField(QStringLiteral("Slug"), true, modelSlug_,
                             QStringLiteral("Lowercase letters, numbers, and underscores only")));
    modelFields_.insert(
        QStringLiteral("default_fuel_source"),
        new frame::FormField(QStringLiteral("Default Fuel Source"), true, modelFuel_));
    for (const char* key : {"name", "slug", "default_fuel_source"})
        modelForm_.fields->addWidget(modelFields_.value(QLatin1String(key)));
    modelForm_.fields->addWidget(modelActive_);
    modelPanel_->setContent(modelForm_.widget);
    connect(modelName_, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (editingModel_ == 0)
            modelSlug_->setText(slugFromName(name));
    });
    connect(modelForm_.cancel, &QPushButton::clicked, modelPanel_, &frame::SidePanel::close);
    connect(modelForm_.submit, &QPushButton::clicked, this, &TruckModelEditor::submit);
}

void TruckModelEditor::open(const QJsonObject& model) {
    editingModel_ = frame::recordId(model);
    const TruckModelValues v =
        model.isEmpty() ? TruckModelValues{} : TruckModelForm::fromRecord(model);
    modelName_->setText(v.name);
    modelSlug_->setText(v.slug);
    frame::selectValue(modelFuel_, v.defaultFuelSource);
    modelActive_->setChecked(v.isActive);
    frame::showFieldErrors(modelFields_, {});
    const bool adding = editingModel_ == 0;
    modelPanel_->setTitle(adding ? QStringLiteral("Add Truck Model")
                                 : QStringLiteral("Edit Truck Model"));
    modelPanel_->setDescription(adding ? QStringLiteral("Create a new truck model")
                                       : QStringLiteral("Update truck model details"));
    modelForm_.submit->setText(adding ? QStringLiteral("Create Model")
                                      : QStringLiteral("Update Model"));
    modelPanel_->open();
}

void TruckModelEditor::submit() {
    TruckModelValues v;
    v.name = modelName_->text();
    v.slug = modelSlug_->text();
    v.defaultFuelSource = modelFuel_->currentData().toString();
    v.isActive = modelActive_->isChecked();
    const frame::FieldErrors errors = TruckModelForm::validate(v);
    frame::showFieldErrors(modelFields_, errors);
    if (!errors.isEmpty())
        return;
    const bool adding = editingModel_ == 0;
    const QJsonObject body = TruckModelForm::body(v);
    ServiceReply* reply = service_.save(FleetRecord::TruckModel, editingModel_, body);
    actions_->save(reply,
                   {adding ? QStringLiteral("Model created successfully!")
                           : QStringLiteral("Model updated successfully!"),
                    QStringLiteral("Failed to save model")},
                   {QStringLiteral("truck-models"), QStringLiteral("truck-models-all"),
                    QStringLiteral("truck-brands")},
                   [this]() {
                       editingModel_ = 0;
                       modelName_->clear();
                       modelSlug_->clear();
                       modelPanel_->close();
                   });
    frame::showSaving(modelForm_, reply);
}

}  // namespace brenmoor::screens
