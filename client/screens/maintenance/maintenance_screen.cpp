#include "screens/maintenance/maintenance_screen.h"

#include "frame/cache/service_fetch.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/data_table.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/form_field.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/number_field.h"
#include "frame/controls/page_header.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/format/formatters.h"
#include "frame/format/json_fields.h"
#include "frame/list/row_delegate.h"
#include "screens/maintenance/maintenance_labels.h"
#include "service/app_context.h"
#include "service/service_reply.h"
#include "shell/metrics.h"
#include "shell/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const QStringList kRecordLists{QStringLiteral("truck-maintenance")};
const QStringList kReasonLists{QStringLiteral("off-road-reasons")};

QWidget* repairBadge(const frame::Look& look, const QString& status) {
    auto* mark = new QLabel;
    mark->setPixmap(look.icon(MaintenanceLabels::badgeIcon(status),
                              MaintenanceLabels::badgeTone(status) == QLatin1String("gray")
                                  ? QStringLiteral("text-muted")
                                  : MaintenanceLabels::badgeTone(status))
                        .pixmap(14, 14));
    // The pill reads the badge text; its tone is the status's.
    const QString text = MaintenanceLabels::badgeText(status);
    auto* badge = new frame::StatusBadge;
    badge->setToneTable({{text, MaintenanceLabels::badgeTone(status)}});
    badge->setStatus(text);
    return cellRow({mark, badge});
}

void showErrors(const QMap<QString, frame::FormField*>& fields, const FieldErrors& errors) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        it.value()->setError(messageFor(errors, it.key()));
}

// A label and its value, one under the other, in the detail view.
QWidget* detailItem(const QString& label, QWidget* value) {
    auto* item = new QWidget;
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXs);
    auto* caption = new QLabel(label);
    caption->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(caption);
    layout->addWidget(value);
    return item;
}

QLabel* detailText(const QString& text) {
    auto* value = new QLabel(text);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

}  // namespace

QList<frame::TableColumn> MaintenanceScreen::recordColumns() {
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
                 return QVariant(MaintenanceLabels::badgeText(
                     o.value(QLatin1String("repair_status")).toString()));
             },
             kLeft, nullptr, ColumnKind::Badge,
             [](const QJsonObject& o) {
                 // The status's colour and its mark inside the pill.
                 const QString status = o.value(QLatin1String("repair_status")).toString();
                 return MaintenanceLabels::badgeTone(status) + QStringLiteral(" icon:") +
                        MaintenanceLabels::badgeIcon(status);
             }},
            {QStringLiteral("Cost"),
             [](const QJsonObject& o) {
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

MaintenanceScreen::MaintenanceScreen(const frame::ScreenContext& context,
                                     MaintenanceService service, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("maintenanceScreen"));
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceXl);

    records_ = new frame::Query(&context.cache, this);
    reasons_ = new frame::Query(&context.cache, this);
    trucks_ = new frame::Query(&context.cache, this);

    auto* header = new frame::PageHeader(QStringLiteral("Maintenance Management"),
                                         QStringLiteral("Track truck maintenance and off-road "
                                                        "incidents"),
                                         this);
    auto* refresh = new frame::RefreshButton(look, this);
    refresh->setObjectName(QStringLiteral("refreshRecords"));
    refresh->addQuery(records_);
    header->addAction(refresh);
    layout->addWidget(header);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(metrics::kSpaceSm);
    recordsTab_ = makeButton(look, QStringLiteral("Maintenance Records"), QStringLiteral("wrench"),
                             QStringLiteral("primary"), this);
    recordsTab_->setObjectName(QStringLiteral("recordsTab"));
    reasonsTab_ = makeButton(look, QStringLiteral("Off-Road Reasons"),
                             QStringLiteral("triangle-alert"), QStringLiteral("secondary"), this);
    reasonsTab_->setObjectName(QStringLiteral("reasonsTab"));
    tabs->addWidget(recordsTab_);
    tabs->addWidget(reasonsTab_);
    tabs->addStretch(1);
    layout->addLayout(tabs);
    connect(recordsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Records); });
    connect(reasonsTab_, &QPushButton::clicked, this, [this]() { showTab(Tab::Reasons); });

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildRecordsTab());
    pages_->addWidget(buildReasonsTab());
    layout->addWidget(pages_);
    layout->addStretch(1);

    buildRecordForm();
    buildReasonForm();

    detailPanel_ = floating_.keep(new frame::SidePanel(look, context.overlayHost));
    detailPanel_->setObjectName(QStringLiteral("maintenanceDetail"));
    detailPanel_->setTitle(QStringLiteral("Maintenance Record Details"));
    detailPanel_->setDescription(QStringLiteral("View detailed maintenance record information"));

    MaintenanceService s = service_;
    records_->setKey({QStringLiteral("truck-maintenance")},
                     frame::serviceFetch([s]() mutable { return s.records(); }));
    reasons_->setKey({QStringLiteral("off-road-reasons")},
                     frame::serviceFetch([s]() mutable { return s.reasons(); }));
    trucks_->setKey({QStringLiteral("trucks"), QStringLiteral("all")},
                    frame::serviceFetch([s]() mutable { return s.trucks(); }));
    connect(records_, &frame::Query::changed, this, &MaintenanceScreen::showRecords);
    connect(reasons_, &frame::Query::changed, this, &MaintenanceScreen::showReasons);
    connect(reasons_, &frame::Query::changed, this, &MaintenanceScreen::fillReasonChoices);
    connect(trucks_, &frame::Query::changed, this, &MaintenanceScreen::fillTruckChoices);
    connect(actions_, &frame::RecordActions::busyChanged, this, [this]() {
        recordsTableView_->viewport()->update();
        showReasons();
    });
    showRecords();
    showReasons();
    fillTruckChoices();
    fillReasonChoices();
    showTab(Tab::Records);
}

