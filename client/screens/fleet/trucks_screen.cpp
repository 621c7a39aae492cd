#include "screens/fleet/trucks_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/page_info.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/searchable_picker.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/output/export_button.h"
#include "screens/fleet/driver_choices.h"
#include "screens/fleet/fleet_labels.h"
#include "screens/fleet/form_field.h"
#include "screens/fleet/truck_editor.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kStatusColumn = 7;
constexpr int kDriverColumn = 8;
constexpr int kActionsColumn = 9;
const FixedColumns kFixedColumns{{kStatusColumn, 140}, {kDriverColumn, 180}, {kActionsColumn, 128}};

const frame::StatusBadge::ToneTable kTruckTones = {
    {QStringLiteral("active"), QStringLiteral("green")},
    {QStringLiteral("maintenance"), QStringLiteral("yellow")},
    {QStringLiteral("out_of_service"), QStringLiteral("red")},
};

QVariant orDash(const QJsonObject& o, const char* key) {
    const QString text = o.value(QLatin1String(key)).toString();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

qint64 idOf(const QJsonObject& o) {
    return qint64(o.value(QLatin1String("id")).toDouble());
}

QJsonArray rowsOf(const QVariant& data) {
    const QJsonValue json = jsonOf(data);
    return json.isArray() ? json.toArray() : json.toObject().value(QLatin1String("data")).toArray();
}

// The cached lists a change of a truck makes stale.
const QStringList& truckLists() {
    static const QStringList lists{QStringLiteral("trucks"),
                                   QStringLiteral("trucks-all-for-assignment")};
    return lists;
}

}  // namespace

