#pragma once

#include "frame/controls/floating_widgets.h"
#include "screens/personnel/field_staff_kind.h"
#include "screens/personnel/personnel_context.h"
#include "screens/personnel/staff_editor.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace brenmoor::frame {
class DataTable;
class ListParams;
class PaginationBar;
class Query;
class RecordTableModel;
class SidePanel;
class SummaryCard;
struct TableColumn;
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
    FieldStaffScreen(const frame::ScreenContext& context, const FieldStaffKind& kind,
                     QWidget* parent = nullptr);

    const FieldStaffKind& kind() const { return kind_; }
    frame::ListParams& params() { return *params_; }
    StaffFormModel& formModel() { return editor_->model(); }
    StaffForm* form() const { return editor_->form(); }
    frame::SidePanel* panel() const { return editor_->panel(); }
    BiodataOverlay* biodata() const { return biodata_; }
    QWidget* footerPageSize() const { return footerSizeBox_; }

    void openAdd() { editor_->openAdd(); }
    void openEdit(const QJsonObject& record) { editor_->openEdit(record); }
    void submit() { editor_->submit(); }

private:
    void fetch();
    void showResult();
    QWidget* actionsCell(const QJsonObject& record);
    QList<frame::TableColumn> columns() const;

    PersonnelContext context_;
    const FieldStaffKind& kind_;
    frame::ListParams* params_;
    frame::Query* list_;
    QList<frame::SummaryCard*> cards_;
    QLineEdit* search_;
    QComboBox* status_;
    QComboBox* assigned_ = nullptr;
    QComboBox* pageSize_ = nullptr;
    QWidget* footerSizeBox_ = nullptr;
    QComboBox* footerSize_ = nullptr;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PaginationBar* pages_;
    StaffEditor* editor_;
    StatusHistoryDialog* history_;
    TruckHistoryDialog* trucks_ = nullptr;
    BiodataOverlay* biodata_;
    int statusColumn_ = 0;
    int actionsColumn_ = 0;
    int truckColumn_ = -1;
    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
