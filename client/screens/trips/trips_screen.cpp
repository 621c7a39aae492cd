/*
 * Builds the page that lists one week's trips and lets the user add, edit, delete, import, export
 * and reprice them. The week, filters and list state live in WeekListPage; this code describes the
 * columns to it and reads the chosen week and records back. Trucks, products and the week's fleet
 * counts come through cached queries, whose change signals refill the form's pickers, the fleet
 * filter and the chips. Status changes and recalculation go straight to the service and, on
 * success, invalidate the trip resources instead of editing rows in place. Deletion goes through
 * the record actions helper, which is given the same resources.
 */
#include "screens/trips/trips_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/week_picker.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/imports/import_action.h"
#include "frame/list/list_controller.h"
#include "frame/list/row_delegate.h"
#include "frame/list/select_cell_delegate.h"
#include "frame/output/download_folder.h"
#include "frame/output/download_notice.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/trip_form_panel.h"
#include "screens/trips/week_list_page.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"
#include "shell/router.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Only empty text turns into the dash. There is no test for zero as in nairaOrDash, so a stored 0
// that numberText writes as "0" stays visible as a figure.
QVariant numberOrDash(const QJsonObject& o, const char* key) {
    const QString text = frame::numberText(o.value(QLatin1String(key)).toVariant());
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

// Rates and freight: "—" when missing or 0.
QVariant nairaOrDash(const QJsonObject& o, const char* key) {
    const QString text = frame::numberText(o.value(QLatin1String(key)).toVariant());
    if (text.isEmpty() || text.toDouble() == 0)
        return QStringLiteral("\u2014");
    return frame::nairaGrouped(text);
}

// Joins the product names in the order of trip_products and skips entries without a name, so "A",
// "" and "B" give "A, B". Repeated names are kept; a trip with no named product gives the dash.
QString productNames(const QJsonObject& trip) {
    QStringList names;
    for (const auto& p : trip.value(QLatin1String("trip_products")).toArray()) {
        const QString name = nestedText(p.toObject(), "product", "name");
        if (!name.isEmpty())
            names.append(name);
    }
    return names.isEmpty() ? QStringLiteral("\u2014") : names.join(QStringLiteral(", "));
}

// Callers may use this before an answer has arrived: without data it returns an empty array, so
// pickers are simply filled with nothing.
QJsonArray dataOf(const frame::Query* query) {
    if (!query->hasData())
        return {};
    const QJsonValue v = frame::jsonOf(query->data());
    // The list may be the answer itself or sit under "data" in an object. Any other shape falls
    // through Qt's conversions to an empty array.
    return v.isArray() ? v.toArray() : v.toObject().value(QLatin1String("data")).toArray();
}

}  // namespace

