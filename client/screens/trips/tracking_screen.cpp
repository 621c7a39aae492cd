#include "screens/trips/tracking_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/week_picker.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/row_delegate.h"
#include "screens/fleet/fleet_ui.h"
#include "screens/trips/date_time_input.h"
#include "screens/trips/tracking_dialog.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/week_list_page.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"
#include "shell/router.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brenmoor::screens {

namespace {

// The order of the time cells: Loaded At, then the legs.
const QStringList& cellFields() {
    static const QStringList fields{
        QStringLiteral("loaded_at"), QStringLiteral("departure_time_1st_leg"),
        QStringLiteral("arrival_time_1st_leg"), QStringLiteral("departure_time_2nd_leg"),
        QStringLiteral("arrival_time_2nd_leg")};
    return fields;
}

// The text last sent from a cell, kept on the cell itself.
const char* kLastSent = "lastSent";
const char* kTripId = "tripId";

}  // namespace

frame::ListDeclaration TrackingScreen::declaration(TripsService service) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("tracking-trips");
    d.title = QStringLiteral("Trip Tracking");
    d.searchPlaceholder = QStringLiteral("Search shipment, customer, driver, truck...");
    d.filters = {{QStringLiteral("start_date"), {}},
                 {QStringLiteral("end_date"), {}},
                 {QStringLiteral("status"), {}}};
    d.pageSizes = {25, 50, 75, 100};
    d.pageSize = 25;
    d.emptyTitle = QStringLiteral("No trips this week");
    d.emptyHint = QStringLiteral("Select a different week from the sidebar");
    d.emptyIcon = QStringLiteral("map-pin");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto column = [left](const char* head, ColumnKind kind,
                               std::function<QVariant(const QJsonObject&)> display) {
        return frame::TableColumn{QString::fromUtf8(head), std::move(display), left, nullptr, kind};
    };
    const auto none = [](const QJsonObject&) { return QVariant(); };
    const auto hours = [](const char* key) {
        return [key](const QJsonObject& o) {
            return QVariant(hoursText(hoursOf(o.value(QLatin1String(key)))));
        };
    };
    // Date, truck and driver say which trip a row is, so they stay while the times scroll.
    d.leadingColumns = 3;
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
        column("Shipment No", ColumnKind::Code,
               [](const QJsonObject& o) { return o.value(QLatin1String("waybill_number")); }),
        column("Customer", ColumnKind::Text,
               [](const QJsonObject& o) { return o.value(QLatin1String("customer")).toVariant(); }),
        column("Location", ColumnKind::Text,
               [](const QJsonObject& o) { return o.value(QLatin1String("location")).toVariant(); }),
        column("KM Covered", ColumnKind::Number,
               [](const QJsonObject& o) {
                   const QString km =
                       frame::numberText(o.value(QLatin1String("single_leg_km")).toVariant());
                   return QVariant(km.isEmpty() || km.toDouble() == 0 ? QStringLiteral("\u2014")
                                                                      : km);
               }),
        column("Loaded At", ColumnKind::Date, none),
        column("Dep. 1st Leg", ColumnKind::Date, none),
        column("Arr. 1st Leg", ColumnKind::Date, none),
        column("Dep. 2nd Leg", ColumnKind::Date, none),
        column("Arr. 2nd Leg", ColumnKind::Date, none),
        column("Time 1st Leg", ColumnKind::Number, hours("time_spent_1st_leg")),
        column("Time 2nd Leg", ColumnKind::Number, hours("time_spent_2nd_leg")),
        column("Total Time", ColumnKind::Number, hours("total_time_spent")),
        column("Status", ColumnKind::Badge, none),
        column("Actions", ColumnKind::Actions, none)};
    d.fetch = [service](const QueryParams& query) mutable { return service.list(query); };
    return d;
}

QJsonArray TrackingScreen::ordered(QJsonArray rows, bool oldestFirst) {
    if (!oldestFirst)
        return rows;
    QList<QJsonValue> list(rows.begin(), rows.end());
    std::stable_sort(list.begin(), list.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return a.toObject().value(QLatin1String("date")).toString().left(10) <
               b.toObject().value(QLatin1String("date")).toString().left(10);
    });
    QJsonArray out;
    for (const auto& v : list)
        out.append(v);
    return out;
}

