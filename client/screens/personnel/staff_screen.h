#pragma once

#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_form_model.h"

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

    StaffFormModel& formModel() { return form_; }
    StaffForm* form() const { return formWidget_; }
    frame::SidePanel* panel() const { return panel_; }

    void openAdd();
    void openEdit(const QJsonObject& record);
    void submit();

private:
    void fetch();
    void showResult();
    void askDelete(const QJsonObject& record);
    QWidget* actionsCell(const QJsonObject& record);

    PersonnelContext context_;
    StaffFormModel form_;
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
    frame::SidePanel* panel_;
    StaffForm* formWidget_;
    StatusHistoryDialog* history_;
    DepartmentsDialog* departments_;
    BiodataOverlay* biodata_;
    BiodataDialog* biodataForm_;
    qint64 deleting_ = 0;
};

}  // namespace brenmoor::screens
