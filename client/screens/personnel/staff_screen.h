#pragma once

#include "frame/controls/floating_widgets.h"
#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_editor.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class PaginationBar;
class Query;
class RecordTableModel;
class SidePanel;
class SummaryCard;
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
    explicit StaffScreen(const frame::ScreenContext& context, QWidget* parent = nullptr);

    // The list's query as sent: search, status, page, per_page.
    static QueryParams listQuery(const frame::ListParams& params);

    // The texts of the add / edit / delete flow.
    static const StaffEditTexts& editTexts();

    StaffFormModel& formModel() { return editor_->model(); }
    StaffForm* form() const { return editor_->form(); }
    frame::SidePanel* panel() const { return editor_->panel(); }

    void openAdd() { editor_->openAdd(); }
    void openEdit(const QJsonObject& record) { editor_->openEdit(record); }
    void submit() { editor_->submit(); }

private:
    void fetch();
    void showResult();
    QWidget* actionsCell(const QJsonObject& record);

    PersonnelContext context_;
    frame::ListParams* params_;
    frame::Query* list_;
    frame::SummaryCard* totalCard_;
    frame::SummaryCard* activeCard_;
    QLineEdit* search_;
    QComboBox* status_;
    QComboBox* pageSize_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PaginationBar* pages_;
    StaffEditor* editor_;
    StatusHistoryDialog* history_;
    DepartmentsDialog* departments_;
    BiodataOverlay* biodata_;
    BiodataDialog* biodataForm_;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