// Describes the list to the page: its texts, filters, page sizes, columns and how a page of
// records is fetched. It needs no screen instance, because what varies comes in through the two
// arguments.
frame::ListDeclaration TripsScreen::declaration(TripsService service, bool withProfit) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("trips");
    d.title = QStringLiteral("Trip Management");
    d.searchPlaceholder = QStringLiteral("Search shipment, customer, driver, truck...");
    // The names "fleet" and "cod_status" must match those the constructor gives to addFilterSelect
    // and those exportWeek reads back from the list's parameters.
    d.filters = {{QStringLiteral("start_date"), {}},
                 {QStringLiteral("end_date"), {}},
                 {QStringLiteral("cod_status"), {}},
                 {QStringLiteral("fleet"), {}}};
    d.pageSizes = {25, 50, 75, 100};
    d.pageSize = 25;
    d.emptyTitle = QStringLiteral("No trips this week");
    d.emptyHint = QStringLiteral("Click \u201cAdd Trip\u201d to create one");
    d.emptyIcon = QStringLiteral("route");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Shortens the column table below. All columns share the left alignment, figures included; the
    // heading, kind and display function are what differ.
    const auto column = [left](const char* head, ColumnKind kind,
                               std::function<QVariant(const QJsonObject&)> display) {
        return frame::TableColumn{QString::fromUtf8(head), std::move(display), left, nullptr, kind};
    };
    // Date, truck and driver say which trip a row is, so they stay while the figures scroll.
    d.leadingColumns = 3;
    // Order matters here. The constructor puts the select cells on trip_columns::kCod, so that
    // constant has to equal the place of COD, index 15 counting from 0. A column inserted before
    // COD shifts it and needs the constant changed too. The first three entries are the ones
    // leadingColumns keeps in place.
    d.columns = {
        column("Date", ColumnKind::Date,
               [](const QJsonObject& o) {
                   return frame::formatDayMonth(o.value(QLatin1String("date")).toString());
               }),
        column("Truck No", ColumnKind::Code,
               [](const QJsonObject& o) {
                   return orNotAvailable(nestedText(o, "truck", "plate_number"));
               }),
        column(
            "Driver", ColumnKind::Name,
            [](const QJsonObject& o) { return orNotAvailable(nestedText(o, "driver", "name")); }),
        column("Fleet", ColumnKind::Text,
               [](const QJsonObject& o) {
                   // Each toObject() on a missing or null value gives an empty object, so a trip
                   // without a truck, or a truck without a model, reaches the end of the chain as
                   // empty text and shows the dash.
                   const QString name = o.value(QLatin1String("truck"))
                                            .toObject()
                                            .value(QLatin1String("truck_model"))
                                            .toObject()
                                            .value(QLatin1String("name"))
                                            .toString();
                   return QVariant(name.isEmpty() ? QStringLiteral("\u2014") : name);
               }),
        column("Shipment No", ColumnKind::Code,
               [](const QJsonObject& o) { return o.value(QLatin1String("waybill_number")); }),
        column("Product", ColumnKind::Text,
               [](const QJsonObject& o) { return QVariant(productNames(o)); }),
        column("Kilometer", ColumnKind::Number,
               [](const QJsonObject& o) { return numberOrDash(o, "kilometer"); }),
        column("Diesel", ColumnKind::Number,
               [](const QJsonObject& o) { return numberOrDash(o, "diesel"); }),
        column("Customer", ColumnKind::Name,
               [](const QJsonObject& o) { return o.value(QLatin1String("customer")).toVariant(); }),
        column("Location", ColumnKind::Text,
               [](const QJsonObject& o) { return o.value(QLatin1String("location")).toVariant(); }),
        column("Capacity", ColumnKind::Number,
               [](const QJsonObject& o) { return numberOrDash(o, "capacity"); }),
        column("Trip Leg", ColumnKind::Number,
               [](const QJsonObject& o) { return numberOrDash(o, "trip_leg"); }),
        column("Single Leg KM", ColumnKind::Number,
               [](const QJsonObject& o) { return numberOrDash(o, "single_leg_km"); }),
        column("Rate/KM", ColumnKind::Amount,
               [](const QJsonObject& o) { return nairaOrDash(o, "rate_per_km"); }),
        column("Freight", ColumnKind::Amount,
               [](const QJsonObject& o) { return nairaOrDash(o, "freight"); }),
        // The stored value, drawn and chosen by the column's select cells.
        column(
            "COD", ColumnKind::Badge,
            [](const QJsonObject& o) { return o.value(QLatin1String("cod_status")).toString(); }),
        column("Actions", ColumnKind::Actions, [](const QJsonObject&) { return QVariant(); })};
    // The base list has 17 columns, so Profit goes in at index 16 and Actions moves to 17, while
    // COD stays at 15. The place of Actions therefore depends on the user's access and should not
    // be hard-coded.
    if (withProfit) {
        // After COD, so the columns bound by position keep theirs; an unpriced trip shows a dash.
        d.columns.insert(d.columns.size() - 1,
                         column("Profit", ColumnKind::Amount, [](const QJsonObject& o) {
                             const QJsonValue v = o.value(QLatin1String("profit"));
                             // Only a null or absent profit counts as unpriced. A profit of 0 is a
                             // real result and is shown as an amount, unlike the rate and freight
                             // columns.
                             if (v.isNull() || v.isUndefined())
                                 return QVariant(QStringLiteral("\u2014"));
                             return QVariant(frame::nairaCurrency(v.toVariant()));
                         }));
    }
    // The function keeps its own copy of the service, so it can run long after declaration() has
    // returned; mutable lets it call non-const members on that copy.
    d.fetch = [service](const QueryParams& query) mutable { return service.list(query); };
    return d;
}

