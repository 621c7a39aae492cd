/*
 * Declares a screen widget that joins a list of trucks with summary figures, an export button and
 * a side panel for recording a truck's service. The table columns and the list declaration are
 * static, so both can be had without building the screen. The panel's form, labels and inputs are
 * members, so they last from one call to the next.
 */
#pragma once

#include "frame/controls/floating_widgets.h"
#include "frame/controls/record_table_model.h"
#include "frame/controls/screen_blocks.h"
#include "frame/list/list_declaration.h"
#include "frame/screen_context.h"
#include "screens/compliance/compliance_rows.h"
#include "screens/compliance/compliance_service.h"

#include <QJsonObject>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
// Forward declarations are enough for members held by pointer; PanelForm and FloatingWidgets are
// held by value and need their full definitions.
class DataTable;
class DateField;
class ExportButton;
class ListScreen;
class PaginationBar;
class Query;
class RecordActions;
class RecordTableModel;
class SidePanel;
class StatusBadge;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// Service Compliance: every truck's distance since its last service against its interval, with
// its income and maintenance cost; records services and exports the list.
class ComplianceScreen : public QWidget {
    Q_OBJECT

public:
    ComplianceScreen(const frame::ScreenContext& context, ComplianceService service,
                     QWidget* parent = nullptr);

    static QList<frame::TableColumn> columns();
    static frame::ListDeclaration declaration(ComplianceService service);

    frame::ListScreen* list() const { return list_; }
    void openRecordService(const QJsonObject& row);

private:
    QueryParams exportQuery() const;
    void showSummary();
    void submitService();

    frame::ScreenContext context_;
    // The copy holds just a reference to the ServiceClient, so that client must outlive the
    // screen.
    ComplianceService service_;
    frame::RecordActions* actions_;
    frame::ListScreen* list_;
    frame::Query* summary_;
    QWidget* cards_;
    QList<frame::SummaryCard*> figures_;
    frame::ExportButton* export_;

    frame::SidePanel* panel_;
    frame::PanelForm form_;
    QLabel* infoTruck_;
    QLabel* infoMake_;
    QLabel* infoOdometer_;
    frame::StatusBadge* infoStatus_;
    QLabel* infoPreviousKm_;
    QLabel* infoPreviousDate_;
    QLineEdit* odometer_;
    frame::DateField* serviceDate_;
    qint64 servicingId_ = 0;

    frame::FloatingWidgets floating_;
};

}  // namespace brenmoor::screens