TrucksScreen::TrucksScreen(const frame::ScreenContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(context.app.client),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("trucksScreen"));
    const frame::Look& look = context.look;

    params_ = new frame::ListParams(
        QStringLiteral("trucks"),
        {QStringLiteral("search"), QStringLiteral("model"), QStringLiteral("status")}, 50, this);
    list_ = new frame::Query(&context.cache, this);
    models_ = new frame::Query(&context.cache, this);
    brands_ = new frame::Query(&context.cache, this);
    drivers_ = new frame::Query(&context.cache, this);
    allTrucks_ = new frame::Query(&context.cache, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    // Header.
    auto* header =
        new frame::PageHeader(QStringLiteral("Fleet Management"),
                              QStringLiteral("Manage your trucks and fleet operations"), this);
    auto* refresh = new frame::RefreshButton(look, header);
    refresh->addQuery(list_);
    connect(refresh, &QPushButton::clicked, this, [this]() {
        list_->refetch();
        refreshChoices();
    });
    header->addAction(refresh);
    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, header);
    exporter->setFileName(QStringLiteral("trucks_export.csv"));
    FleetService exportService = service_;
    exporter->setServiceCall([exportService]() mutable { return exportService.exportTrucks(); });
    header->addAction(exporter);
    auto* add = makeButton(look, QStringLiteral("Add Truck"), QStringLiteral("plus"),
                           QStringLiteral("primary"), header);
    connect(add, &QPushButton::clicked, this, &TrucksScreen::openCreate);
    header->addAction(add);
    layout->addWidget(header);

    // Figures.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(metrics::kSpaceLg);
    total_ = new frame::SummaryCard(look, QStringLiteral("Total Trucks"), QStringLiteral("truck"),
                                    QStringLiteral("blue"), this);
    total_->setSubtitle(QStringLiteral("All vehicles"));
    active_ = new frame::SummaryCard(look, QStringLiteral("Active Trucks"),
                                     QStringLiteral("circle-check"), QStringLiteral("green"), this);
    active_->setSubtitle(QStringLiteral("Ready for trips"));
    maintenance_ = new frame::SummaryCard(look, QStringLiteral("Maintenance"),
                                          QStringLiteral("wrench"), QStringLiteral("yellow"), this);
    maintenance_->setSubtitle(QStringLiteral("Under maintenance"));
    for (auto* card : {total_, active_, maintenance_})
        cards->addWidget(card, 1);
    layout->addLayout(cards);

    // Filters.
    auto* filterCard = new QFrame(this);
    filterCard->setProperty("role", QStringLiteral("card"));
    auto* filters = new QHBoxLayout(filterCard);
    filters->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                metrics::kSpaceLg);
    filters->setSpacing(metrics::kSpaceMd);
    search_ = new QLineEdit(filterCard);
    search_->setPlaceholderText(QStringLiteral("Search trucks..."));
    search_->addAction(look.icon(QStringLiteral("search")), QLineEdit::LeadingPosition);
    search_->setClearButtonEnabled(true);
    filters->addWidget(search_, 3);
    modelFilter_ = makeSelect({{QStringLiteral("All Models"), QString()}}, filterCard);
    filters->addWidget(modelFilter_, 1);
    statusFilter_ = makeSelect(
        {{QStringLiteral("All Status"), QString()},
         {statusLabel(QStringLiteral("active")), QStringLiteral("active")},
         {statusLabel(QStringLiteral("maintenance")), QStringLiteral("maintenance")},
         {statusLabel(QStringLiteral("out_of_service")), QStringLiteral("out_of_service")}},
        filterCard);
    filters->addWidget(statusFilter_, 1);
    pageSize_ = makeSelect(
        {{QStringLiteral("50 per page"), 50}, {QStringLiteral("100 per page"), 100}}, filterCard);
    filters->addWidget(pageSize_, 1);
    auto* clear = makeButton(look, QStringLiteral("Clear Filters"), QStringLiteral("x"),
                             QStringLiteral("secondary"), filterCard);
    connect(clear, &QPushButton::clicked, this, &TrucksScreen::clearFilters);
    filters->addWidget(clear);
    layout->addWidget(filterCard);

    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { params_->setFilter(QStringLiteral("search"), text); });
    connect(modelFilter_, &QComboBox::currentIndexChanged, this, [this]() {
        params_->setFilter(QStringLiteral("model"), modelFilter_->currentData().toString());
    });
    connect(statusFilter_, &QComboBox::currentIndexChanged, this, [this]() {
        params_->setFilter(QStringLiteral("status"), statusFilter_->currentData().toString());
    });
    connect(pageSize_, &QComboBox::currentIndexChanged, this,
            [this]() { params_->setPageSize(pageSize_->currentData().toInt()); });

    // List.
    QVBoxLayout* body = nullptr;
    auto* listCard = makeCard(QStringLiteral("All Trucks"), &body, this);
    model_ = new frame::RecordTableModel(
        {{QStringLiteral("Plate Number"),
          [](const QJsonObject& o) { return o.value(QLatin1String("plate_number")).toVariant(); }},
         {QStringLiteral("Model/Brand"),
          [](const QJsonObject& o) {
              return QVariant(o.value(QLatin1String("truck_model"))
                                  .toObject()
                                  .value(QLatin1String("name"))
                                  .toString() +
                              QStringLiteral(" / ") +
                              o.value(QLatin1String("truck_brand"))
                                  .toObject()
                                  .value(QLatin1String("name"))
                                  .toString());
          }},
         {QStringLiteral("Year"),
          [](const QJsonObject& o) {
              return o.value(QLatin1String("year")).isDouble()
                         ? QVariant(
                               QString::number(qint64(o.value(QLatin1String("year")).toDouble())))
                         : QVariant(QStringLiteral("-"));
          }},
         {QStringLiteral("Odometer (KM)"),
          [](const QJsonObject& o) {
              return kilometres(o.value(QLatin1String("current_odometer")));
          },
          Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("VLN"),
          [](const QJsonObject& o) { return orDash(o, "vehicle_license_number"); }},
         {QStringLiteral("Engine No"),
          [](const QJsonObject& o) { return orDash(o, "engine_number"); }},
         {QStringLiteral("Chassis No"),
          [](const QJsonObject& o) { return orDash(o, "chassis_number"); }},
         {QStringLiteral("Status"), [](const QJsonObject&) { return QVariant(); }},
         {QStringLiteral("Driver"), [](const QJsonObject&) { return QVariant(); }},
         {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }}},
        this);
    // Cells holding widgets (badge, driver, buttons) get fixed room; texts take what they need.
    const PagedTable list = makePagedTable(
        look, list_, model_, 1, kFixedColumns, QStringLiteral("No trucks found"),
        QStringLiteral("Add trucks to get started"), QStringLiteral("truck"), body, listCard);
    table_ = list.table;
    pages_ = list.pages;
    connect(pages_, &frame::PaginationBar::pageRequested, params_, &frame::ListParams::setPage);
    layout->addWidget(listCard);
    layout->addStretch(1);

    // Add/edit panel.
    formPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    editor_ = new TruckEditor(look);
    form_ = makePanelForm(look, QStringLiteral("Add Truck"));
    form_.fields->addWidget(editor_);
    formPanel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, formPanel_, &frame::SidePanel::close);
    connect(form_.submit, &QPushButton::clicked, this, &TrucksScreen::submitForm);

    // Assignment panel.
    assignPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    assignPanel_->setTitle(QStringLiteral("Assign Driver"));
    assignForm_ = makePanelForm(look, QStringLiteral("Assign Driver"));
    driverPicker_ = new frame::SearchablePicker(look);
    driverPicker_->setPlaceholder(QStringLiteral("Choose a driver..."));
    driverPicker_->setListHeight(360);
    assignForm_.fields->addWidget(
        new FormField(QStringLiteral("Select Driver"), true, driverPicker_));
    assignPanel_->setContent(assignForm_.widget);
    connect(assignForm_.cancel, &QPushButton::clicked, assignPanel_, &frame::SidePanel::close);
    connect(assignForm_.submit, &QPushButton::clicked, this, &TrucksScreen::submitAssign);
    connect(driverPicker_, &frame::SearchablePicker::valueChanged, this, [this]() {
        assignForm_.submit->setEnabled(!driverPicker_->value().isNull() &&
                                       !assignForm_.submit->isBusy());
    });

    // Data.
    connect(params_, &frame::ListParams::changed, this, &TrucksScreen::refreshList);
    connect(list_, &frame::Query::changed, this, &TrucksScreen::buildList);
    connect(models_, &frame::Query::changed, this, [this]() {
        const QString chosen = modelFilter_->currentData().toString();
        const QSignalBlocker block(modelFilter_);
        modelFilter_->clear();
        modelFilter_->addItem(QStringLiteral("All Models"), QString());
        for (const QJsonValue& m : rowsOf(models_->data())) {
            const QString name = m.toObject().value(QLatin1String("name")).toString();
            modelFilter_->addItem(name, name);
        }
        selectValue(modelFilter_, chosen);
    });
    connect(brands_, &frame::Query::changed, this, [this]() {
        if (editingId_ == 0)
            editor_->setBrands(rowsOf(brands_->data()));
    });
    connect(drivers_, &frame::Query::changed, this, &TrucksScreen::refreshDriverOptions);
    connect(allTrucks_, &frame::Query::changed, this, &TrucksScreen::refreshDriverOptions);
    connect(actions_, &frame::RecordActions::busyChanged, this, &TrucksScreen::fillRowWidgets);

    refreshList();
    refreshChoices();
}

