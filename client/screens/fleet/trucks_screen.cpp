/*
 * Shows the truck register as a filtered list and lets the user add, edit, delete and export
 * trucks, import them, and assign drivers. declaration describes the list, and the constructor
 * builds it with two side panels and three cached queries for models, brands and free drivers. A
 * row action opens a panel or a question, and the request that follows runs through actions_,
 * which is given the cached lists that the change makes stale. editingId_ tells the form which
 * truck it saves, with 0 for a new one, and assigning_ holds the truck of the assignment panel,
 * empty when there is none.
 */
#include "screens/fleet/trucks_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/look.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "frame/imports/import_action.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/export_button.h"
#include "screens/fleet/driver_choices.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/truck_editor.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Takes the status code, not its label. A code it doesn't know, or an empty one, is gray.
QString truckTone(const QString& status) {
    if (status == QLatin1String("active"))
        return QStringLiteral("green");
    if (status == QLatin1String("maintenance"))
        return QStringLiteral("yellow");
    if (status == QLatin1String("out_of_service"))
        return QStringLiteral("red");
    return QStringLiteral("gray");
}

// Only strings are shown: null, a missing key and a number all read as empty text and give the
// dash.
QVariant orDash(const QJsonObject& o, const char* key) {
    const QString text = o.value(QLatin1String(key)).toString();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Safe to call when the nested object is missing or null: toObject then gives an empty object and
// the name comes out empty.
QString nameOf(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toObject().value(QLatin1String("name")).toString();
}

// The cached lists a change of a truck makes stale: the register, and the free drivers.
const QStringList& truckLists() {
    // These names must match the first part of the keys used elsewhere: the list's resource is
    // trucks, and openAssign sets its query to free-drivers.
    static const QStringList lists{QStringLiteral("trucks"), QStringLiteral("free-drivers")};
    return lists;
}

}  // namespace

