/*
 * Turns one FieldStaffKind into a working staff list screen. declaration() translates the kind
 * into the columns, filters, texts and fetch of a generic ListScreen, and the constructor adds the
 * header buttons, an optional page size select, the editor and the dialogs. Row actions are
 * offered by rowActions() and come back by id to one handler, which passes the record to the
 * editor, a dialog or the bio-data overlay. When the editor's busy state changes, the rows are
 * redrawn so that their actions are worked out again.
 */
#include "screens/personnel/field_staff_screen.h"

#include "frame/cache/list_params.h"
#include "frame/imports/import_action.h"
#include "frame/list/list_controller.h"
#include "frame/list/list_screen.h"
#include "frame/output/export_button.h"
#include "screens/personnel/biodata_overlay.h"
#include "screens/personnel/personnel_cells.h"
#include "screens/personnel/personnel_layout.h"
#include "screens/personnel/staff_figures.h"
#include "screens/personnel/status_history_dialog.h"
#include "screens/personnel/truck_history_dialog.h"
#include "service/app_context.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenmoor::screens {

namespace {

// A record without a truck, or with a null one, gives an empty string: each missing step reads as
// an empty object or value. The truck column relies on this for both its text and its tone.
QString plateOf(const QJsonObject& o) {
    return o.value(QStringLiteral("current_truck"))
        .toObject()
        .value(QStringLiteral("plate_number"))
        .toString();
}

}  // namespace

// The fetch set up here keeps a pointer to `kind`, so the kind must outlive the list that uses
// this declaration; a temporary would not do.
frame::ListDeclaration FieldStaffScreen::declaration(const FieldStaffKind& kind,
                                                     StaffService staff) {
    using frame::ColumnKind;
    frame::ListDeclaration d;
    d.resource = kind.listKey;
    d.title = kind.title;
    d.subtitle = kind.subtitle;
    d.searchPlaceholder = kind.searchPlaceholder;
    d.filters = {personnel_cells::statusFilter()};
    // The choices keep the order of assignmentChoices(), and the filter comes after the status
    // filter.
    if (kind.assignmentFilter) {
        frame::ListFilter assigned{QStringLiteral("assigned"), {}};
        for (const auto& [label, value] : assignmentChoices())
            assigned.choices.append({label, value});
        d.filters.append(assigned);
    }
    // Drops the page sizes the declaration starts with, leaving the filter bar without a size
    // select; the constructor can add one in the foot row from footerPageSizes.
    if (!kind.pageSizeInBar)
        d.pageSizes.clear();
    d.figures = staff_figures::byType(kind.totalTitle, kind.totalNote);
    d.listTitle = kind.listTitle;
    d.emptyTitle = kind.emptyTitle;
    d.emptyHint = kind.emptyHint;
    d.emptyIcon = QStringLiteral("users");
    // Columns appear in the order they are appended, so the driver columns have to be added
    // between the phone and the status columns.
    d.columns = {personnel_cells::nameColumn(), personnel_cells::phoneColumn()};
    if (kind.driverDetails) {
        d.columns.append({QStringLiteral("License No"),
                          [](const QJsonObject& o) -> QVariant {
                              const QString n =
                                  o.value(QStringLiteral("license_number")).toString();
                              return n.isEmpty() ? QStringLiteral("-") : n;
                          },
                          personnel_cells::kLeft, nullptr, ColumnKind::Code});
        d.columns.append({QStringLiteral("License Expiry"),
                          [](const QJsonObject& o) -> QVariant {
                              return personnel_cells::dateOrHyphen(o, "license_expiry");
                          },
                          personnel_cells::kLeft, nullptr, ColumnKind::Date});
        d.columns.append({QStringLiteral("Current Truck"),
                          [](const QJsonObject& o) -> QVariant {
                              // Text and tone both test the plate, not the truck object, so a
                              // truck without a plate number also shows as a gray "Unassigned",
                              // while one with a plate gets a blue badge.
                              const QString plate = plateOf(o);
                              return plate.isEmpty() ? QStringLiteral("Unassigned") : plate;
                          },
                          personnel_cells::kLeft, nullptr, ColumnKind::Badge,
                          [](const QJsonObject& o) {
                              return plateOf(o).isEmpty() ? QStringLiteral("gray")
                                                          : QStringLiteral("blue");
                          }});
    }
    d.columns << personnel_cells::statusColumn() << personnel_cells::statusSinceColumn()
              << personnel_cells::employmentDateColumn()
              << personnel_cells::salaryColumn(personnel_cells::Currency::Left)
              << personnel_cells::actionsColumn();
    const FieldStaffKind* k = &kind;
    // The lambda holds its own copy of the service but only the kind's address. For drivers, a
    // query of page and page size goes out as role, page, page size.
    d.fetch = [staff, k](const QueryParams& query) mutable {
        // The type first, then the screen's filters, page and page size.
        QueryParams sent{{QStringLiteral("role"), k->role}};
        sent.append(query);
        return staff.getAll(sent);
    };
    return d;
}