QWidget* MaintenanceScreen::buildRecordsTab() {
    const frame::Look& look = context_.look;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* add = makeButton(look, QStringLiteral("Add Maintenance Record"), QStringLiteral("plus"),
                           QStringLiteral("primary"), page);
    add->setObjectName(QStringLiteral("addRecord"));
    connect(add, &QPushButton::clicked, this, [this]() { openRecord({}); });
    bar->addWidget(add);
    layout->addLayout(bar);

    QVBoxLayout* body = nullptr;
    auto* card = makeCard(QStringLiteral("Maintenance Records"), &body, page);
    recordsModel_ = new frame::RecordTableModel(recordColumns(), this);
    recordsTableView_ = new frame::DataTable(look, card);
    recordsTableView_->setObjectName(QStringLiteral("recordsTable"));
    recordsTableView_->setModel(recordsModel_);
    auto* empty = new frame::EmptyState(look, QStringLiteral("No maintenance records found"),
                                        QStringLiteral("Add your first maintenance record to get "
                                                       "started"),
                                        QStringLiteral("wrench"), card);
    body->addWidget(new frame::QueryView(look, records_, recordsTableView_, empty, card));
    layout->addWidget(card);
    // The row's icons are drawn by the table; delete only for those who may.
    recordsTableView_->rowDelegate()->setActionSource([this](const QJsonObject& record) {
        QList<frame::RowAction> actions{
            {QStringLiteral("view"), QStringLiteral("eye"), QStringLiteral("View")},
            {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
        if (context_.access.allows(frame::GuardedAction::DeleteMaintenanceRecord))
            actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                            QStringLiteral("Delete"), QStringLiteral("red"),
                            actions_->isBusy(frame::recordId(record))});
        return actions;
    });
    connect(recordsTableView_->rowDelegate(), &frame::RowDelegate::actionTriggered, this,
            [this](int, const QString& id, const QJsonObject& record) {
                if (id == QLatin1String("view"))
                    openDetail(record);
                else if (id == QLatin1String("edit"))
                    openRecord(record);
                else if (id == QLatin1String("delete"))
                    askDeleteRecord(frame::recordId(record));
            });
    return page;
}

