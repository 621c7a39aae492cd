/*
 * Shows one maintenance record in a side panel that is created once and filled anew for each
 * record. open() keeps a copy of the record, builds a column of captioned values through item()
 * and text(), and gives that column to the panel before opening it. Wording, tones and
 * placeholders for missing values come largely from MaintenanceLabels. The edit button closes the
 * panel first and then passes the kept record on through editRequested().
 */
#include "screens/maintenance/maintenance_detail_panel.h"

#include "frame/controls/look.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/side_panel.h"
#include "frame/controls/status_badge.h"
#include "frame/format/formatters.h"
#include "screens/maintenance/maintenance_labels.h"
#include "shell/metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// The tone table is keyed by the displayed text, not the raw status, so the same string has to go
// into the table and into setStatus(). For "in_progress" the table holds "IN PROGRESS" with
// "blue", beside a blue clock. The icon needs "text-muted" where the badge takes "gray"; other
// tone names serve both.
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
    return frame::cellRow({mark, badge});
}

}  // namespace

MaintenanceDetailPanel::MaintenanceDetailPanel(const frame::ScreenContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    panel_ = floating_.keep(new frame::SidePanel(context.look, context.overlayHost));
    panel_->setObjectName(QStringLiteral("maintenanceDetail"));
    panel_->setTitle(QStringLiteral("Maintenance Record Details"));
    panel_->setDescription(QStringLiteral("View detailed maintenance record information"));
}

// The layout makes `value` a child of the new item. The item itself is returned without a parent,
// so the caller must put it in a layout or otherwise own it.
QWidget* MaintenanceDetailPanel::item(const QString& label, QWidget* value) {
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

QLabel* MaintenanceDetailPanel::text(const QString& text) {
    auto* value = new QLabel(text);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

void MaintenanceDetailPanel::open(const QJsonObject& record) {
    // The edit button needs the whole record later, and the labels built below hold only formatted
    // text.
    record_ = record;
    const frame::Look& look = context_.look;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("maintenanceDetailContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(metrics::kSpaceXl, metrics::kSpaceXl, metrics::kSpaceXl,
                               metrics::kSpaceXl);
    layout->setSpacing(metrics::kSpaceLg);
    const auto add = [layout](const QString& label, QWidget* value) {
        layout->addWidget(item(label, value));
    };
    // Gives an empty string for a missing key, a null, a non-string value or text made only of
    // spaces, so the isEmpty() tests below cover all of these.
    const auto member = [&record](const char* key) {
        return record.value(QLatin1String(key)).toString().trimmed();
    };
    add(QStringLiteral("Truck"),
        text(MaintenanceLabels::truckLine(record.value(QLatin1String("truck")).toObject())));
    add(QStringLiteral("Log Date"), text(frame::formatDateTime(member("log_date"))));
    if (!member("back_to_service_date").isEmpty())
        add(QStringLiteral("Back to Service"),
            text(frame::formatDateTime(member("back_to_service_date"))));
    add(QStringLiteral("Off-Road Reason"), text(MaintenanceLabels::reason(record)));
    // Cost and hours further down are passed as raw JSON values instead of through member(), which
    // would turn a JSON number such as 1500 into an empty string.
    add(QStringLiteral("Repair Status"), repairBadge(look, member("repair_status")));
    add(QStringLiteral("Maintenance Cost"),
        text(MaintenanceLabels::cost(record.value(QLatin1String("cost")))));
    // Equal stretch factors share the width between the two figures. The layout has no widget of
    // its own yet; addLayout() below gives its items to `content`.
    auto* hours = new QHBoxLayout;
    hours->setSpacing(metrics::kSpaceLg);
    hours->addWidget(
        item(QStringLiteral("Downtime (hrs)"),
             text(MaintenanceLabels::hours(record.value(QLatin1String("downtime_hours"))))),
        1);
    hours->addWidget(item(QStringLiteral("TAT (hrs)"),
                          text(MaintenanceLabels::hours(record.value(QLatin1String("truck_tat"))))),
                     1);
    layout->addLayout(hours);
    const std::pair<const char*, const char*> optional[] = {
        {"incident_repair_location", "Incident/Repair Location"},
        {"complaint", "Complaint"},
        {"artisan_name", "Artisan Name"},
        {"remark", "Remark"}};
    // These rows appear only when they have text, whereas the rows above, except for the return to
    // service, are shown for every record.
    for (const auto& [key, label] : optional) {
        if (!member(key).isEmpty())
            add(QLatin1String(label), text(member(key)));
    }
    auto* edit = frame::makeButton(look, QStringLiteral("Edit Record"), QStringLiteral("pencil"),
                                   QStringLiteral("primary"), content);
    edit->setObjectName(QStringLiteral("editFromDetail"));
    connect(edit, &QPushButton::clicked, this, [this]() {
        // Signal arguments travel by reference, so a local copy is sent: a slot that calls open()
        // again would overwrite record_ while later slots are still reading it.
        const QJsonObject shown = record_;
        panel_->close();
        emit editRequested(shown);
    });
    // Takes up the spare height, which keeps the button at the bottom when the record has few
    // rows.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(edit);
    layout->addLayout(buttons);
    panel_->setContent(content);
    panel_->open();
}

}  // namespace brenmoor::screens
