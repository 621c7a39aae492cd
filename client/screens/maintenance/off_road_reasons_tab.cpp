/*
 * Shows the off-road reasons as a grid of cards, each with a status button that switches the
 * reason on or off, an edit button and, where permitted, a delete control. The rows come from a
 * shared query; showReasons passes them to the grid, which uses cardFor to make the cards. Cards
 * take their state when they are built, so a change in the data, in the busy ids or in toggling_
 * is shown by going through showReasons again. Saves, deletes and toggles name the reasons list as
 * stale so that the change comes back through the query.
 */
#include "screens/maintenance/off_road_reasons_tab.h"

#include "frame/cache/query_cache.h"
#include "frame/controls/confirm_dialog.h"
#include "frame/controls/empty_state.h"
#include "frame/controls/icon_button.h"
#include "frame/controls/look.h"
#include "frame/controls/named_record_editor.h"
#include "frame/controls/query_view.h"
#include "frame/controls/record_actions.h"
#include "frame/controls/record_cards.h"
#include "frame/controls/side_panel.h"
#include "frame/format/json_fields.h"
#include "screens/maintenance/maintenance_detail_panel.h"
#include "screens/maintenance/maintenance_record_form.h"
#include "service/service_reply.h"
#include "shell/metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// Must equal the key the screen sets on the reasons query, or a change made here would not mark
// that query stale.
const QStringList kReasonLists{QStringLiteral("off-road-reasons")};
constexpr int kReasonColumns = 3;
constexpr int kReasonNotesHeight = 72;

}  // namespace

OffRoadReasonsTab::OffRoadReasonsTab(const frame::ScreenContext& context,
                                     MaintenanceService service, frame::RecordActions* actions,
                                     frame::Query* reasons, QWidget* parent)
    : QWidget(parent), context_(context), service_(service), actions_(actions), reasons_(reasons) {
    const frame::Look& look = context.look;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(metrics::kSpaceLg);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* add = frame::makeButton(look, QStringLiteral("Add Off-Road Reason"),
                                  QStringLiteral("plus"), QStringLiteral("primary"), this);
    add->setObjectName(QStringLiteral("addReason"));
    // The editor is created further down; the lambda reaches it through this at the click, when it
    // is set.
    connect(add, &QPushButton::clicked, this, [this]() { editor_->open({}); });
    bar->addWidget(add);
    layout->addLayout(bar);

    // The builder is a member function because a card needs the tab's state and its buttons call
    // back into the tab.
    grid_ = new frame::RecordCards(
        kReasonColumns, [this](const QJsonObject& reason) { return cardFor(reason); }, this);
    grid_->grid()->setContentsMargins(0, 0, 0, 0);
    grid_->grid()->setSpacing(metrics::kSpaceLg);
    auto* empty = new frame::EmptyState(look, QStringLiteral("No off-road reasons found"),
                                        QStringLiteral("Add your first off-road reason to get "
                                                       "started"),
                                        QStringLiteral("triangle-alert"), this);
    // The view is given the query, the grid and the empty notice together, so the choice between
    // them is not made in this class.
    layout->addWidget(new frame::QueryView(look, reasons_, grid_, empty, this));

    // The general name-and-description editor, set up for reasons: its name field stands for the
    // JSON field "reason". The lambdas connect it to OffRoadReasonForm, so the rules and the
    // request body stay in one place. The texts and functions are given by position, so their
    // order must be kept.
    editor_ = new frame::NamedRecordEditor(
        context, actions_,
        {{QStringLiteral("Add Off-Road Reason"), QStringLiteral("Edit Off-Road Reason"),
          QStringLiteral("Create a new off-road reason"),
          QStringLiteral("Update off-road reason details"), QStringLiteral("Create Reason"),
          QStringLiteral("Update Reason")},
         QStringLiteral("reason"),
         QStringLiteral("Reason"),
         QStringLiteral("e.g., Engine Breakdown"),
         QStringLiteral("Description (Optional)"),
         QStringLiteral("Additional details about this reason..."),
         kReasonNotesHeight,
         [](const QJsonObject& reason) { return OffRoadReasonForm::fromRecord(reason).reason; },
         [](const QString& name, const QString& description) {
             // The braces build an OffRoadReasonValues in the order of its fields, reason first
             // and then description; swapping them would check the wrong text.
             return OffRoadReasonForm::validate({name, description});
         },
         [this](qint64 id, const QString& name, const QString& description) {
             return service_.saveReason(id, OffRoadReasonForm::body({name, description}));
         },
         {QStringLiteral("Off-road reason created successfully!"),
          QStringLiteral("Failed to create reason")},
         {QStringLiteral("Off-road reason updated successfully!"),
          QStringLiteral("Failed to update reason")},
         kReasonLists},
        this);
    editor_->panel()->setObjectName(QStringLiteral("reasonPanel"));
    editor_->nameInput()->setObjectName(QStringLiteral("reasonName"));

    connect(reasons_, &frame::Query::changed, this, &OffRoadReasonsTab::showReasons);
    // A busy change alters no data, so the query does not report it; the cards still need it,
    // because their delete control shows a spinner while busy.
    connect(actions_, &frame::RecordActions::busyChanged, this, &OffRoadReasonsTab::showReasons);
    // Fills the grid with whatever the query already holds, rather than waiting for its next
    // change.
    showReasons();
}