QWidget* MaintenanceScreen::buildReasonsTab() {
    const frame::Look& look = context_.look;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* add = makeButton(look, QStringLiteral("Add Off-Road Reason"), QStringLiteral("plus"),
                           QStringLiteral("primary"), page);
    add->setObjectName(QStringLiteral("addReason"));
    connect(add, &QPushButton::clicked, this, [this]() { openReason({}); });
    bar->addWidget(add);
    layout->addLayout(bar);

    reasonsGrid_ = new QWidget(page);
    reasonsLayout_ = new QGridLayout(reasonsGrid_);
    reasonsLayout_->setContentsMargins(0, 0, 0, 0);
    reasonsLayout_->setSpacing(metrics::kSpaceLg);
    auto* empty = new frame::EmptyState(look, QStringLiteral("No off-road reasons found"),
                                        QStringLiteral("Add your first off-road reason to get "
                                                       "started"),
                                        QStringLiteral("triangle-alert"), page);
    layout->addWidget(new frame::QueryView(look, reasons_, reasonsGrid_, empty, page));
    return page;
}

void MaintenanceScreen::buildRecordForm() {
    const frame::Look& look = context_.look;
    recordPanel_ = floating_.keep(new frame::SidePanel(look, context_.overlayHost));
    recordPanel_->setObjectName(QStringLiteral("recordPanel"));
    recordForm_ = makePanelForm(look, QStringLiteral("Create Record"));
    recordForm_.submit->setObjectName(QStringLiteral("submitRecord"));
    truck_ = makeSelect({{QStringLiteral("Select truck"), qint64(0)}});
    truck_->setObjectName(QStringLiteral("recordTruck"));
    reason_ = makeSelect({{QStringLiteral("Select reason (optional)"), qint64(0)}});
    reason_->setObjectName(QStringLiteral("recordReason"));
    logDate_ = new QLineEdit;
    logDate_->setObjectName(QStringLiteral("recordLogDate"));
    logDate_->setPlaceholderText(QStringLiteral("YYYY-MM-DD HH:MM"));
    backDate_ = new QLineEdit;
    backDate_->setObjectName(QStringLiteral("recordBackDate"));
    backDate_->setPlaceholderText(QStringLiteral("YYYY-MM-DD HH:MM"));
    cost_ = new frame::NumberField(2);
    cost_->setObjectName(QStringLiteral("recordCost"));
    cost_->setPlaceholderText(QStringLiteral("e.g. 25000"));
    QList<QPair<QString, QVariant>> statuses;
    for (const auto& [value, label] : MaintenanceLabels::repairStatuses())
        statuses.append({label, value});
    status_ = makeSelect(statuses);
    status_->setObjectName(QStringLiteral("recordStatus"));
    location_ = new QLineEdit;
    location_->setPlaceholderText(QStringLiteral("e.g., Lagos Workshop"));
    complaint_ = new QPlainTextEdit;
    complaint_->setPlaceholderText(QStringLiteral("Describe the issue..."));
    complaint_->setFixedHeight(72);
    artisan_ = new QLineEdit;
    artisan_->setPlaceholderText(QStringLiteral("e.g., Godwin Akpan"));
    remark_ = new QPlainTextEdit;
    remark_->setPlaceholderText(QStringLiteral("Additional notes..."));
    remark_->setFixedHeight(72);

    const auto field = [this](const char* key, const QString& label, bool required,
                              QWidget* input) {
        auto* f = new frame::FormField(label, required, input);
        recordFields_.insert(QLatin1String(key), f);
        return f;
    };
    recordForm_.fields->addWidget(field("truck_id", QStringLiteral("Truck"), true, truck_));
    recordForm_.fields->addWidget(
        field("off_road_reason_id", QStringLiteral("Off-Road Reason"), false, reason_));
    recordForm_.fields->addLayout(frame::FormField::pair(
        field("log_date", QStringLiteral("Log Date"), true, logDate_),
        field("back_to_service_date", QStringLiteral("Back to Service Date"), false, backDate_)));
    recordForm_.fields->addLayout(frame::FormField::pair(
        field("cost", QStringLiteral("Maintenance Cost (\u20a6)"), false, cost_),
        field("repair_status", QStringLiteral("Repair Status"), true, status_)));
    recordForm_.fields->addWidget(field(
        "incident_repair_location", QStringLiteral("Incident/Repair Location"), false, location_));
    recordForm_.fields->addWidget(
        field("complaint", QStringLiteral("Complaint"), false, complaint_));
    recordForm_.fields->addWidget(
        field("artisan_name", QStringLiteral("Artisan Name"), false, artisan_));
    recordForm_.fields->addWidget(field("remark", QStringLiteral("Remark"), false, remark_));
    recordPanel_->setContent(recordForm_.widget);
    // Picking any reason (the empty one included) replaces a switched-off one the record had.
    connect(reason_, &QComboBox::activated, this, [this]() { keptReason_ = 0; });
    connect(recordForm_.cancel, &QPushButton::clicked, recordPanel_, &frame::SidePanel::close);
    connect(recordPanel_, &frame::SidePanel::closed, this, [this]() {
        editingRecord_ = 0;
        keptReason_ = 0;
    });
    connect(recordForm_.submit, &QPushButton::clicked, this, &MaintenanceScreen::submitRecord);
}

