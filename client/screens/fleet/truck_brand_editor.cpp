#include "screens/fleet/truck_brand_editor.h"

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

TruckBrandEditor::TruckBrandEditor(const frame::ScreenContext& context, FleetService service,
                                   frame::RecordActions* actions, QObject* parent)
    : QObject(parent), service_(service), actions_(actions) {
    const frame::Look& look = context.look;
    activeModels_ = new frame::Query(&context.cache, this);
    activeModels_->setKey(
        {QStringLiteral("truck-models-all")}, frame::serviceFetch([service]() mutable {
            return service.list(FleetRecord::TruckModel,
                                FleetService::activeFilter(QString(), QStringLiteral("true")));
        }));
    connect(activeModels_, &frame::Query::changed, this, &TruckBrandEditor::fillModels);

    brandPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    brandForm_ = frame::makePanelForm(look, QStringLiteral("Create Brand"));
    brandName_ = new QLineEdit;
    brandName_->setPlaceholderText(QStringLiteral("e.g., Hino"));
    brandModel_ = frame::makeSelect({{QStringLiteral("None"), qint64(0)}});
    brandFuel_ = frame::makeSelect({{QStringLiteral("None (inherit from model)"), QString()},
                                    {QStringLiteral("Brewery"), QStringLiteral("brewery")},
                                    {QStringLiteral("Yard"), QStringLiteral("yard")}});
    brandInterval_ = new QLineEdit;
    brandInterval_->setPlaceholderText(QStringLiteral("e.g., 10000"));
    brandActive_ = new QCheckBox(QStringLiteral("Active"));
    brandFields_.insert(QStringLiteral("name"),
                        new frame::FormField(QStringLiteral("Name"), true, brandName_));
    brandFields_.insert(
        QStringLiteral("model_id"),
        new frame::FormField(QStringLiteral("Model"), false, brandModel_,
                             QStringLiteral("Associate this brand with a truck model")));
    brandFields_.insert(
        QStringLiteral("fuel_source"),
        new frame::FormField(
            QStringLiteral("Fuel Source Override"), false, brandFuel_,
            QStringLiteral("Leave as \"None\" to inherit fuel source from the truck model")));
    brandFields_.insert(
        QStringLiteral("service_interval_km"),
        new frame::FormField(QStringLiteral("Service Interval (km)"), false, brandInterval_,
                             QStringLiteral("Leave blank to use system default (10,000 km)")));
    for (const char* key : {"name", "model_id", "fuel_source", "service_interval_km"})
        brandForm_.fields->addWidget(brandFields_.value(QLatin1String(key)));
    brandForm_.fields->addWidget(brandActive_);
    brandPanel_->setContent(brandForm_.widget);
    connect(brandForm_.cancel, &QPushButton::clicked, brandPanel_, &frame::SidePanel::close);
    connect(brandForm_.submit, &QPushButton::clicked, this, &TruckBrandEditor::submit);
}

void TruckBrandEditor::fillModels() {
    const qint64 chosen = brandModel_->currentData().toLongLong();
    brandModel_->clear();
    brandModel_->addItem(QStringLiteral("None"), qint64(0));
    for (const QJsonValue m : frame::answerRows(activeModels_->data())) {
        const QJsonObject model = m.toObject();
        brandModel_->addItem(model.value(QLatin1String("name")).toString(), frame::recordId(model));
    }
    frame::selectValue(brandModel_, chosen != 0 ? chosen : wantedBrandModel_);
}

void TruckBrandEditor::open(const QJsonObject& brand) {
    editingBrand_ = frame::recordId(brand);
    const TruckBrandValues v =
        brand.isEmpty() ? TruckBrandValues{} : TruckBrandForm::fromRecord(brand);
    brandName_->setText(v.name);
    wantedBrandModel_ = v.modelId;
    fillModels();
    // A brand of a model that is inactive now keeps that model in its choices.
    if (v.modelId != 0 && brandModel_->findData(v.modelId) < 0) {
        brandModel_->addItem(brand.value(QLatin1String("truck_model"))
                                 .toObject()
                                 .value(QLatin1String("name"))
                                 .toString(),
                             v.modelId);
    }
    frame::selectValue(brandModel_, v.modelId);
    frame::selectValue(brandFuel_, v.fuelSource);
    brandInterval_->setText(v.serviceInterval);
    brandActive_->setChecked(v.isActive);
    frame::showFieldErrors(brandFields_, {});
    const bool adding = editingBrand_ == 0;
    brandPanel_->setTitle(adding ? QStringLiteral("Add Truck Brand")
                                 : QStringLiteral("Edit Truck Brand"));
    brandPanel_->setDescription(adding ? QStringLiteral("Create a new truck brand")
                                       : QStringLiteral("Update truck brand details"));
    brandForm_.submit->setText(adding ? QStringLiteral("Create Brand")
                                      : QStringLiteral("Update Brand"));
    brandPanel_->open();
}

void TruckBrandEditor::submit() {
    TruckBrandValues v;
    v.name = brandName_->text();
    v.modelId = brandModel_->currentData().toLongLong();
    v.fuelSource = brandFuel_->currentData().toString();
    v.serviceInterval = brandInterval_->text();
    v.isActive = brandActive_->isChecked();
    const frame::FieldErrors errors = TruckBrandForm::validate(v);
    frame::showFieldErrors(brandFields_, errors);
    if (!errors.isEmpty())
        return;
    const bool adding = editingBrand_ == 0;
    const QJsonObject body = TruckBrandForm::body(v);
    ServiceReply* reply = service_.save(FleetRecord::TruckBrand, editingBrand_, body);
    actions_->save(reply,
                   {adding ? QStringLiteral("Brand created successfully!")
                           : QStringLiteral("Brand updated successfully!"),
                    QStringLiteral("Failed to save brand")},
                   {QStringLiteral("truck-brands"), QStringLiteral("truck-brands-all")}, [this]() {
                       editingBrand_ = 0;
                       wantedBrandModel_ = 0;
                       brandName_->clear();
                       brandInterval_->clear();
                       brandPanel_->close();
                   });
    frame::showSaving(brandForm_, reply);
}

}  // namespace brenmoor::screens
