/*
 * Shows the maintenance records in a table and sends each row's action to the detail panel, the
 * editor or a confirmed delete. The static declaration describes the list and how it is fetched;
 * the constructor builds the list from it, then the editor and detail panel that the actions open.
 * Edit reaches the same editor from a row and from the detail panel. Deletes go through the
 * RecordActions object passed in, whose busy state is read back when the row actions are made, so
 * a busy change has to redraw the rows.
 */
#include "screens/maintenance/maintenance_records_tab.h"

#include "frame/controls/confirm_dialog.h"
#include "frame/controls/data_table.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/screen_blocks.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/maintenance/maintenance_detail_panel.h"
#include "screens/maintenance/maintenance_labels.h"
#include "screens/maintenance/maintenance_record_editor.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

}  // namespace

// Each entry gives a title, a function that reads the cell's value from the record, an alignment,
// an unused slot passed as null, and a kind. Status adds one more function for its pill. The
// functions capture nothing, so the columns can be built without a tab.
QList<frame::TableColumn> MaintenanceRecordsTab::columns() {
    using frame::ColumnKind;
    return {{QStringLiteral("Truck"),
             [](const QJsonObject& o) { return QVariant(MaintenanceLabels::plate(o)); }, kLeft,
             nullptr, ColumnKind::Name},
            {QStringLiteral("Log Date"),
             [](const QJsonObject& o) {
                 // The date as the office logged it, whatever the machine's zone.
                 return QVariant(frame::formatDate(o.value(QLatin1String("log_date")).toString()));
             },
             kLeft, nullptr, ColumnKind::Date},
            {QStringLiteral("Reason"),
             [](const QJsonObject& o) { return QVariant(MaintenanceLabels::reason(o)); }, kLeft,
             nullptr, ColumnKind::Text},
            {QStringLiteral("Status"),
             [](const QJsonObject& o) {
                 // The pill's text, tone and icon are all derived from the same repair_status,
                 // here and in the function below, so a new status has to be covered by all three
                 // label functions.
                 return QVariant(MaintenanceLabels::badgeText(
                     o.value(QLatin1String("repair_status")).toString()));
             },
             kLeft, nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 // The status's colour and its mark inside the pill.
                 const QString status = o.value(QLatin1String("repair_status")).toString();
                 // Tone and icon travel in one string, the icon after " icon:". A tone of "green"
                 // with the icon "wrench" would give "green icon:wrench"; the space before "icon:"
                 // keeps the two parts distinct.
                 return MaintenanceLabels::badgeTone(status) + QStringLiteral(" icon:") +
                        MaintenanceLabels::badgeIcon(status);
             }},
            {QStringLiteral("Cost"),
             [](const QJsonObject& o) {
                 // The JSON value is passed on unconverted, because a cost may be a number or
                 // text, as the record form also allows for.
                 return QVariant(MaintenanceLabels::cost(o.value(QLatin1String("cost"))));
             },
             Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Amount},
            {QStringLiteral("TAT (hrs)"),
             [](const QJsonObject& o) {
                 return QVariant(MaintenanceLabels::hours(o.value(QLatin1String("truck_tat"))));
             },
             Qt::AlignRight | Qt::AlignVCenter, nullptr, ColumnKind::Number},
            {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, kLeft,
             nullptr, ColumnKind::Actions}};
}

// Static and free of widgets: all it needs is the service, which the constructor passes in.
frame::ListDeclaration MaintenanceRecordsTab::declaration(MaintenanceService service) {
    frame::ListDeclaration d;
    d.resource = QStringLiteral("truck-maintenance");
    // Every record in one answer, in the service's order.
    d.searchName = QString();
    // An empty choice of page sizes goes with paged being false below. Turning paging on means
    // changing both.
    d.pageSizes = {};
    d.paged = false;
    d.clearButton = false;
    d.listTitle = QStringLiteral("Maintenance Records");
    d.emptyTitle = QStringLiteral("No maintenance records found");
    d.emptyHint = QStringLiteral("Add your first maintenance record to get started");
    d.emptyIcon = QStringLiteral("wrench");
    d.columns = columns();
    // The lambda holds its own copy of the service and is mutable because records() is not const.
    // The copy still refers to the one ServiceClient, which must therefore outlive the list.
    d.fetch = [service](const QueryParams& q) mutable { return service.records(q); };
    return d;
}