void MaintenanceScreen::buildReasonForm() {
    const frame::Look& look = context_.look;
    reasonPanel_ = floating_.keep(new frame::SidePanel(look, context_.overlayHost));
    reasonPanel_->setObjectName(QStringLiteral("reasonPanel"));
    reasonForm_ = makePanelForm(look, QStringLiteral("Create Reason"));
    reasonForm_.submit->setObjectName(QStringLiteral("submitReason"));
    reasonName_ = new QLineEdit;
    reasonName_->setObjectName(QStringLiteral("reasonName"));
    reasonName_->setPlaceholderText(QStringLiteral("e.g., Engine Breakdown"));
    reasonDescription_ = new QPlainTextEdit;
    reasonDescription_->setPlaceholderText(
        QStringLiteral("Additional details about this "
                       "reason..."));
    reasonDescription_->setFixedHeight(72);
    reasonFields_.insert(QStringLiteral("reason"),
                         new frame::FormField(QStringLiteral("Reason"), true, reasonName_));
    reasonFields_.insert(
        QStringLiteral("description"),
        new frame::FormField(QStringLiteral("Description (Optional)"), false, reasonDescription_));
    reasonForm_.fields->addWidget(reasonFields_.value(QStringLiteral("reason")));
    reasonForm_.fields->addWidget(reasonFields_.value(QStringLiteral("description")));
    reasonPanel_->setContent(reasonForm_.widget);
    connect(reasonForm_.cancel, &QPushButton::clicked, reasonPanel_, &frame::SidePanel::close);
    connect(reasonPanel_, &frame::SidePanel::closed, this, [this]() { editingReason_ = 0; });
    connect(reasonForm_.submit, &QPushButton::clicked, this, &MaintenanceScreen::submitReason);
}

void MaintenanceScreen::showTab(Tab tab) {
    pages_->setCurrentIndex(tab == Tab::Records ? 0 : 1);
    const bool records = tab == Tab::Records;
    setStyleProperty(recordsTab_, "variant",
                     records ? QStringLiteral("primary") : QStringLiteral("secondary"));
    setStyleProperty(reasonsTab_, "variant",
                     records ? QStringLiteral("secondary") : QStringLiteral("primary"));
    recordsTab_->setIcon(
        context_.look.icon(QStringLiteral("wrench"), records ? QStringLiteral("text-inverse")
                                                             : QStringLiteral("text-secondary")));
    reasonsTab_->setIcon(context_.look.icon(
        QStringLiteral("triangle-alert"),
        records ? QStringLiteral("text-secondary") : QStringLiteral("text-inverse")));
}

void MaintenanceScreen::showRecords() {
    recordsModel_->setRecords(frame::answerRows(records_->data()));
    recordsTableView_->updateGeometry();
}