void TrucksScreen::refreshList() {
    frame::ListParams* params = params_;
    FleetService service = service_;
    const QueryParams query = params->query();
    list_->setKey(params->key(), fetchFrom(&context_.cache, [service, query]() mutable {
                      return service.list(FleetRecord::Truck, query);
                  }));
}

void TrucksScreen::refreshChoices() {
    FleetService service = service_;
    models_->setKey({QStringLiteral("truck-models"), QString(), QStringLiteral("active")},
                    fetchFrom(&context_.cache, [service]() mutable {
                        return service.list(
                            FleetRecord::TruckModel,
                            FleetService::activeFilter(QString(), QStringLiteral("true")));
                    }));
    brands_->setKey({QStringLiteral("truck-brands"), QString(), QStringLiteral("active")},
                    fetchFrom(&context_.cache, [service]() mutable {
                        return service.list(
                            FleetRecord::TruckBrand,
                            FleetService::activeFilter(QString(), QStringLiteral("true")));
                    }));
    drivers_->setKey({QStringLiteral("drivers"), QStringLiteral("assignment"), 200},
                     fetchFrom(&context_.cache, [service]() mutable { return service.drivers(); }));
    allTrucks_->setKey(
        {QStringLiteral("trucks-all-for-assignment")},
        fetchFrom(&context_.cache, [service]() mutable {
            return service.list(FleetRecord::Truck, {{QStringLiteral("per_page"), 500}});
        }));
}

