/*
 * Wraps a filtered, paged list of trucks with summary figures above it, a CSV export and a side
 * panel for recording a service. declaration() describes the list and how it fetches; the figures
 * come from a query of their own. A row's action leads to openRecordService(), which fills the
 * panel and notes the truck in servicingId_; submitService() checks the two fields and sends them
 * for that truck. servicingId_ is the one link between the opened row and the save, and closing
 * the panel resets it to 0.
 */
#include "screens/compliance/compliance_screen.h"

#include "frame/cache/list_params.h"
#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/date_field.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/page_header.h"
#include "frame/controls/pagination_bar.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/list/row_delegate.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/notifier.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "frame/output/export_button.h"

namespace brenmoor::screens {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Shared by the list declaration, the key of the summary query and the save, which must all use
// the same text for a recorded service to concern both the list and the figures.
const QString kResource = QStringLiteral("service-compliance");

// A payload that is not an object becomes an empty one, whose numbers then read as 0.
QJsonObject objectOf(const QVariant& data) {
    return frame::jsonOf(data).toObject();
}

// The closure stores the pointer, not a copy of the text, so key must outlive the column. String
// literals do.
frame::TableColumn kmColumn(const QString& header, const char* key) {
    return {header,
            [key](const QJsonObject& o) {
                return QVariant(ComplianceRows::km(o.value(QLatin1String(key))));
            },
            kRight, nullptr, frame::ColumnKind::Number};
}

// The same rule for key as in kmColumn(), with the cell treated as an amount.
frame::TableColumn nairaColumn(const QString& header, const char* key) {
    return {header,
            [key](const QJsonObject& o) {
                return QVariant(ComplianceRows::naira(o.value(QLatin1String(key))));
            },
            kRight, nullptr, frame::ColumnKind::Amount};
}

// Has no parent yet; it gets one when infoItem() puts it into a layout.
QLabel* infoValue() {
    return new QLabel;
}

// Takes over value: adding it to the layout makes item its parent. The left alignment keeps value
// at its own width, so a status badge is not stretched across the grid cell. The item itself is
// parentless until the caller adds it somewhere.
QWidget* infoItem(const QString& caption, QWidget* value) {
    auto* item = new QWidget;
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs);
    auto* label = new QLabel(caption);
    label->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(label);
    layout->addWidget(value, 0, Qt::AlignLeft);
    return item;
}

}  // namespace

// The order here is the order on screen. Each cell is worked out from the service's record by a
// small function, and badge columns carry a second one for their colour.
QList<frame::TableColumn> ComplianceScreen::columns() {
    using frame::ColumnKind;
    // Makes a reader for one field, with the same need for a lasting key as kmColumn(). A field
    // missing from the record gives an invalid QVariant, not an error.
    const auto text = [](const char* key) {
        return [key](const QJsonObject& o) { return o.value(QLatin1String(key)).toVariant(); };
    };
    return {{QStringLiteral("Truck No"), text("truck_no"), kLeft, nullptr, ColumnKind::Name},
            {QStringLiteral("Make"), text("make"), kLeft, nullptr, ColumnKind::Text},
            {QStringLiteral("Model"), text("model"), kLeft, nullptr, ColumnKind::Text},
            kmColumn(QStringLiteral("Current KM"), "current_odometer"),
            kmColumn(QStringLiteral("Last Service KM"), "last_service_odometer"),
            kmColumn(QStringLiteral("KM Since Service"), "km_since_last_service"),
            kmColumn(QStringLiteral("Interval"), "service_interval"),
            kmColumn(QStringLiteral("Next Due At"), "next_service_due_at"),
            nairaColumn(QStringLiteral("Total Income"), "total_income"),
            nairaColumn(QStringLiteral("Total Maintenance"), "total_maintenance_cost"),
            // Green when the truck earned at least its maintenance, red when not.
            {QStringLiteral("Net Profit"),
             [](const QJsonObject& o) { return QVariant(ComplianceRows::netProfit(o)); }, kLeft,
             nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 // Compared as whole kobo, not as the formatted text. Income and maintenance of
                 // ₦5,000.00 each give 0 and so green; one kobo more of maintenance gives -1 and
                 // red.
                 return ComplianceRows::netProfitKobo(o) >= 0 ? QStringLiteral("green")
                                                              : QStringLiteral("red");
             }},
            {QStringLiteral("Last Service Date"),
             [](const QJsonObject& o) {
                 // toString() returns an empty string for null and for a missing field alike, so
                 // both show a dash and formatDate() is not called for them.
                 const QString date = o.value(QLatin1String("last_service_date")).toString();
                 return QVariant(date.isEmpty() ? QStringLiteral("-") : frame::formatDate(date));
             },
             kLeft, nullptr, ColumnKind::Date},
            {QStringLiteral("Status"),
             [](const QJsonObject& o) {
                 return QVariant(
                     ComplianceRows::statusText(o.value(QLatin1String("status")).toString()));
             },
             kLeft, nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 // The colour is looked up with the status as received, not with the spaced text
                 // the cell shows.
                 return ComplianceRows::statusTone(o.value(QLatin1String("status")).toString());
             }},
            {QStringLiteral("Driver"),
             [](const QJsonObject& o) {
                 // A truck without a driver shows a dash, whether the name is null, missing or
                 // empty.
                 const QString name = o.value(QLatin1String("driver_name")).toString();
                 return QVariant(name.isEmpty() ? QStringLiteral("-") : name);
             },
             kLeft, nullptr, ColumnKind::Text},
            {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
             nullptr, ColumnKind::Actions}};
}

