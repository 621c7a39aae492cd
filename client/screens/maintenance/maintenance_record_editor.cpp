/*
 * Runs the form that creates or updates a maintenance record, on top of the shared PanelEditor.
 * open() refreshes the two selects, loads the record's values into the inputs and then shows the
 * panel; submit() collects the inputs with typed(), validates them and sends the save. The truck
 * and reason choices come from queries owned elsewhere and are refilled whenever those change,
 * even while the form is in use. keptReason_ carries a reason the select cannot offer, so that
 * saving does not lose it.
 */
#include "screens/maintenance/maintenance_record_editor.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/busy_button.h"
#include "frame/controls/form_field.h"
#include "frame/controls/number_field.h"
#include "frame/format/json_fields.h"
#include "screens/maintenance/maintenance_labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

constexpr int kRecordNotesHeight = 72;

}  // namespace

// submit() hands these names to follow() for new and updated records alike.
QStringList MaintenanceRecordEditor::staleLists() {
    return {QStringLiteral("truck-maintenance"), QStringLiteral("trucks")};
}

MaintenanceRecordEditor::MaintenanceRecordEditor(const frame::ScreenContext& context,
                                                 MaintenanceService service,
                                                 frame::RecordActions* actions,
                                                 frame::Query* trucks, frame::Query* reasons,
                                                 QObject* parent)
    : PanelEditor(
          context, actions,
          {QStringLiteral("Add Maintenance Record"), QStringLiteral("Edit Maintenance Record"),
           QStringLiteral("Create a new maintenance record"),
           QStringLiteral("Update maintenance record details"), QStringLiteral("Create Record"),
           QStringLiteral("Update Record")},
          parent),
      service_(service),
      trucks_(trucks),
      reasons_(reasons) {
    panel()->setObjectName(QStringLiteral("recordPanel"));
    form().submit->setObjectName(QStringLiteral("submitRecord"));
    // The id 0 stands for "nothing chosen" in both selects. It is stored as qint64 because the
    // choices are read back with toLongLong().
    truck_ = frame::makeSelect({{QStringLiteral("Select truck"), qint64(0)}});
    truck_->setObjectName(QStringLiteral("recordTruck"));
    reason_ = frame::makeSelect({{QStringLiteral("Select reason (optional)"), qint64(0)}});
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
    // repairStatuses() gives the value first, but a select takes the label first, so each pair is
    // turned round: "in_progress", "In Progress" is shown as "In Progress" and carries
    // "in_progress" as its data. typed() reads that data, not the label.
    for (const auto& [value, label] : MaintenanceLabels::repairStatuses())
        statuses.append({label, value});
    status_ = frame::makeSelect(statuses);
    status_->setObjectName(QStringLiteral("recordStatus"));
    location_ = new QLineEdit;
    location_->setPlaceholderText(QStringLiteral("e.g., Lagos Workshop"));
    complaint_ = new QPlainTextEdit;
    complaint_->setPlaceholderText(QStringLiteral("Describe the issue..."));
    complaint_->setFixedHeight(kRecordNotesHeight);
    artisan_ = new QLineEdit;
    artisan_->setPlaceholderText(QStringLiteral("e.g., Godwin Akpan"));
    remark_ = new QPlainTextEdit;
    remark_->setPlaceholderText(QStringLiteral("Additional notes..."));
    remark_->setFixedHeight(kRecordNotesHeight);

    // Registers a field with the base editor under its key and returns it, so that it can be
    // placed in the layout in the same expression.
    const auto field = [this](const char* key, const QString& label, bool required,
                              QWidget* input) {
        return keepField(QLatin1String(key), new frame::FormField(label, required, input));
    };
    QVBoxLayout* fields = form().fields;
    fields->addWidget(field("truck_id", QStringLiteral("Truck"), true, truck_));
    fields->addWidget(
        field("off_road_reason_id", QStringLiteral("Off-Road Reason"), false, reason_));
    fields->addLayout(frame::FormField::pair(
        field("log_date", QStringLiteral("Log Date"), true, logDate_),
        field("back_to_service_date", QStringLiteral("Back to Service Date"), false, backDate_)));
    fields->addLayout(frame::FormField::pair(
        field("cost", QStringLiteral("Maintenance Cost (\u20a6)"), false, cost_),
        field("repair_status", QStringLiteral("Repair Status"), true, status_)));
    fields->addWidget(field("incident_repair_location", QStringLiteral("Incident/Repair Location"),
                            false, location_));
    fields->addWidget(field("complaint", QStringLiteral("Complaint"), false, complaint_));
    fields->addWidget(field("artisan_name", QStringLiteral("Artisan Name"), false, artisan_));
    fields->addWidget(field("remark", QStringLiteral("Remark"), false, remark_));
    // Picking any reason (the empty one included) replaces a switched-off one the record had.
    connect(reason_, &QComboBox::activated, this, [this]() { keptReason_ = 0; });
    // The queries may answer after the form is built, or again later, so each change rebuilds its
    // select. The direct calls below cover data that is already there, for which no further signal
    // need come.
    connect(trucks_, &frame::Query::changed, this, &MaintenanceRecordEditor::fillTruckChoices);
    connect(reasons_, &frame::Query::changed, this, &MaintenanceRecordEditor::fillReasonChoices);
    fillTruckChoices();
    fillReasonChoices();
}

