/*
 * Shows the administrators in a list screen and wires the actions around it. declaration()
 * describes the columns, figures and fetch; the constructor builds the list from it, adds the
 * invitation and change panels and the undelivered mail card, and connects row actions to their
 * handlers. A single RecordActions is shared by the panels and this screen's own questions, so
 * busy state is tracked in one place. When the list's controller reports a change, showFigures()
 * recounts two of the summary cards from the loaded records.
 */
#include "screens/accounts/admin_management_screen.h"

#include "frame/controls/record_actions.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/screen_blocks.h"
#include "frame/controls/summary_card.h"
#include "frame/format/json_fields.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "screens/accounts/account_rules.h"
#include "screens/accounts/admin_change_panel.h"
#include "screens/accounts/invite_panel.h"
#include "screens/accounts/undelivered_mail_card.h"

#include <QJsonArray>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {
// A missing, null or non-string value reads as an empty string, which the callers rely on for
// their fallbacks such as "N/A" and "this admin".
QString field(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}
}  // namespace

// Static and free of screen state, so the constructor can pass the result straight to the
// ListScreen it creates.
frame::ListDeclaration AdminManagementScreen::declaration(AccountsService service) {
    using frame::ColumnKind;
    using Fallback = frame::FigureBinding::Fallback;
    frame::ListDeclaration d;
    d.resource = QStringLiteral("admins");
    d.title = QStringLiteral("Admin Management");
    d.subtitle = QStringLiteral("Manage system administrators and send invitations");
    // The service answers with every administrator in one page object, so search, page sizes,
    // paging and the clear button are turned off.
    d.searchName.clear();
    d.pageSizes.clear();
    d.paged = false;
    d.clearButton = false;
    // The order is relied on elsewhere: showFigures() addresses the second and third card by
    // position, so a figure inserted or moved here needs the indices there changed too.
    d.figures = {
        {QStringLiteral("Total Admins"), QStringLiteral("Active administrators"),
         QStringLiteral("users"), QStringLiteral("blue"), QString(), Fallback::Rows},
        {QStringLiteral("Active Admins"), QStringLiteral("Currently active"),
         QStringLiteral("circle-check"), QStringLiteral("green"), QString(), Fallback::Rows},
        {QStringLiteral("Superadmins"), QStringLiteral("Full access users"),
         QStringLiteral("shield-check"), QStringLiteral("purple"), QString(), Fallback::Rows}};
    d.listTitle = QStringLiteral("All Administrators");
    d.emptyTitle = QStringLiteral("No administrators found");
    d.emptyHint = QStringLiteral("Invite admins to get started");
    d.emptyIcon = QStringLiteral("users");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    d.columns = {
        {QStringLiteral("Name"), [](const QJsonObject& o) { return QVariant(field(o, "name")); },
         left, nullptr, ColumnKind::Name},
        {QStringLiteral("Email"), [](const QJsonObject& o) { return QVariant(field(o, "email")); },
         left, nullptr, ColumnKind::Text},
        {QStringLiteral("Role"), [](const QJsonObject& o) { return QVariant(field(o, "role")); },
         left, nullptr, ColumnKind::Badge,
         [](const QJsonObject& o) {
             // Any role other than superadmin is blue, including an empty one.
             return field(o, "role") == QLatin1String("superadmin") ? QStringLiteral("purple")
                                                                    : QStringLiteral("blue");
         }},
        {QStringLiteral("Type"),
         [](const QJsonObject& o) {
             // A superadmin's null type reads as an empty string and is shown as "N/A".
             return QVariant(account_rules::adminTypeLabel(field(o, "admin_type")));
         },
         left, nullptr, ColumnKind::Text},
        {QStringLiteral("Status"),
         [](const QJsonObject& o) {
             // toBool() gives false for a missing value and for anything that is not a JSON
             // boolean, so such a record shows as Inactive. The badge colour, the toggle and the
             // count use the same reading.
             return QVariant(o.value(QLatin1String("is_active")).toBool()
                                 ? QStringLiteral("Active")
                                 : QStringLiteral("Inactive"));
         },
         left, nullptr, ColumnKind::Badge,
         [](const QJsonObject& o) {
             return o.value(QLatin1String("is_active")).toBool() ? QStringLiteral("green")
                                                                 : QStringLiteral("red");
         }},
        {QStringLiteral("Actions"), [](const QJsonObject&) { return QVariant(); }, left, nullptr,
         ColumnKind::Actions}};
    // The query is ignored because the list has no search or pages. The lambda is mutable since
    // listAdmins() is not const and the captured service copy would otherwise be.
    d.fetch = [service](const QueryParams&) mutable { return service.listAdmins(); };
    return d;
}

