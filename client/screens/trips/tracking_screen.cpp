/*
 * Shows a week's trips in an editable table, with summary chips above and a dialog for the full
 * tracking form. declaration() describes the columns and the fetch, and the page built from it
 * supplies rows, week and filters. A time typed in a cell is kept in typed_ and sent at once;
 * after a successful save its key waits in settled_ until rows are shown again, and then the
 * stored value takes over. Saves invalidate cached resources instead of changing rows directly.
 * Column positions tie the table, the delegates and cellFields() together.
 */
#include "screens/trips/tracking_screen.h"

#include "frame/cache/query_cache.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/data_table.h"
#include "frame/controls/look.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/week_picker.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/row_delegate.h"
#include "frame/list/select_cell_delegate.h"
#include "frame/list/text_cell_delegate.h"
#include "screens/trips/date_time_input.h"
#include "screens/trips/tracking_dialog.h"
#include "screens/trips/trip_figures.h"
#include "screens/trips/week_list_page.h"
#include "service/app_context.h"
#include "service/error_message.h"
#include "service/service_reply.h"
#include "shell/notifier.h"
#include "shell/router.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brenmoor::screens {

namespace {

// The order of the time cells: Loaded At, then the legs.
const QStringList& cellFields() {
    // Has to match the five time columns in declaration(), since a cell's field is found by its
    // distance from the first time column: distance 2 is arrival_time_1st_leg.
    // TrackingDialog::timeFields() puts the loading time last, so the two lists cannot be
    // exchanged.
    static const QStringList fields{
        QStringLiteral("loaded_at"), QStringLiteral("departure_time_1st_leg"),
        QStringLiteral("arrival_time_1st_leg"), QStringLiteral("departure_time_2nd_leg"),
        QStringLiteral("arrival_time_2nd_leg")};
    return fields;
}

// Goes through the same formatter as typed input, which lets leaveTimeCell() compare plain texts.
QString storedTimeText(const QJsonObject& trip, const QString& field) {
    return DateTimeInput::textOf(localTimeOf(trip.value(field).toString()));
}

// For trip 42 this gives "42/loaded_at". Built from the record id and not the row, the key still
// fits after a new sort or a reload.
QString cellKey(const QJsonObject& trip, const QString& field) {
    return QString::number(frame::recordId(trip)) + QLatin1Char('/') + field;
}

}  // namespace

frame::ListDeclaration TrackingScreen::declaration(TripsService service, const TimeText& timeText) {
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
    // A time cell shows the stored moment on the local clock, or what the screen says it holds.
    const auto time = [left, timeText](const char* head, const char* key) {
        const QString field = QString::fromLatin1(key);
        frame::TableColumn c{
            QString::fromUtf8(head),
            [timeText, field](const QJsonObject& o) {
                return QVariant(timeText ? timeText(o, field) : storedTimeText(o, field));
            },
            left, nullptr, ColumnKind::Date};
        c.editable = true;
        return c;
    };
    const auto hours = [](const char* key) {
        // Keeps the bare pointer, so the key has to outlive the columns; the calls below pass
        // string literals, which do.
        return [key](const QJsonObject& o) {
            return QVariant(hoursText(hoursOf(o.value(QLatin1String(key)))));
        };
    };
    // Date, truck and driver say which trip a row is, so they stay while the times scroll.
    d.leadingColumns = 3;
    // The positions matter outside this list: counted from 0, Loaded At is column 7 and Status is
    // 15, and the constructor installs its delegates by the constants in tracking_columns. Adding
    // or moving a column means changing those constants too.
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
        column("Customer", ColumnKind::Name,
               [](const QJsonObject& o) { return o.value(QLatin1String("customer")).toVariant(); }),
        column("Location", ColumnKind::Text,
               [](const QJsonObject& o) { return o.value(QLatin1String("location")).toVariant(); }),
        column("KM Covered", ColumnKind::Number,
               [](const QJsonObject& o) {
                   // A missing figure and a stored 0 both show as a dash.
                   const QString km =
                       frame::numberText(o.value(QLatin1String("single_leg_km")).toVariant());
                   return QVariant(km.isEmpty() || km.toDouble() == 0 ? QStringLiteral("\u2014")
                                                                      : km);
               }),
        time("Loaded At", "loaded_at"),
        time("Dep. 1st Leg", "departure_time_1st_leg"),
        time("Arr. 1st Leg", "arrival_time_1st_leg"),
        time("Dep. 2nd Leg", "departure_time_2nd_leg"),
        time("Arr. 2nd Leg", "arrival_time_2nd_leg"),
        column("Time 1st Leg", ColumnKind::Number, hours("time_spent_1st_leg")),
        column("Time 2nd Leg", ColumnKind::Number, hours("time_spent_2nd_leg")),
        column("Total Time", ColumnKind::Number, hours("total_time_spent")),
        column("Status", ColumnKind::Badge,
               [](const QJsonObject& o) { return o.value(QLatin1String("status")).toString(); }),
        column("Actions", ColumnKind::Actions, none)};
    d.fetch = [service](const QueryParams& query) mutable { return service.list(query); };
    return d;
}