// Uses no member of the screen, so the constructor can call it while the screen is still being
// built. Each column has a function that computes the cell from the row's JSON, and some have a
// second one that picks its tone.
frame::ListDeclaration TrucksScreen::declaration(FleetService service) {
    using frame::ColumnKind;
    using Fallback = frame::FigureBinding::Fallback;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("trucks");
    d.title = QStringLiteral("Fleet Management");
    d.subtitle = QStringLiteral("Manage your trucks and fleet operations");
    d.searchPlaceholder = QStringLiteral("Search trucks...");
    // The model filter starts with its "All Models" entry alone. The handler of models_ in the
    // constructor adds the rest once the models have arrived, and finds the filter by the key
    // "model".
    d.filters = {
        {QStringLiteral("model"), {{QStringLiteral("All Models"), QString()}}},
        {QStringLiteral("status"),
         {{QStringLiteral("All Status"), QString()},
          {statusLabel(QStringLiteral("active")), QStringLiteral("active")},
          {statusLabel(QStringLiteral("maintenance")), QStringLiteral("maintenance")},
          {statusLabel(QStringLiteral("out_of_service")), QStringLiteral("out_of_service")}}}};
    d.pageSizes = {50, 100};
    d.pageSize = 50;
    // Counts over the whole register: a page's rows would undercount every page but one.
    d.figures = {
        {QStringLiteral("Total Trucks"), QStringLiteral("All vehicles"), QStringLiteral("truck"),
         QStringLiteral("blue"), QStringLiteral("total"), Fallback::AnswerTotal},
        {QStringLiteral("Active Trucks"), QStringLiteral("Ready for trips"),
         QStringLiteral("circle-check"), QStringLiteral("green"), QStringLiteral("active"),
         Fallback::None},
        {QStringLiteral("Maintenance"), QStringLiteral("Under maintenance"),
         QStringLiteral("wrench"), QStringLiteral("yellow"), QStringLiteral("maintenance"),
         Fallback::None}};
    d.listTitle = QStringLiteral("All Trucks");
    d.emptyTitle = QStringLiteral("No trucks found");
    d.emptyHint = QStringLiteral("Add trucks to get started");
    d.emptyIcon = QStringLiteral("truck");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("Plate Number"),
         [](const QJsonObject& o) { return o.value(QLatin1String("plate_number")).toVariant(); },
         left, nullptr, ColumnKind::Code},
        {QStringLiteral("Model/Brand"),
         [](const QJsonObject& o) {
             // Reads as "F&V / Hino", the model before the brand. A missing name leaves its side
             // of the slash empty.
             return QVariant(nameOf(o, "truck_model") + QStringLiteral(" / ") +
                             nameOf(o, "truck_brand"));
         },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Year"),
         [](const QJsonObject& o) {
             // Converted to a whole number first, so that a year stored as the double 2019 shows
             // as 2019. Anything but a number shows a dash.
             return o.value(QLatin1String("year")).isDouble()
                        ? QVariant(
                              QString::number(qint64(o.value(QLatin1String("year")).toDouble())))
                        : QVariant(QStringLiteral("-"));
         },
         left, nullptr, ColumnKind::Number},
        {QStringLiteral("Odometer (KM)"),
         [](const QJsonObject& o) {
             return QVariant(kilometres(o.value(QLatin1String("current_odometer"))));
         },
         left, nullptr, ColumnKind::Number},
        {QStringLiteral("VLN"),
         [](const QJsonObject& o) { return orDash(o, "vehicle_license_number"); }, left, nullptr,
         ColumnKind::Code},
        {QStringLiteral("Engine No"),
         [](const QJsonObject& o) { return orDash(o, "engine_number"); }, left, nullptr,
         ColumnKind::Code},
        {QStringLiteral("Chassis No"),
         [](const QJsonObject& o) { return orDash(o, "chassis_number"); }, left, nullptr,
         ColumnKind::Code},
        {QStringLiteral("Status"),
         [](const QJsonObject& o) {
             return QVariant(statusLabel(o.value(QLatin1String("status")).toString()));
         },
         left, nullptr, ColumnKind::Badge,
         [](const QJsonObject& o) {
             // The tone is taken from the raw status, because truckTone compares codes and would
             // turn every translated label gray.
             return truckTone(o.value(QLatin1String("status")).toString());
         }},
        {QStringLiteral("Driver"),
         [](const QJsonObject& o) {
             const QString name = nameOf(o, "driver");
             return QVariant(name.isEmpty() ? QStringLiteral("Not assigned") : name);
         },
         left, nullptr, ColumnKind::Name,
         [](const QJsonObject& o) {
             // Tests the same name as the text above, so "Not assigned" and the muted tone appear
             // together.
             return nameOf(o, "driver").isEmpty() ? QStringLiteral("muted") : QString();
         }},
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    // The lambda owns a copy of the service. mutable lets it call functions on that copy that
    // aren't const.
    d.fetch = [service](const QueryParams& query) mutable {
        return service.list(FleetRecord::Truck, query);
    };
    return d;
}