// The order of construction matters: the page comes first because its refresh button, week picker,
// table and controller are used further down, and the form must exist before showTrucks and
// showProducts run, since both fill it at once.
TripsScreen::TripsScreen(const frame::ScreenContext& context, TripsService trips,
                         FleetService fleet, QWidget* parent)
    : QWidget(parent),
      context_(context),
      trips_(trips),
      fleet_(fleet),
      today_(context.clock.today()),
      actions_(new frame::RecordActions(context, this)) {
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("tripsScreen"));
    const frame::Look& look = context.look;
    page_ = new WeekListPage(context, declaration(trips, context.access.seesProfit()), today, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    form_ = new TripFormPanel(context, trips, this);

    // The week's fleet counts, and the trucks and products the pickers offer.
    fleetCounts_ = new frame::Query(&context.cache, this);
    trucks_ = new frame::Query(&context.cache, this);
    // Asks for a single page of 200 trucks. The same answer feeds the form's truck picker and the
    // choices of the fleet filter.
    trucks_->setKey({QStringLiteral("trucks"), QStringLiteral("all")},
                    frame::serviceFetch([fleet]() mutable {
                        return fleet.list(FleetRecord::Truck, {{QStringLiteral("per_page"), 200}});
                    }));
    products_ = new frame::Query(&context.cache, this);
    products_->setKey(
        {QStringLiteral("products"), QStringLiteral("all")}, frame::serviceFetch([fleet]() mutable {
            return fleet.list(FleetRecord::Product, {{QStringLiteral("per_page"), 200}});
        }));
    // The fleet counts belong to this screen and not to the page's own list, so the refresh button
    // has to be told about them.
    page_->refreshButton()->addQuery(fleetCounts_);
    // The key holds the ISO year as well as the week, so week 9 of 2024 and week 9 of 2025 are
    // cached apart. The fetch captures the week by value: it asks for the dates its key names even
    // if the user has moved to another week by the time it runs.
    const auto fetchCounts = [this, trips]() {
        const TripWeek week = page_->week();
        fleetCounts_->setKey({QStringLiteral("trip-report-fleet"), week.week, week.year},
                             frame::serviceFetch([trips, week]() mutable {
                                 return trips.report(week.monday, week.sunday);
                             }));
    };
    // The signal connected below reports later changes only, so the first week is fetched by hand.
    fetchCounts();
    connect(page_, &WeekListPage::weekChanged, this, fetchCounts);

    // Tracking has no sidebar entry: its way in sits under the weeks.
    auto* tracking = frame::makeButton(look, QStringLiteral("Trip Tracking"),
                                       QStringLiteral("map-pin"), QStringLiteral("link"), this);
    tracking->setIcon(look.icon(QStringLiteral("map-pin"), QStringLiteral("accent")));
    tracking->setObjectName(QStringLiteral("openTracking"));
    connect(tracking, &QPushButton::clicked, this, [this]() {
        context_.app.router.navigate(QStringLiteral("/dashboard/trips/tracking"));
    });
    page_->weekPicker()->setFooter(tracking);

    // Header actions.
    export_ = new frame::BusyButton(look, QStringLiteral("Export CSV"), QStringLiteral("download"),
                                    QStringLiteral("text-secondary"), false, this);
    export_->setObjectName(QStringLiteral("exportTrips"));
    export_->setProperty("variant", QStringLiteral("secondary"));
    connect(export_, &QPushButton::clicked, this, &TripsScreen::exportWeek);
    page_->addHeaderAction(export_);
    auto* importer =
        new frame::ImportAction(context, frame::ImportService(context.app.client),
                                {QStringLiteral("trips"),
                                 QStringLiteral("Import Trips"),
                                 QStringLiteral("trips"),
                                 {QStringLiteral("trips"), QStringLiteral("tracking-trips")},
                                 {}},
                                this);
    page_->addHeaderAction(importer->button());
    // Without this right the button is never created, which is why recalculate() tests the pointer
    // before using it.
    if (context.access.allows(frame::GuardedAction::RecalculateRates)) {
        recalculate_ = new frame::BusyButton(look, QStringLiteral("Recalculate Rates"),
                                             QStringLiteral("calculator"),
                                             QStringLiteral("text-secondary"), false, this);
        recalculate_->setObjectName(QStringLiteral("recalculateRates"));
        recalculate_->setProperty("variant", QStringLiteral("secondary"));
        recalculate_->setToolTip(
            QStringLiteral("Re-resolve rate_per_km for every trip this week from rate history"));
        connect(recalculate_, &QPushButton::clicked, this, &TripsScreen::recalculate);
        page_->addHeaderAction(recalculate_);
    }
    auto* add = frame::makeButton(look, QStringLiteral("Add Trip"), QStringLiteral("plus"),
                                  QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addTrip"));
    // An empty record opens the form for a new trip; the edit action passes the row's record to
    // the same call.
    connect(add, &QPushButton::clicked, this, [this]() { form_->open({}, today_); });
    page_->addHeaderAction(add);

    // Filters: fleet (from the trucks' models) and COD status.
    fleetSelect_ =
        page_->addFilterSelect(QStringLiteral("fleet"), {{QStringLiteral("All Fleet"), QString()}});
    // The "All" entry carries an empty string as its value. The others come from codStatuses(),
    // which also supplies the table's COD cells and the status chips, so the three agree on values
    // and labels.
    QList<QPair<QString, QVariant>> cod{{QStringLiteral("All COD Status"), QString()}};
    for (const TripStatus& s : codStatuses())
        cod.append({s.label, s.value});
    codFilter_ = page_->addFilterSelect(QStringLiteral("cod_status"), cod);
    // Refills the form's trucks and rebuilds the fleet filter from the same answer, keeping the
    // user's choice if it is still offered.
    const auto showTrucks = [this]() {
        const QJsonArray trucks = dataOf(trucks_);
        form_->setTrucks(trucks);
        // Read before the entries are removed, because removing the current one makes the combo
        // box move to another.
        const QVariant chosen = fleetSelect_->currentData();
        // Rebuilding is not a choice by the user, so the select's signals are held back until this
        // function returns; otherwise removing and adding entries would look like filter changes.
        const QSignalBlocker quiet(fleetSelect_);
        // Entry 0, "All Fleet", stays. Removing index 1 repeatedly works because the later entries
        // move up each time.
        while (fleetSelect_->count() > 1)
            fleetSelect_->removeItem(1);
        for (const auto& [slug, name] : fleetChoices(trucks))
            fleetSelect_->addItem(name, slug);
        // findData returns -1 when the earlier choice is no longer in the list; max turns that
        // into 0, "All Fleet", instead of leaving the select blank.
        fleetSelect_->setCurrentIndex(std::max(0, fleetSelect_->findData(chosen)));
    };
    connect(trucks_, &frame::Query::changed, this, showTrucks);
    // Run once now, in case the query already holds an answer and no change signal follows.
    showTrucks();
    const auto showProducts = [this]() { form_->setProducts(dataOf(products_)); };
    connect(products_, &frame::Query::changed, this, showProducts);
    showProducts();

    // Rows: edit, and delete for superadmins; the COD select in its own cell.
    page_->table()->rowDelegate()->setActionSource([this](const QJsonObject& trip) {
        // The busy flag is read each time the delegate asks for a row's actions, so Delete
        // reflects a removal still in progress for that trip's id.
        QList<frame::RowAction> list{
            {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
        if (context_.access.allows(frame::GuardedAction::DeleteTrip))
            list.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                         QStringLiteral("Delete"), QStringLiteral("red"),
                         actions_->isBusy(frame::recordId(trip))});
        return list;
    });
    // The ids compared here must stay the same as those in the action source above; an unknown id
    // does nothing.
    connect(page_->table()->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString& id, const QJsonObject& trip) {
                if (id == QLatin1String("edit"))
                    form_->open(trip, today_);
                else if (id == QLatin1String("delete"))
                    askDelete(trip);
            });
    // Item views paint their cells on the viewport, so that is what must be updated for the busy
    // state to show.
    connect(actions_, &frame::RecordActions::busyChanged, this,
            [this]() { page_->table()->viewport()->update(); });
    codCells_ = new frame::SelectCellDelegate(page_->table(), look, selectChoices(codStatuses()));
    page_->table()->setItemDelegateForColumn(trip_columns::kCod, codCells_);
    connect(codCells_, &frame::SelectCellDelegate::chosen, this,
            [this](const QModelIndex& cell, const QVariant& value) {
                setCodStatus(cell.data(frame::RecordRole).toJsonObject(), value.toString());
            });

    // The chips draw on two independent requests, the list and the fleet counts. Either may arrive
    // first, so both signals rebuild the whole row.
    connect(page_->controller(), &frame::ListController::changed, this, &TripsScreen::showChips);
    connect(fleetCounts_, &frame::Query::changed, this, &TripsScreen::showChips);
    showChips();
}