void TrucksScreen::buildList() {
    const QJsonValue json = list_->hasData() ? jsonOf(list_->data()) : QJsonValue();
    const QJsonArray rows = rowsOf(list_->data());
    model_->setRecords(rows);
    const QJsonObject page = json.toObject();
    const frame::PageInfo info = frame::PageInfo::fromJson(page);
    pages_->setPages(info.currentPage, info.lastPage);

    if (!list_->hasData()) {
        const QString waiting = list_->isLoading() ? QStringLiteral("\u2026") : QStringLiteral("0");
        for (auto* card : {total_, active_, maintenance_})
            card->setValueText(waiting);
    } else {
        int active = 0;
        int maintenance = 0;
        for (const QJsonValue& r : rows) {
            const QString status = r.toObject().value(QLatin1String("status")).toString();
            active += status == QLatin1String("active");
            maintenance += status == QLatin1String("maintenance");
        }
        total_->setValue(page.contains(QLatin1String("total"))
                             ? qint64(page.value(QLatin1String("total")).toDouble())
                             : rows.size());
        active_->setValue(active);
        maintenance_->setValue(maintenance);
    }
    fillRowWidgets();
    refreshDriverOptions();
}

void TrucksScreen::fillRowWidgets() {
    const frame::Look& look = context_.look;
    keepColumnWidths(table_, kFixedColumns);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QJsonObject truck = model_->record(row);
        auto* badge = new frame::StatusBadge;
        badge->setToneTable(kTruckTones);
        badge->setStatus(truck.value(QLatin1String("status")).toString());
        badge->setText(statusLabel(truck.value(QLatin1String("status")).toString()));
        table_->setIndexWidget(model_->index(row, kStatusColumn), cellRow({badge}));

        const QJsonObject driver = truck.value(QLatin1String("driver")).toObject();
        QLabel* driverLabel = driver.isEmpty()
                                  ? mutedCell(QStringLiteral("Not assigned"))
                                  : new QLabel(driver.value(QLatin1String("name")).toString());
        table_->setIndexWidget(model_->index(row, kDriverColumn), cellRow({driverLabel}));

        auto* assign = new frame::IconButton(look, QStringLiteral("user-plus"),
                                             QStringLiteral("Assign Driver"));
        connect(assign, &QToolButton::clicked, this, [this, truck]() { openAssign(truck); });
        auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
        connect(edit, &QToolButton::clicked, this, [this, truck]() { openEdit(truck); });
        QWidget* remove = actions_->deleteControl(
            frame::GuardedAction::DeleteTruck, idOf(truck), QStringLiteral("deleteTruck"),
            frame::RecordActions::BusyLook::LoaderIcon, [this, truck]() { askDelete(truck); });
        table_->setIndexWidget(model_->index(row, kActionsColumn), cellRow({assign, edit, remove}));
    }
    table_->updateGeometry();
}

void TrucksScreen::clearFilters() {
    {
        const QSignalBlocker a(search_), b(modelFilter_), c(statusFilter_);
        search_->clear();
        modelFilter_->setCurrentIndex(0);
        statusFilter_->setCurrentIndex(0);
    }
    params_->setFilter(QStringLiteral("search"), QString());
    params_->setFilter(QStringLiteral("model"), QString());
    params_->setFilter(QStringLiteral("status"), QString());
    params_->setPage(1);
}