void MaintenanceScreen::showReasons() {
    while (QLayoutItem* item = reasonsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const frame::Look& look = context_.look;
    const QJsonArray rows = frame::answerRows(reasons_->data());
    constexpr int kColumns = 3;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject reason = rows.at(i).toObject();
        const qint64 id = frame::recordId(reason);
        const bool active = reason.value(QLatin1String("is_active")).toBool();
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("reasonCard"));
        card->setProperty("role", QStringLiteral("card"));
        auto* body = new QVBoxLayout(card);
        body->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                                 metrics::kSpaceLg);
        body->setSpacing(metrics::kSpaceMd);
        auto* name = detailText(reason.value(QLatin1String("reason")).toString());
        name->setProperty("role", QStringLiteral("card-title"));
        body->addWidget(detailItem(QStringLiteral("Reason"), name));
        const QString description = reason.value(QLatin1String("description")).toString();
        if (!description.isEmpty())
            body->addWidget(detailItem(QStringLiteral("Description"), detailText(description)));
        auto* status =
            makeButton(look, active ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                       active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                       QStringLiteral("secondary"), card);
        status->setObjectName(QStringLiteral("reasonStatus"));
        status->setIcon(
            look.icon(active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                      active ? QStringLiteral("green") : QStringLiteral("text-muted")));
        status->setProperty("tone", active ? QStringLiteral("green") : QStringLiteral("gray"));
        status->setEnabled(!toggling_);
        connect(status, &QPushButton::clicked, this, [this, id]() { toggleReason(id); });
        auto* actions = new QHBoxLayout;
        actions->setContentsMargins(0, 0, 0, 0);
        actions->setSpacing(metrics::kSpaceSm);
        actions->addWidget(status);
        actions->addStretch(1);
        auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
        edit->setObjectName(QStringLiteral("editReason"));
        connect(edit, &QToolButton::clicked, this, [this, reason]() { openReason(reason); });
        actions->addWidget(edit);
        if (QWidget* remove = actions_->deleteControl(
                frame::GuardedAction::DeleteOffRoadReason, -id, QStringLiteral("deleteReason"),
                frame::RecordActions::BusyLook::Spinner, [this, id]() { askDeleteReason(id); }))
            actions->addWidget(remove);
        auto* statusItem = new QWidget;
        statusItem->setLayout(actions);
        body->addWidget(detailItem(QStringLiteral("Status"), statusItem));
        body->addStretch(1);
        reasonsLayout_->addWidget(card, i / kColumns, i % kColumns);
    }
    for (int c = 0; c < kColumns; ++c)
        reasonsLayout_->setColumnStretch(c, 1);
}

void MaintenanceScreen::fillTruckChoices() {
    const qint64 chosen = truck_->currentData().toLongLong();
    truck_->clear();
    truck_->addItem(QStringLiteral("Select truck"), qint64(0));
    for (const QJsonValue& t : frame::answerRows(trucks_->data())) {
        const QJsonObject truck = t.toObject();
        truck_->addItem(MaintenanceLabels::truckLine(truck), frame::recordId(truck));
    }
    selectValue(truck_, chosen);
}

void MaintenanceScreen::fillReasonChoices() {
    const qint64 chosen = reason_->currentData().toLongLong();
    reason_->clear();
    reason_->addItem(QStringLiteral("Select reason (optional)"), qint64(0));
    for (const QJsonValue& r : frame::answerRows(reasons_->data())) {
        const QJsonObject reason = r.toObject();
        if (reason.value(QLatin1String("is_active")).toBool())
            reason_->addItem(reason.value(QLatin1String("reason")).toString(),
                             frame::recordId(reason));
    }
    selectValue(reason_, chosen);
}

void MaintenanceScreen::openRecord(const QJsonObject& record) {
    editingRecord_ = frame::recordId(record);
    const MaintenanceRecordValues v =
        record.isEmpty() ? MaintenanceRecordValues{} : MaintenanceRecordForm::fromRecord(record);
    fillTruckChoices();
    fillReasonChoices();
    selectValue(truck_, v.truckId);
    selectValue(reason_, v.reasonId);
    // A reason switched off since is not offered, but the record keeps it unless changed.
    keptReason_ = (v.reasonId != 0 && reason_->findData(v.reasonId) < 0) ? v.reasonId : 0;
    logDate_->setText(v.logDate);
    backDate_->setText(v.backToServiceDate);
    cost_->setText(v.cost);
    selectValue(status_, v.repairStatus);
    location_->setText(v.location);
    complaint_->setPlainText(v.complaint);
    artisan_->setText(v.artisanName);
    remark_->setPlainText(v.remark);
    showErrors(recordFields_, {});
    const bool adding = editingRecord_ == 0;
    recordPanel_->setTitle(adding ? QStringLiteral("Add Maintenance Record")
                                  : QStringLiteral("Edit Maintenance Record"));
    recordPanel_->setDescription(adding ? QStringLiteral("Create a new maintenance record")
                                        : QStringLiteral("Update maintenance record details"));
    recordForm_.submit->setText(adding ? QStringLiteral("Create Record")
                                       : QStringLiteral("Update Record"));
    recordPanel_->open();
}