// Newest first is the order in which the rows arrive, so only the other direction sorts. The first
// ten characters of the date are compared as text, which for yyyy-MM-dd is also date order:
// 2024-03-09 comes before 2024-03-10. The sort is stable, so trips of the same day keep their
// received order, and a trip without a date comes first.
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
    // The table asks this screen for the text of each time cell, so a typed value can stand in for
    // the stored one without touching the records.
    page_ = new WeekListPage(
        context,
        declaration(trips, [this](const QJsonObject& trip,
                                  const QString& field) { return timeText(trip, field); }),
        today, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    dialog_ = new TrackingDialog(context, trips, this);

    fleetCounts_ = new frame::Query(&context.cache, this);
    page_->refreshButton()->addQuery(fleetCounts_);
    const auto fetchCounts = [this, trips]() {
        // The week is copied into the fetch, so the request stays with the week named in its key
        // even if the page moves on. The year is part of the key because week numbers repeat each
        // year.
        const TripWeek week = page_->week();
        fleetCounts_->setKey({QStringLiteral("tracking-report-fleet"), week.week, week.year},
                             frame::serviceFetch([trips, week]() mutable {
                                 return trips.report(week.monday, week.sunday);
                             }));
    };
    // Loads the opening week; the connection below covers later changes.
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
    // The function reads oldestFirst_ each time it runs, so turning the order round needs only the
    // flag and a new showRows().
    page_->setRowOrder([this](QJsonArray rows) { return ordered(std::move(rows), oldestFirst_); });
    // toggleSort() flips this to false, so the screen opens with the newest first and the button's
    // text and tooltip are set in one place. It has to follow the creation of the button and the
    // row order above.
    oldestFirst_ = true;
    toggleSort();

    page_->table()->rowDelegate()->setActionSource([](const QJsonObject&) {
        return QList<frame::RowAction>{{QStringLiteral("track"), QStringLiteral("pencil"),
                                        QStringLiteral("Edit tracking & KM")}};
    });
    // The handler ignores which action was triggered, because each row offers just one; a second
    // action would have to be told apart here.
    connect(page_->table()->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString&, const QJsonObject& trip) { dialog_->open(trip); });

    // The times and the status are edited in their cells: one delegate per kind of cell.
    frame::DataTable* table = page_->table();
    timeCells_ = new frame::TextCellDelegate(
        table, look, [](QWidget* parent) { return new DateTimeInput(parent); },
        QStringLiteral("yyyy-mm-dd hh:mm"));
    // One delegate serves all five time columns, so the handler below works out the field from the
    // column of the cell.
    for (int f = 0; f < cellFields().size(); ++f)
        table->setItemDelegateForColumn(tracking_columns::kFirstTime + f, timeCells_);
    connect(timeCells_, &frame::TextCellDelegate::committed, this,
            [this](const QModelIndex& cell, const QString& text) {
                // The record comes from the cell itself, so the edit reaches the right trip
                // whatever the sort order.
                leaveTimeCell(cell.data(frame::RecordRole).toJsonObject(),
                              cellFields().at(cell.column() - tracking_columns::kFirstTime), text);
            });
    statusCells_ = new frame::SelectCellDelegate(table, look, selectChoices(deliveryStatuses()));
    table->setItemDelegateForColumn(tracking_columns::kStatus, statusCells_);
    connect(statusCells_, &frame::SelectCellDelegate::chosen, this,
            [this](const QModelIndex& cell, const QVariant& value) {
                setStatus(cell.data(frame::RecordRole).toJsonObject(), value.toString());
            });
    // What was sent and has come back stored is shown from the list again.
    connect(page_, &WeekListPage::rowsShown, this, [this]() {
        // Only keys whose save succeeded are dropped. Texts still on their way, or whose save
        // failed, stay in typed_ and go on covering the stored value.
        for (const QString& key : std::as_const(settled_))
            typed_.remove(key);
        settled_.clear();
    });

    // The chips draw on two sources that can arrive in either order, so a change in either one
    // rebuilds them all.
    connect(page_->controller(), &frame::ListController::changed, this, &TrackingScreen::showChips);
    connect(fleetCounts_, &frame::Query::changed, this, &TrackingScreen::showChips);
    showChips();
}

// Qt deletes child widgets in the QWidget destructor, which runs after typed_ and settled_ are
// already destroyed. A commit arriving then would reach members that no longer exist, so the
// connection has to be cut here.
TrackingScreen::~TrackingScreen() {
    // A cell open as the screen goes is left by its input's destruction: nothing is sent from a
    // screen half gone.
    disconnect(timeCells_, nullptr, this, nullptr);
}

