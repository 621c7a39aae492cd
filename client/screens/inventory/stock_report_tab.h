#pragma once

#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"
#include "screens/inventory/monthly_report.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class DataTable;
class ExportButton;
class Query;
class RecordTableModel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Monthly Report" tab: a month switcher, search and type filters, the four totals and the
// month's ledger, printable and exportable. It fetches only while it is the open tab.
class StockReportTab : public QWidget {
    Q_OBJECT

public:
    StockReportTab(const frame::ScreenContext& context, InventoryService service, ReportMonth start,
                   QWidget* parent = nullptr);

    void setActive(bool active);
    const ReportMonth& month() const { return month_; }
    void setMonth(const ReportMonth& month);
    QLabel* monthLabel() const { return monthLabel_; }
    QLineEdit* searchBox() const { return search_; }
    QComboBox* typeSelect() const { return type_; }
    frame::Query* query() const { return query_; }
    frame::RecordTableModel* model() const { return model_; }
    const QList<frame::SummaryCard*>& cards() const { return cards_; }
    QJsonObject answer() const;
    // The print document of what is shown.
    QString printHtml() const;

private:
    void fetch();
    void showAnswer();
    QString filterText() const;

    InventoryService service_;
    ReportMonth month_;
    bool active_ = false;
    frame::Query* query_;
    QLabel* monthLabel_;
    QLineEdit* search_;
    QComboBox* type_;
    QPushButton* print_;
    frame::ExportButton* export_;
    QWidget* cardRow_;
    QList<frame::SummaryCard*> cards_;
    QLabel* ledgerTitle_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
};

}  // namespace brenmoor::screens