// Builds the list first, because the header buttons, handlers and queries below all refer to it.
// Then come the two panels, and at the end the query handlers and the first fetch.
TrucksScreen::TrucksScreen(const frame::ScreenContext& context, FleetService service,
                           QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("trucksScreen"));
    const frame::Look& look = context.look;
    list_ = new frame::ListScreen(context, declaration(service), this);
    models_ = new frame::Query(&context.cache, this);
    brands_ = new frame::Query(&context.cache, this);
    freeDrivers_ = new frame::Query(&context.cache, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    exporter->setFileName(QStringLiteral("trucks_export.csv"));
    // The copy goes into the lambda, so an export doesn't reach back into the screen for its
    // service.
    FleetService exportService = service_;
    exporter->setServiceCall([exportService]() mutable { return exportService.exportTrucks(); });
    list_->addHeaderAction(exporter);
    auto* importer = new frame::ImportAction(context, frame::ImportService(context.app.client),
                                             {QStringLiteral("trucks"),
                                              QStringLiteral("Import Trucks"),
                                              QStringLiteral("trucks"),
                                              {QStringLiteral("trucks")},
                                              {}},
                                             this);
    list_->addHeaderAction(importer->button());
    auto* add = frame::makeButton(look, QStringLiteral("Add Truck"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addTruck"));
    connect(add, &QPushButton::clicked, this, &TrucksScreen::openCreate);
    list_->addHeaderAction(add);

    list_->setRowActions([this](const QJsonObject& truck) { return rowActions(truck); });
    // The ids are the ones rowActions hands out. A new action needs an entry in both places, since
    // an id not listed here does nothing.
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& truck) {
                if (id == QLatin1String("assign"))
                    openAssign(truck);
                else if (id == QLatin1String("edit"))
                    openEdit(truck);
                else if (id == QLatin1String("delete"))
                    askDelete(truck);
            });
    // rowActions reads the busy state of a truck only when it is asked, so the rows are redrawn
    // for the Delete action to follow it.
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);

    // Add/edit panel.
    formPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    editor_ = new TruckEditor(look);
    form_ = frame::makePanelForm(look, QStringLiteral("Add Truck"));
    form_.fields->addWidget(editor_);
    formPanel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, formPanel_, &frame::SidePanel::close);
    // Cancel only closes the panel, while submit goes through submitForm, which decides whether
    // the form may be sent.
    connect(form_.submit, &QPushButton::clicked, this, &TrucksScreen::submitForm);

    // Assignment panel.
    assignPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    assignPanel_->setTitle(QStringLiteral("Assign Driver"));
    assignForm_ = frame::makePanelForm(look, QStringLiteral("Assign Driver"));
    driverPicker_ = new frame::SearchablePicker(look);
    driverPicker_->setPlaceholder(QStringLiteral("Choose a driver..."));
    driverPicker_->setListHeight(360);
    assignForm_.fields->addWidget(
        new frame::FormField(QStringLiteral("Select Driver"), true, driverPicker_));
    assignPanel_->setContent(assignForm_.widget);
    connect(assignForm_.cancel, &QPushButton::clicked, assignPanel_, &frame::SidePanel::close);
    connect(assignForm_.submit, &QPushButton::clicked, this, &TrucksScreen::submitAssign);
    // The button needs a chosen driver and no running request. Without the busy test, picking
    // another driver during a request would enable it again and allow a second one.
    connect(driverPicker_, &frame::SearchablePicker::valueChanged, this, [this]() {
        assignForm_.submit->setEnabled(!driverPicker_->value().isNull() &&
                                       !assignForm_.submit->isBusy());
    });

    // Refills the model filter whenever the models change. The model's name is both the label and
    // the filter value.
    connect(models_, &frame::Query::changed, this, [this]() {
        QComboBox* select = list_->filterSelect(QStringLiteral("model"));
        // Read before clear(), which would lose the choice; it is selected again once the entries
        // are back.
        const QString chosen = select->currentData().toString();
        // clear and addItem change the current index, and each change would otherwise be signalled
        // as if the user had filtered. The blocker lasts to the end of the lambda, so restoring
        // the choice is silent too.
        const QSignalBlocker block(select);
        select->clear();
        select->addItem(QStringLiteral("All Models"), QString());
        for (const QJsonValue& m : frame::answerRows(models_->data())) {
            const QString name = m.toObject().value(QLatin1String("name")).toString();
            select->addItem(name, name);
        }
        frame::selectValue(select, chosen);
    });
    // Only an add form takes new brands while it is open. For an edit, openEdit also passes the
    // truck's own brand, and this call would leave it out.
    connect(brands_, &frame::Query::changed, this, [this]() {
        if (editingId_ == 0)
            editor_->setBrands(frame::answerRows(brands_->data()));
    });
    connect(freeDrivers_, &frame::Query::changed, this, &TrucksScreen::refreshDriverOptions);
    // Last, so that the handlers above are connected before the queries get their keys and can
    // report data.
    refreshChoices();
}

frame::ListParams* TrucksScreen::params() const {
    return list_->controller()->params();
}

frame::RecordTableModel* TrucksScreen::model() const {
    return list_->model();
}