void OffRoadReasonsTab::showReasons() {
    grid_->setRecords(frame::answerRows(reasons_->data()));
}

// Builds one card from one record. The buttons capture the id or the record by value, so they keep
// working on what the card showed even if the query's data has since been replaced. The card is
// returned without a parent, for the grid to place.
QWidget* OffRoadReasonsTab::cardFor(const QJsonObject& reason) {
    const frame::Look& look = context_.look;
    const qint64 id = frame::recordId(reason);
    // A missing or null is_active reads as false, so such a reason is shown as inactive.
    const bool active = reason.value(QLatin1String("is_active")).toBool();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("reasonCard"));
    card->setProperty("role", QStringLiteral("card"));
    auto* body = new QVBoxLayout(card);
    body->setContentsMargins(metrics::kSpaceLg, metrics::kSpaceLg, metrics::kSpaceLg,
                             metrics::kSpaceLg);
    body->setSpacing(metrics::kSpaceMd);
    auto* name = MaintenanceDetailPanel::text(reason.value(QLatin1String("reason")).toString());
    name->setProperty("role", QStringLiteral("card-title"));
    body->addWidget(MaintenanceDetailPanel::item(QStringLiteral("Reason"), name));
    const QString description = reason.value(QLatin1String("description")).toString();
    // A reason without a description gets no Description item at all, rather than an empty one.
    if (!description.isEmpty())
        body->addWidget(MaintenanceDetailPanel::item(QStringLiteral("Description"),
                                                     MaintenanceDetailPanel::text(description)));
    auto* status =
        frame::makeButton(look, active ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                          active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                          QStringLiteral("secondary"), card);
    status->setObjectName(QStringLiteral("reasonStatus"));
    // Replaces the icon makeButton has just set with the same picture in the status colour: green
    // when active, muted when not.
    status->setIcon(look.icon(active ? QStringLiteral("circle-check") : QStringLiteral("circle-x"),
                              active ? QStringLiteral("green") : QStringLiteral("text-muted")));
    status->setProperty("tone", active ? QStringLiteral("green") : QStringLiteral("gray"));
    // toggling_ is one flag for the whole tab, so while one reason is being switched the status
    // buttons on the other cards are disabled too.
    status->setEnabled(!toggling_);
    connect(status, &QPushButton::clicked, this, [this, id]() { toggle(id); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(metrics::kSpaceSm);
    actions->addWidget(status);
    actions->addStretch(1);
    auto* edit = new frame::IconButton(look, QStringLiteral("pencil"), QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("editReason"));
    // The whole record is captured, as the editor fills its fields from it and needs no further
    // request.
    connect(edit, &QToolButton::clicked, this, [this, reason]() { editor_->open(reason); });
    actions->addWidget(edit);
    // Reasons are kept busy under their negated id, apart from records of the same number.
    if (QWidget* remove = actions_->deleteControl(
            frame::GuardedAction::DeleteOffRoadReason, -id, QStringLiteral("deleteReason"),
            frame::RecordActions::BusyLook::Spinner, [this, id]() { askDelete(id); }))
        actions->addWidget(remove);
    // item() is given a widget, so the row of buttons, which is a layout, is wrapped in a plain
    // one.
    auto* statusItem = new QWidget;
    statusItem->setLayout(actions);
    body->addWidget(MaintenanceDetailPanel::item(QStringLiteral("Status"), statusItem));
    body->addStretch(1);
    return card;
}

// The negated id is the busy key, while the request uses the real one. Deleting reason 7 marks -7
// busy, so maintenance record 7 is not shown as being deleted. cardFor must pass the same negated
// id to deleteControl for the spinner to appear on the right card.
void OffRoadReasonsTab::askDelete(qint64 id) {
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

// Switches one reason at a time: a second call while a reply is awaited returns at once, even for
// another reason. This backs up the disabled buttons.
void OffRoadReasonsTab::toggle(qint64 id) {
    if (toggling_)
        return;
    // Set before the redraw and the request, so the cards are rebuilt with their status buttons
    // disabled before anything is sent.
    toggling_ = true;
    showReasons();
    ServiceReply* reply = actions_->run(
        -id, [this, id]() { return service_.toggleReason(id); },
        {QStringLiteral("Reason status updated"), QStringLiteral("Failed to toggle reason status")},
        kReasonLists);
    // The flag has to be cleared before the redraw, or the new cards would be built disabled. If
    // it were not cleared at all, the guard at the top would turn away each later toggle.
    reply->finally(this, [this]() {
        toggling_ = false;
        showReasons();
    });
}

}  // namespace brenmoor::screens