MaintenanceRecordValues MaintenanceScreen::typedRecord() const {
    MaintenanceRecordValues v;
    v.truckId = truck_->currentData().toLongLong();
    v.reasonId = keptReason_ != 0 ? keptReason_ : reason_->currentData().toLongLong();
    v.logDate = logDate_->text();
    v.backToServiceDate = backDate_->text();
    v.cost = cost_->text();
    v.repairStatus = status_->currentData().toString();
    v.location = location_->text();
    v.complaint = complaint_->toPlainText();
    v.artisanName = artisan_->text();
    v.remark = remark_->toPlainText();
    return v;
}

void MaintenanceScreen::submitRecord() {
    const MaintenanceRecordValues v = typedRecord();
    const FieldErrors errors = MaintenanceRecordForm::validate(v);
    showErrors(recordFields_, errors);
    if (!errors.isEmpty())
        return;
    const bool adding = editingRecord_ == 0;
    ServiceReply* reply = service_.saveRecord(editingRecord_, MaintenanceRecordForm::body(v));
    actions_->save(reply,
                   {adding ? QStringLiteral("Maintenance record created successfully!")
                           : QStringLiteral("Maintenance record updated successfully!"),
                    adding ? QStringLiteral("Failed to create maintenance record")
                           : QStringLiteral("Failed to update maintenance record")},
                   // A record moves its truck in and out of `maintenance`.
                   kRecordLists + QStringList{QStringLiteral("trucks")},
                   [this]() { recordPanel_->close(); });
    showSaving(recordForm_, reply);
}