// Asked per row. Delete is offered only if the user's access allows it, and it carries the busy
// state of that truck alone; assigning and editing are always listed.
QList<frame::RowAction> TrucksScreen::rowActions(const QJsonObject& truck) const {
    QList<frame::RowAction> list{
        {QStringLiteral("assign"), QStringLiteral("user-plus"), QStringLiteral("Assign Driver")},
        {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
    if (context_.access.allows(frame::GuardedAction::DeleteTruck))
        list.append({QStringLiteral("delete"), QStringLiteral("trash-2"), QStringLiteral("Delete"),
                     QStringLiteral("red"), actions_->isBusy(frame::recordId(truck))});
    return list;
}

// Points both queries at the active models and brands, the ones a truck may newly be given. Each
// fetch owns a copy of the service instead of capturing the screen. The "active" part of the key
// keeps these answers apart from lists cached under the same first name.
void TrucksScreen::refreshChoices() {
    FleetService service = service_;
    models_->setKey({QStringLiteral("truck-models"), QString(), QStringLiteral("active")},
                    frame::serviceFetch([service]() mutable {
                        return service.list(
                            FleetRecord::TruckModel,
                            FleetService::activeFilter(QString(), QStringLiteral("true")));
                    }));
    brands_->setKey({QStringLiteral("truck-brands"), QString(), QStringLiteral("active")},
                    frame::serviceFetch([service]() mutable {
                        return service.list(
                            FleetRecord::TruckBrand,
                            FleetService::activeFilter(QString(), QStringLiteral("true")));
                    }));
}

void TrucksScreen::clearFilters() {
    list_->clearFilters();
}

// Setting editingId_ to 0 makes the next submit a creation and lets later brand updates reach the
// form. The brands go in before the values, since the values refer to one of them by id.
void TrucksScreen::openCreate() {
    editingId_ = 0;
    editor_->setBrands(frame::answerRows(brands_->data()));
    // The year comes from the same clock that submitForm checks against, so the suggested year is
    // within the allowed range.
    editor_->setValues(TruckForm::blank(context_.clock.today().year()));
    formPanel_->setTitle(QStringLiteral("Add New Truck"));
    formPanel_->setDescription(QStringLiteral("Add a new truck to the fleet"));
    form_.submit->setText(QStringLiteral("Add Truck"));
    formPanel_->open();
}

void TrucksScreen::openEdit(const QJsonObject& truck) {
    editingId_ = frame::recordId(truck);
    // brands_ is asked for active brands only, so the truck's own brand is passed along as well.
    // Otherwise a truck whose brand has since been made inactive would have no matching entry.
    editor_->setBrands(frame::answerRows(brands_->data()),
                       truck.value(QLatin1String("truck_brand")).toObject());
    editor_->setValues(TruckForm::fromRecord(truck));
    formPanel_->setTitle(QStringLiteral("Edit Truck"));
    formPanel_->setDescription(QStringLiteral("Update truck information"));
    form_.submit->setText(QStringLiteral("Update Truck"));
    formPanel_->open();
}

// Runs in a fixed order: read the form, check it, show the errors, and only then build and send
// the request.
void TrucksScreen::submitForm() {
    // Read once, so the values that were checked are exactly the ones sent.
    const TruckFormValues values = editor_->values();
    const frame::FieldErrors errors = TruckForm::validate(values, context_.clock.today().year());
    // Called before the test, so the editor also receives the empty list of a form that now
    // passes.
    editor_->showErrors(errors);
    if (!errors.isEmpty()) {
        // validate reports in form order, so the notice names the topmost problem. The general
        // sentence stands in when that error has no text.
        context_.app.notifier.error(errors.first().message.isEmpty()
                                        ? QStringLiteral("Please fix the highlighted fields")
                                        : errors.first().message);
        return;
    }
    // Takes the brands from the editor, not from brands_, because the choice was made from the
    // editor's list and body looks up the model there.
    const QJsonObject body = TruckForm::body(values, editor_->brands());
    // The same 0 selects the message here and is handed to save as the id of a new truck.
    const bool creating = editingId_ == 0;
    ServiceReply* reply = service_.save(FleetRecord::Truck, editingId_, body);
    actions_->save(
        reply,
        {creating ? QStringLiteral("Truck created successfully!")
                  : QStringLiteral("Truck updated successfully!"),
         QStringLiteral("Failed to save truck")},
        truckLists(),
        [this]() {
            // Back to 0 so that the closed form counts as an add form again and receives brand
            // updates. The blank values keep this truck's data from lingering in it.
            editingId_ = 0;
            editor_->setValues(TruckForm::blank(context_.clock.today().year()));
            formPanel_->close();
        },
        frame::RecordActions::SaveErrors::FirstFieldError);
    frame::showSaving(form_, reply);
}

// assigning_ is set first, because refreshDriverOptions does nothing while it is empty.
void TrucksScreen::openAssign(const QJsonObject& truck) {
    assigning_ = truck;
    const QString plate = truck.value(QLatin1String("plate_number")).toString();
    assignPanel_->setDescription(QStringLiteral("Select a driver for ") +
                                 (plate.isEmpty() ? QStringLiteral("this truck") : plate));
    // Asked when the panel opens: only a driver with no truck may be chosen, and the service
    // knows who that is.
    FleetService service = service_;
    freeDrivers_->setKey({QStringLiteral("free-drivers")}, frame::serviceFetch([service]() mutable {
                             return service.freeDrivers();
                         }));
    // Fills the picker at once with whatever the query already holds. When a fresh answer arrives,
    // the changed signal runs the same function again.
    refreshDriverOptions();
    const QJsonValue current = truck.value(QLatin1String("current_driver_id"));
    // The truck's current driver is preselected, replacing what the picker kept from the truck
    // before. No driver gives a null QVariant, which leaves the submit button disabled.
    driverPicker_->setValue(current.isDouble() ? QVariant(qint64(current.toDouble())) : QVariant());
    // Set outright, so the button is right on opening even if the picker's value didn't change.
    assignForm_.submit->setEnabled(!driverPicker_->value().isNull());
    assignPanel_->open();
}

// Runs when the panel opens and whenever the free drivers change, which can be while the user is
// choosing. The choice is therefore read before the options are replaced and set again afterwards.
void TrucksScreen::refreshDriverOptions() {
    if (assigning_.isEmpty())
        return;
    const QVariant chosen = driverPicker_->value();
    driverPicker_->setOptions(
        DriverChoices::options(frame::answerRows(freeDrivers_->data()), assigning_));
    driverPicker_->setValue(chosen);
}

// Sends the chosen driver for the truck in assigning_. The button goes busy before the request
// starts, and the valueChanged handler respects that state until the reply ends.
void TrucksScreen::submitAssign() {
    const QVariant driver = driverPicker_->value();
    if (driver.isNull() || assigning_.isEmpty())
        return;
    assignForm_.submit->setBusy(true);
    assignForm_.submit->setText(QStringLiteral("Assigning..."));
    ServiceReply* reply = service_.assignDriver(frame::recordId(assigning_), driver.toLongLong());
    actions_->save(reply,
                   {QStringLiteral("Driver assigned successfully!"),
                    QStringLiteral("Failed to assign driver")},
                   truckLists(), [this]() {
                       // With no truck held, later changes of the free drivers leave the picker
                       // alone and submitAssign returns at once.
                       assigning_ = {};
                       assignPanel_->close();
                   });
    // This is the only place that undoes the busy state set above. The button is enabled last and
    // from the picker's value at that time, because the choice may have changed during the
    // request.
    reply->finally(this, [this]() {
        assignForm_.submit->setBusy(false);
        assignForm_.submit->setText(QStringLiteral("Assign Driver"));
        assignForm_.submit->setEnabled(!driverPicker_->value().isNull());
    });
}

void TrucksScreen::askDelete(const QJsonObject& truck) {
    // The id is taken out now and captured by value: the removal runs only after the question is
    // answered, when the truck reference may no longer be valid.
    const qint64 id = frame::recordId(truck);
    actions_->confirmThenRun(
        id,
        frame::RecordActions::deleteQuestion(
            QStringLiteral("Delete Truck"),
            QStringLiteral("truck ") + truck.value(QLatin1String("plate_number")).toString()),
        [this, id]() { return service_.remove(FleetRecord::Truck, id); },
        {QStringLiteral("Truck deleted successfully"), QStringLiteral("Failed to delete truck")},
        truckLists());
}

}  // namespace brenmoor::screens
