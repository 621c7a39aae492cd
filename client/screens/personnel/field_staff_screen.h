/*
 * Declares a widget that ties together a list, an editor and several floating dialogs for one
 * worker type. The list supplies records, the editor owns the form model, form and panel, and the
 * accessors for those three only pass through to it. Constructing the widget sets up all of these
 * parts, so the accessors can be used straight afterwards.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "screens/personnel/field_staff_kind.h"
#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_editor.h"

#include <QWidget>

class QComboBox;

namespace brenmoor::frame {
class ListParams;
class ListScreen;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class BiodataOverlay;
class StaffForm;
class StatusHistoryDialog;
class TruckHistoryDialog;

// The list screen of one kind of field worker (drivers, T-Mates, artisans). What differs between
// the three is all in the FieldStaffKind it is given.
class FieldStaffScreen : public QWidget {
    Q_OBJECT

public:
    // `kind` is held by reference and must outlive the screen. The two services are copied into
    // the screen's context.
    FieldStaffScreen(const frame::ScreenContext& context, const FieldStaffKind& kind,
                     StaffService staff, DepartmentService departments, QWidget* parent = nullptr);

    // The list's declaration for `kind`: columns, filters, figures.
    static frame::ListDeclaration declaration(const FieldStaffKind& kind, StaffService staff);

    const FieldStaffKind& kind() const { return kind_; }
    frame::ListScreen* list() const { return list_; }
    // Asks the list's controller on each call, so the reference belongs to the controller.
    frame::ListParams& params();
    StaffFormModel& formModel() { return editor_->model(); }
    StaffForm* form() const { return editor_->form(); }
    frame::SidePanel* panel() const { return editor_->panel(); }
    BiodataOverlay* biodata() const { return biodata_; }
    // Null when the kind has no footer page sizes.
    QWidget* footerPageSize() const { return footerSizeBox_; }

    void openAdd() { editor_->openAdd(); }
    void openEdit(const QJsonObject& record) { editor_->openEdit(record); }
    void submit() { editor_->submit(); }

private:
    QList<frame::RowAction> rowActions(const QJsonObject& record) const;

    // Owned here and lent to the editor by reference.
    PersonnelContext context_;
    const FieldStaffKind& kind_;
    frame::ListScreen* list_;
    QWidget* footerSizeBox_ = nullptr;
    QComboBox* footerSize_ = nullptr;
    StaffEditor* editor_;
    StatusHistoryDialog* history_;
    // Set only for kinds with driver details; test it before use.
    TruckHistoryDialog* trucks_ = nullptr;
    BiodataOverlay* biodata_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