// clear() also drops the current choice, so its id is read beforehand and selected again once the
// rows are back. With truck 7 chosen, a refill that still lists truck 7 leaves it chosen, even if
// its position has moved.
void MaintenanceRecordEditor::fillTruckChoices() {
    const qint64 chosen = truck_->currentData().toLongLong();
    truck_->clear();
    truck_->addItem(QStringLiteral("Select truck"), qint64(0));
    for (const QJsonValue t : frame::answerRows(trucks_->data())) {
        const QJsonObject truck = t.toObject();
        truck_->addItem(MaintenanceLabels::truckLine(truck), frame::recordId(truck));
    }
    frame::selectValue(truck_, chosen);
}

// Rebuilds the list as fillTruckChoices() does, but offers only reasons whose is_active is true; a
// missing flag counts as false. A refill leaves keptReason_ alone, because QComboBox emits
// activated() only when the user picks an entry, not when code changes the selection.
void MaintenanceRecordEditor::fillReasonChoices() {
    const qint64 chosen = reason_->currentData().toLongLong();
    reason_->clear();
    reason_->addItem(QStringLiteral("Select reason (optional)"), qint64(0));
    for (const QJsonValue r : frame::answerRows(reasons_->data())) {
        const QJsonObject reason = r.toObject();
        if (reason.value(QLatin1String("is_active")).toBool())
            reason_->addItem(reason.value(QLatin1String("reason")).toString(),
                             frame::recordId(reason));
    }
    frame::selectValue(reason_, chosen);
}

// An empty record means a new one and starts from default values. The selects must be filled
// before anything is selected, since an id can only be found among existing entries. keptReason_
// is set on every call, so a reason kept for one record cannot pass to the next. If reason 7 is
// not listed, findData() gives -1 and 7 is kept; if it is listed, keptReason_ becomes 0 and the
// select decides. A reason list that has not arrived yet is handled the same way.
void MaintenanceRecordEditor::open(const QJsonObject& record) {
    const MaintenanceRecordValues v =
        record.isEmpty() ? MaintenanceRecordValues{} : MaintenanceRecordForm::fromRecord(record);
    fillTruckChoices();
    fillReasonChoices();
    frame::selectValue(truck_, v.truckId);
    frame::selectValue(reason_, v.reasonId);
    // A reason switched off since is not offered, but the record keeps it unless changed.
    keptReason_ = (v.reasonId != 0 && reason_->findData(v.reasonId) < 0) ? v.reasonId : 0;
    logDate_->setText(v.logDate);
    backDate_->setText(v.backToServiceDate);
    cost_->setText(v.cost);
    frame::selectValue(status_, v.repairStatus);
    location_->setText(v.location);
    complaint_->setPlainText(v.complaint);
    artisan_->setText(v.artisanName);
    remark_->setPlainText(v.remark);
    // Comes last, when the inputs already hold this record's values.
    openFor(frame::recordId(record));
}

MaintenanceRecordValues MaintenanceRecordEditor::typed() const {
    MaintenanceRecordValues v;
    v.truckId = truck_->currentData().toLongLong();
    // A kept reason wins over the select, which has no entry for it. With 7 kept, 7 is saved until
    // the user picks an entry; that sets keptReason_ to 0, and the picked id counts from then on,
    // including 0 for no reason.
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

void MaintenanceRecordEditor::submit() {
    // The inputs are read once, so the values that were validated are exactly those sent.
    const MaintenanceRecordValues v = typed();
    // A refusal ends here, before any request is made, and leaves the typed values in the inputs.
    if (!accept(MaintenanceRecordForm::validate(v)))
        return;
    // The first pair of messages is for a created record, the second for an updated one; each
    // holds the success text and then the failure text.
    follow(service_.saveRecord(editingId(), MaintenanceRecordForm::body(v)),
           {QStringLiteral("Maintenance record created successfully!"),
            QStringLiteral("Failed to create maintenance record")},
           {QStringLiteral("Maintenance record updated successfully!"),
            QStringLiteral("Failed to update maintenance record")},
           staleLists());
}

}  // namespace brenmoor::screens