TrackingScreen::TrackingScreen(const frame::ScreenContext& context, TripsService trips,
                               QWidget* parent)
    : QWidget(parent), context_(context), trips_(trips) {
    const QDate today = context.clock.today();
    setObjectName(QStringLiteral("trackingScreen"));
    const frame::Look& look = context.look;
    page_ = new WeekListPage(context, declaration(trips), today, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    dialog_ = new TrackingDialog(context, trips, this);

    fleetCounts_ = new frame::Query(&context.cache, this);
    page_->refreshButton()->addQuery(fleetCounts_);
    const auto fetchCounts = [this, trips]() {
        const TripWeek week = page_->week();
        fleetCounts_->setKey({QStringLiteral("tracking-report-fleet"), week.week, week.year},
                             frame::serviceFetch([trips, week]() mutable {
                                 return trips.report(week.monday, week.sunday);
                             }));
    };
    fetchCounts();
    connect(page_, &WeekListPage::weekChanged, this, fetchCounts);

    auto* back = new QPushButton(QStringLiteral("Trip Management"), this);
    back->setObjectName(QStringLiteral("openTrips"));
    back->setProperty("variant", QStringLiteral("link"));
    back->setIcon(look.icon(QStringLiteral("route"), QStringLiteral("accent")));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this,
            [this]() { context_.app.router.navigate(QStringLiteral("/dashboard/trips")); });
    page_->weekPicker()->setFooter(back);

    // Filters: the sort order, then the delivery status.
    sort_ = new QPushButton(page_);
    sort_->setObjectName(QStringLiteral("sortOrder"));
    sort_->setProperty("variant", QStringLiteral("secondary"));
    sort_->setIcon(look.icon(QStringLiteral("calendar"), QStringLiteral("text-secondary")));
    sort_->setCursor(Qt::PointingHandCursor);
    page_->filterRow()->insertWidget(1, sort_);
    connect(sort_, &QPushButton::clicked, this, &TrackingScreen::toggleSort);
    QList<QPair<QString, QVariant>> statuses{{QStringLiteral("All Status"), QString()}};
    for (const TripStatus& s : deliveryStatuses())
        statuses.append({s.label, s.value});
    statusFilter_ = page_->addFilterSelect(QStringLiteral("status"), statuses);
    page_->setRowOrder([this](QJsonArray rows) { return ordered(std::move(rows), oldestFirst_); });
    oldestFirst_ = true;
    toggleSort();

    page_->table()->rowDelegate()->setActionSource([](const QJsonObject&) {
        return QList<frame::RowAction>{{QStringLiteral("track"), QStringLiteral("pencil"),
                                        QStringLiteral("Edit tracking & KM")}};
    });
    connect(page_->table()->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString&, const QJsonObject& trip) { dialog_->open(trip); });
    connect(page_, &WeekListPage::rowsChanging, this, &TrackingScreen::keepEditedCell);
    connect(page_, &WeekListPage::rowsShown, this, &TrackingScreen::makeRowWidgets);
    connect(page_, &WeekListPage::rowsShown, this, &TrackingScreen::restoreEditedCell);
    makeRowWidgets();

    connect(page_->controller(), &frame::ListController::changed, this, &TrackingScreen::showChips);
    connect(fleetCounts_, &frame::Query::changed, this, &TrackingScreen::showChips);
    showChips();
}

void TrackingScreen::toggleSort() {
    oldestFirst_ = !oldestFirst_;
    sort_->setText(oldestFirst_ ? QStringLiteral("Oldest") : QStringLiteral("Newest"));
    sort_->setToolTip(QStringLiteral("Sort by date: ") + (oldestFirst_
                                                              ? QStringLiteral("Oldest first")
                                                              : QStringLiteral("Newest first")));
    page_->showRows();
}

void TrackingScreen::showChips() {
    const QJsonArray rows = page_->controller()->records();
    QList<TripChip> chips;
    if (!rows.isEmpty())
        chips = trackingChips(rows);
    const QJsonObject report =
        fleetCounts_->hasData() ? jsonOf(fleetCounts_->data()).toObject() : QJsonObject();
    chips += fleetChips(report.value(QLatin1String("by_fleet")).toArray());
    chips += statusChips(rows, QStringLiteral("status"), deliveryStatuses());
    page_->setChips(chips);
}

DateTimeInput* TrackingScreen::timeCell(int row, int field) const {
    QWidget* cell = page_->table()->indexWidget(
        page_->model()->index(row, tracking_columns::kFirstTime + field));
    return cell != nullptr ? cell->findChild<DateTimeInput*>() : nullptr;
}

QComboBox* TrackingScreen::statusSelect(int row) const {
    QWidget* cell =
        page_->table()->indexWidget(page_->model()->index(row, tracking_columns::kStatus));
    return cell != nullptr ? cell->findChild<QComboBox*>() : nullptr;
}

