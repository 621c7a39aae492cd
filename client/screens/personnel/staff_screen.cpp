/*
 * Puts together the general staff page: a declared list, its header buttons, and the panels and
 * dialogs opened from them or from a row. Row actions travel as text ids from rowActions() to one
 * handler, which passes the record to the matching window. Beside the list run two small queries
 * counting drivers and T-Mates; whenever the list or either query changes, the first figure card
 * is worked out again from all three answers. The editor must exist before the list asks for row
 * actions, because they depend on its running deletes.
 */
#include "screens/personnel/staff_screen.h"

#include "frame/cache/list_params.h"
#include "frame/controls/refresh_button.h"
#include "frame/controls/summary_card.h"
#include "frame/format/formatters.h"
#include "frame/imports/import_action.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_dialog.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/departments_dialog.h"
#include "screens/personnel/employment_status.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_layout.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/status_history_dialog.h"
#include "service/app_context.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

// Built on the first call and shared after that. The general pattern is the base, and texts that
// read poorly for "Staff" are replaced, so "Edit Staff" becomes "Edit Staff Member".
const StaffEditTexts& StaffScreen::editTexts() {
    static const StaffEditTexts texts = [] {
        StaffEditTexts t = StaffEditTexts::named(QStringLiteral("Staff"), QStringLiteral("staff"));
        t.editTitle = QStringLiteral("Edit Staff Member");
        t.addDescription = QStringLiteral("Add a new staff member to the system");
        t.editDescription = QStringLiteral("Update staff member information");
        t.nameFallback = QStringLiteral("this staff member");
        return t;
    }();
    return texts;
}

frame::ListDeclaration StaffScreen::declaration(StaffService staff) {
    frame::ListDeclaration d;
    d.resource = QStringLiteral("staff");
    d.title = QStringLiteral("Staff Management");
    d.subtitle = QStringLiteral("Manage your employees and their information");
    d.searchPlaceholder = QStringLiteral("Search staff...");
    d.filters = {personnel_cells::statusFilter()};
    d.figures = staff_figures::general();
    d.listTitle = QStringLiteral("All Staff Members");
    d.emptyTitle = QStringLiteral("No staff members found");
    d.emptyHint = QStringLiteral("Add staff to get started");
    d.emptyIcon = QStringLiteral("users");
    d.columns = {personnel_cells::nameColumn(),
                 personnel_cells::phoneColumn(),
                 {QStringLiteral("Department"),
                  [](const QJsonObject& o) -> QVariant {
                      // A missing or null department reads as an empty object and its name as
                      // empty text, so the chain needs no checks in between and ends in the dash.
                      const QString name = o.value(QStringLiteral("department"))
                                               .toObject()
                                               .value(QStringLiteral("name"))
                                               .toString();
                      return name.isEmpty() ? QStringLiteral("\u2014") : name;
                  }},
                 personnel_cells::statusColumn(),
                 personnel_cells::statusSinceColumn(),
                 personnel_cells::employmentDateColumn(),
                 personnel_cells::salaryColumn(personnel_cells::Currency::Shown),
                 personnel_cells::actionsColumn()};
    // The lambda keeps its own copy of the service, and is mutable because getAll() is not const.
    d.fetch = [staff](const QueryParams& query) mutable { return staff.getAll(query); };
    return d;
}