void TrucksScreen::openCreate() {
    editingId_ = 0;
    editor_->setBrands(rowsOf(brands_->data()));
    editor_->setValues(TruckForm::blank(QDate::currentDate().year()));
    formPanel_->setTitle(QStringLiteral("Add New Truck"));
    formPanel_->setDescription(QStringLiteral("Add a new truck to the fleet"));
    form_.submit->setText(QStringLiteral("Add Truck"));
    formPanel_->open();
}

void TrucksScreen::openEdit(const QJsonObject& truck) {
    editingId_ = idOf(truck);
    editor_->setBrands(rowsOf(brands_->data()),
                       truck.value(QLatin1String("truck_brand")).toObject());
    editor_->setValues(TruckForm::fromRecord(truck));
    formPanel_->setTitle(QStringLiteral("Edit Truck"));
    formPanel_->setDescription(QStringLiteral("Update truck information"));
    form_.submit->setText(QStringLiteral("Update Truck"));
    formPanel_->open();
}

void TrucksScreen::submitForm() {
    const TruckFormValues values = editor_->values();
    const FieldErrors errors = TruckForm::validate(values, QDate::currentDate().year());
    editor_->showErrors(errors);
    if (!errors.isEmpty()) {
        context_.app.notifier.error(errors.first().message.isEmpty()
                                        ? QStringLiteral("Please fix the highlighted fields")
                                        : errors.first().message);
        return;
    }
    const QJsonObject body = TruckForm::body(values, editor_->brands());
    const bool creating = editingId_ == 0;
    ServiceReply* reply = service_.save(FleetRecord::Truck, editingId_, body);
    actions_->save(
        reply,
        {creating ? QStringLiteral("Truck created successfully!")
                  : QStringLiteral("Truck updated successfully!"),
         QStringLiteral("Failed to save truck")},
        truckLists(),
        [this]() {
            editingId_ = 0;
            editor_->setValues(TruckForm::blank(QDate::currentDate().year()));
            formPanel_->close();
        },
        frame::RecordActions::SaveErrors::FirstFieldError);
    showSaving(form_, reply);
}

void TrucksScreen::openAssign(const QJsonObject& truck) {
    assigning_ = truck;
    const QString plate = truck.value(QLatin1String("plate_number")).toString();
    assignPanel_->setDescription(QStringLiteral("Select a driver for ") +
                                 (plate.isEmpty() ? QStringLiteral("this truck") : plate));
    refreshDriverOptions();
    const QJsonValue current = truck.value(QLatin1String("current_driver_id"));
    driverPicker_->setValue(current.isDouble() ? QVariant(qint64(current.toDouble())) : QVariant());
    assignForm_.submit->setEnabled(!driverPicker_->value().isNull());
    assignPanel_->open();
}

void TrucksScreen::refreshDriverOptions() {
    if (assigning_.isEmpty())
        return;
    // Until the whole register has arrived, the rows on screen tell who is taken.
    const QJsonArray trucks =
        allTrucks_->hasData() ? rowsOf(allTrucks_->data()) : model_->records();
    const QVariant chosen = driverPicker_->value();
    driverPicker_->setOptions(
        DriverChoices::options(rowsOf(drivers_->data()), trucks, idOf(assigning_)));
    driverPicker_->setValue(chosen);
}

void TrucksScreen::submitAssign() {
    const QVariant driver = driverPicker_->value();
    if (driver.isNull() || assigning_.isEmpty())
        return;
    assignForm_.submit->setBusy(true);
    assignForm_.submit->setText(QStringLiteral("Assigning..."));
    ServiceReply* reply = service_.assignDriver(idOf(assigning_), driver.toLongLong());
    actions_->save(reply,
                   {QStringLiteral("Driver assigned successfully!"),
                    QStringLiteral("Failed to assign driver")},
                   truckLists(), [this]() {
                       assigning_ = {};
                       assignPanel_->close();
                   });
    reply->finally(this, [this]() {
        assignForm_.submit->setBusy(false);
        assignForm_.submit->setText(QStringLiteral("Assign Driver"));
        assignForm_.submit->setEnabled(!driverPicker_->value().isNull());
    });
}

void TrucksScreen::askDelete(const QJsonObject& truck) {
    const qint64 id = idOf(truck);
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