// Rebuilds all chips from whatever has arrived: rates from the list's answer, then fleets from the
// report, then COD statuses from the controller's records. A missing answer becomes an empty
// object or array, so this can run before anything is loaded.
void TripsScreen::showChips() {
    const QJsonObject answer = page_->controller()->answer().toObject();
    QList<TripChip> chips = rateChips(answer);
    const QJsonObject report =
        fleetCounts_->hasData() ? frame::jsonOf(fleetCounts_->data()).toObject() : QJsonObject();
    chips += fleetChips(report.value(QLatin1String("by_fleet")).toArray());
    chips +=
        statusChips(page_->controller()->records(), QStringLiteral("cod_status"), codStatuses());
    page_->setChips(chips);
}

// Saves the status picked in a COD cell. Nothing is written into the row: success invalidates the
// trip resources, and a failure shows a message with the stored value still in place.
void TripsScreen::setCodStatus(const QJsonObject& trip, const QString& chosen) {
    const qint64 id = frame::recordId(trip);
    // The cell shows the stored value until the refreshed list brings the new one.
    codCells_->setBusy(id, true);
    ServiceReply* reply = trips_.setCodStatus(id, chosen);
    reply->then(
        this, [this](const QJsonValue&) { context_.cache.invalidateResources(tripResources()); },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update COD status")));
        });
    // Clears the busy mark after success and failure alike, for the captured id alone, so other
    // cells being saved keep theirs. The QPointer covers the delegate having been destroyed before
    // the reply ends.
    reply->finally(this, [cells = QPointer(codCells_), id]() {
        if (cells)
            cells->setBusy(id, false);
    });
}