AdminManagementScreen::AdminManagementScreen(const frame::ScreenContext& context,
                                             AccountsService service, QWidget* parent)
    : QWidget(parent),
      context_(context),
      service_(service),
      actions_(new frame::RecordActions(context, this)) {
    setObjectName(QStringLiteral("adminManagementScreen"));
    // Must exist before the rest of the constructor: the mail card takes it as parent, and the
    // button, row actions and connections are attached to it.
    list_ = new frame::ListScreen(context, declaration(service), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    // Both panels get the same RecordActions as this screen, so an action started from a panel is
    // reported through the busyChanged connection below as well.
    invite_ = new InvitePanel(context, service, *actions_, this);
    change_ = new AdminChangePanel(context, service, *actions_, this);
    undelivered_ = new UndeliveredMailCard(context, service, list_);
    list_->addWidget(frame::ListScreen::Slot::AboveFilters, undelivered_);

    auto* inviteButton =
        frame::makeButton(context.look, QStringLiteral("Invite Admin"), QStringLiteral("user-plus"),
                          QStringLiteral("primary"), this);
    inviteButton->setObjectName(QStringLiteral("inviteAdmin"));
    connect(inviteButton, &QPushButton::clicked, invite_, &InvitePanel::open);
    list_->addHeaderAction(inviteButton);
    // The mail card has its own fetch, so the list's refresh button is connected to it separately;
    // otherwise refreshing would leave the card at its earlier state.
    connect(list_->refreshButton(), &QPushButton::clicked, undelivered_,
            &UndeliveredMailCard::refetch);

    // Builds the actions for one record from its current state: an active admin is offered
    // "Deactivate", an inactive one "Activate". The ids "type", "toggle" and "delete" are the
    // strings the actionTriggered handler compares, so both places must change together.
    list_->setRowActions([this](const QJsonObject& admin) {
        const qint64 id = frame::recordId(admin);
        const bool active = admin.value(QLatin1String("is_active")).toBool();
        const bool busy = actions_->isBusy(id);
        QList<frame::RowAction> actions{
            {QStringLiteral("type"), QStringLiteral("user-cog"), QStringLiteral("Change Type")},
            {QStringLiteral("toggle"),
             active ? QStringLiteral("circle-x") : QStringLiteral("circle-check"),
             active ? QStringLiteral("Deactivate") : QStringLiteral("Activate")}};
        // Delete is left out altogether when the signed-in user lacks the right; when present, it
        // carries the busy state of this record.
        if (context_.access.allows(frame::GuardedAction::DeleteAdmin))
            actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                            QStringLiteral("Delete"), QStringLiteral("red"), busy});
        return actions;
    });
    // The busy state is read when the row actions are built, so the rows have to be redrawn when
    // it changes.
    connect(actions_, &frame::RecordActions::busyChanged, list_, &frame::ListScreen::redrawRows);
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& admin) {
                if (id == QLatin1String("delete"))
                    askDelete(admin);
                else if (id == QLatin1String("toggle"))
                    askToggle(admin);
                else if (id == QLatin1String("type"))
                    change_->open(admin);
            });
    connect(list_->controller(), &frame::ListController::changed, this,
            &AdminManagementScreen::showFigures);
    // Covers a state the controller reached before the connection above existed; during loading
    // the call does nothing.
    showFigures();
}

void AdminManagementScreen::showFigures() {
    const frame::ListController* controller = list_->controller();
    // While loading, the cards keep their previous numbers instead of showing counts from records
    // about to be replaced.
    if (controller->isLoading())
        return;
    const QJsonArray admins = controller->records();
    qint64 active = 0;
    qint64 superadmins = 0;
    // The two counts are independent: of three records, an active admin, an active superadmin and
    // an inactive superadmin, two are active and two are superadmins.
    for (const auto& value : admins) {
        const QJsonObject admin = value.toObject();
        active += admin.value(QLatin1String("is_active")).toBool() ? 1 : 0;
        superadmins += field(admin, "role") == QLatin1String("superadmin") ? 1 : 0;
    }
    // Positions 1 and 2 are "Active Admins" and "Superadmins" in the declaration; the first card,
    // at position 0, is not set here.
    list_->cards().at(1)->setValue(active);
    list_->cards().at(2)->setValue(superadmins);
}

// Takes the name and id from the row's record and captures the id alone, so the request does not
// depend on the row still being there once the question is answered.
void AdminManagementScreen::askDelete(const QJsonObject& admin) {
    const QString name = field(admin, "name");
    const qint64 id = frame::recordId(admin);
    actions_->confirmThenRun(
        id,
        frame::RecordActions::deleteQuestion(QStringLiteral("Delete Admin"),
                                             name.isEmpty() ? QStringLiteral("this admin") : name),
        [this, id]() { return service_.deleteAdmin(id); },
        {QStringLiteral("Admin deleted successfully"), QStringLiteral("Failed to delete admin")},
        {QStringLiteral("admins")});
}

// The state is read once from the record as clicked, and the question, the button, the request and
// the success message all follow from it.
void AdminManagementScreen::askToggle(const QJsonObject& admin) {
    const bool active = admin.value(QLatin1String("is_active")).toBool();
    const QString name =
        field(admin, "name").isEmpty() ? QStringLiteral("this admin") : field(admin, "name");
    const qint64 id = frame::recordId(admin);
    const QString message =
        active ? QStringLiteral(
                     "Are you sure you want to deactivate %1? They are signed out at "
                     "once and cannot sign in until they are activated again.")
                     .arg(name)
               : QStringLiteral("Are you sure you want to activate %1? They can sign in again.")
                     .arg(name);
    actions_->confirmThenRun(
        id,
        {active ? QStringLiteral("Deactivate Admin") : QStringLiteral("Activate Admin"), message,
         active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"),
         frame::ConfirmKind::Warning},
        [this, id, active]() {
            // Sends the target state rather than a flip: for a row shown as active the body is
            // {"is_active": false}, so repeating the request asks for the same result. Role and
            // type are not part of the body.
            return service_.updateAdmin(id, {{QStringLiteral("is_active"), !active}});
        },
        {active ? QStringLiteral("Admin deactivated") : QStringLiteral("Admin activated"),
         QStringLiteral("Failed to update admin")},
        {QStringLiteral("admins")});
}

}  // namespace brenmoor::screens
