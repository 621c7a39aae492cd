/*
 * Fills and saves the side panel for creating or editing a truck brand. open() copies a record
 * into the fields; submit() reads them back into TruckBrandValues, has them validated and hands
 * the resulting body to the service. The model choices come from a query for active models, which
 * can answer before or after the panel opens, so fillModels() runs on both occasions and carries
 * the selection over.
 */
#include "screens/fleet/truck_brand_editor.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/form_field.h"
#include "frame/format/json_fields.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/truck_model_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

TruckBrandEditor::TruckBrandEditor(const frame::ScreenContext& context, FleetService service,
                                   frame::RecordActions* actions, QObject* parent)
    : PanelEditor(
          context, actions,
          {QStringLiteral("Add Truck Brand"), QStringLiteral("Edit Truck Brand"),
           QStringLiteral("Create a new truck brand"), QStringLiteral("Update truck brand details"),
           QStringLiteral("Create Brand"), QStringLiteral("Update Brand")},
          parent),
      service_(service) {
    activeModels_ = new frame::Query(&context.cache, this);
    activeModels_->setKey(
        {QStringLiteral("truck-models-all")}, frame::serviceFetch([service]() mutable {
            return service.list(FleetRecord::TruckModel,
                                FleetService::activeFilter(QString(), QStringLiteral("true")));
        }));
    connect(activeModels_, &frame::Query::changed, this, &TruckBrandEditor::fillModels);

    name_ = new QLineEdit;
    name_->setPlaceholderText(QStringLiteral("e.g., Hino"));
    // Id 0 stands for no model here, in fillModels() and in open(), so the choice reads back as a
    // number in each case.
    model_ = frame::makeSelect({{QStringLiteral("None"), qint64(0)}});
    // submit() reads the data beside each label, so a label can be reworded without changing what
    // is saved.
    fuel_ = frame::makeSelect({{QStringLiteral("None (inherit from model)"), QString()},
                               {QStringLiteral("Brewery"), QStringLiteral("brewery")},
                               {QStringLiteral("Yard"), QStringLiteral("yard")}});
    interval_ = new QLineEdit;
    interval_->setPlaceholderText(QStringLiteral("e.g., 10000"));
    active_ = new QCheckBox(QStringLiteral("Active"));
    addField(QStringLiteral("name"), new frame::FormField(QStringLiteral("Name"), true, name_));
    addField(QStringLiteral("model_id"),
             new frame::FormField(QStringLiteral("Model"), false, model_,
                                  QStringLiteral("Associate this brand with a truck model")));
    addField(QStringLiteral("fuel_source"),
             new frame::FormField(
                 QStringLiteral("Fuel Source Override"), false, fuel_,
                 QStringLiteral("Leave as \"None\" to inherit fuel source from the truck model")));
    addField(QStringLiteral("service_interval_km"),
             new frame::FormField(QStringLiteral("Service Interval (km)"), false, interval_,
                                  QStringLiteral("Leave blank to use system default (10,000 km)")));
    form().fields->addWidget(active_);
}

void TruckBrandEditor::fillModels() {
    // Read before clear(), which empties the box and drops the current selection.
    const qint64 chosen = model_->currentData().toLongLong();
    model_->clear();
    model_->addItem(QStringLiteral("None"), qint64(0));
    for (const QJsonValue m : frame::answerRows(activeModels_->data())) {
        const QJsonObject model = m.toObject();
        model_->addItem(model.value(QLatin1String("name")).toString(), frame::recordId(model));
    }
    // A model already selected is looked up again in the new list. With model 7 selected, chosen
    // is 7 and is used; with "None", chosen is 0 and wantedModel_ is used.
    frame::selectValue(model_, chosen != 0 ? chosen : wantedModel_);
}

void TruckBrandEditor::open(const QJsonObject& brand) {
    const TruckBrandValues v =
        brand.isEmpty() ? TruckBrandValues{} : TruckBrandForm::fromRecord(brand);
    name_->setText(v.name);
    wantedModel_ = v.modelId;
    fillModels();
    // A brand of a model that is inactive now keeps that model in its choices.
    if (v.modelId != 0 && model_->findData(v.modelId) < 0) {
        // The name comes from the truck_model object inside the brand, as the list of active
        // models has no entry for it. Without this item no choice would carry the id, and submit()
        // could not read it back.
        model_->addItem(brand.value(QLatin1String("truck_model"))
                            .toObject()
                            .value(QLatin1String("name"))
                            .toString(),
                        v.modelId);
    }
    // fillModels() prefers the selection left from the last opening, so the brand's own model is
    // set here. If the box stood at model 3 and this brand has 7, fillModels() asks for 3 and this
    // line moves it to 7.
    frame::selectValue(model_, v.modelId);
    frame::selectValue(fuel_, v.fuelSource);
    interval_->setText(v.serviceInterval);
    active_->setChecked(v.isActive);
    openFor(frame::recordId(brand));
}

void TruckBrandEditor::submit() {
    TruckBrandValues v;
    v.name = name_->text();
    v.modelId = model_->currentData().toLongLong();
    v.fuelSource = fuel_->currentData().toString();
    v.serviceInterval = interval_->text();
    v.isActive = active_->isChecked();
    // Rejected values stop here, before a request is sent.
    if (!accept(TruckBrandForm::validate(v)))
        return;
    const QString failed = QStringLiteral("Failed to save brand");
    follow(service_.save(FleetRecord::TruckBrand, editingId(), TruckBrandForm::body(v)),
           {QStringLiteral("Brand created successfully!"), failed},
           {QStringLiteral("Brand updated successfully!"), failed},
           {QStringLiteral("truck-brands"), QStringLiteral("truck-brands-all")});
}

}  // namespace brenmoor::screens