void MaintenanceScreen::openDetail(const QJsonObject& record) {
    detailRecord_ = record;
    const frame::Look& look = context_.look;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("maintenanceDetailContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceLg);
    const auto add = [layout](const QString& label, QWidget* value) {
        layout->addWidget(detailItem(label, value));
    };
    const auto text = [&record](const char* key) {
        return record.value(QLatin1String(key)).toString().trimmed();
    };
    add(QStringLiteral("Truck"),
        detailText(MaintenanceLabels::truckLine(record.value(QLatin1String("truck")).toObject())));
    add(QStringLiteral("Log Date"), detailText(frame::formatDateTime(text("log_date"))));
    if (!text("back_to_service_date").isEmpty())
        add(QStringLiteral("Back to Service"),
            detailText(frame::formatDateTime(text("back_to_service_date"))));
    add(QStringLiteral("Off-Road Reason"), detailText(MaintenanceLabels::reason(record)));
    add(QStringLiteral("Repair Status"), repairBadge(look, text("repair_status")));
    add(QStringLiteral("Maintenance Cost"),
        detailText(MaintenanceLabels::cost(record.value(QLatin1String("cost")))));
    auto* hours = new QHBoxLayout;
    hours->setSpacing(metrics::kSpaceLg);
    hours->addWidget(
        detailItem(
            QStringLiteral("Downtime (hrs)"),
            detailText(MaintenanceLabels::hours(record.value(QLatin1String("downtime_hours"))))),
        1);
    hours->addWidget(
        detailItem(QStringLiteral("TAT (hrs)"),
                   detailText(MaintenanceLabels::hours(record.value(QLatin1String("truck_tat"))))),
        1);
    layout->addLayout(hours);
    const std::pair<const char*, const char*> optional[] = {
        {"incident_repair_location", "Incident/Repair Location"},
        {"complaint", "Complaint"},
        {"artisan_name", "Artisan Name"},
        {"remark", "Remark"}};
    for (const auto& [key, label] : optional) {
        if (!text(key).isEmpty())
            add(QLatin1String(label), detailText(text(key)));
    }
    auto* edit = makeButton(look, QStringLiteral("Edit Record"), QStringLiteral("pencil"),
                            QStringLiteral("primary"), content);
    edit->setObjectName(QStringLiteral("editFromDetail"));
    connect(edit, &QPushButton::clicked, this, [this]() {
        const QJsonObject shown = detailRecord_;
        detailPanel_->close();
        openRecord(shown);
    });
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(edit);
    layout->addLayout(buttons);
    detailPanel_->setContent(content);
    detailPanel_->open();
}

void MaintenanceScreen::openReason(const QJsonObject& reason) {
    editingReason_ = frame::recordId(reason);
    const OffRoadReasonValues v =
        reason.isEmpty() ? OffRoadReasonValues{} : OffRoadReasonForm::fromRecord(reason);
    reasonName_->setText(v.reason);
    reasonDescription_->setPlainText(v.description);
    showErrors(reasonFields_, {});
    const bool adding = editingReason_ == 0;
    reasonPanel_->setTitle(adding ? QStringLiteral("Add Off-Road Reason")
                                  : QStringLiteral("Edit Off-Road Reason"));
    reasonPanel_->setDescription(adding ? QStringLiteral("Create a new off-road reason")
                                        : QStringLiteral("Update off-road reason details"));
    reasonForm_.submit->setText(adding ? QStringLiteral("Create Reason")
                                       : QStringLiteral("Update Reason"));
    reasonPanel_->open();
}

void MaintenanceScreen::submitReason() {
    const OffRoadReasonValues v{reasonName_->text(), reasonDescription_->toPlainText()};
    const FieldErrors errors = OffRoadReasonForm::validate(v);
    showErrors(reasonFields_, errors);
    if (!errors.isEmpty())
        return;
    const bool adding = editingReason_ == 0;
    ServiceReply* reply = service_.saveReason(editingReason_, OffRoadReasonForm::body(v));
    actions_->save(reply,
                   {adding ? QStringLiteral("Off-road reason created successfully!")
                           : QStringLiteral("Off-road reason updated successfully!"),
                    adding ? QStringLiteral("Failed to create reason")
                           : QStringLiteral("Failed to update reason")},
                   kReasonLists, [this]() { reasonPanel_->close(); });
    showSaving(reasonForm_, reply);
}

void MaintenanceScreen::askDeleteRecord(qint64 id) {
    actions_->confirmThenRun(
        id,
        {QStringLiteral("Delete Maintenance Record"),
         QStringLiteral("Are you sure you want to delete this maintenance record?"),
         QStringLiteral("Delete"), frame::ConfirmKind::Danger},
        [this, id]() { return service_.removeRecord(id); },
        {QStringLiteral("Maintenance record deleted successfully"),
         QStringLiteral("Failed to delete maintenance record")},
        kRecordLists + QStringList{QStringLiteral("trucks")});
}

// Reasons are kept busy under their negated id, apart from records of the same number.
void MaintenanceScreen::askDeleteReason(qint64 id) {
    actions_->confirmThenRun(
        -id,
        {QStringLiteral("Delete Off-Road Reason"),
         QStringLiteral("Are you sure you want to delete this off-road reason?"),
         QStringLiteral("Delete"), frame::ConfirmKind::Danger},
        [this, id]() { return service_.removeReason(id); },
        {QStringLiteral("Off-road reason deleted successfully"),
         QStringLiteral("Failed to delete reason")},
        kReasonLists);
}

void MaintenanceScreen::toggleReason(qint64 id) {
    if (toggling_)
        return;
    toggling_ = true;
    showReasons();
    ServiceReply* reply = actions_->run(
        -id, [this, id]() { return service_.toggleReason(id); },
        {QStringLiteral("Reason status updated"), QStringLiteral("Failed to toggle reason status")},
        kReasonLists);
    reply->finally(this, [this]() {
        toggling_ = false;
        showReasons();
    });
}

}  // namespace brenmoor::screens
