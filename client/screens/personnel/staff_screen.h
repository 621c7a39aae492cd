/*
 * Declares the general staff screen, which shows the list and hands adding, editing and deleting
 * to a StaffEditor. The accessors and open calls reach through to that editor, so the form, its
 * model and the side panel have a single owner of their state.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/list/list_declaration.h"
#include "frame/list/row_action.h"
#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_editor.h"

#include <QWidget>

namespace brenmoor::frame {
class ListScreen;
class Query;
class SidePanel;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

class BiodataDialog;
class BiodataOverlay;
class DepartmentsDialog;
class StaffForm;
class StatusHistoryDialog;

// Staff Management: every employee with figures, filters, the add/edit form, status history,
// departments and bio data.
class StaffScreen : public QWidget {
    Q_OBJECT

public:
    StaffScreen(const frame::ScreenContext& context, StaffService staff,
                DepartmentService departments, QWidget* parent = nullptr);

    // The list's declaration: columns, filters, figures.
    static frame::ListDeclaration declaration(StaffService staff);

    // The texts of the add / edit / delete flow.
    static const StaffEditTexts& editTexts();

    frame::ListScreen* list() const { return list_; }
    StaffFormModel& formModel() { return editor_->model(); }
    StaffForm* form() const { return editor_->form(); }
    frame::SidePanel* panel() const { return editor_->panel(); }

    // These calls take the same path as the buttons and row actions, so code that drives the
    // screen gets the same behaviour as a user.
    void openAdd() { editor_->openAdd(); }
    void openEdit(const QJsonObject& record) { editor_->openEdit(record); }
    void submit() { editor_->submit(); }

private:
    // Gives both type queries the list's current filters; their answers come back through
    // showGeneralStaff().
    void fetchTypeTotals();
    void showGeneralStaff();
    QList<frame::RowAction> rowActions(const QJsonObject& record) const;

    PersonnelContext context_;
    frame::ListScreen* list_;
    // The counts of drivers and T-Mates, taken off the list's total.
    frame::Query* drivers_;
    frame::Query* tmates_;
    StaffEditor* editor_;
    StatusHistoryDialog* history_;
    DepartmentsDialog* departments_;
    BiodataOverlay* biodata_;
    BiodataDialog* biodataForm_;
    // Declared last and so destroyed first, while the context_ that the dialogs were built from
    // still exists.
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