void TrackingScreen::makeRowWidgets() {
    frame::RecordTableModel* model = page_->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QJsonObject trip = model->record(row);
        const qint64 id = frame::recordId(trip);
        for (int f = 0; f < cellFields().size(); ++f) {
            const QString field = cellFields().at(f);
            auto* cell = new DateTimeInput;
            cell->setObjectName(field);
            cell->setMoment(localTimeOf(trip.value(field).toString()));
            cell->setProperty(kLastSent, cell->text());
            cell->setProperty(kTripId, id);
            cell->setMinimumWidth(150);
            connect(cell, &QLineEdit::editingFinished, this,
                    [this, cell, id, field]() { leaveTimeCell(cell, id, field); });
            page_->table()->setIndexWidget(model->index(row, tracking_columns::kFirstTime + f),
                                           cellRow({cell}));
        }
        auto* select = new QComboBox;
        select->setObjectName(QStringLiteral("rowStatusSelect"));
        select->setProperty("role", QStringLiteral("status-select"));
        for (const TripStatus& s : deliveryStatuses())
            select->addItem(s.label, s.value);
        const QString stored = trip.value(QLatin1String("status")).toString();
        select->setCurrentIndex(std::max(0, select->findData(stored)));
        select->setProperty("tone", stored == QLatin1String("delivered")
                                        ? QStringLiteral("green")
                                        : QStringLiteral("yellow"));
        connect(select, &QComboBox::activated, this,
                [this, trip, select]() { setStatus(trip, select); });
        // The column is sized from the cell: room for "Confirmed" and the arrow.
        QWidget* cell = cellRow({select});
        cell->setMinimumWidth(150);
        page_->table()->setIndexWidget(model->index(row, tracking_columns::kStatus), cell);
    }
}

void TrackingScreen::keepEditedCell() {
    // A list refreshed after one cell's save must not take the cell being typed in away.
    edited_.reset();
    auto* cell = qobject_cast<DateTimeInput*>(QApplication::focusWidget());
    if (cell == nullptr || !page_->table()->isAncestorOf(cell))
        return;
    edited_ = EditedCell{cell->property(kTripId).toLongLong(), cell->objectName(), cell->text(),
                         cell->cursorPosition()};
    // Leaving it now would count as leaving the cell: it has not been left.
    const QSignalBlocker quiet(cell);
    cell->clearFocus();
}

void TrackingScreen::restoreEditedCell() {
    if (!edited_)
        return;
    const EditedCell kept = *edited_;
    edited_.reset();
    for (auto* cell : page_->table()->findChildren<DateTimeInput*>(kept.field)) {
        if (cell->property(kTripId).toLongLong() != kept.tripId)
            continue;
        cell->setText(kept.text);
        cell->setFocus();
        cell->setCursorPosition(kept.cursor);
        return;
    }
}

void TrackingScreen::leaveTimeCell(DateTimeInput* cell, qint64 tripId, const QString& field) {
    bool readable = true;
    const QDateTime moment = cell->moment(&readable);
    if (!readable) {
        // Not a moment: back to what was last sent, nothing goes out.
        cell->setText(cell->property(kLastSent).toString());
        return;
    }
    const QString text = DateTimeInput::textOf(moment);
    if (text == cell->property(kLastSent).toString())
        return;
    // Recorded as sent whatever the answer, so leaving again without a change sends nothing.
    cell->setProperty(kLastSent, text);
    trips_.updateTracking(tripId, QJsonObject{{field, utcValue(moment)}})
        ->then(
            this,
            [this](const QJsonValue&) {
                context_.cache.invalidateResources({QStringLiteral("tracking-trips")});
            },
            [this](const ServiceError& error) {
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to save time")));
            });
}

void TrackingScreen::setStatus(const QJsonObject& trip, QComboBox* select) {
    const QString stored = trip.value(QLatin1String("status")).toString();
    const QString chosen = select->currentData().toString();
    if (chosen == stored)
        return;
    select->setCurrentIndex(std::max(0, select->findData(stored)));
    select->setEnabled(false);
    trips_.setDeliveryStatus(frame::recordId(trip), chosen)
        ->then(
            this,
            [this](const QJsonValue&) {
                context_.cache.invalidateResources({QStringLiteral("tracking-trips"),
                                                    QStringLiteral("tracking-report-fleet"),
                                                    QStringLiteral("trips")});
            },
            [this, select = QPointer<QComboBox>(select)](const ServiceError& error) {
                if (select)
                    select->setEnabled(true);
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to update status")));
            });
}

}  // namespace brenmoor::screens