// Reprices the trips from the shown week's Monday to its Sunday. The list's filters are not sent,
// so they do not narrow what is repriced. The busy test keeps a second click from starting another
// run.
void TripsScreen::recalculate() {
    if (recalculate_ == nullptr || recalculate_->isBusy())
        return;
    const TripWeek week = page_->week();
    recalculate_->setBusy(true);
    ServiceReply* reply = trips_.recalculateRates(week.monday, week.sunday);
    reply->then(
        this,
        [this](const QJsonValue& data) {
            // JSON numbers are read as doubles, hence the cast. An answer without updated_count
            // gives 0.
            const qint64 n =
                qint64(data.toObject().value(QLatin1String("updated_count")).toDouble());
            context_.app.notifier.success(recalculateMessage(n));
            context_.cache.invalidateResources(tripResources());
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to recalculate rates")));
        });
    // The button is both the context and the captured pointer, tying the callback to the life of
    // the object it touches.
    reply->finally(recalculate_, [button = recalculate_]() { button->setBusy(false); });
}

// Exports the week on show with the list's search, fleet and COD filters, without paging
// parameters. Week 9 of 2025, for example, sends 2025-02-24 and 2025-03-02 as its dates.
void TripsScreen::exportWeek() {
    if (export_->isBusy())
        return;
    const TripWeek week = page_->week();
    frame::ListParams* params = page_->controller()->params();
    QueryParams query{{QStringLiteral("start_date"), week.monday.toString(Qt::ISODate)},
                      {QStringLiteral("end_date"), week.sunday.toString(Qt::ISODate)}};
    // Filters that are not set are sent too, with whatever value the parameters hold for them.
    for (const char* name : {"search", "fleet", "cod_status"})
        query.append({QLatin1String(name), params->filter(QLatin1String(name))});
    export_->setBusy(true);
    ServiceReply* reply = trips_.exportCsv(query);
    // Named when the request is made, so the file keeps the name of the week it contains even if
    // the user changes weeks while waiting.
    const QString name = tripsExportFileName(week);
    reply->thenBytes(
        this,
        [this, name](const QByteArray& bytes) {
            frame::DownloadNotice::announce(context_.app.notifier,
                                            context_.downloads.save(name, bytes),
                                            QStringLiteral("Failed to export trips"));
        },
        [this](const ServiceError&) {
            // Shows a fixed text and leaves out the service's error detail, unlike the status and
            // rate actions. Problems with saving are announced with the same wording.
            context_.app.notifier.error(QStringLiteral("Failed to export trips"));
        });
    reply->finally(export_, [button = export_]() { button->setBusy(false); });
}

// Takes the id and shipment number from the record up front, so the question and the later removal
// do not depend on the row still being there. The removal sits in a function that confirmThenRun
// calls after the user agrees. The id passed to it is the one the row's Delete action checks for
// its busy state.
void TripsScreen::askDelete(const QJsonObject& trip) {
    const qint64 id = frame::recordId(trip);
    const QString shipment = trip.value(QLatin1String("waybill_number")).toString();
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Delete Trip"),
         QStringLiteral("Are you sure you want to delete trip %1?").arg(shipment),
         QStringLiteral("Delete"), frame::ConfirmKind::Danger},
        [this, id]() { return trips_.remove(id); },
        {QStringLiteral("Trip deleted successfully"), QStringLiteral("Failed to delete trip")},
        tripResources());
}

}  // namespace brenmoor::screens