// The trucks and reasons queries are not read here; they are passed to the editor for its choices.
// The actions object is kept as a pointer and belongs to the caller, so it must live as long as
// the tab.
MaintenanceRecordsTab::MaintenanceRecordsTab(const frame::ScreenContext& context,
                                             MaintenanceService service,
                                             frame::RecordActions* actions, frame::Query* trucks,
                                             frame::Query* reasons, QWidget* parent)
    : QWidget(parent), service_(service), actions_(actions) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* add = frame::makeButton(context.look, QStringLiteral("Add Maintenance Record"),
                                  QStringLiteral("plus"), QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addRecord"));
    bar->addWidget(add);
    layout->addLayout(bar);
    list_ = new frame::ListScreen(context, declaration(service), this);
    list_->table()->setObjectName(QStringLiteral("recordsTable"));
    layout->addWidget(list_);

    editor_ = new MaintenanceRecordEditor(context, service, actions, trucks, reasons, this);
    detail_ = new MaintenanceDetailPanel(context, this);
    // An empty record opens the editor for adding. editor_ is read at the click, not captured, but
    // it is set by now in any case.
    connect(add, &QPushButton::clicked, this, [this]() { editor_->open({}); });
    connect(detail_, &MaintenanceDetailPanel::editRequested, editor_,
            &MaintenanceRecordEditor::open);

    // Delete only for those who may.
    const bool mayDelete = context.access.allows(frame::GuardedAction::DeleteMaintenanceRecord);
    // Called with a record to give its actions. The permission is captured as a value, so it stays
    // as it was when the tab was built, while isBusy is asked afresh on each call.
    list_->setRowActions([this, mayDelete](const QJsonObject& record) {
        QList<frame::RowAction> rowActions{
            {QStringLiteral("view"), QStringLiteral("eye"), QStringLiteral("View")},
            {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
        if (mayDelete)
            rowActions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                               QStringLiteral("Delete"), QStringLiteral("red"),
                               actions_->isBusy(frame::recordId(record))});
        return rowActions;
    });
    connect(list_, &frame::ListScreen::actionTriggered, this, &MaintenanceRecordsTab::runAction);
    // Without this the Delete action would keep the busy flag it had when the row was last drawn,
    // both when a delete starts and when it ends.
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
}

// The screen gives this query to its refresh button, which is how a refresh reaches the records
// list.
frame::Query* MaintenanceRecordsTab::query() const {
    return list_->controller()->query();
}

// The ids must match those given to setRowActions in the constructor; an id that matches none does
// nothing. View and edit take the whole record from the row, while delete needs just its id.
void MaintenanceRecordsTab::runAction(const QString& id, const QJsonObject& record) {
    if (id == QLatin1String("view"))
        detail_->open(record);
    else if (id == QLatin1String("edit"))
        editor_->open(record);
    else if (id == QLatin1String("delete"))
        askDelete(frame::recordId(record));
}

// The id also serves as the busy key, and has to be the same value the row actions pass to isBusy,
// or the row would not show its delete running. The request is made inside the lambda, so it is
// not sent before the user confirms. The stale lists are the editor's own, because deleting a
// record affects the same lists as saving one.
void MaintenanceRecordsTab::askDelete(qint64 id) {
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Delete Maintenance Record"),
         QStringLiteral("Are you sure you want to delete this maintenance record?"),
         QStringLiteral("Delete"), frame::ConfirmKind::Danger},
        [this, id]() { return service_.removeRecord(id); },
        {QStringLiteral("Maintenance record deleted successfully"),
         QStringLiteral("Failed to delete maintenance record")},
        MaintenanceRecordEditor::staleLists());
}

}  // namespace brenmoor::screens