void TrackingScreen::toggleSort() {
    oldestFirst_ = !oldestFirst_;
    sort_->setText(oldestFirst_ ? QStringLiteral("Oldest") : QStringLiteral("Newest"));
    sort_->setToolTip(QStringLiteral("Sort by date: ") + (oldestFirst_
                                                              ? QStringLiteral("Oldest first")
                                                              : QStringLiteral("Newest first")));
    page_->showRows();
}

// Rebuilds the whole chip row from the list's records and the week's report. Until the report has
// data its fleet array reads as empty, so the other chips do not wait for it. The tracking chips
// are left out when there are no rows.
void TrackingScreen::showChips() {
    const QJsonArray rows = page_->controller()->records();
    QList<TripChip> chips;
    if (!rows.isEmpty())
        chips = trackingChips(rows);
    const QJsonObject report =
        fleetCounts_->hasData() ? frame::jsonOf(fleetCounts_->data()).toObject() : QJsonObject();
    chips += fleetChips(report.value(QLatin1String("by_fleet")).toArray());
    chips += statusChips(rows, QStringLiteral("status"), deliveryStatuses());
    page_->setChips(chips);
}

// Opens the cell's editor and returns it; field is an index into cellFields(), so 0 is the loading
// time. The result is null if the delegate gives no DateTimeInput.
DateTimeInput* TrackingScreen::timeCell(int row, int field) {
    return qobject_cast<DateTimeInput*>(
        timeCells_->open(page_->model()->index(row, tracking_columns::kFirstTime + field)));
}

// Looks for the key and not for a non-empty text: a cell the user has cleared is held as an empty
// text and has to show blank, not the stored time.
QString TrackingScreen::timeText(const QJsonObject& trip, const QString& field) const {
    const auto held = typed_.constFind(cellKey(trip, field));
    return held != typed_.cend() ? *held : storedTimeText(trip, field);
}

// Decides whether a cell that was left needs saving, and sends that one field if so. Cleared text
// counts as readable and is sent like any other change.
void TrackingScreen::leaveTimeCell(const QJsonObject& trip, const QString& field,
                                   const QString& typed) {
    bool readable = true;
    const QDateTime moment = DateTimeInput::parse(typed, &readable);
    // Not a moment: the cell shows what it held, nothing goes out.
    if (!readable)
        return;
    // The typed text is brought into the display format before the comparison, so 7:30 and 07:30
    // count as the same time and a different spelling alone sends nothing.
    const QString text = DateTimeInput::textOf(moment);
    if (text == timeText(trip, field))
        return;
    // Held as sent whatever the answer: a failed save keeps the typed value in the cell, and
    // leaving it again without a change sends nothing.
    const QString key = cellKey(trip, field);
    typed_.insert(key, text);
    // An earlier save of this cell may have succeeded and be waiting for the next rows. If its key
    // stayed in settled_, those rows would drop the newer text just typed.
    settled_.remove(key);
    // The held text is not part of the model, so no model change would bring about a repaint.
    page_->table()->viewport()->update();
    trips_.updateTracking(frame::recordId(trip), QJsonObject{{field, utcValue(moment)}})
        ->then(
            this,
            [this, key](const QJsonValue&) {
                // The text is not removed from typed_ yet, because the rows on screen still carry
                // the old time and would show it again until the list is reloaded. The key has to
                // be noted before the cache is invalidated, so that it is there when the new rows
                // are shown.
                settled_.insert(key);
                context_.cache.invalidateResources({QStringLiteral("tracking-trips")});
            },
            [this](const ServiceError& error) {
                context_.app.notifier.error(
                    errorMessage(error, QStringLiteral("Failed to save time")));
            });
}

// Unlike a typed time, the chosen status is not held by the screen: the trip is marked busy while
// the request runs, and after a failure the record keeps its old status.
void TrackingScreen::setStatus(const QJsonObject& trip, const QString& chosen) {
    const qint64 id = frame::recordId(trip);
    statusCells_->setBusy(id, true);
    ServiceReply* reply = trips_.setDeliveryStatus(id, chosen);
    reply->then(
        this,
        [this](const QJsonValue&) {
            // A status change touches more than this list: tracking-report-fleet is the key of the
            // fleet counts behind the chips, and trips is named as well. Saving a time in a cell
            // invalidates only the first of the three.
            context_.cache.invalidateResources({QStringLiteral("tracking-trips"),
                                                QStringLiteral("tracking-report-fleet"),
                                                QStringLiteral("trips")});
        },
        [this](const ServiceError& error) {
            context_.app.notifier.error(
                errorMessage(error, QStringLiteral("Failed to update status")));
        });
    // The busy mark has to be lifted after a failure too, or the trip would stay marked. It is
    // lifted by trip id, as the row may have moved, and the QPointer turns null if the delegate
    // has been deleted by then.
    reply->finally(this, [cells = QPointer(statusCells_), id]() {
        if (cells)
            cells->setBusy(id, false);
    });
}

}  // namespace brenmoor::screens