FieldStaffScreen::FieldStaffScreen(const frame::ScreenContext& context, const FieldStaffKind& kind,
                                   StaffService staff, DepartmentService departments,
                                   QWidget* parent)
    : QWidget(parent), context_(context, staff, departments), kind_(kind) {
    setObjectName(QStringLiteral("fieldStaffScreen"));
    const frame::Look& look = context.look;
    // The dialogs and the overlay need a widget to lie over; without an overlay host in the
    // context the screen itself serves.
    QWidget* host = context.overlayHost ? context.overlayHost : this;
    list_ = new frame::ListScreen(context, declaration(kind, staff), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    auto* exporter = new frame::ExportButton(look, context.app.notifier, context.downloads, this);
    exporter->setFileName(kind.exportFile);
    const QString role = kind.role;
    // Service and role are captured by value, so the export call does not depend on the screen or
    // on `kind`.
    exporter->setServiceCall([staff, role]() mutable { return staff.exportList(role); });
    auto* biodataButton = personnel_layout::headerButton(look, QStringLiteral("Bio Data"),
                                                         QStringLiteral("file-text"),
                                                         QStringLiteral("secondary"), this);
    auto* addButton = personnel_layout::headerButton(look, kind.addLabel, QStringLiteral("plus"),
                                                     QStringLiteral("primary"), this);
    list_->addHeaderAction(exporter);
    // A list of one class imports that class: its rows may leave the type out.
    auto* importer = new frame::ImportAction(context, frame::ImportService(context.app.client),
                                             {QStringLiteral("staff"),
                                              QStringLiteral("Import ") + kind.title,
                                              kind.title.toLower(),
                                              {kind.listKey, QStringLiteral("staff")},
                                              {{QStringLiteral("role"), kind.role}}},
                                             this);
    list_->addHeaderAction(importer->button());
    list_->addHeaderAction(biodataButton);
    list_->addHeaderAction(addButton);

    // Only kinds that list footer sizes get this select. For the others footerSizeBox_ and
    // footerSize_ are not created here, so code outside this block must not assume they exist.
    if (!kind.footerPageSizes.isEmpty()) {
        footerSizeBox_ = new QWidget(this);
        auto* sizeLayout = new QHBoxLayout(footerSizeBox_);
        sizeLayout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("Per page:"), footerSizeBox_);
        label->setProperty("role", QStringLiteral("muted"));
        footerSize_ = new QComboBox(footerSizeBox_);
        for (int size : kind.footerPageSizes)
            footerSize_->addItem(QString::number(size), size);
        // The list starts at 20 rows, which is not one of the choices until one is picked.
        footerSize_->setCurrentIndex(-1);
        // With no current item the combo box shows this placeholder, so the user still reads the
        // size in use.
        footerSize_->setPlaceholderText(QStringLiteral("20"));
        sizeLayout->addWidget(label);
        sizeLayout->addWidget(footerSize_);
        footerSizeBox_->hide();
        list_->footRow()->insertWidget(0, footerSizeBox_);
        // `activated` fires only when the user picks an item, so the setCurrentIndex(-1) above
        // cannot send a page size to the controller.
        connect(footerSize_, &QComboBox::activated, this,
                [this]() { list_->controller()->setPageSize(footerSize_->currentData().toInt()); });
        frame::ListController* controller = list_->controller();
        // The box starts hidden and is judged afresh on each change of the list: 45 rows at 20 a
        // page make 3 pages and show it, 12 rows make one page and hide it.
        connect(controller, &frame::ListController::changed, this, [this, controller]() {
            footerSizeBox_->setVisible(controller->pageInfo().lastPage > 1);
        });
    }

    editor_ = new StaffEditor(context_, kind.formRules(), kind.edit, this);
    history_ = floating_.keep(new StatusHistoryDialog(context_, kind.history, host));
    // Only kinds with driver details get the truck history; elsewhere trucks_ is tested before
    // use, both when offering the action and when handling it.
    if (kind.driverDetails)
        trucks_ = floating_.keep(new TruckHistoryDialog(context_, host));
    BiodataOverviewSpec spec;
    spec.title = kind.biodataTitle;
    spec.subtitle = kind.biodataSubtitle;
    spec.role = kind.role;
    // Replaces the spec's default of 200, so the overlay asks for up to 500 people in its single
    // request.
    spec.perPage = 500;
    // The role is part of the key, so the overlays of drivers and artisans do not share one cached
    // list.
    spec.key = {QStringLiteral("biodata-overlay"), kind.role};
    spec.exportFile = kind.biodataExportFile();
    spec.refreshes = allPersonnelLists();
    biodata_ = floating_.keep(new BiodataOverlay(context_, spec, host));

    // Set only after the editor and the truck dialog exist, because rowActions() reads both
    // editor_ and trucks_.
    list_->setRowActions([this](const QJsonObject& record) { return rowActions(record); });
    connect(list_, &frame::ListScreen::actionTriggered, this,
            [this](const QString& id, const QJsonObject& record) {
                // These ids must match the ones in rowActions() letter for letter; an id without a
                // branch here is silently ignored.
                if (id == QLatin1String("history"))
                    history_->openFor(record);
                else if (id == QLatin1String("trucks") && trucks_)
                    trucks_->openFor(record);
                else if (id == QLatin1String("edit"))
                    editor_->openEdit(record);
                else if (id == QLatin1String("biodata"))
                    biodata_->openWithForm(record);
                else if (id == QLatin1String("delete"))
                    editor_->askDelete(record);
            });
    // Adding and editing go through the same editor: this button opens it without a record, the
    // row action with one.
    connect(addButton, &QPushButton::clicked, editor_, &StaffEditor::openAdd);
    connect(biodataButton, &QPushButton::clicked, biodata_, &BiodataOverlay::open);
    // rowActions() asks the editor whether a record is being deleted, so the rows must be redrawn
    // when that state changes or the delete action would show an outdated one.
    connect(editor_, &StaffEditor::busyChanged, list_, &frame::ListScreen::redrawRows);
}