// Everything the generic list needs to know about this screen, gathered in one value. It reads no
// member of a built screen, so the constructor can call it while creating list_.
frame::ListDeclaration ComplianceScreen::declaration(ComplianceService service) {
    frame::ListDeclaration d;
    d.resource = kResource;
    d.title = QStringLiteral("Service Compliance");
    d.subtitle = QStringLiteral("Monitor truck service schedules and compliance status");
    d.searchName = QString();
    using Kind = frame::ListFilter::Kind;
    // The same choices with each value as a QVariant, the type the filter takes.
    QList<QPair<QString, QVariant>> statuses;
    for (const auto& [label, value] : ComplianceFilters::statusChoices())
        statuses.append({label, value});
    // exportQuery() looks filters up by the names in ComplianceFilters::names(). A filter added
    // here but not there would narrow the list and leave the CSV as it was.
    d.filters = {
        {QStringLiteral("make"),
         {},
         Kind::Text,
         QStringLiteral("e.g. Isuzu"),
         QStringLiteral("Make")},
        {QStringLiteral("truck_no"),
         {},
         Kind::Text,
         QStringLiteral("e.g. T-001"),
         QStringLiteral("Truck No")},
        {QStringLiteral("status"), statuses, Kind::Select, QString(), QStringLiteral("Status")},
        {QStringLiteral("min_km"),
         {},
         Kind::Number,
         QStringLiteral("0"),
         QStringLiteral("Min KM Since Service")},
        {QStringLiteral("max_km"),
         {},
         Kind::Number,
         QStringLiteral("100000"),
         QStringLiteral("Max KM Since Service")},
        {QStringLiteral("last_service_date_start"),
         {},
         Kind::Date,
         QString(),
         QStringLiteral("Last Service From")},
        {QStringLiteral("last_service_date_end"),
         {},
         Kind::Date,
         QString(),
         QStringLiteral("Last Service To")}};
    d.filterColumns = 4;
    d.filterTitle = QStringLiteral("Filters");
    d.clearText = QStringLiteral("Clear");
    d.clearIcon = QStringLiteral("x");
    d.clearOnlyWhenFiltered = true;
    // The service's own page size; only the page is sent.
    d.pageSizes = {};
    d.pageSize = 0;
    d.listTitle = QStringLiteral("Truck Service Status");
    d.emptyTitle = QStringLiteral("No trucks found matching the current filters.");
    d.emptyIcon = QStringLiteral("truck");
    d.columns = columns();
    // The closure holds its own copy of the service; without mutable that copy would be const
    // inside it.
    d.fetch = [service](const QueryParams& q) mutable { return service.report(q); };
    return d;
}