StaffScreen::StaffScreen(const frame::ScreenContext& context, StaffService staff,
                         DepartmentService departments, QWidget* parent)
    : QWidget(parent), context_(context, staff, departments) {
    setObjectName(QStringLiteral("staffScreen"));
    const frame::Look& look = context.look;
    // The dialogs float over the overlay host when the context has one, otherwise over this
    // screen.
    QWidget* host = context.overlayHost ? context.overlayHost : this;
    list_ = new frame::ListScreen(context, declaration(staff), this);
    // These two have no key yet; fetchTypeTotals() sets it at the end of the constructor and again
    // on each filter change.
    drivers_ = new frame::Query(&context.cache, this);
    tmates_ = new frame::Query(&context.cache, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    exporter->setFileName(QStringLiteral("staff_export.csv"));
    // An empty role exports every type, so the file also holds the drivers and T-Mates that the
    // "Total Staff" card leaves out. The call takes no search or status, so the list's filters do
    // not narrow it.
    exporter->setServiceCall([staff]() mutable { return staff.exportList(QString()); });
    auto* departmentsButton =
        personnel_layout::headerButton(look, QStringLiteral("Departments"), QStringLiteral("boxes"),
                                       QStringLiteral("secondary"), this);
    auto* biodataButton = personnel_layout::headerButton(look, QStringLiteral("Bio Data"),
                                                         QStringLiteral("file-text"),
                                                         QStringLiteral("secondary"), this);
    auto* addButton = personnel_layout::headerButton(
        look, QStringLiteral("Add Staff"), QStringLiteral("plus"), QStringLiteral("primary"), this);
    addButton->setObjectName(QStringLiteral("addStaff"));
    auto* importer = new frame::ImportAction(context, frame::ImportService(context.app.client),
                                             {QStringLiteral("staff"),
                                              QStringLiteral("Import Staff"),
                                              QStringLiteral("staff members"),
                                              {QStringLiteral("staff")},
                                              {}},
                                             this);
    // The casts give the braced list a single element type, which the loop needs. The buttons are
    // added to the header in this order.
    for (QWidget* w : {static_cast<QWidget*>(exporter), static_cast<QWidget*>(importer->button()),
                       static_cast<QWidget*>(departmentsButton),
                       static_cast<QWidget*>(biodataButton), static_cast<QWidget*>(addButton)})
        list_->addHeaderAction(w);

    // Default rules: the record is saved without a role, an address is required, there is no
    // licence section, and a status change asks for its date and reason.
    editor_ = new StaffEditor(context_, StaffFormRules{}, editTexts(), this);
    // One window of each kind serves the whole list; those opened from a row get the record
    // through openFor().
    history_ = floating_.keep(new StatusHistoryDialog(context_, HistoryStyle{}, host));
    departments_ = floating_.keep(new DepartmentsDialog(context_, host));
    BiodataOverviewSpec spec;
    spec.title = QStringLiteral("Staff Bio Data");
    spec.subtitle = QStringLiteral("All staff members");
    spec.perPage = 200;
    spec.key = {QStringLiteral("staff-biodata")};
    spec.exportFile = QStringLiteral("staff_biodata_export.csv");
    spec.refreshes = allPersonnelLists();
    biodata_ = floating_.keep(new BiodataOverlay(context_, spec, host));
    biodataForm_ = floating_.keep(new BiodataDialog(context_, allPersonnelLists(), host));

    // Set after `editor_` is created, since rowActions() asks it whether a row is being deleted.
    list_->setRowActions([this](const QJsonObject& record) { return rowActions(record); });
    // The ids must match those handed out by rowActions(); an id not listed here does nothing.
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& record) {
                if (id == QLatin1String("history"))
                    history_->openFor(record);
                else if (id == QLatin1String("biodata"))
                    biodataForm_->openFor(record);
                else if (id == QLatin1String("edit"))
                    editor_->openEdit(record);
                else if (id == QLatin1String("delete"))
                    editor_->askDelete(record);
            });
    connect(addButton, &QPushButton::clicked, editor_, &StaffEditor::openAdd);
    connect(departmentsButton, &QPushButton::clicked, departments_, &DepartmentsDialog::openDialog);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    connect(editor_, &StaffEditor::busyChanged, list_, &frame::ListScreen::redrawRows);

    // "Total Staff" counts the general staff its note names: the drivers and T-Mates under the
    // same filters are taken off the answer's total.
    frame::ListController* controller = list_->controller();
    // New filters need new type counts. The three answers can arrive in any order, so each of them
    // triggers the same recalculation, which shows a number once the last one is in.
    connect(controller->params(), &frame::ListParams::changed, this, &StaffScreen::fetchTypeTotals);
    connect(controller, &frame::ListController::changed, this, &StaffScreen::showGeneralStaff);
    connect(drivers_, &frame::Query::changed, this, &StaffScreen::showGeneralStaff);
    connect(tmates_, &frame::Query::changed, this, &StaffScreen::showGeneralStaff);
    // Refreshing covers the side queries too; otherwise a fresh list total would be reduced by old
    // driver and T-Mate counts.
    list_->refreshButton()->addQuery(drivers_);
    list_->refreshButton()->addQuery(tmates_);
    // The connection above reports later filter changes only, so the first fetch is started by
    // hand.
    fetchTypeTotals();
}

// Asks for both counts under the list's own search and status, so that they can be subtracted from
// its total. With the search "080" and no status, the driver query sends role=driver, search=080
// and per_page=1, as empty values are left out. The page is not passed on, because the counts
// cover the whole filtered set.
void StaffScreen::fetchTypeTotals() {
    const frame::ListParams* params = list_->controller()->params();
    const QVariant search = params->filter(QStringLiteral("search"));
    const QVariant status = params->filter(QStringLiteral("status"));
    for (const auto& [query, role] : {std::pair{drivers_, QStringLiteral("driver")},
                                      std::pair{tmates_, QStringLiteral("tmate")}}) {
        // One row is enough: only the counts of the answer are read.
        const QueryParams sent{{QStringLiteral("role"), role},
                               {QStringLiteral("search"), search},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("per_page"), 1}};
        // The key holds each value that can differ between these requests, so every combination of
        // role, search and status has its own cache entry. "type-total" keeps them apart from the
        // list's own entries.
        query->setKey({QStringLiteral("staff"), QStringLiteral("type-total"), role, search, status},
                      context_.staffFetch(sent));
    }
}

// Card 0 is "Total Staff", the first figure of staff_figures::general(). With 50 people in the
// list's answer, 12 drivers and 8 T-Mates, it shows 30.
void StaffScreen::showGeneralStaff() {
    frame::SummaryCard* card = list_->cards().value(0);
    if (card == nullptr)
        return;
    // A query without data becomes a null value, which leaves the figure unknown instead of
    // counting as zero people.
    const auto json = [](const frame::Query* q) {
        return q->hasData() ? QJsonValue::fromVariant(q->data()) : QJsonValue();
    };
    const std::optional<qint64> general =
        staff_figures::generalStaff(list_->controller()->answer(), json(drivers_), json(tmates_));
    // The number is tested first, so an error shows only when no figure can be worked out: then a
    // dash stands for a failed count and an ellipsis for one still on its way.
    if (general)
        card->setValue(*general);
    else
        card->setValueText(drivers_->isError() || tmates_->isError() ? QStringLiteral("\u2014")
                                                                     : QStringLiteral("\u2026"));
}

QList<frame::RowAction> StaffScreen::rowActions(const QJsonObject& record) const {
    QList<frame::RowAction> actions{
        {QStringLiteral("history"), QStringLiteral("clipboard-list"),
         QStringLiteral("Status History")},
        {QStringLiteral("biodata"), QStringLiteral("file-text"), QStringLiteral("Edit Bio Data")},
        {QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")}};
    // Without the right the delete action is left out altogether. With it, the last value tells
    // whether this row's delete is still running.
    if (context_.screen.access.allows(frame::GuardedAction::DeleteStaff))
        actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                        QStringLiteral("Delete"), QStringLiteral("red"),
                        editor_->isDeleting(record.value(QStringLiteral("id")).toInteger())});
    return actions;
}

}  // namespace brenmoor::screens
