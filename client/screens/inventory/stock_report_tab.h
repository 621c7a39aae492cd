#pragma once

#include "frame/screen_context.h"
#include "screens/inventory/inventory_service.h"
#include "screens/inventory/monthly_report.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brenmoor::frame {
class DataTable;
class ExportButton;
class PaginationBar;
class Query;
class RecordTableModel;
class SummaryCard;
}  // namespace brenmoor::frame

namespace brenmoor::screens {

// The "Monthly Report" tab: a month switcher, search and type filters, the four totals and the
// month's ledger, a page at a time; print and export cover the whole month, read page by page
// with the progress shown. It fetches only while it is the open tab.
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
    frame::PaginationBar* pages() const { return pages_; }
    QLabel* progressLabel() const { return progress_; }
    // The page shown (starting at 1) and the way to another.
    int page() const { return page_; }
    void setPage(int page);
    QJsonObject answer() const;

    static constexpr int kPerPage = 50;

private:
    void refilter();
    void fetch();
    void showAnswer();
    QString filterText() const;
    QueryParams reportQuery() const;
    // Reads the whole month with the filters in force, showing how far it has got, then hands
    // the whole answer to `done` (or calls `failed`).
    void readWholeMonth(std::function<void(const QJsonObject&)> done, std::function<void()> failed);

    const frame::OfficeClock& clock_;
    InventoryService service_;
    ReportMonth month_;
    int page_ = 1;
    bool active_ = false;
    frame::Query* query_;
    QLabel* monthLabel_;
    QLineEdit* search_;
    QComboBox* type_;
    QPushButton* print_;
    frame::ExportButton* export_;
    QLabel* progress_;
    QWidget* cardRow_;
    QList<frame::SummaryCard*> cards_;
    QLabel* ledgerTitle_;
    frame::RecordTableModel* model_;
    frame::DataTable* table_;
    frame::PaginationBar* pages_;
};

}  // namespace brenmoor::screens