// The list is created first because the refresh button, the header and the slot for the figures
// all belong to it. The panel's signals are connected once its form is in place, and the summary
// is asked for last, when the cards it fills exist.
ComplianceScreen::ComplianceScreen(const frame::ScreenContext& context, ComplianceService service,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("complianceScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new frame::ListScreen(context, declaration(service), this);
    list_->table()->setObjectName(QStringLiteral("complianceTable"));
    layout->addWidget(list_);

    summary_ = new frame::Query(&context.cache, this);
    list_->refreshButton()->setObjectName(QStringLiteral("refreshCompliance"));
    // The summary is separate from the list's own data; adding it here lets one button reload
    // both.
    list_->refreshButton()->addQuery(summary_);
    export_ = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    export_->setObjectName(QStringLiteral("exportCompliance"));
    export_->setText(QStringLiteral("Export CSV"));
    export_->setFileName(QStringLiteral("service-compliance-report.csv"));
    // exportQuery() runs when the export is started, so the file follows the filters in force at
    // that moment.
    export_->setServiceCall([this]() { return service_.exportCsv(exportQuery()); });
    list_->addHeaderAction(export_);

    // Figure cards: shown once the summary has arrived, hidden when it failed.
    cards_ = new QWidget(this);
    auto* cards = new QHBoxLayout(cards_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(metrics::kSpaceLg);
    // The order must match the keys in showSummary(), which pairs cards and fields by position.
    const std::tuple<const char*, const char*, const char*> kFigures[] = {
        {"Total Trucks", "truck", "blue"},
        {"Compliant", "circle-check", "green"},
        {"Due", "triangle-alert", "yellow"},
        {"Overdue", "circle-x", "red"},
        {"Total Overdue KM", "gauge", "red"}};
    for (const auto& [title, icon, tone] : kFigures) {
        auto* card = new frame::SummaryCard(look, QLatin1String(title), QLatin1String(icon),
                                            QLatin1String(tone), cards_);
        figures_.append(card);
        cards->addWidget(card, 1);
    }
    // Of the five figures only the last is a distance and not a number of trucks. It is found by
    // being last, so a new figure should go before it.
    figures_.last()->setSubtitle(QStringLiteral("km past service"));
    // Hidden from the start so that no empty figures appear before the summary is in.
    cards_->hide();
    list_->addWidget(frame::ListScreen::Slot::AboveFilters, cards_);

    // Each row offers this single action, which is why the handler below ignores the action's
    // name. A second action would need a test there.
    list_->setRowActions([](const QJsonObject&) {
        return QList<frame::RowAction>{
            {QStringLiteral("record"), QStringLiteral("wrench"), QStringLiteral("Record Service")}};
    });
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString&, const QJsonObject& record) { openRecordService(record); });

    // Record-service panel.
    panel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("recordServicePanel"));
    panel_->setTitle(QStringLiteral("Record Service"));
    form_ = frame::makePanelForm(look, QStringLiteral("Record Service"));
    form_.submit->setObjectName(QStringLiteral("submitService"));
    auto* info = new QFrame;
    info->setProperty("role", QStringLiteral("panel"));
    auto* infoGrid = new QGridLayout(info);
    infoGrid->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                 metrics::kSpaceLg);
    infoGrid->setSpacing(metrics::kSpaceMd);
    // These value widgets are kept as members because openRecordService() rewrites them each time;
    // their captions are fixed.
    infoTruck_ = infoValue();
    infoMake_ = infoValue();
    infoOdometer_ = infoValue();
    infoStatus_ = new frame::StatusBadge;
    infoPreviousKm_ = infoValue();
    infoPreviousDate_ = infoValue();
    infoGrid->addWidget(infoItem(QStringLiteral("Truck No"), infoTruck_), 0, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Make / Model"), infoMake_), 0, 1);
    infoGrid->addWidget(infoItem(QStringLiteral("Current Odometer"), infoOdometer_), 1, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Current Status"), infoStatus_), 1, 1);
    infoGrid->addWidget(infoItem(QStringLiteral("Previous Service KM"), infoPreviousKm_), 2, 0);
    infoGrid->addWidget(infoItem(QStringLiteral("Previous Service Date"), infoPreviousDate_), 2, 1);
    form_.fields->addWidget(info);
    odometer_ = new frame::NumberField(0);
    odometer_->setObjectName(QStringLiteral("serviceOdometer"));
    odometer_->setPlaceholderText(QStringLiteral("Enter odometer reading at service"));
    serviceDate_ = new frame::DateField(look);
    serviceDate_->setObjectName(QStringLiteral("serviceDate"));
    form_.fields->addWidget(new frame::FormField(
        QStringLiteral("Service Odometer (KM)"), true, odometer_,
        QStringLiteral("The odometer reading when the service was performed")));
    form_.fields->addWidget(
        new frame::FormField(QStringLiteral("Service Date"), true, serviceDate_));
    panel_->setContent(form_.widget);
    connect(form_.cancel, &QPushButton::clicked, panel_, &frame::SidePanel::close);
    // Cancelling and a finished save both go through close(), so the reset sits on the signal and
    // not in each caller.
    connect(panel_, &frame::SidePanel::closed, this, [this]() { servicingId_ = 0; });
    connect(form_.submit, &QPushButton::clicked, this, &ComplianceScreen::submitService);

    // The first part of the key is shared with the list, the second sets the summary apart. The
    // service is copied into the closure, so the fetch does not reach through this screen.
    summary_->setKey({kResource, QStringLiteral("summary")},
                     frame::serviceFetch([s = service_]() mutable { return s.summary(); }));
    connect(summary_, &frame::Query::changed, this, &ComplianceScreen::showSummary);
    // The signal was connected after the key was set, so this call picks up a summary that the
    // query already holds by now. Otherwise it leaves the cards hidden.
    showSummary();
}

// Carries each filter over as text, and set() drops the empty ones: with make "Isuzu" and no other
// filter, only make is sent.
QueryParams ComplianceScreen::exportQuery() const {
    // The list's filters in force, without its page.
    ComplianceFilters filters;
    for (const QString& name : ComplianceFilters::names())
        filters.set(name, list_->controller()->params()->filter(name).toString());
    return filters.exportQuery();
}

void ComplianceScreen::showSummary() {
    // An error hides the cards even when the query still holds an earlier summary, so old figures
    // are not shown as current.
    const bool shown = summary_->hasData() && !summary_->isError();
    cards_->setVisible(shown);
    if (!shown)
        return;
    const QJsonObject summary = objectOf(summary_->data());
    // One key for each card, in the order of kFigures. The loop runs over the cards, so a card
    // added without a key here would read past the end of this array.
    const char* keys[] = {"total_trucks", "compliant", "due", "overdue", "total_overdue_km"};
    // A field missing from the summary shows as 0, and a fraction is cut off, not rounded: 12.7
    // becomes 12.
    for (int i = 0; i < figures_.size(); ++i)
        figures_.at(i)->setValue(qint64(summary.value(QLatin1String(keys[i])).toDouble()));
}

// Overwrites each value in the panel before opening it, because the same widgets still hold those
// of the truck opened before.
void ComplianceScreen::openRecordService(const QJsonObject& row) {
    servicingId_ = qint64(row.value(QLatin1String("id")).toDouble());
    const QString truckNo = row.value(QLatin1String("truck_no")).toString();
    panel_->setDescription(QStringLiteral("Record maintenance service for ") + truckNo);
    infoTruck_->setText(truckNo);
    infoMake_->setText(row.value(QLatin1String("make")).toString() + QLatin1Char(' ') +
                       row.value(QLatin1String("model")).toString());
    infoOdometer_->setText(ComplianceRows::km(row.value(QLatin1String("current_odometer"))) +
                           QStringLiteral(" km"));
    const QString status = row.value(QLatin1String("status")).toString();
    // The badge is given a table with just this status, using the same colour rule as the Status
    // column, so panel and list agree.
    infoStatus_->setToneTable({{status, ComplianceRows::statusTone(status)}});
    infoStatus_->setStatus(status);
    infoPreviousKm_->setText(ComplianceRows::km(row.value(QLatin1String("last_service_odometer"))) +
                             QStringLiteral(" km"));
    const QString previous = row.value(QLatin1String("last_service_date")).toString();
    infoPreviousDate_->setText(previous.isEmpty() ? QStringLiteral("N/A")
                                                  : frame::formatDate(previous));
    const QJsonValue current = row.value(QLatin1String("current_odometer"));
    // Offers the current reading as plain digits, not in the grouped form shown above, since the
    // field must hold a whole number: 125400.6 becomes "125400". Without a numeric reading the
    // field stays empty instead of suggesting 0.
    odometer_->setText(current.isDouble() ? QString::number(qint64(current.toDouble()))
                                          : QString());
    // Starts from today by the context's clock; the user can change it for a service done earlier.
    serviceDate_->setText(context_.clock.todayText());
    panel_->open();
}

void ComplianceScreen::submitService() {
    // A failed check sends nothing and leaves the panel open with what was typed.
    const QString problem = RecordServiceForm::check(odometer_->text(), serviceDate_->text());
    if (!problem.isEmpty()) {
        context_.app.notifier.error(problem);
        return;
    }
    // servicingId_ is read as the call is made, before anything can close the panel and reset it.
    ServiceReply* reply = service_.recordService(
        servicingId_, RecordServiceForm::body(odometer_->text(), serviceDate_->text()));
    // Closing is handed over as a callback and not done here, so the form is still there while the
    // reply is pending.
    actions_->save(reply,
                   {QStringLiteral("Service recorded successfully"),
                    QStringLiteral("Failed to record service")},
                   // The truck's odometer and schedule change with it.
                   {kResource, QStringLiteral("trucks")}, [this]() { panel_->close(); });
    // Follows the same reply as save(), so the form and the notifications concern one call.
    frame::showSaving(form_, reply);
}

}  // namespace brenmoor::screens