// Returns the controller's own parameters, not a copy, so a change made through the reference
// reaches the live list. The reference must not be kept beyond the life of the list.
frame::ListParams& FieldStaffScreen::params() {
    return *list_->controller()->params();
}

// Builds the actions anew for each record, in display order. Any id added here also needs a branch
// in the constructor's handler.
QList<frame::RowAction> FieldStaffScreen::rowActions(const QJsonObject& record) const {
    QList<frame::RowAction> actions{{QStringLiteral("history"), QStringLiteral("clipboard-list"),
                                     QStringLiteral("Status History")}};
    if (trucks_)
        actions.append(
            {QStringLiteral("trucks"), QStringLiteral("truck"), QStringLiteral("Truck History")});
    actions.append({QStringLiteral("edit"), QStringLiteral("pencil"), QStringLiteral("Edit")});
    actions.append(
        {QStringLiteral("biodata"), QStringLiteral("file-text"), QStringLiteral("Edit Bio Data")});
    // Without the right named by the kind, the delete action is left out altogether rather than
    // shown disabled. The last value tells whether this very record is being deleted, so other
    // rows are unaffected.
    if (context_.screen.access.allows(kind_.deleteAction))
        actions.append({QStringLiteral("delete"), QStringLiteral("trash-2"),
                        QStringLiteral("Delete"), QStringLiteral("red"),
                        editor_->isDeleting(record.value(QStringLiteral("id")).toInteger())});
    return actions;
}

}  // namespace brenmoor::screens
